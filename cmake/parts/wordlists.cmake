# Shipped word lists: their sound files are synthesised with espeak-ng into
# the program folder's WordLists/<the list's sound folder>/ and made again only
# when a list or this file changes (or a sound file has gone missing).
#
# Included by the top CMakeLists it defines the build step; run with -P it is
# the generator for one list: -DLIST=<xml> -DVOICE=<espeak voice> -DOUT=<folder>,
# and -DTONES=ON for a tone list: each word then gets its tone's exact pitch
# contour from Praat (tools/wordlists/retone.praat), the tone read from the
# digit that ends its sound file's name (pinyin tone numbers).

# The words' sound files of a list, lower-cased as the word list window looks
# them up, and the list's sound folder.
function(quillet_wordlist_sounds xml out_files out_folder)
  file(READ "${xml}" text)
  string(REGEX MATCH "<SoundPath>([^<]*)</SoundPath>" _ "${text}")
  set(folder "${CMAKE_MATCH_1}")
  string(REGEX MATCHALL "<SoundFile>[^<]+</SoundFile>" tags "${text}")
  set(files "")
  foreach(tag ${tags})
    string(REGEX REPLACE "</?SoundFile>" "" name "${tag}")
    string(TOLOWER "${name}" name)
    list(APPEND files "${name}")
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out_files} "${files}" PARENT_SCOPE)
  set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  # Generator mode: the spoken text is the sound file's name without its
  # extension (underscores read as spaces): English words for the English
  # voices, pinyin with tone digits for Mandarin.
  find_program(ESPEAK espeak-ng REQUIRED)
  quillet_wordlist_sounds("${LIST}" files folder)
  file(MAKE_DIRECTORY "${OUT}")
  foreach(name ${files})
    string(REGEX REPLACE "\\.[^.]*$" "" say "${name}")
    string(REPLACE "_" " " say "${say}")
    execute_process(
      COMMAND ${ESPEAK} -v ${VOICE} -s 140 -w "${OUT}/${name}.part" "${say}"
      RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "espeak-ng failed for ${name} (${VOICE}): ${err}")
    endif()
    if(TONES)
      # Mandarin tones as Chao letters: 1 high level, 2 rising, 3 dipping, 4 falling.
      string(REGEX MATCH "([1-4])\\.[^.]*$" _ "${name}")
      set(chao_1 55)
      set(chao_2 35)
      set(chao_3 214)
      set(chao_4 51)
      if(NOT CMAKE_MATCH_1)
        message(FATAL_ERROR "${name}: no tone digit before the extension")
      endif()
      find_program(PRAAT praat REQUIRED)
      execute_process(
        COMMAND ${PRAAT} --run ${CMAKE_CURRENT_LIST_DIR}/../../tools/wordlists/retone.praat
                "${OUT}/${name}.part" "${OUT}/${name}.toned" ${chao_${CMAKE_MATCH_1}}
        RESULT_VARIABLE rc ERROR_VARIABLE err)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "Praat could not give ${name} its tone: ${err}")
      endif()
      file(RENAME "${OUT}/${name}.toned" "${OUT}/${name}.part")
    endif()
    file(RENAME "${OUT}/${name}.part" "${OUT}/${name}")
  endforeach()
  return()
endif()

# Each shipped list with the espeak-ng voice that reads its words: the
# English lists are Southern British (RP: glass with ɑː, cat with æ); the
# tone lists get exact tone contours.
set(QUILLET_WORDLISTS
  english-vowels.xml en-gb-x-rp
  english-consonants.xml en-gb-x-rp
  mandarin-tones.xml cmn-latn-pinyin)
set(QUILLET_TONE_WORDLISTS mandarin-tones.xml)

find_program(QUILLET_WORDLIST_ESPEAK espeak-ng)
set(wordlist_sound_files "")
if(QUILLET_WORDLIST_ESPEAK)
  list(LENGTH QUILLET_WORDLISTS n)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 2)
    math(EXPR j "${i} + 1")
    list(GET QUILLET_WORDLISTS ${i} list_name)
    list(GET QUILLET_WORDLISTS ${j} voice)
    set(xml ${CMAKE_SOURCE_DIR}/data/WordLists/${list_name})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${xml})
    quillet_wordlist_sounds(${xml} files folder)
    if(folder STREQUAL "" OR IS_ABSOLUTE "${folder}")
      message(FATAL_ERROR "${list_name}: the shipped list needs a SoundPath relative to the list file")
    endif()
    set(out ${QUILLET_DIR}/WordLists/${folder})
    list(TRANSFORM files PREPEND ${out}/ OUTPUT_VARIABLE outputs)
    set(tones OFF)
    if(list_name IN_LIST QUILLET_TONE_WORDLISTS)
      set(tones ON)
    endif()
    add_custom_command(
      OUTPUT ${outputs}
      COMMAND ${CMAKE_COMMAND} -DLIST=${xml} -DVOICE=${voice} -DOUT=${out} -DTONES=${tones}
              -P ${CMAKE_SOURCE_DIR}/cmake/parts/wordlists.cmake
      DEPENDS ${xml} ${CMAKE_SOURCE_DIR}/cmake/parts/wordlists.cmake
              ${CMAKE_SOURCE_DIR}/tools/wordlists/retone.praat ${CMAKE_SOURCE_DIR}/tools/samples/synth.praat
      COMMENT "Synthesising the sounds of ${list_name} with espeak-ng"
      VERBATIM)
    list(APPEND wordlist_sound_files ${outputs})
  endforeach()
else()
  message(WARNING "espeak-ng is missing (run tools/install-deps.sh): "
                  "the shipped word lists get no sound files")
endif()
add_custom_target(wordlist_sounds ALL DEPENDS ${wordlist_sound_files})

# The catalogue tests check the shipped lists and their sounds.
function(quillet_wordlist_test_dependency)
  if(TARGET tests_prefs)
    add_dependencies(tests_prefs wordlist_sounds)
  endif()
  if(TARGET tests_samples)
    add_dependencies(tests_samples wordlist_sounds)
  endif()
endfunction()
cmake_language(DEFER CALL quillet_wordlist_test_dependency)

# The word list benchmark compares Load with Qt's DOM parser.
find_package(Qt6 QUIET COMPONENTS Xml)
function(quillet_wordlist_bench_xml)
  if(TARGET WordListBench AND TARGET Qt6::Xml)
    target_link_libraries(WordListBench PRIVATE Qt6::Xml)
  endif()
endfunction()
cmake_language(DEFER CALL quillet_wordlist_bench_xml)
