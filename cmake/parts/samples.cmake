# Chart samples: synthesised into the program folder's Sounds/ from the
# recipe tables in tools/samples (espeak-ng for speech, Praat's formant
# synthesiser for the exact sounds), and made again only when a table, the
# phone table or a script changes (or a sample file has gone missing).
set(QUILLET_SAMPLE_SOURCE ${CMAKE_SOURCE_DIR}/tools/samples)
set(QUILLET_SAMPLE_SCRIPT ${QUILLET_SAMPLE_SOURCE}/make-samples.sh)
set(QUILLET_SAMPLE_INPUTS
  ${QUILLET_SAMPLE_SOURCE}/samples.txt
  ${QUILLET_SAMPLE_SOURCE}/praat-samples.txt
  ${QUILLET_SAMPLE_SOURCE}/phones.txt
  ${QUILLET_SAMPLE_SOURCE}/synth.praat
  ${QUILLET_SAMPLE_SOURCE}/stretch.praat
  ${QUILLET_SAMPLE_SCRIPT})
set(QUILLET_SAMPLE_DIR ${QUILLET_DIR}/Sounds)
set(QUILLET_SAMPLE_COVERAGE ${CMAKE_SOURCE_DIR}/data/help/sample-coverage.html)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUILLET_SAMPLE_INPUTS})

find_program(QUILLET_BASH bash REQUIRED)
find_program(QUILLET_ESPEAK_NG espeak-ng)
find_program(QUILLET_SOX sox)
find_program(QUILLET_PRAAT praat)

if(QUILLET_ESPEAK_NG AND QUILLET_SOX AND QUILLET_PRAAT)
  execute_process(
    COMMAND ${QUILLET_BASH} ${QUILLET_SAMPLE_SCRIPT} list ${QUILLET_SAMPLE_SOURCE}
    OUTPUT_VARIABLE sample_names OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE sample_list_result)
  if(NOT sample_list_result EQUAL 0)
    message(FATAL_ERROR "Cannot read the sample tables in ${QUILLET_SAMPLE_SOURCE}")
  endif()
  string(REPLACE "\n" ";" sample_names "${sample_names}")
  list(TRANSFORM sample_names PREPEND ${QUILLET_SAMPLE_DIR}/ OUTPUT_VARIABLE sample_files)

  add_custom_command(
    OUTPUT ${sample_files}
    COMMAND ${QUILLET_BASH} ${QUILLET_SAMPLE_SCRIPT} generate ${QUILLET_SAMPLE_SOURCE}
            ${QUILLET_SAMPLE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/chart-samples.manifest
    DEPENDS ${QUILLET_SAMPLE_INPUTS}
    COMMENT "Synthesising the chart samples with espeak-ng and Praat"
    VERBATIM)
  add_custom_target(chart_samples ALL DEPENDS ${sample_files})
  set(QUILLET_SAMPLES_MADE ON)
else()
  message(WARNING "espeak-ng, sox or praat is missing (run tools/install-deps.sh): "
                  "the program folder gets no chart samples")
  add_custom_target(chart_samples)
endif()

# Rewrites the shipped coverage page from the tables; run it after editing a
# table and commit the page (the samples tests check that they agree).
add_custom_target(sample_coverage
  COMMAND ${QUILLET_BASH} ${QUILLET_SAMPLE_SCRIPT} coverage ${QUILLET_SAMPLE_SOURCE}
          ${QUILLET_SAMPLE_COVERAGE}
  COMMENT "Writing ${QUILLET_SAMPLE_COVERAGE}"
  VERBATIM)

# The samples tests read the generated files; the test targets are made after
# this file is included, so the dependency is added at the end of the directory.
function(quillet_samples_test_dependency)
  if(TARGET tests_samples)
    add_dependencies(tests_samples chart_samples)
  endif()
  # The same recipes give the same files: made again apart and compared.
  # Only Praat runs here, so the sanitizer build leaves it out.
  if(QUILLET_SAMPLES_MADE AND NOT QUILLET_SANITIZE)
    add_test(NAME Samples.ReproducibleFromTheirRecipes
             COMMAND ${QUILLET_BASH} ${CMAKE_SOURCE_DIR}/tests/samples/reproducible.sh ${CMAKE_SOURCE_DIR}
                     ${QUILLET_SAMPLE_DIR} ${QUILLET_DIR}/WordLists)
    set_tests_properties(Samples.ReproducibleFromTheirRecipes PROPERTIES TIMEOUT 900)
  endif()
  # The chart pictures show which symbols have a sample.
  if(TARGET tests_screenshots_ui)
    add_dependencies(tests_screenshots_ui chart_samples)
  endif()
endfunction()
cmake_language(DEFER CALL quillet_samples_test_dependency)
