# The game logic: no SDL or curses here. Backends are chosen at link time.
file(GLOB KELDORAN_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/shell/*.cpp
  ${CMAKE_SOURCE_DIR}/src/gameplay/*.cpp
  ${CMAKE_SOURCE_DIR}/src/editor/*.cpp
  ${CMAKE_SOURCE_DIR}/src/graphics/*.cpp
  ${CMAKE_SOURCE_DIR}/src/sound/*.cpp)
list(APPEND KELDORAN_CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/setup/config.cpp)
add_library(keldoran_core OBJECT ${KELDORAN_CORE_SOURCES})

# The key-code module, shared unchanged by the game and the set-up program.
add_library(keldoran_input OBJECT ${CMAKE_SOURCE_DIR}/src/input/keycodes.cpp)
add_library(keldoran_mouse OBJECT ${CMAKE_SOURCE_DIR}/src/input/mouse.cpp)

# Nothing outside src/platform may include SDL or curses.
add_test(NAME no_device_headers_outside_platform
  COMMAND sh -c "! grep -rlE '#include *[<\"](SDL|curses|ncurses|enet/)' src/shell src/gameplay src/editor src/graphics src/input src/sound src/setup tools"
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
