# What the scenario scripts share: the variables every one is given, and a
# scrambled file of the data folder as the packer shows it.
#
# Include it after setting `data` (the scenario's data folder).
foreach(var TOVALI RESPACK RES_DIR WORK SCRIPTS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${CMAKE_SCRIPT_MODE_FILE} needs -D${var}=...")
  endif()
endforeach()

function(dump file out_var)
  execute_process(
    COMMAND ${RESPACK} dump ${data}/${file}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE text
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "respack dump ${file} failed (${status}): ${err}")
  endif()
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()
