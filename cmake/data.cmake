# The data generator writes every data file of the game into the game folder.
# Its code (all but main.cpp) is also a library, so the data tests can use the
# level checker and the art readers.
file(GLOB KELDORAN_DATAGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/datagen/*.cpp)
list(FILTER KELDORAN_DATAGEN_SOURCES EXCLUDE REGEX "/main\\.cpp$")
add_library(keldoran_datagen OBJECT ${KELDORAN_DATAGEN_SOURCES})
add_executable(datagen ${CMAKE_SOURCE_DIR}/tools/datagen/main.cpp ${CMAKE_SOURCE_DIR}/src/platform/media/png.cpp)
target_link_libraries(datagen PRIVATE Threads::Threads)
if(KELDORAN_SANITIZE)
  # A build tool: sanitized, each of its runs (the build's and the data
  # tests') would take minutes, and the data tests check its code under the
  # sanitizers through keldoran_datagen all the same.
  target_sources(datagen PRIVATE ${KELDORAN_DATAGEN_SOURCES})
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options datagen ${property})
    list(FILTER options EXCLUDE REGEX "^-f(no-)?sanitize")
    set_target_properties(datagen PROPERTIES ${property} "${options}")
  endforeach()
else()
  target_link_libraries(datagen PRIVATE keldoran_datagen)
endif()

file(GLOB_RECURSE KELDORAN_DATA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
# The level files are outputs too, so that deleting one (to have the shipped
# levels again after editing) makes the build run the generator.
set(KELDORAN_LEVEL_FILES)
foreach(episode RANGE 1 9)
  list(APPEND KELDORAN_LEVEL_FILES ${GAME_DIR}/level${episode}.dat)
endforeach()
add_custom_command(OUTPUT ${GAME_DIR}/.datagen-stamp ${KELDORAN_LEVEL_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}
  COMMAND datagen --source ${CMAKE_SOURCE_DIR}/data --out ${GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${GAME_DIR}/.datagen-stamp
  DEPENDS datagen ${KELDORAN_DATA_SOURCES}
  COMMENT "Making the game data in ${GAME_DIR}")
add_custom_target(game_data DEPENDS ${GAME_DIR}/.datagen-stamp)

# tests/data is built by the common test fragment, which comes later; link
# the generator's code into it once every fragment has been read.
function(keldoran_link_data_tests)
  if(NOT TARGET test_data)
    return()
  endif()
  target_link_libraries(test_data PRIVATE keldoran_datagen Threads::Threads)
  target_include_directories(test_data PRIVATE ${CMAKE_SOURCE_DIR}/tools)
  target_compile_definitions(test_data PRIVATE KELDORAN_DATAGEN="$<TARGET_FILE:datagen>")
  add_dependencies(test_data datagen)
endfunction()
cmake_language(DEFER CALL keldoran_link_data_tests)
