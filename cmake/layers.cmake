# One static library per layer, linked only to the layers below it (the
# order is the table in tools/check-layers.sh). A program links the top layer
# it needs, its platform pieces and one backend.
#
# A static library alone lets an upward call through whenever the program
# also links the upper layer, so each layer has a link check as well: a
# program made of the whole layer, the layers below and the given platform,
# nothing above. A call into an upper layer is then an undefined reference
# and the build stops. keldoran_layer_link_checks builds them all.
if(NOT TARGET keldoran_layer_link_checks)
  add_custom_target(keldoran_layer_link_checks ALL)
endif()
set(KELDORAN_LAYER_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/layer_link_check.cpp)

# keldoran_layer(NAME SOURCES file... [BELOW layer...] [PLATFORM target...])
# makes keldoran_NAME; PLATFORM is what the link check adds at the bottom.
function(keldoran_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;BELOW;PLATFORM")
  list(TRANSFORM LAYER_BELOW PREPEND keldoran_)
  add_library(keldoran_${name} STATIC ${LAYER_SOURCES})
  target_link_libraries(keldoran_${name} PUBLIC ${LAYER_BELOW})
  # The browser and Windows builds link their programs only (the checks run
  # in the Linux build).
  if(EMSCRIPTEN OR WIN32)
    return()
  endif()
  add_executable(keldoran_${name}_links EXCLUDE_FROM_ALL ${KELDORAN_LAYER_CHECK_MAIN})
  target_link_libraries(keldoran_${name}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,keldoran_${name}>"
    ${LAYER_BELOW} ${LAYER_PLATFORM})
  add_dependencies(keldoran_layer_link_checks keldoran_${name}_links)
endfunction()
