# The warnings every file compiles clean with; errors when TESSALY_WERROR is on (CI sets it) or the
# environment has CI=true at configure time.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wshadow
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast> $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
if(TESSALY_WERROR OR "$ENV{CI}" STREQUAL "true")
  add_compile_options(-Werror)
endif()
