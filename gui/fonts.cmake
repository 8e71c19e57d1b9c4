# Fonts: the built-in glyph strips are rendered from DejaVu at build time
# (tools/fonts/) into a generated source of the gui library; the glyph-strip
# fuzz target and the text-drawing benchmark.
set(TOVALI_DEJAVU_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder holding DejaVuSans.ttf (Debian package fonts-dejavu-core)")
if(NOT EXISTS "${TOVALI_DEJAVU_DIR}/DejaVuSans.ttf")
  message(FATAL_ERROR "DejaVuSans.ttf is not in ${TOVALI_DEJAVU_DIR}: install fonts-dejavu-core "
                      "(tools/install-deps.sh does) or set TOVALI_DEJAVU_DIR")
endif()

set(TOVALI_BUILTIN_FONTS_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/builtin_fonts_data.cpp)
add_custom_command(
  OUTPUT ${TOVALI_BUILTIN_FONTS_SOURCE}
  COMMAND tovali_fontgen builtin --font ${TOVALI_DEJAVU_DIR}/DejaVuSans.ttf --out ${TOVALI_BUILTIN_FONTS_SOURCE}
  DEPENDS tovali_fontgen ${TOVALI_DEJAVU_DIR}/DejaVuSans.ttf
  COMMENT "Rendering the built-in fonts"
  VERBATIM)
target_sources(tovali_gui PRIVATE ${TOVALI_BUILTIN_FONTS_SOURCE})

tovali_add_fuzzer(glyph_strip ${PROJECT_SOURCE_DIR}/fuzz/glyph_strip.cpp LIBS tovali_gui)
tovali_add_benchmark(fonts_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/fonts_bench.cpp LIBS tovali_gui)

# The font tests build glyph strips and archives with the resource pipeline's
# writers. The test target is declared after this folder, so the link is made
# once the whole tree has been read.
function(tovali_fonts_link_test_fixtures)
  if(TARGET tovali_gui_tests AND TARGET tovali_reswriter AND TARGET tovali_fontgen_strips)
    target_link_libraries(tovali_gui_tests PRIVATE tovali_reswriter tovali_fontgen_strips)
    # One test loads the shipped fonts from the archives the build made.
    target_compile_definitions(tovali_gui_tests PRIVATE TOVALI_FONT_TEST_RES_DIR="${TOVALI_RES_OUT_DIR}/")
    if(TARGET tovali_archives)
      add_dependencies(tovali_gui_tests tovali_archives)
    endif()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_fonts_link_test_fixtures)
