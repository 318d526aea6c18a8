# The Windows build (cross-compiled with cmake/mingw-w64.cmake): the game, the
# set-up program, the headless runner and afmplay, each one self-contained
# (C++ runtime and SDL2 linked in). No tests and no tools: the data comes from
# the Linux build's generator, and the tests run these programs under Wine.
add_compile_options(-Wall -Wextra -Wshadow=local)
# No -Werror here: mingw's GCC 12 reports bounds and overlaps it cannot see
# through inlined standard containers (array-bounds, stringop-overflow,
# restrict); the Linux builds of the same code keep warnings fatal.
include_directories(${CMAKE_SOURCE_DIR}/src)
# Windows 7's API and up; UTF-8 names go through the wide-character calls.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE)
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED CONFIG)

include(cmake/core.cmake)
add_library(keldoran_platform_net_absent OBJECT ${CMAKE_SOURCE_DIR}/src/platform/net/net_play_windows.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/net/session_start.cpp ${CMAKE_SOURCE_DIR}/src/platform/net/machine_notices.cpp)

file(GLOB KELDORAN_PLATFORM_SDL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
list(FILTER KELDORAN_PLATFORM_SDL EXCLUDE REGEX "/(main|gui_messages_windows)\\.cpp$")
add_library(keldoran_platform_sdl OBJECT ${KELDORAN_PLATFORM_SDL})
target_link_libraries(keldoran_platform_sdl PUBLIC SDL2::SDL2-static)

file(GLOB KELDORAN_PLATFORM_HEADLESS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/headless/*.cpp)
add_library(keldoran_platform_headless OBJECT ${KELDORAN_PLATFORM_HEADLESS})

set(KELDORAN_MANIFEST ${CMAKE_SOURCE_DIR}/src/platform/utf8_manifest.rc)
set(KELDORAN_GAME_OBJECTS keldoran_core keldoran_input keldoran_platform_common keldoran_platform_net_absent)

# The game: a windowed program (no console window of its own), with its icon.
set(KELDORAN_ICON ${CMAKE_BINARY_DIR}/keldoran.ico)
add_custom_command(OUTPUT ${KELDORAN_ICON}
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/make-icon.sh ${KELDORAN_ICON}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-icon.sh ${CMAKE_SOURCE_DIR}/docs/menu.png)
configure_file(${CMAKE_SOURCE_DIR}/src/platform/sdl/keldoran.rc.in ${CMAKE_BINARY_DIR}/keldoran.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/keldoran.rc PROPERTIES OBJECT_DEPENDS ${KELDORAN_ICON})
add_executable(keldoran WIN32 ${CMAKE_SOURCE_DIR}/src/platform/sdl/main.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/sdl/gui_messages_windows.cpp ${CMAKE_BINARY_DIR}/keldoran.rc)
target_link_libraries(keldoran PRIVATE ${KELDORAN_GAME_OBJECTS} keldoran_platform_sdl Threads::Threads)

file(GLOB KELDORAN_RUNNER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/headless_runner/*.cpp)
add_executable(keldoran-headless ${KELDORAN_RUNNER_SOURCES})
target_sources(keldoran-headless PRIVATE ${KELDORAN_MANIFEST})
target_link_libraries(keldoran-headless PRIVATE ${KELDORAN_GAME_OBJECTS} keldoran_platform_headless Threads::Threads)

file(GLOB KELDORAN_AFMPLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/afmplay/*.cpp)
add_executable(afmplay ${KELDORAN_AFMPLAY_SOURCES})
target_sources(afmplay PRIVATE ${KELDORAN_MANIFEST})
target_link_libraries(afmplay PRIVATE ${KELDORAN_GAME_OBJECTS} keldoran_platform_sdl Threads::Threads)

# The set-up program in the Windows console.
file(GLOB KELDORAN_SETUP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/setup/*.cpp)
add_executable(setup ${KELDORAN_SETUP_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/files/files.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/files_windows.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/files/memory_files.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/keyboard/pc_keys.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/keyboard/key_codes.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/keyboard/key_queue.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/console_terminal_windows.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/live_terminal.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/terminal_cells.cpp
  ${KELDORAN_MANIFEST})
target_link_libraries(setup PRIVATE keldoran_config keldoran_input)
