# The whole program's benchmarks (start-up, an idle frame, resident memory,
# the worst frame of each screen change, each in a process of its own) and its scenario runs; both read the archives this build makes. The
# archives' targets are declared after this folder, so the links to them are
# made once the whole tree is read.
tovali_add_benchmark(app_bench
  SOURCES ${PROJECT_SOURCE_DIR}/bench/app_bench.cpp ${PROJECT_SOURCE_DIR}/bench/allocation_counter.cpp
  LIBS tovali_program)
if(TARGET app_bench)
  target_compile_definitions(app_bench PRIVATE TOVALI_APP_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
endif()
tovali_add_benchmark(transitions_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/transitions_bench.cpp LIBS tovali_program)
if(TARGET transitions_bench)
  target_compile_definitions(transitions_bench PRIVATE TOVALI_APP_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
endif()
function(tovali_link_app_archives)
  if(TARGET app_bench AND TARGET tovali_archives)
    add_dependencies(app_bench tovali_archives)
  endif()
  if(TARGET transitions_bench AND TARGET tovali_archives)
    add_dependencies(transitions_bench tovali_archives)
  endif()
  # The start and the screen changes pay what a player's do: the archives
  # held to the build's table, as the program's main installs it.
  foreach(bench app_bench transitions_bench)
    if(TARGET ${bench} AND TARGET tovali_built_files)
      target_link_libraries(${bench} PRIVATE tovali_built_files)
      target_compile_definitions(${bench} PRIVATE TOVALI_BENCH_BUILT_FILES=1)
    endif()
  endforeach()
  # The screen changes start from a returning player whom the real program
  # and the packer make, with the first-start scenarios' scripts.
  if(TARGET transitions_bench AND TARGET tovali AND TARGET respack)
    add_dependencies(transitions_bench tovali respack)
    target_compile_definitions(transitions_bench PRIVATE
      TOVALI_TRANSITIONS_BENCH_PROGRAM="$<TARGET_FILE:tovali>"
      TOVALI_TRANSITIONS_BENCH_RESPACK="$<TARGET_FILE:respack>"
      TOVALI_TRANSITIONS_BENCH_SCRIPTS="${PROJECT_SOURCE_DIR}/tests/scenarios/")
  endif()
  # The windowed run measures the real program in its own process, beside a
  # bare SDL window's start.
  if(TARGET app_bench AND TARGET tovali)
    add_dependencies(app_bench tovali)
    target_compile_definitions(app_bench PRIVATE TOVALI_APP_BENCH_PROGRAM="$<TARGET_FILE:tovali>")
  endif()
  if(TARGET app_bench AND TARGET sdl_window_start)
    add_dependencies(app_bench sdl_window_start)
    target_compile_definitions(app_bench PRIVATE TOVALI_APP_BENCH_BARE_WINDOW="$<TARGET_FILE:sdl_window_start>")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_app_archives)
# The archive manifests read at start-up come from the resource folder.
tovali_add_fuzzer(manifest ${PROJECT_SOURCE_DIR}/fuzz/manifest.cpp LIBS tovali_app)
# The name entry kept open and tapped, by the real program in processes of
# its own.
tovali_add_benchmark(name_entry_bench SOURCES ${PROJECT_SOURCE_DIR}/bench/name_entry_bench.cpp)
function(tovali_link_name_entry_bench)
  if(TARGET name_entry_bench AND TARGET tovali AND TARGET tovali_archives)
    add_dependencies(name_entry_bench tovali tovali_archives)
    target_compile_definitions(name_entry_bench PRIVATE
      TOVALI_NAME_ENTRY_BENCH_PROGRAM="$<TARGET_FILE:tovali>"
      TOVALI_NAME_ENTRY_BENCH_RES_DIR="${CMAKE_BINARY_DIR}/res/")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tovali_link_name_entry_bench)
