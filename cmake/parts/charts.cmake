# The chart descriptions are built into the program as Qt resources.
target_sources(quillet_core PRIVATE ${CMAKE_SOURCE_DIR}/data/charts/charts.qrc)
