# A bare SDL window's start, which app_bench times beside the game's windowed
# start. Declared here, where SDL's link target is known; app/app.cmake hands
# its path to app_bench.
if(TOVALI_BENCH AND NOT TOVALI_FUZZ)
  add_executable(sdl_window_start ${PROJECT_SOURCE_DIR}/bench/sdl_window_start.cpp)
  target_link_libraries(sdl_window_start PRIVATE PkgConfig::SDL2)
endif()
