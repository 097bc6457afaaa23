# The floors of the program, bottom to top. A file may include from its own
# floor and the floors below, never from above, so no include runs back up and
# no two subsystems include each other:
#   foundation  clock, settings file, paths, file writing, status, window protocol
#   audio, charts, analysis, wordlists, prefs, listening   the subsystems
#   shell       main window, main menu, help, About, start-up, main.cpp
# Within a subsystem only its ui/ folder may use widgets or include ui/
# headers, and only the shell includes the shell.
file(GLOB_RECURSE sources ${SRC}/*.h ${SRC}/*.cpp)
set(floors foundation audio charts analysis wordlists prefs listening shell)
set(widget_headers "QAbstractButton|QAction|QApplication|QCheckBox|QComboBox|QDialog|QFileDialog|QFontDialog|QFrame|QGridLayout|QHBoxLayout|QHeaderView|QLabel|QLineEdit|QListView|QMainWindow|QMdiArea|QMdiSubWindow|QMenu|QMenuBar|QMessageBox|QPrintDialog|QPrinter|QPushButton|QScrollArea|QSpinBox|QSplitter|QStatusBar|QStyle|QStyledItemDelegate|QTabWidget|QTableView|QTextBrowser|QToolBar|QToolButton|QTreeView|QTreeWidget|QVBoxLayout|QWidget|QtWidgets/.*|QtPrintSupport/.*")
set(failures "")
foreach(f ${sources})
  file(RELATIVE_PATH rel ${SRC} ${f})
  string(REGEX REPLACE "/.*" "" floor ${rel})
  list(FIND floors ${floor} level)
  if(level LESS 0)
    list(APPEND failures "${rel}: not in any floor (${floors})")
    continue()
  endif()
  set(windowed FALSE)
  if(rel MATCHES "(^|/)ui/" OR floor STREQUAL "shell")
    set(windowed TRUE)
  endif()
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(NOT windowed AND (line MATCHES "<(${widget_headers})>" OR line MATCHES "\"[a-z/]+/ui/"))
      list(APPEND failures "${rel}: widgets below the window layer: ${line}")
    endif()
    if(line MATCHES "\"([a-z]+)/[^\"]+\"")
      set(target ${CMAKE_MATCH_1})
      list(FIND floors ${target} target_level)
      if(target_level GREATER level)
        list(APPEND failures "${rel}: ${floor} includes ${target}, a floor above it: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
if(failures)
  string(REPLACE ";" "\n" text "${failures}")
  message(FATAL_ERROR "Layering broken:\n${text}")
endif()
list(LENGTH sources n)
message(STATUS "Layers kept in ${n} files")
