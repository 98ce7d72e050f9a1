# The package recio: targets recio::recio (the layer) and recio::main (the program entry).
include("${CMAKE_CURRENT_LIST_DIR}/recio-targets.cmake")
