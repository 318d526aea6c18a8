# The game logic: no SDL or curses here. Backends are chosen at link time.
file(GLOB KELDORAN_CORE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/src/shell/*.cpp
  ${CMAKE_SOURCE_DIR}/src/services/*.cpp
  ${CMAKE_SOURCE_DIR}/src/gameplay/*.cpp
  ${CMAKE_SOURCE_DIR}/src/editor/*.cpp
  ${CMAKE_SOURCE_DIR}/src/graphics/*.cpp
  ${CMAKE_SOURCE_DIR}/src/sound/*.cpp)
list(APPEND KELDORAN_CORE_SOURCES ${CMAKE_SOURCE_DIR}/src/config/config.cpp)
add_library(keldoran_core OBJECT ${KELDORAN_CORE_SOURCES})

# The key-code module, shared unchanged by the game and the set-up program.
add_library(keldoran_input OBJECT ${CMAKE_SOURCE_DIR}/src/input/keycodes.cpp)
add_library(keldoran_mouse OBJECT ${CMAKE_SOURCE_DIR}/src/input/mouse.cpp)

# Nothing outside src/platform may include SDL, curses or ENet.
add_test(NAME no_device_headers_outside_platform
  COMMAND sh -c "! grep -rlE '#include *[<\"](SDL|curses|ncurses|enet/)' src/shell src/services src/gameplay src/editor src/graphics src/input src/sound src/config src/setup tools"
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
# Each module under src/ includes only the modules below it; the order of
# layers is the table in tools/check-layers.sh.
add_test(NAME layers_keep_their_order COMMAND sh tools/check-layers.sh WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
# The check names an include against the order by file and line.
add_test(NAME layers_check_names_an_offending_include
  COMMAND sh -c "rm -rf layers-fixture && mkdir -p layers-fixture/src/gameplay && echo '#include \"shell/menu.h\"' > layers-fixture/src/gameplay/play.cpp && sh ${CMAKE_SOURCE_DIR}/tools/check-layers.sh layers-fixture"
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(layers_check_names_an_offending_include PROPERTIES
  PASS_REGULAR_EXPRESSION "src/gameplay/play.cpp:1: #include \"shell/menu.h\" \\(gameplay may include only")

# The platform code every backend shares: the journal, keys, pads, pointer,
# settings, files, media, the idle step's services and the player's menu.
set(KELDORAN_PLATFORM_SHARED_AREAS journal keyboard pads pointer settings files media runtime menu)
list(TRANSFORM KELDORAN_PLATFORM_SHARED_AREAS REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/src/platform/\\1/*.cpp"
  OUTPUT_VARIABLE KELDORAN_PLATFORM_SHARED_GLOBS)
file(GLOB KELDORAN_PLATFORM_COMMON CONFIGURE_DEPENDS ${KELDORAN_PLATFORM_SHARED_GLOBS})
