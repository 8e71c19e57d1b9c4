// The socket an SDL window's events arrive on, for waiting on it directly.
#pragma once

struct SDL_Window;

// The X connection's descriptor; -1 on any other window system (then the
// caller waits through SDL as before).
int ESdlDisplayConnectionFd(SDL_Window* window);
