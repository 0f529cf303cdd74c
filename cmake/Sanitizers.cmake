# TESSALY_SANITIZE: OFF, "address,undefined" or "thread", for the whole build (a folder of its own).
# TESSALY_FUZZ: every library instrumented for libFuzzer with ASan and UBSan; fuzz targets link the
# fuzzer's main.

if(TESSALY_SANITIZE STREQUAL "ON" OR TESSALY_SANITIZE STREQUAL "address,undefined"
   OR TESSALY_SANITIZE STREQUAL "undefined,address")
  set(tessaly_sanitizers address,undefined)
elseif(TESSALY_SANITIZE STREQUAL "thread")
  set(tessaly_sanitizers thread)
elseif(NOT TESSALY_SANITIZE OR TESSALY_SANITIZE STREQUAL "OFF")
  set(tessaly_sanitizers "")
else()
  message(FATAL_ERROR "TESSALY_SANITIZE is \"${TESSALY_SANITIZE}\"; use OFF, address,undefined or thread")
endif()

if(tessaly_sanitizers)
  # -O1 and line tables only: the sanitizers' advice, and a build that CI can afford.
  add_compile_options(-fsanitize=${tessaly_sanitizers} -fno-omit-frame-pointer -O1 -g1)
  add_link_options(-fsanitize=${tessaly_sanitizers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis of instrumented code flags std::function inside <regex> as maybe uninitialised.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  if(tessaly_sanitizers STREQUAL "address,undefined")
    # UBSan findings fail the run instead of only printing.
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  # Timing bounds of the tests stretch by this factor (read by tests/support).
  if(tessaly_sanitizers STREQUAL "thread")
    set(TESSALY_TIME_FACTOR 10)
  else()
    set(TESSALY_TIME_FACTOR 3)
  endif()
else()
  set(TESSALY_TIME_FACTOR 1)
endif()

if(TESSALY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSALY_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  if(tessaly_sanitizers)
    message(FATAL_ERROR "TESSALY_FUZZ brings its own sanitizers; leave TESSALY_SANITIZE OFF")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
