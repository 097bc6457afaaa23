# Copies the shipped data into the program folder. Settings and word lists are
# the user's once they are there: they are copied only when absent, so a
# rebuild never overwrites what the user changed. The help is always renewed.
if(NOT EXISTS "${DST}/Quillet.ini")
  file(COPY "${SRC}/Quillet.ini" DESTINATION "${DST}")
endif()
if(EXISTS "${SRC}/help")
  file(COPY "${SRC}/help" DESTINATION "${DST}")
endif()
if(EXISTS "${SRC}/WordLists")
  file(GLOB_RECURSE shipped RELATIVE "${SRC}/WordLists" "${SRC}/WordLists/*")
  foreach(f ${shipped})
    if(NOT EXISTS "${DST}/WordLists/${f}")
      get_filename_component(sub "${f}" DIRECTORY)
      file(COPY "${SRC}/WordLists/${f}" DESTINATION "${DST}/WordLists/${sub}")
    endif()
  endforeach()
endif()
file(MAKE_DIRECTORY "${DST}/Sounds")
