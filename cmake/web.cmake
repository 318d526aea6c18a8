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
# loaded by its own script before this one; IDBFS keeps the saved files.
# No call through a pointer (the timer routine, the audio fill) takes an idle
# step, so ASYNCIFY leaves those paths, the mixer among them, as they are.
target_link_options(keldoran PRIVATE -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT -sASYNCIFY_STACK_SIZE=65536 -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=33554432 -sFORCE_FILESYSTEM -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['FS']" "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  ${KELDORAN_WEB_LIBRARY_FLAGS})
