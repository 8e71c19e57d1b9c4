// Full-screen surface work as a frame does it (480 x 800, the display's
// 32-bit layout): fill, opaque blit, colour-keyed blit and blit with opacity,
// each beside SDL's own software blitter doing the same on SDL surfaces of the
// same byte layout.
#include <SDL.h>

#include "bench/bench_support.h"
#include "platform/surface.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr ECOLOR kKey = E_COLOR_KEY;

// A picture with a key-coloured pixel in every few, as sprites and glyph
// strips have.
ECOLOR PatternPixel(int x, int y) {
  return ((x + y) % 5 == 0) ? kKey : ERgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
}

void Fill(E2DSurface* s) {
  s->Create(kWidth, kHeight, E_PIXELFORMAT_XBGR);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) s->PutPixel(x, y, PatternPixel(x, y));
  }
}

SDL_Surface* PeerSurface(bool pattern) {
  // XBGR8888 holds 0x00BBGGRR words: the same bytes as our surfaces.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_XBGR8888);
  if (pattern) {
    for (int y = 0; y < kHeight; ++y) {
      Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < kWidth; ++x) row[x] = PatternPixel(x, y);
    }
  }
  return s;
}

void Fill_Ours(benchmark::State& state) {
  E2DSurface screen;
  screen.Create(kWidth, kHeight, E_PIXELFORMAT_XBGR);
  uint32_t n = 0;
  for (auto _ : state) {
    screen.FillRect(nullptr, ERgb(n++ & 0xFF, 40, 60));
    benchmark::ClobberMemory();
  }
  tovali::bench::SetMaxRatio(state, 1.5);
}

void Fill_Peer(benchmark::State& state) {
  SDL_Surface* screen = PeerSurface(false);
  uint32_t n = 0;
  for (auto _ : state) {
    SDL_FillRect(screen, nullptr, ERgb(n++ & 0xFF, 40, 60));
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(screen);
}

// Our blit with the given flags and value.
void OurBlit(benchmark::State& state, uint32_t flags, uint32_t value) {
  E2DSurface screen, picture;
  screen.Create(kWidth, kHeight, E_PIXELFORMAT_XBGR);
  Fill(&picture);
  for (auto _ : state) {
    screen.Blit(0, 0, &picture, nullptr, flags, value);
    benchmark::ClobberMemory();
  }
  tovali::bench::SetMaxRatio(state, 1.5);
}

enum class PeerMode { Opaque, Keyed, Opacity };

void PeerBlit(benchmark::State& state, PeerMode mode) {
  SDL_Surface* screen = PeerSurface(false);
  SDL_Surface* picture = PeerSurface(true);
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  if (mode == PeerMode::Keyed) SDL_SetColorKey(picture, SDL_TRUE, kKey);
  if (mode == PeerMode::Opacity) {
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(picture, 128);
  }
  for (auto _ : state) {
    SDL_Rect at{0, 0, kWidth, kHeight};
    SDL_BlitSurface(picture, nullptr, screen, &at);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(screen);
}

void Blit_Ours(benchmark::State& state) { OurBlit(state, 0, 0); }
void Blit_Peer(benchmark::State& state) { PeerBlit(state, PeerMode::Opaque); }
void KeyedBlit_Ours(benchmark::State& state) { OurBlit(state, EFX_COLORKEY, 0); }
void KeyedBlit_Peer(benchmark::State& state) { PeerBlit(state, PeerMode::Keyed); }
void OpacityBlit_Ours(benchmark::State& state) { OurBlit(state, EFX_OPACITY, 128); }
void OpacityBlit_Peer(benchmark::State& state) { PeerBlit(state, PeerMode::Opacity); }

}  // namespace

BENCHMARK(Fill_Ours);
BENCHMARK(Fill_Peer);
BENCHMARK(Blit_Ours);
BENCHMARK(Blit_Peer);
BENCHMARK(KeyedBlit_Ours);
BENCHMARK(KeyedBlit_Peer);
BENCHMARK(OpacityBlit_Ours);
BENCHMARK(OpacityBlit_Peer);
