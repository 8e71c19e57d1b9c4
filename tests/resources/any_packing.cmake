# The archive format packs an entry with zlib under any non-zero packing
# value: copies of the built archives whose packed entries carry 2, 3 and
# 0xFFFF instead of the packer's 1 must give the same screens, pixel for
# pixel, as the archives themselves.
include(${SCRIPTS}/scenario_support.cmake)

set(built ${RES_DIR})
set(screens welcome name_entry first_start game)

# Runs the walk on the archives in `res`, from an empty data folder, and
# keeps its pictures as <label>_<screen>.png.
function(walk res label)
  file(REMOVE_RECURSE ${data})
  file(MAKE_DIRECTORY ${data})
  set(RES_DIR ${res})
  run_program(${CMAKE_CURRENT_LIST_DIR}/any_packing.txt 160 --seed 1)
  expect_trace("^trainer f_start_tr_1$" "^shell 110 2$")
  foreach(screen ${screens})
    file(RENAME ${WORK}/${screen}.png ${WORK}/${label}_${screen}.png)
  endforeach()
endfunction()

walk(${built} built)
file(GLOB archives RELATIVE ${built} ${built}/*.erc)
foreach(packing 2 3 0xFFFF)
  set(copy ${WORK}/res_${packing})
  file(MAKE_DIRECTORY ${copy})
  file(COPY ${built}/KESTROTovali_en.txt DESTINATION ${copy})
  foreach(archive ${archives})
    execute_process(COMMAND ${RESPACK} packing ${built}/${archive} ${copy}/${archive} ${packing}
                    RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "packing ${packing}: ${archive} could not be rewritten: ${err}")
    endif()
  endforeach()
  # The copies must really carry the value: no packed entry left at 1.
  math(EXPR decimal "${packing}")
  execute_process(COMMAND ${RESPACK} list ${copy}/Shell_R_480x800.erc OUTPUT_VARIABLE listing)
  set(row "\n *[0-9]+ +[0-9]+ +[0-9]+ +")
  if(listing MATCHES "${row}1 " OR NOT listing MATCHES "${row}${decimal} ")
    message(FATAL_ERROR "packing ${packing}: the copy's entries do not carry it:\n${listing}")
  endif()
  walk(${copy} packing_${packing})
  foreach(screen ${screens})
    file(SHA256 ${WORK}/built_${screen}.png expected)
    file(SHA256 ${WORK}/packing_${packing}_${screen}.png got)
    if(NOT got STREQUAL expected)
      message(FATAL_ERROR "packing ${packing}: the ${screen} screen differs from the built archives' "
                          "(${WORK}/packing_${packing}_${screen}.png)")
    endif()
  endforeach()
endforeach()
