# The platform core's build details: where an installed copy keeps its
# resources, so a running program can find them.
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/options.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "TOVALI_INSTALL_PREFIX=\"${CMAKE_INSTALL_PREFIX}\"")
