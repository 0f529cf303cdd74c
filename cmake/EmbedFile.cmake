# Script mode (cmake -P): writes a C++ source whose function returns a file's bytes.
#   -DINPUT=<file> -DOUTPUT=<source> -DFUNCTION=<name> -DHEADER=<header declaring it>
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.new
  "// Made at build time from ${INPUT}.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace {\n\nconst unsigned char kBytes[] = {\n    ${bytes}\n};\n\n} // namespace\n\n"
  "const std::string& ${FUNCTION}()\n{\n"
  "    static const std::string bytes(reinterpret_cast<const char*>(kBytes), sizeof kBytes);\n"
  "    return bytes;\n}\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
