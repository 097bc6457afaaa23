# quillet-analysis: the analysis companion started by the hand-off, built into
# the program folder beside quillet. Its widget-free logic (list file, pitch
# tracking, time-stretching, alignment) is companion_core; its windows are
# companion_ui. Neither is linked into quillet itself.
pkg_check_modules(AUBIO REQUIRED IMPORTED_TARGET aubio)
pkg_check_modules(RUBBERBAND REQUIRED IMPORTED_TARGET rubberband)

set(companion_dir ${CMAKE_SOURCE_DIR}/src/analysis/companion)
file(GLOB_RECURSE companion_all CONFIGURE_DEPENDS ${companion_dir}/*.cpp ${companion_dir}/*.h)
list(REMOVE_ITEM companion_all ${companion_dir}/main.cpp)
set(companion_ui_sources ${companion_all})
list(FILTER companion_ui_sources INCLUDE REGEX "/ui/")
list(REMOVE_ITEM companion_ui_sources ${companion_dir}/ui/CompanionWindowModule.cpp)

# What slowed replay needs, and nothing more: reading the list file, the
# sound, stretching and playing. The program links only this (with the
# settings-file reader and path helpers compiled in), so it starts fast. A
# static library: where the whole core is linked too, its copies of those
# files are simply not pulled in.
set(companion_play_sources
  ${companion_dir}/AnalysisList.cpp ${companion_dir}/CompanionCommands.cpp ${companion_dir}/PlayingActions.cpp
  ${companion_dir}/SoundData.cpp ${companion_dir}/TimeStretcher.cpp ${companion_dir}/StretchPlayer.cpp
  ${companion_dir}/PeakLimiter.cpp ${companion_dir}/CompanionSignals.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/SettingsFile.cpp ${CMAKE_SOURCE_DIR}/src/foundation/SafeFileWrite.cpp
  ${CMAKE_SOURCE_DIR}/src/foundation/StatusText.cpp ${CMAKE_SOURCE_DIR}/src/foundation/ApplicationContext.cpp)
add_library(companion_play STATIC ${companion_play_sources})
target_include_directories(companion_play PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(companion_play PUBLIC Qt6::Core PkgConfig::SDL2 PkgConfig::SNDFILE PkgConfig::RUBBERBAND)
set_target_properties(companion_play PROPERTIES POSITION_INDEPENDENT_CODE ON AUTOMOC OFF)
target_compile_options(companion_play PRIVATE -Wall -Wextra)

# Pitch tracking, alignment, the plot's model and painter, recording.
set(companion_core_sources ${companion_all})
list(FILTER companion_core_sources EXCLUDE REGEX "/ui/")
list(REMOVE_ITEM companion_core_sources ${companion_play_sources})
add_library(companion_core OBJECT ${companion_core_sources})
target_link_libraries(companion_core PUBLIC quillet_core companion_play PkgConfig::AUBIO)
set_target_properties(companion_core PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(companion_core PRIVATE -Wall -Wextra)

add_library(companion_ui OBJECT ${companion_ui_sources})
target_link_libraries(companion_ui PUBLIC companion_core Qt6::Widgets)
set_target_properties(companion_ui PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(companion_ui PRIVATE -Wall -Wextra)

add_executable(quillet-analysis ${companion_dir}/main.cpp)
target_link_libraries(quillet-analysis PRIVATE companion_play)
set_target_properties(quillet-analysis PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLET_DIR} AUTOMOC OFF)
# One signal state for the program and the window module it loads.
target_link_options(quillet-analysis PRIVATE -Wl,--dynamic-list=${companion_dir}/companion-exports.list)
set_property(TARGET quillet-analysis APPEND PROPERTY LINK_DEPENDS ${companion_dir}/companion-exports.list)

# The window half, loaded by quillet-analysis when a list asks for a window.
add_library(quillet-analysis-window MODULE ${companion_dir}/ui/CompanionWindowModule.cpp)
target_link_libraries(quillet-analysis-window PRIVATE companion_ui companion_core quillet_core companion_play)
set_target_properties(quillet-analysis-window PROPERTIES PREFIX "" SUFFIX "" LIBRARY_OUTPUT_DIRECTORY ${QUILLET_DIR})
add_dependencies(quillet-analysis quillet-analysis-window)
# Building quillet builds its companion too, so the shipped OND always resolves.
add_dependencies(quillet quillet-analysis)

# Tests and benchmarks that use the companion get its libraries; the targets
# exist only once the top CMakeLists has made them.
function(quillet_companion_links)
  foreach(t tests_companion tests_companion_ui tests_screenshots_ui)
    if(TARGET ${t})
      target_link_libraries(${t} PRIVATE companion_core)
      if(t MATCHES "_ui$")
        target_link_libraries(${t} PRIVATE companion_ui)
      endif()
      add_dependencies(${t} quillet-analysis)
    endif()
  endforeach()
  if(TARGET tests_wordlists_ui)
    add_dependencies(tests_wordlists_ui quillet-analysis)
  endif()
  # The tracker's tests measure the shipped tone words.
  if(TARGET tests_companion)
    add_dependencies(tests_companion wordlist_sounds)
  endif()
  foreach(t bench_companion_accuracy bench_companion_accuracy_speech bench_companion_speed bench_companion_latency
            bench_companion_plot)
    if(TARGET ${t})
      target_link_libraries(${t} PRIVATE companion_core)
    endif()
  endforeach()
  # The first-sound benchmark's baseline: a player with nothing but SDL.
  if(TARGET bench_companion_latency)
    add_executable(bench_bare_sdl_player ${CMAKE_SOURCE_DIR}/bench/companion/BareSdlPlayer.cpp)
    target_link_libraries(bench_bare_sdl_player PRIVATE PkgConfig::SDL2 PkgConfig::SNDFILE)
    set_target_properties(bench_bare_sdl_player PROPERTIES AUTOMOC OFF)
    add_dependencies(bench_companion_latency bench_bare_sdl_player quillet-analysis)
    target_compile_definitions(bench_companion_latency PRIVATE
      QUILLET_BARE_PLAYER="$<TARGET_FILE:bench_bare_sdl_player>")
  endif()
endfunction()
cmake_language(DEFER CALL quillet_companion_links)
