# The mixer runs for every frame of output: its loops are worth vectorizing.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/sound/mixer.cpp PROPERTIES COMPILE_OPTIONS -O3)

# afmplay: plays or renders a module or a sample through the sound kit.
file(GLOB KELDORAN_AFMPLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/afmplay/*.cpp)
add_executable(afmplay ${KELDORAN_AFMPLAY_SOURCES})
target_link_libraries(afmplay PRIVATE keldoran_core keldoran_input
  keldoran_platform_common keldoran_platform_sdl Threads::Threads)

# The sound tests compare the module player with libopenmpt, so they are built
# here rather than by the common loop of tests.cmake.
file(GLOB KELDORAN_SOUND_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sound/*.cpp)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
add_executable(test_sound ${KELDORAN_SOUND_TESTS})
target_link_libraries(test_sound PRIVATE keldoran_test_support keldoran_core keldoran_input
  keldoran_platform_common keldoran_platform_headless PkgConfig::OPENMPT
  GTest::gtest_main Threads::Threads)
add_dependencies(test_sound keldoran-headless game)
keldoran_discover_tests(test_sound)
