// The window system's connection behind an SDL window, kept apart from the
// back end because the window system's headers bring macros (None, Bool,
// Status) that would collide with names there.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/sdl_display_connection.h"

int ESdlDisplayConnectionFd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr) return -1;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return -1;
  if (info.info.x11.display == nullptr) return -1;
  return ConnectionNumber(info.info.x11.display);
#else
  (void)window;
  return -1;
#endif
}
