// A bare SDL window, started as the windowed start benchmark (app_bench)
// starts the game: the video subsystem, a 480 x 800 window, one picture
// presented through the window's own surface (no renderer, as the game
// presents), then exit. What SDL and the window system cost alone, so the
// game's start is judged beside it in the same run.
//
// Usage: sdl_window_start LOG. It writes two lines of the game's frame log
// (--frame-log) to the file LOG: "0 <cpu>" once the window is open (the main
// thread's CPU time since the process began, in microseconds) and "1 <cpu>"
// right after the present (the present's own CPU time).
#include <SDL.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace {

uint64_t ThreadCpuUs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1000000u + static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LOG\n", argv[0]);
    return 2;
  }
  const int fd = open(argv[1], O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(argv[1]);
    return 2;
  }
  // The game's hint too: without it SDL may back the surface with GL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_window_start: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("SDL window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 800, 0);
  SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (surface == nullptr) {
    std::fprintf(stderr, "sdl_window_start: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  const uint64_t opened = ThreadCpuUs();
  dprintf(fd, "0\t%llu\t0\n", static_cast<unsigned long long>(opened));
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xF4, 0xF1, 0xEA));
  const int presented = SDL_UpdateWindowSurface(window);
  dprintf(fd, "1\t%llu\t0\n", static_cast<unsigned long long>(ThreadCpuUs() - opened));
  SDL_DestroyWindow(window);
  SDL_Quit();
  return presented == 0 ? 0 : 1;
}
