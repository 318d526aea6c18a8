# The browser build (emcmake): the game logic with the browser backend, no
# tests, no tools. The game data comes from the native build's game folder
# and is packed by the Makefile's web target.
add_compile_options(-Wall -Wextra)
if(KELDORAN_WERROR)
  add_compile_options(-Werror)
endif()
include_directories(${CMAKE_SOURCE_DIR}/src)
include(cmake/core.cmake)

file(GLOB KELDORAN_PLATFORM_WEB CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
set(KELDORAN_WEB_LIBRARIES ${CMAKE_SOURCE_DIR}/src/platform/web/web_audio.js
  ${CMAKE_SOURCE_DIR}/src/platform/web/web_storage.js)

add_executable(keldoran ${KELDORAN_PLATFORM_WEB})
target_link_libraries(keldoran PRIVATE keldoran_core keldoran_input)
set_target_properties(keldoran PROPERTIES SUFFIX ".js" LINK_DEPENDS "${KELDORAN_WEB_LIBRARIES}")
list(TRANSFORM KELDORAN_WEB_LIBRARIES PREPEND "--js-library=" OUTPUT_VARIABLE KELDORAN_WEB_LIBRARY_FLAGS)
# Each idle step returns to the browser (ASYNCIFY); the data package is
# loaded by its own script before this one; IndexedDB keeps the saved files
# (web_storage.js).
# No call through a pointer (the timer routine, the audio fill) takes an idle
# step, so ASYNCIFY leaves those paths, the mixer among them, as they are.
target_link_options(keldoran PRIVATE -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sFORCE_FILESYSTEM
  "-sEXPORTED_RUNTIME_METHODS=['FS']" "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  ${KELDORAN_WEB_LIBRARY_FLAGS})

# The mixer that the page's audio thread runs: the sound kit's mixer and
# music player with the commands they take, as a module without a runtime.
set(KELDORAN_WEB_MIXER_SOURCES mixer channels player render kit_state kit_commands worklet/web_mixer)
list(TRANSFORM KELDORAN_WEB_MIXER_SOURCES REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/src/sound/\\1.cpp")
add_executable(keldoran-mixer ${KELDORAN_WEB_MIXER_SOURCES})
set_target_properties(keldoran-mixer PROPERTIES SUFFIX ".wasm")
target_link_options(keldoran-mixer PRIVATE -sSTANDALONE_WASM --no-entry -sALLOW_MEMORY_GROWTH -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=['_KeldoranMixerInput','_KeldoranMixerApply','_KeldoranMixerGains','_KeldoranMixerRender']")
