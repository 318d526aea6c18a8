# Benchmarks print figures; they are built with the game and run by `make bench`.
file(GLOB KELDORAN_BENCHES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(source IN LISTS KELDORAN_BENCHES)
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE keldoran_core keldoran_input
    keldoran_platform_common keldoran_platform_headless Threads::Threads)
  target_compile_definitions(bench_${name} PRIVATE
    KELDORAN_HEADLESS="$<TARGET_FILE:keldoran-headless>" KELDORAN_GAME_DIR="${GAME_DIR}")
endforeach()

# The frame clock and the renderers' start in the window, run under Xvfb by
# bench/sdl_idle_cpu.sh.
foreach(name frame_timing renderer_start)
  add_executable(sdl_${name} ${CMAKE_SOURCE_DIR}/bench/sdl/${name}.cpp)
  target_link_libraries(sdl_${name} PRIVATE keldoran_core keldoran_input
    keldoran_platform_common keldoran_platform_sdl Threads::Threads)
endforeach()
