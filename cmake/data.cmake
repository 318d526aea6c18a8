# The data generator writes every data file of the game into the game folder.
file(GLOB KELDORAN_DATAGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/*.cpp)
if(KELDORAN_DATAGEN_SOURCES)
  add_executable(datagen ${KELDORAN_DATAGEN_SOURCES})
  add_custom_target(game_data
    COMMAND datagen --source ${CMAKE_SOURCE_DIR}/data --out ${GAME_DIR}
    DEPENDS datagen
    COMMENT "Making the game data in ${GAME_DIR}")
else()
  add_custom_target(game_data COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR})
endif()
