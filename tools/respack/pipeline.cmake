# Hooks of the resource pipeline for the folders that make resource files at
# build time (tools/art, tools/fonts, tools/sounds, res/<area>/...).
#
# Intermediate files go under TOVALI_RES_WORK_DIR (build tree "res-work/"),
# never into the build tree's "res/", where the program scans for "*.erc".
# Descriptions name them as "@work/<path>".
set(TOVALI_RES_WORK_DIR ${CMAKE_BINARY_DIR}/res-work CACHE INTERNAL "Intermediate files of the resource pipeline")
set(TOVALI_RES_OUT_DIR ${CMAKE_BINARY_DIR}/res CACHE INTERNAL "Built archives: the folder tests and the program read")

# tovali_resource_inputs([TARGETS target...] [FILES file...])
# Makes the archive build wait for the targets and depend on the files. A file
# ending in ".resources" is also read as a description, so an emitter may
# generate the entry lines of what it makes.
function(tovali_resource_inputs)
  cmake_parse_arguments(ARG "" "" "TARGETS;FILES" ${ARGN})
  if(ARG_TARGETS)
    set_property(GLOBAL APPEND PROPERTY TOVALI_RESOURCE_TARGETS ${ARG_TARGETS})
  endif()
  if(ARG_FILES)
    set_property(GLOBAL APPEND PROPERTY TOVALI_RESOURCE_FILES ${ARG_FILES})
  endif()
endfunction()
