# The test programs' heavy headers, GoogleTest above all, compiled once and
# used by every test program of the instrumented (clang) build: there they
# were half of each test file's compile. GCC 12 is left out: with the header
# precompiled it reports false array bounds inside std::string.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  return()
endif()
file(WRITE ${CMAKE_BINARY_DIR}/test_headers.cpp "")
add_library(keldoran_test_headers OBJECT ${CMAKE_BINARY_DIR}/test_headers.cpp)
target_link_libraries(keldoran_test_headers PRIVATE GTest::gtest)
target_precompile_headers(keldoran_test_headers PRIVATE
  <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <string> <vector>)

# The test programs come from several fragments; reuse once all are read.
function(keldoran_reuse_test_headers)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER targets INCLUDE REGEX "^(test_|keldoran_test_support$)")
  foreach(target IN LISTS targets)
    target_precompile_headers(${target} REUSE_FROM keldoran_test_headers)
  endforeach()
endfunction()
cmake_language(DEFER CALL keldoran_reuse_test_headers)
