# Run when installing (cmake --install, cpack): the man page names the shipped
# data folder, which is known only now (a package goes under /usr whatever
# prefix the build was configured with). Fills the page in with the prefix
# being installed to and installs it compressed, as Debian has man pages.
# Set by the caller: QUILLET_MAN_IN, QUILLET_MAN_WORK, QUILLET_DATA_SUBDIR,
# QUILLET_MAN_SUBDIR, QUILLET_RELEASE_DATE, PROJECT_VERSION.
set(QUILLET_FULL_DATADIR "${CMAKE_INSTALL_PREFIX}/${QUILLET_DATA_SUBDIR}")
file(MAKE_DIRECTORY "${QUILLET_MAN_WORK}")
configure_file("${QUILLET_MAN_IN}" "${QUILLET_MAN_WORK}/quillet.1" @ONLY)
execute_process(COMMAND gzip -9nc "${QUILLET_MAN_WORK}/quillet.1"
  OUTPUT_FILE "${QUILLET_MAN_WORK}/quillet.1.gz" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The man page could not be compressed (gzip: ${rc})")
endif()
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUILLET_MAN_SUBDIR}" TYPE FILE
  FILES "${QUILLET_MAN_WORK}/quillet.1.gz")
