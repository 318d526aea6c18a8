# The game logic, one static library per layer: no SDL or curses here.
# Backends are chosen at link time; the link checks use the headless one.
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

# The platform code every backend shares: the journal, keys, pads, pointer,
# settings, files, media, the idle step's services and the player's menu.
set(KELDORAN_PLATFORM_SHARED_AREAS journal keyboard pads pointer settings files media runtime menu)
list(TRANSFORM KELDORAN_PLATFORM_SHARED_AREAS REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/src/platform/\\1/*.cpp"
  OUTPUT_VARIABLE KELDORAN_PLATFORM_SHARED_GLOBS)
file(GLOB KELDORAN_PLATFORM_COMMON CONFIGURE_DEPENDS ${KELDORAN_PLATFORM_SHARED_GLOBS})
# Code for one operating system lives in files named *_posix.cpp or *_windows.cpp.
if(WIN32)
  set(KELDORAN_OS_SUFFIX windows)
  list(FILTER KELDORAN_PLATFORM_COMMON EXCLUDE REGEX "_posix\\.cpp$")
else()
  set(KELDORAN_OS_SUFFIX posix)
  list(FILTER KELDORAN_PLATFORM_COMMON EXCLUDE REGEX "_windows\\.cpp$")
endif()
keldoran_layer(platform_common SOURCES ${KELDORAN_PLATFORM_COMMON} PLATFORM keldoran_platform_headless)
set(KELDORAN_GAME_PLATFORM keldoran_platform_headless Threads::Threads)

function(keldoran_game_layer name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${name}/*.cpp)
  keldoran_layer(${name} SOURCES ${sources} BELOW platform_common ${ARGN} PLATFORM ${KELDORAN_GAME_PLATFORM})
endfunction()

# config and input are shared unchanged by the game and the set-up program.
keldoran_game_layer(config)
keldoran_game_layer(input)
keldoran_game_layer(graphics)
keldoran_game_layer(sound config)
keldoran_game_layer(services config input graphics sound)
keldoran_game_layer(gameplay config input graphics sound services)
keldoran_game_layer(editor config input graphics sound services gameplay)
keldoran_game_layer(shell config input graphics sound services gameplay editor)
# Everything of the game above the platform.
add_library(keldoran_core INTERFACE)
target_link_libraries(keldoran_core INTERFACE keldoran_shell)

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
# Backend headers stay in their backend; above the platform only its narrow
# headers are included.
add_test(NAME layers_check_refuses_backend_and_inner_platform_headers
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/layers/check_layers_refusals.sh ${CMAKE_SOURCE_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/layers-include-fixture)
# A layer that calls up into a layer above it does not link (a fixture of
# two layers).
add_test(NAME layers_refuse_an_upward_call_at_link_time
  COMMAND sh ${CMAKE_SOURCE_DIR}/tests/layers/upward_call_fails_to_link.sh ${CMAKE_SOURCE_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/layers-link-fixture ${CMAKE_CXX_COMPILER})
