/*
 * Turns a native code into the finished text of an EZVException. The code is looked up in
 * kNativeToMessage, which gives an index into kMessages; both public constructors hand that text
 * to the private one, where BuildText adds the component's name and the code. Arguments, when
 * given, are escaped first and then formatted into the text by ZVFormat. The tables are constant
 * and the functions keep no state between calls, so raising needs no preparation.
 */
#include "zip/ZVException.h"

#include <cstdio>

namespace {

// A message's position is its id, so a new text goes at the end: inserting one earlier would shift
// what kNativeToMessage selects. Native code 61, for example, maps to id 36, the "too long" text.
// Raise kZVMessageCount along with it, since a count larger than the list leaves null pointers at
// its end.
const char* const kMessages[kZVMessageCount] = {
    "Unknown error",
    "Index out of bounds",
    "Invalid compression mode. Mode must be in [0-9] range",
    "Unexpected nil pointer",
    "Invalid size or check sum of file or unsupported compression format",
    "File name is blank. Specify appropriate file name",
    "File \"%s\" not found",
    "Archive is not open",
    "SFXStub property is not specified",
    "Cannot create file \"%s\"",
    "Cannot create directory \"%s\"",
    "Internal error. Update is not started",
    "Cannot open file \"%s\"",
    "Cannot proceed when update is not ended. Preceding EndUpdate call is required.",
    "Cannot delete file \"%s\"",
    "In-memory archive can be created only",
    "File is open in read-only mode",
    "Invalid compressed size, rfs.size = %d, count = %d",
    "Invalid archive file.",
    "Cannot create output file. Probably file is locked by another process. FileName = '%s'.",
    "Archive is open. You should close it beore performing this operation.",
    "Unable to create directory",
    "Cannot find 64-bit directory end record",
    "Cannot compress file '%s'. Zip64 mode is not enabled",
    "Cannot open archive file. Opening aborted or invalid file",
    "Write to stream error",
    "Cannot place SFX stub on volume. Volume size limit is too small",
    "Archive is damaged. Open failed",
    "MakeSFX is not allowed for splitted or spanned archives. Set SFXStub before archive creation instead of "
    "MakeSFX",
    "Archive already has SFX stub",
    "Multi-volume archive is not allowed for custom stream",
    "Multi-spanned archive is not allowed for modification. Use BeginUpdate/EndUpdate methods to add files "
    "several times",
    "Deflate64 compression method is not supported",
    "MakeSFX error",
    "Hashed list of file names is invalid",
    "Cannot delete folder \"%s\"",
    "File name is too long: \r\n\"%s\"",
    "Multiple transactions are not supported for multi-volume archives",
    "Invalid InitVector index = %d. Index should be >= 0 and < %d",
    "Disk is full. There is not enough free space on disk.",
    "Invalid password. Cannot decompress encrypted file.",
    "Entry \"%s\" already exists in the archive",
    "Merging \"%s\" did not complete. The archive is unchanged",
    "Cannot decompress file: unsupported compression method %d",
    "The local header of \"%s\" names another file",
};

// Pair n holds native code n; the value is its message id.
const int kNativeToMessage[kZVNativeCodeCount] = {
    0, 1, 1, 1, 1, 2, 3, 1, 4, 5, //  0.. 9
    5, 6, 6, 7, 7, 6, 1, 8, 6, 9, // 10..19
    10, 1, 11, 9, 1, 11, 13, 14, 15, 5, // 20..29
    6, 6, 16, 12, 17, 18, 19, 20, 6, 21, // 30..39
    22, 23, 6, 23, 24, 24, 25, 26, 27, 28, // 40..49
    29, 30, 31, 6, 6, 32, 33, 27, 34, 34, // 50..59
    35, 36, 37, 38, 38, 39, 39, 40, 41, 42, // 60..69
    43, 44, // 70..71
};

// Names in messages come from archives: control bytes and NUL in them are shown escaped, so a
// name can neither cut a message short nor break its lines.
std::vector<TZVFormatArg> Escaped(const std::vector<TZVFormatArg>& args)
{
    std::vector<TZVFormatArg> out;
    for (const TZVFormatArg& arg : args) {
        if (!std::holds_alternative<std::string>(arg)) {
            out.push_back(arg);
            continue;
        }
        std::string text;
        for (const char c : std::get<std::string>(arg)) {
            // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and get
            // escaped as control bytes.
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F) {
                // Holds a backslash, "x", two digits and the closing NUL: a line feed becomes
                // \x0A.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", b);
                text += hex;
            } else {
                text += c;
            }
        }
        out.emplace_back(text);
    }
    return out;
}

[[noreturn]] void FormatError(const std::string& format)
{
    throw plat::Exception("Format '" + format + "' invalid or incompatible with argument");
}

} // namespace

// Walks the format once and takes arguments from left to right. Inserted text is not scanned
// again, so a "%" inside a file name stays as it is. Surplus arguments are ignored.
std::string ZVFormat(const std::string& format, const std::vector<TZVFormatArg>& args)
{
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (++i >= format.size())
            FormatError(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false;
        if (format[i] == '-') {
            left = true;
            ++i;
        }
        // A leading zero is just a digit of the width: "%05d" pads with spaces, as "%5d" does.
        size_t width = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9')
            width = width * 10 + static_cast<size_t>(format[i++] - '0');
        // Checked before args[next++] and format[i] are read: the format may end after the width,
        // or the arguments may be used up.
        if (i >= format.size() || next >= args.size())
            FormatError(format);
        std::string piece;
        const TZVFormatArg& arg = args[next++];
        if (format[i] == 's' && std::holds_alternative<std::string>(arg))
            piece = std::get<std::string>(arg);
        else if ((format[i] == 'd' || format[i] == 'u') && std::holds_alternative<int64_t>(arg))
            piece = std::to_string(std::get<int64_t>(arg));
        else
            FormatError(format);
        // The width is a minimum, counted in bytes. Longer text is kept whole, and the test keeps
        // the unsigned subtraction from wrapping.
        if (piece.size() < width)
            piece = left ? piece + std::string(width - piece.size(), ' ')
                         : std::string(width - piece.size(), ' ') + piece;
        out += piece;
    }
    return out;
}

const char* ZVMessageText(int errorCode)
{
    return errorCode >= 0 && errorCode < kZVMessageCount ? kMessages[errorCode] : "";
}

// Codes below 0 or from kZVNativeCodeCount up match no pair and give 0, "Unknown error".
int ZVErrorCodeOf(int nativeError)
{
    for (int n = 0; n < kZVNativeCodeCount; ++n)
        if (n == nativeError)
            return kNativeToMessage[n];
    return 0;
}

std::string EZVException::BuildText(int NativeErr, std::string text, const plat::TComponent* Component)
{
    if (Component && !Component->Name().empty())
        text = Component->Name() + ": " + text;
    // Code 61 is padded to "   61" and then becomes "00061"; a code of more than five digits is
    // shown in full.
    std::string code = ZVFormat("%5d", { static_cast<int64_t>(NativeErr) });
    for (char& c : code)
        if (c == ' ')
            c = '0';
    return text + " - Native error: " + code;
}

// The base class is built before the members, so BuildText is static and works from the parameters
// alone.
EZVException::EZVException(
    int NativeErr, const std::string& text, const plat::TComponent* Component, int errorCode)
    : plat::Exception(BuildText(NativeErr, text, Component))
    , FErrorCode(errorCode)
    , FNativeError(NativeErr)
{
}

// The text is used without formatting, so a placeholder in it would appear literally; messages
// with "%s" or "%d" need the constructor that takes arguments.
EZVException::EZVException(int NativeErr, const plat::TComponent* Component)
    : EZVException(NativeErr, ZVMessageText(ZVErrorCodeOf(NativeErr)), Component, ZVErrorCodeOf(NativeErr))
{
}

// Only the arguments are escaped, so the line break inside message 36 itself survives. Arguments
// that do not suit the message make ZVFormat raise plat::Exception instead of this class.
EZVException::EZVException(
    int NativeErr, const std::vector<TZVFormatArg>& Args, const plat::TComponent* Component)
    : EZVException(NativeErr, ZVFormat(ZVMessageText(ZVErrorCodeOf(NativeErr)), Escaped(Args)), Component,
        ZVErrorCodeOf(NativeErr))
{
}
