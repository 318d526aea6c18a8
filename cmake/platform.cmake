# The device layer: code shared by both backends, the SDL backend (the real
# program) and the headless backend (tests and the scripted runner).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

file(GLOB KELDORAN_PLATFORM_SDL CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/*.cpp)
list(FILTER KELDORAN_PLATFORM_SDL EXCLUDE REGEX "_windows\\.cpp$")
list(REMOVE_ITEM KELDORAN_PLATFORM_SDL ${CMAKE_SOURCE_DIR}/src/platform/sdl/main.cpp)
add_library(keldoran_platform_sdl OBJECT ${KELDORAN_PLATFORM_SDL})
target_link_libraries(keldoran_platform_sdl PUBLIC PkgConfig::SDL2 Threads::Threads)

file(GLOB KELDORAN_PLATFORM_HEADLESS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/headless/*.cpp)
add_library(keldoran_platform_headless OBJECT ${KELDORAN_PLATFORM_HEADLESS})

file(GLOB KELDORAN_RUNNER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/headless_runner/*.cpp)
add_executable(keldoran-headless ${KELDORAN_RUNNER_SOURCES})
target_link_libraries(keldoran-headless PRIVATE keldoran_core keldoran_input
  keldoran_platform_common keldoran_platform_headless Threads::Threads)
