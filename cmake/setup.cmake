# The set-up program and its tests.
file(GLOB KELDORAN_SETUP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/setup/*.cpp)
list(REMOVE_ITEM KELDORAN_SETUP_SOURCES ${CMAKE_SOURCE_DIR}/src/setup/main.cpp)
keldoran_layer(setup SOURCES ${KELDORAN_SETUP_SOURCES} BELOW config input
  PLATFORM keldoran_setup_shared keldoran_terminal_curses)

# The platform pieces the set-up program shares with the game without the
# game's devices: safe file writes and the PC keyboard's keystrokes.
add_library(keldoran_setup_shared OBJECT
  ${CMAKE_SOURCE_DIR}/src/platform/files/files.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/files_${KELDORAN_OS_SUFFIX}.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/memory_files.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/keyboard/pc_keys.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/keyboard/key_codes.cpp)

pkg_check_modules(NCURSES IMPORTED_TARGET ncursesw)
if(NOT NCURSES_FOUND)
  pkg_check_modules(NCURSES REQUIRED IMPORTED_TARGET ncurses)
endif()
file(GLOB KELDORAN_TERMINAL_CURSES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/terminal/curses_*.cpp)
add_library(keldoran_terminal_curses OBJECT ${KELDORAN_TERMINAL_CURSES}
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/escape_keys.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/live_terminal.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/terminal_cells.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/keyboard/key_queue.cpp)
target_link_libraries(keldoran_terminal_curses PUBLIC PkgConfig::NCURSES)

add_executable(setup ${CMAKE_SOURCE_DIR}/src/setup/main.cpp)
target_link_libraries(setup PRIVATE keldoran_setup keldoran_setup_shared keldoran_terminal_curses)

# The tests drive the same code through the headless terminal; one of them
# runs the real program in tmux.
file(GLOB KELDORAN_SETUP_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/setup/*.cpp)
add_executable(test_setup ${KELDORAN_SETUP_TESTS}
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/headless_terminal.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/escape_keys.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/terminal_cells.cpp)
target_link_libraries(test_setup PRIVATE keldoran_setup keldoran_setup_shared GTest::gtest_main)
target_compile_definitions(test_setup PRIVATE KELDORAN_SETUP="$<TARGET_FILE:setup>")
add_dependencies(test_setup setup)
keldoran_discover_tests(test_setup SLOW SetupInTmuxTest.*)
