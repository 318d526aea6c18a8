# Every folder tests/<area> (except those built by their own fragment) becomes
# one GoogleTest program linked with the headless backend.
file(GLOB KELDORAN_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(keldoran_test_support OBJECT ${KELDORAN_TEST_SUPPORT})
target_link_libraries(keldoran_test_support PRIVATE GTest::gtest)
target_compile_definitions(keldoran_test_support PUBLIC
  KELDORAN_HEADLESS="$<TARGET_FILE:keldoran-headless>"
  KELDORAN_GAME_DIR="${GAME_DIR}"
  KELDORAN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/precompiled.cmake)

# The areas' slow cases (see keldoran_discover_tests).
set(KELDORAN_SLOW_TESTS_data DataFiles.TheGenerator* GameFolder.* Generator.* Levels.*)
set(KELDORAN_SLOW_TESTS_net NetworkGameTest.* NetSessionTest.* LateJoinerTest.*)
set(KELDORAN_SLOW_TESTS_platform JournalSessionTest.*)
file(GLOB KELDORAN_TEST_AREAS LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/*)
foreach(area IN LISTS KELDORAN_TEST_AREAS)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${area} OR area STREQUAL "support" OR area STREQUAL "setup" OR area STREQUAL "sound" OR area STREQUAL "sdl" OR area STREQUAL "windows")
    continue()
  endif()
  file(GLOB area_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${area}/*.cpp)
  if(NOT area_sources)
    continue()
  endif()
  add_executable(test_${area} ${area_sources})
  target_link_libraries(test_${area} PRIVATE keldoran_test_support keldoran_core keldoran_input
    keldoran_platform_common keldoran_platform_headless GTest::gtest_main Threads::Threads)
  add_dependencies(test_${area} keldoran-headless game)
  keldoran_discover_tests(test_${area} SLOW ${KELDORAN_SLOW_TESTS_${area}})
endforeach()

# The SDL backend itself, under a virtual X server with silent audio.
file(GLOB KELDORAN_SDL_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sdl/*.cpp)
add_executable(test_sdl ${KELDORAN_SDL_TESTS})
# Xlib: the window manager's close message, sent as a window manager would.
target_link_libraries(test_sdl PRIVATE keldoran_platform_common keldoran_platform_sdl GTest::gtest_main Threads::Threads
  X11)
add_test(NAME sdl_backend COMMAND test_sdl)
# SDL and the X libraries keep allocations until the process ends.
set_tests_properties(sdl_backend PROPERTIES TIMEOUT 120 COST 100
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=x11;ASAN_OPTIONS=detect_leaks=0")

# The Windows programs (make windows) under Wine, against the Linux ones.
# Labelled windows: make test-windows runs them, after the Windows build.
file(GLOB KELDORAN_WINDOWS_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*.cpp)
add_executable(test_windows ${KELDORAN_WINDOWS_TESTS} ${CMAKE_SOURCE_DIR}/tests/gameplay/game_files.cpp
  ${CMAKE_SOURCE_DIR}/tests/gameplay/golden_game.cpp ${CMAKE_SOURCE_DIR}/tests/sdl/xvfb_environment.cpp)
target_link_libraries(test_windows PRIVATE keldoran_test_support keldoran_core keldoran_input
  keldoran_platform_common keldoran_platform_headless GTest::gtest_main Threads::Threads)
target_compile_definitions(test_windows PRIVATE KELDORAN_WINDOWS_PROGRAMS="${CMAKE_BINARY_DIR}/windows"
  KELDORAN_AFMPLAY="$<TARGET_FILE:afmplay>" KELDORAN_SETUP="$<TARGET_FILE:setup>")
add_dependencies(test_windows keldoran-headless game afmplay setup)
gtest_discover_tests(test_windows DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900 LABELS windows)
