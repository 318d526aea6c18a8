# Network play (ENet): its own library, linked only into the programs that
# play over the network and into the network tests and benchmark.
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)

file(GLOB KELDORAN_PLATFORM_NET CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/net/*.cpp)
list(FILTER KELDORAN_PLATFORM_NET EXCLUDE REGEX "_windows\\.cpp$")
add_library(keldoran_platform_net OBJECT ${KELDORAN_PLATFORM_NET})
target_link_libraries(keldoran_platform_net PUBLIC PkgConfig::ENET)

# A UDP relay that delays and drops datagrams, for the tests of bad networks.
add_executable(udp-relay ${CMAKE_SOURCE_DIR}/tools/udp_relay/main.cpp)

# The program targets come from later fragments; link once all are read.
function(keldoran_link_network_play)
  foreach(target keldoran keldoran-headless test_net bench_net_play)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE keldoran_platform_net)
    endif()
  endforeach()
  foreach(target test_net bench_net_play)
    if(TARGET ${target})
      target_compile_definitions(${target} PRIVATE KELDORAN_UDP_RELAY="$<TARGET_FILE:udp-relay>")
      add_dependencies(${target} udp-relay)
    endif()
  endforeach()
  if(TARGET test_net)
    target_sources(test_net PRIVATE ${CMAKE_SOURCE_DIR}/tests/gameplay/game_files.cpp)
  endif()
  if(TARGET bench_net_play)
    target_sources(bench_net_play PRIVATE ${CMAKE_SOURCE_DIR}/tests/net/relay.cpp)
  endif()
endfunction()
cmake_language(DEFER CALL keldoran_link_network_play)
