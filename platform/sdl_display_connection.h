// The window system behind an SDL window: the socket its events arrive on,
// for waiting on it directly, and the window's size as the server has it.
#pragma once

struct SDL_Window;

// The X connection's descriptor; -1 on any other window system (then the
// caller waits through SDL as before).
int ESdlDisplayConnectionFd(SDL_Window* window);
// The window's size in pixels as the X server has it, which is not always
// SDL's: SDL takes a full-screen request as done, but without a window
// manager nobody carries it out. False on any other window system or when
// the server does not answer. One round trip: asked when the size may have
// changed, not every frame.
bool ESdlWindowServerSize(SDL_Window* window, int* width, int* height);
