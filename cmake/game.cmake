# The game program and the game folder (programs and every data file).
add_executable(keldoran ${CMAKE_SOURCE_DIR}/src/platform/sdl/main.cpp)
target_link_libraries(keldoran PRIVATE keldoran_core keldoran_input
  keldoran_platform_common keldoran_platform_sdl Threads::Threads)

add_custom_target(game ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:keldoran> $<TARGET_FILE:setup> ${GAME_DIR}/
  DEPENDS keldoran setup game_data
  COMMENT "Filling the game folder ${GAME_DIR}")
