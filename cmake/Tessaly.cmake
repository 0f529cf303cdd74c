# Helpers shared by every folder: one static library per folder, tests mirror it.

# Adds every listed sub-folder; a listed folder without a CMakeLists.txt stops the configure, so a
# folder that lost its build file cannot drop out of the build unnoticed.
function(tessaly_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir} is listed for the build but has no CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

# tessaly_embed_file(<target> <file> <function> <header>)
# Adds to target a source made at build time from file (a picture, say): function, declared in header
# as "const std::string& function();", returns the file's bytes. The file stays the one copy.
set(TESSALY_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)
function(tessaly_embed_file target file function header)
  set(input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DFUNCTION=${function} -DHEADER=${header}
      -P ${TESSALY_EMBED_SCRIPT}
    DEPENDS ${input} ${TESSALY_EMBED_SCRIPT}
    COMMENT "Embedding ${file}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()

# tessaly_sanitizer_options(<executable>)
# In a sanitizer build, compiles the sanitizers' options and suppressions into the executable (a static
# library would drop them): the test programs and the program they start report alike.
function(tessaly_sanitizer_options target)
  if(tessaly_sanitizers)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SanitizerOptions.cpp)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/support/SanitizerOptions.cpp
      TARGET_DIRECTORY ${target} PROPERTIES
      COMPILE_DEFINITIONS TESSALY_SUPPRESSIONS_DIR="${PROJECT_SOURCE_DIR}/scripts/sanitizers")
  endif()
endfunction()

# tessaly_add_gtest(<name> SOURCES ... [LIBS ...] [LABELS label] [TIMEOUT s] [RUN_SERIAL] [UMOCKDEV]
#                   [EMULATOR program] [LONG_CASES gtest-filter])
# Builds a GoogleTest executable linked with the shared test main (which starts a headless
# QApplication) and registers each test case with CTest. UMOCKDEV: the tests run under umockdev,
# listed and run through umockdev-wrapper (the sanitizer stages of .ci/run give every test
# ASAN_OPTIONS=verify_asan_link_order=0, since umockdev's preload library comes before the sanitizer
# runtime). LABELS: long for a program that runs long, threaded for one that starts a thread (its own,
# a component's worker, a child process's reader), which the TSan stage of .ci/run builds and runs;
# scripts/check_test_labels.py fails on a program whose code starts a thread without it. A program
# may carry both. Each label has a target tests_<label> that builds its programs. EMULATOR names a program that lists and runs the tests (the
# test program and its arguments follow it). LONG_CASES names the cases of an otherwise quick program
# that carry the label long instead, with a time-out of 600 s.
function(tessaly_add_gtest name)
  cmake_parse_arguments(T "RUN_SERIAL;UMOCKDEV" "TIMEOUT;EMULATOR;LONG_CASES" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tessaly_test_support GTest::gtest GTest::gmock)
  tessaly_sanitizer_options(${name})
  foreach(label IN LISTS T_LABELS)
    if(NOT TARGET tests_${label})
      add_custom_target(tests_${label})
    endif()
    add_dependencies(tests_${label} ${name})
  endforeach()
  if(T_UMOCKDEV)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${UMOCKDEV_WRAPPER})
  endif()
  if(T_EMULATOR)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${T_EMULATOR})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # The test main sets the source and build folders; a list here would lose all but its first entry.
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(T_RUN_SERIAL)
    # Tests that drive a whole program and its update against the clock, with nothing beside them.
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  # Rows are named by their index or their name generator, never by the bytes of the row object,
  # so a case keeps its CTest name (and its timing record) from build to build.
  set(filter "")
  if(T_LONG_CASES)
    set(filter "-${T_LONG_CASES}")
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      NO_PRETTY_VALUES
      TEST_FILTER "${T_LONG_CASES}"
      TEST_LIST ${name}_LONG_TESTS
      PROPERTIES ${props} TIMEOUT 600)
  endif()
  list(APPEND props TIMEOUT ${T_TIMEOUT})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    TEST_FILTER "${filter}"
    TEST_LIST ${name}_TESTS
    PROPERTIES ${props})
  # The discovery scripts flatten a list among their properties (a second label would become a
  # property name), so the labels go on the discovered cases from a file CTest reads after theirs.
  # Long cases that may run beside others get a high cost, which CTest without a record of earlier
  # runs (a fresh clone, CI) starts first, so that they run beside the many short ones instead of
  # being left for the end of the run. Serial cases keep none: CTest would start one of them first,
  # alone, holding every other test back.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  set(long_labels long ${T_LABELS})
  list(REMOVE_DUPLICATES long_labels)
  set(cost "")
  set(long_cost "")
  if(NOT T_RUN_SERIAL)
    set(long_cost " COST 1000")
    if("long" IN_LIST T_LABELS)
      set(cost "${long_cost}")
    endif()
  endif()
  file(WRITE ${labels_file}
    "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${T_LABELS}\"${cost})\nendif()\n"
    "if(${name}_LONG_TESTS)\n"
    "  set_tests_properties(\${${name}_LONG_TESTS} PROPERTIES LABELS \"${long_labels}\"${long_cost})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()

# tessaly_add_benchmark(<name> [QT_MAIN] SOURCES ... [LIBS ...]): Google Benchmark executable, never a test;
# QT_MAIN gives it the shared main that makes a QApplication first.
function(tessaly_add_benchmark name)
  if(NOT TESSALY_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "QT_MAIN" "" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  if(B_QT_MAIN)
    # One main for the benchmarks that need a QApplication.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/BenchQtMain.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets)
  endif()
endfunction()

# tessaly_add_fuzzer(<name> SOURCES ... [LIBS ...]): libFuzzer target, built only with TESSALY_FUZZ.
# Its seed corpus sits in fuzz/corpus/<name> beside it; CI runs it over that corpus.
function(tessaly_add_fuzzer name)
  if(NOT TESSALY_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS} tessaly_fuzz_support)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
