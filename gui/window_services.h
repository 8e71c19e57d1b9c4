// What the window framework needs of the units beside it (the framework
// context, the font store and the sound caches), gathered in one place so the
// window sources do not reach into those units directly.
#pragma once

#include <cstdint>

class CeGLFont;

// The framework context's screen-layout flags (1 portrait, 2 landscape).
int32_t GetRelayoutValue();
// The font of a font code from the context's font store (loaded on demand),
// or the context's default font when there is no store.
CeGLFont* GetFrameworkFont(uint32_t fontCode);
// Shutdown steps owned by other units.
void ReleaseFrameworkContext();
void FreeFrameworkSoundCaches();
