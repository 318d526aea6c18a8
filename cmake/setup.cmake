# The set-up program and its tests.
file(GLOB KELDORAN_SETUP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/setup/*.cpp)
list(REMOVE_ITEM KELDORAN_SETUP_SOURCES ${CMAKE_SOURCE_DIR}/src/setup/config.cpp)
