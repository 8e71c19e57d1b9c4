// The window system's connection behind an SDL window, kept apart from the
// back end because the window system's headers bring macros (None, Bool,
// Status) that would collide with names there.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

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

bool ESdlWindowServerSize(SDL_Window* window, int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  if (info.info.x11.display == nullptr) return false;
  // SDL opened Xlib itself; the program does not link it, so its function
  // is taken from the copy already loaded.
  using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
  static GetAttributes getAttributes = [] {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    return xlib != nullptr ? reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes")) : nullptr;
  }();
  if (getAttributes == nullptr) return false;
  XWindowAttributes attributes;
  if (getAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return false;
  if (attributes.width <= 0 || attributes.height <= 0) return false;
  *width = attributes.width;
  *height = attributes.height;
  return true;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}
