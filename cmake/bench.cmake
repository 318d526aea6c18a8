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

# The frame clock in the window, run under Xvfb by bench/sdl_idle_cpu.sh.
add_executable(sdl_frame_timing ${CMAKE_SOURCE_DIR}/bench/sdl/frame_timing.cpp)
target_link_libraries(sdl_frame_timing PRIVATE keldoran_core keldoran_input
  keldoran_platform_common keldoran_platform_sdl Threads::Threads)
