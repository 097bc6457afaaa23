# Installing like desktop software: the programs in bin/, the shipped data in
# share/quillet/, a desktop entry, icons, AppStream data, a man page and the
# licence; a Debian package through CPack; and the tests that check them.
# Included last by the top CMakeLists, so every target and generated file of
# the build is known here.
include(GNUInstallDirs)

set(QUILLET_APP_ID "org.brenlow.quillet" CACHE STRING "Reverse-DNS id of the desktop entry and AppStream data")
set(QUILLET_HOMEPAGE "https://quillet.example.org" CACHE STRING "The project's home page")
set(QUILLET_SCREENSHOT_BASE "${QUILLET_HOMEPAGE}/raw/main/docs/screenshots" CACHE STRING
    "Where the AppStream screenshots (docs/screenshots/ of the repository) are published")
set(QUILLET_MAINTAINER "The Quillet developers <maintainers@quillet.example.org>" CACHE STRING
    "Maintainer of the Debian package")
# The date of this version's release, for the AppStream data and the man page.
set(QUILLET_RELEASE_DATE "2026-12-15")

set(QUILLET_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/quillet)
set(QUILLET_FULL_DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/quillet)

# An installed program finds its data from its own place, so the package
# works under any prefix (and in a DESTDIR).
file(RELATIVE_PATH QUILLET_DATA_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${QUILLET_FULL_DATADIR})
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/foundation/ApplicationStartup.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS QUILLET_DATA_FROM_BIN="${QUILLET_DATA_FROM_BIN}")
target_compile_definitions(quillet PRIVATE QUILLET_APP_ID="${QUILLET_APP_ID}")

# --- programs
install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The analysis companion, when this build makes it, with its window module
# (the pitch window), which it loads from its own folder; decided once every
# target of the project is known.
function(quillet_install_companion)
  if(TARGET quillet-analysis)
    install(TARGETS quillet-analysis RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
  if(TARGET quillet-analysis-window)
    install(TARGETS quillet-analysis-window LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL quillet_install_companion)

# --- shipped data: from the sources and the generated samples, never the
# build's program folder as a whole (it holds the developer's own settings).
install(FILES ${CMAKE_SOURCE_DIR}/data/Quillet.ini DESTINATION ${QUILLET_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/help DESTINATION ${QUILLET_INSTALL_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/WordLists DESTINATION ${QUILLET_INSTALL_DATADIR}
  FILES_MATCHING PATTERN "*.xml")
if(sample_files)
  install(FILES ${sample_files} DESTINATION ${QUILLET_INSTALL_DATADIR}/Sounds)
endif()
foreach(sound ${wordlist_sound_files})
  file(RELATIVE_PATH rel ${QUILLET_DIR} ${sound})
  get_filename_component(rel_dir ${rel} DIRECTORY)
  install(FILES ${sound} DESTINATION ${QUILLET_INSTALL_DATADIR}/${rel_dir})
endforeach()

# --- desktop integration
set(QUILLET_DESKTOP_DIR ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/quillet.desktop.in
  ${QUILLET_DESKTOP_DIR}/${QUILLET_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/desktop/quillet.metainfo.xml.in
  ${QUILLET_DESKTOP_DIR}/${QUILLET_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/man/quillet.1.in ${QUILLET_DESKTOP_DIR}/quillet.1 @ONLY)
install(FILES ${QUILLET_DESKTOP_DIR}/${QUILLET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLET_DESKTOP_DIR}/${QUILLET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The application icon: the SVG as drawn, and PNGs rendered from it here.
set(QUILLET_ICON_SVG ${CMAKE_SOURCE_DIR}/data/icons/quillet.svg)
add_executable(RenderIcon EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/tools/icons/RenderIcon.cpp)
target_link_libraries(RenderIcon PRIVATE Qt6::Gui Qt6::Svg)
set(icon_pngs "")
foreach(size 48 256)
  set(png ${QUILLET_DESKTOP_DIR}/icons/${size}x${size}/${QUILLET_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLET_DESKTOP_DIR}/icons/${size}x${size}
    COMMAND RenderIcon ${QUILLET_ICON_SVG} ${png} ${size}
    DEPENDS RenderIcon ${QUILLET_ICON_SVG}
    COMMENT "Rendering the ${size} px application icon" VERBATIM)
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  list(APPEND icon_pngs ${png})
endforeach()
install(FILES ${QUILLET_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${QUILLET_APP_ID}.svg)

# The man page: filled in above for its check, with the prefix configured;
# the installed one is filled in when installing, with the prefix installed
# to, so a package made for /usr names /usr/share/quillet.
install(CODE "
  set(QUILLET_MAN_IN \"${CMAKE_SOURCE_DIR}/data/man/quillet.1.in\")
  set(QUILLET_MAN_WORK \"${QUILLET_DESKTOP_DIR}/installed-man\")
  set(QUILLET_DATA_SUBDIR \"${QUILLET_INSTALL_DATADIR}\")
  set(QUILLET_MAN_SUBDIR \"${CMAKE_INSTALL_MANDIR}/man1\")
  set(QUILLET_RELEASE_DATE \"${QUILLET_RELEASE_DATE}\")
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  include(\"${CMAKE_SOURCE_DIR}/cmake/InstallManPage.cmake\")")
add_custom_target(desktop_files ALL DEPENDS ${icon_pngs})

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillet RENAME copyright)

# --- the Debian package: cpack -G DEB in the build folder
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quillet developers")
set(CPACK_PACKAGE_CONTACT "${QUILLET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "phonetics trainer for the International Phonetic Alphabet")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillet shows the IPA charts (consonants, vowels, diacritics, suprasegmentals) with a sample behind every symbol, records the learner's attempt and plays it back beside the sample, keeps word lists of transcribed words with their sounds, and runs listening and dictation tests.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLET_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUILLET_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The phonetic glyphs come from Noto; libraries are found from the binaries
# and the pitch window module (aubio comes in with it), but not the SQLite
# plugin Qt loads for the test history, nor SDL, which the wave device loads
# when sound is first used. Synthesised word sounds need
# espeak-ng, which the program looks for when asked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-core, libqt6sql6-sqlite, libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "espeak-ng")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# --- checks, part of the test run
find_program(QUILLET_BASH bash REQUIRED)
add_test(NAME Install.DesktopEntryMetainfoAndManPage
  COMMAND ${QUILLET_BASH} ${CMAKE_SOURCE_DIR}/tests/install/check-desktop-files.sh
          ${QUILLET_DESKTOP_DIR}/${QUILLET_APP_ID}.desktop ${QUILLET_DESKTOP_DIR}/${QUILLET_APP_ID}.metainfo.xml
          ${QUILLET_DESKTOP_DIR}/quillet.1)

# The probe the installed-program test loads into the installed quillet.
set(QUILLET_PROBE_DIR ${CMAKE_BINARY_DIR}/install-probe)
add_library(quilletprobe MODULE ${CMAKE_SOURCE_DIR}/tests/install/InstallProbe.cpp)
target_link_libraries(quilletprobe PRIVATE Qt6::Widgets)
set_target_properties(quilletprobe PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QUILLET_PROBE_DIR}/generic)
add_test(NAME Install.DestdirRunFromDesktopEntry
  COMMAND ${QUILLET_BASH} ${CMAKE_SOURCE_DIR}/tests/install/run-installed.sh
          ${CMAKE_BINARY_DIR} ${QUILLET_PROBE_DIR} ${QUILLET_APP_ID} ${CMAKE_BINARY_DIR}/screenshots
          ${CMAKE_SOURCE_DIR}/README.md)
# Both install from this build folder (cmake --install writes its manifest there).
set_tests_properties(Install.DestdirRunFromDesktopEntry PROPERTIES TIMEOUT 180 RESOURCE_LOCK "quillet_install;x_display")

add_test(NAME Install.DebianPackage
  COMMAND ${QUILLET_BASH} ${CMAKE_SOURCE_DIR}/tests/install/check-package.sh
          ${CMAKE_BINARY_DIR} ${QUILLET_APP_ID} ${PROJECT_VERSION})
set_tests_properties(Install.DebianPackage PROPERTIES TIMEOUT 300 RESOURCE_LOCK quillet_install)
