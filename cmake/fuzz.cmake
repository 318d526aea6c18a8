# libFuzzer targets (make fuzz): one program per loader, built with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer when KELDORAN_FUZZ is on,
# in the sanitized suite's build tree (they link its libraries).
# A target is fuzz/NAME.cpp plus one keldoran_fuzz_target line below; its
# seeds are the game folder's files that match the patterns, copied into
# fuzz-seeds/NAME when the data is made, and what fuzz/corpus/NAME keeps (the
# inputs earlier runs learned, minimised). tools/run-fuzz.sh runs them, with
# fuzz/dictionaries/NAME.dict where there is one.
if(NOT KELDORAN_FUZZ)
  return()
endif()

# Comparison tracing leads the fuzzer through the code that reads fuzzed bytes.
set_source_files_properties(
  src/sound/file_bytes.cpp src/sound/module_file.cpp src/sound/sample_file.cpp
  src/gameplay/level_file.cpp src/gameplay/load_level.cpp src/config/config.cpp
  src/setup/text_menu.cpp src/platform/terminal/escape_keys.cpp
  src/platform/headless/script.cpp src/platform/keyboard/pc_keys.cpp
  src/platform/journal/journal_codec.cpp src/platform/net/protocol.cpp
  src/platform/settings/settings.cpp src/platform/settings/settings_file.cpp
  PROPERTIES COMPILE_OPTIONS -fsanitize-coverage=trace-cmp)

add_library(keldoran_fuzz_files OBJECT ${CMAKE_SOURCE_DIR}/fuzz/support/fuzz_files.cpp
  ${CMAKE_SOURCE_DIR}/fuzz/support/sanitizer_options.cpp)
add_library(keldoran_fuzz_game_run OBJECT ${CMAKE_SOURCE_DIR}/fuzz/support/game_run.cpp)
add_library(keldoran_fuzz_game_exit OBJECT ${CMAKE_SOURCE_DIR}/fuzz/support/game_exit.cpp)
target_compile_definitions(keldoran_fuzz_files PRIVATE KELDORAN_GAME_DIR="${GAME_DIR}")
target_include_directories(keldoran_fuzz_files PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
target_include_directories(keldoran_fuzz_game_run PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
target_include_directories(keldoran_fuzz_game_exit PUBLIC ${CMAKE_SOURCE_DIR}/fuzz)
add_library(keldoran_fuzz_terminal OBJECT
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/escape_keys.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/headless_terminal.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/terminal/terminal_cells.cpp)
set(KELDORAN_FUZZ_GAME keldoran_fuzz_game_run keldoran_core keldoran_input
  keldoran_platform_common keldoran_platform_headless Threads::Threads)
set(KELDORAN_FUZZ_NET keldoran_platform_net ${KELDORAN_FUZZ_GAME})
set(KELDORAN_FUZZ_WHOLE_GAME keldoran_fuzz_game_exit ${KELDORAN_FUZZ_NET})
set(KELDORAN_FUZZ_SETUP keldoran_setup keldoran_setup_shared keldoran_fuzz_terminal)
add_custom_target(fuzz)

# keldoran_fuzz_target(NAME LIBRARIES [SEEDS PATTERN...])
function(keldoran_fuzz_target name libraries)
  cmake_parse_arguments(PARSE_ARGV 2 FUZZ "" "" "SEEDS")
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}.cpp)
  target_link_libraries(fuzz_${name} PRIVATE keldoran_fuzz_files ${${libraries}})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set(seeds ${CMAKE_BINARY_DIR}/fuzz-seeds/${name})
  list(TRANSFORM FUZZ_SEEDS PREPEND ${GAME_DIR}/)
  list(JOIN FUZZ_SEEDS " " patterns)
  add_custom_target(fuzz_${name}_seeds
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${seeds}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${seeds}
    COMMAND sh -c "for f in ${patterns}; do [ -f \"$f\" ] && cp \"$f\" ${seeds}/; done; true"
    DEPENDS game_data VERBATIM)
  add_dependencies(fuzz fuzz_${name} fuzz_${name}_seeds)
endfunction()

keldoran_fuzz_target(module_file KELDORAN_FUZZ_GAME SEEDS *.AFM)
keldoran_fuzz_target(sample_file KELDORAN_FUZZ_GAME SEEDS *.AFS)
keldoran_fuzz_target(level_file KELDORAN_FUZZ_GAME SEEDS level*.dat)
keldoran_fuzz_target(level_play KELDORAN_FUZZ_GAME SEEDS level*.dat)
keldoran_fuzz_target(picture_file KELDORAN_FUZZ_GAME SEEDS *.AFP *.PAL)
keldoran_fuzz_target(high_score_file KELDORAN_FUZZ_GAME SEEDS KELDORAN.HSC)
keldoran_fuzz_target(config_file KELDORAN_FUZZ_GAME SEEDS KELDORAN.CFG)
keldoran_fuzz_target(setup_menus KELDORAN_FUZZ_SETUP SEEDS KELDORAN.CFG)
keldoran_fuzz_target(script_parser KELDORAN_FUZZ_GAME)
keldoran_fuzz_target(journal_reader KELDORAN_FUZZ_GAME)
keldoran_fuzz_target(net_packet KELDORAN_FUZZ_NET)
keldoran_fuzz_target(settings_file KELDORAN_FUZZ_GAME)
keldoran_fuzz_target(editor_levels KELDORAN_FUZZ_GAME SEEDS level*.dat)
keldoran_fuzz_target(escape_keys KELDORAN_FUZZ_SETUP)
keldoran_fuzz_target(replay KELDORAN_FUZZ_WHOLE_GAME)
keldoran_fuzz_target(joined_stream KELDORAN_FUZZ_WHOLE_GAME)
