# tovali_art_picture(OUTPUT_VAR NAME SVG FILE WIDTH W HEIGHT H
#                    [TAG 32-] [LAYOUT single|strip|stacked] [FRAMES N]
#                    [EDGES key|keep|compose:RRGGBB|mask] [GUIDES h|v:R,G,B])
# Renders one SVG at W x H (for a strip of N frames: the whole strip) and packs
# it into an eBM in the build tree's art folder (never where the program scans
# for archives); OUTPUT_VAR receives the path of the eBM.
set(TOVALI_ART_OUTPUT_DIR ${CMAKE_BINARY_DIR}/art-build CACHE INTERNAL "")

function(tovali_art_picture output_var name)
  cmake_parse_arguments(ARG "" "SVG;WIDTH;HEIGHT;TAG;LAYOUT;FRAMES;EDGES;GUIDES" "" ${ARGN})
  if(NOT ARG_SVG OR NOT ARG_WIDTH OR NOT ARG_HEIGHT)
    message(FATAL_ERROR "tovali_art_picture(${name}): SVG, WIDTH and HEIGHT are required")
  endif()
  foreach(default TAG:32- LAYOUT:single EDGES:key)
    string(REPLACE ":" ";" pair ${default})
    list(GET pair 0 key)
    list(GET pair 1 value)
    if(NOT ARG_${key})
      set(ARG_${key} ${value})
    endif()
  endforeach()
  set(png ${TOVALI_ART_OUTPUT_DIR}/${name}.png)
  set(ebm ${TOVALI_ART_OUTPUT_DIR}/${name}.ebm)
  set(pack_args --out ${ebm} --tag ${ARG_TAG} --layout ${ARG_LAYOUT} --edges ${ARG_EDGES})
  if(ARG_FRAMES)
    list(APPEND pack_args --frames ${ARG_FRAMES})
  endif()
  if(ARG_GUIDES)
    list(APPEND pack_args --guides ${ARG_GUIDES})
  endif()
  add_custom_command(
    OUTPUT ${ebm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TOVALI_ART_OUTPUT_DIR}
    COMMAND ${TOVALI_RSVG_CONVERT} --width ${ARG_WIDTH} --height ${ARG_HEIGHT} --format png
            --output ${png} ${ARG_SVG}
    COMMAND tovali_ebm_pack ${pack_args} ${png}
    DEPENDS ${ARG_SVG} tovali_ebm_pack
    COMMENT "Drawing ${name}"
    VERBATIM)
  set(${output_var} ${ebm} PARENT_SCOPE)
endfunction()
