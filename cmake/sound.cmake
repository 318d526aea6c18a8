# afmplay: plays or renders a module or a sample through the sound kit.
file(GLOB KELDORAN_AFMPLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/afmplay/*.cpp)
if(KELDORAN_AFMPLAY_SOURCES)
  add_executable(afmplay ${KELDORAN_AFMPLAY_SOURCES})
  target_link_libraries(afmplay PRIVATE keldoran_core keldoran_input keldoran_mouse
    keldoran_platform_common keldoran_platform_sdl Threads::Threads)
endif()
