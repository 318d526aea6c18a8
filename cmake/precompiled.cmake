# The test programs' heavy headers, GoogleTest above all, compiled once and
# used by every test program: parsing them was about half of each test file's
# compile. The header is made by a target of its own with GoogleTest's
# definitions only: GCC refuses a precompiled header made with a macro the
# using file lacks, or without one that the header's code reads.
file(WRITE ${CMAKE_BINARY_DIR}/test_headers.cpp "")
add_library(keldoran_test_headers OBJECT ${CMAKE_BINARY_DIR}/test_headers.cpp)
target_link_libraries(keldoran_test_headers PRIVATE GTest::gtest)
target_precompile_headers(keldoran_test_headers PRIVATE
  <gtest/gtest.h> <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <string> <vector>)

# The test programs come from several fragments; reuse once all are read.
# test_sdl keeps its own headers: SDL's flags define _REENTRANT, with which
# GCC refuses the shared header.
function(keldoran_reuse_test_headers)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  list(FILTER targets INCLUDE REGEX "^(test_|keldoran_test_support$)")
  list(REMOVE_ITEM targets test_sdl)
  foreach(target IN LISTS targets)
    target_precompile_headers(${target} REUSE_FROM keldoran_test_headers)
  endforeach()
endfunction()
cmake_language(DEFER CALL keldoran_reuse_test_headers)
