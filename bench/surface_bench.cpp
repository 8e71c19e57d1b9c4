// Full-screen surface work as a frame does it (480 x 800, the display's
// 32-bit layout): fill, opaque blit, colour-keyed blit, blits with opacity at
// several values, and soft-edged pictures (per-pixel alpha) blended in, each
// beside SDL's own software blitter doing the same on SDL surfaces in the same
// run. SDL gets its fastest case: the same byte layout on both sides, where
// our soft-edged pictures are stored red-first as the program loads them and
// turned on the way.
#include <SDL.h>

#include <algorithm>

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

// SDL blits the whole picture onto the screen each iteration; both are freed.
void BlitWholeAndFree(benchmark::State& state, SDL_Surface* picture, SDL_Surface* screen) {
  for (auto _ : state) {
    SDL_Rect at{0, 0, kWidth, kHeight};
    SDL_BlitSurface(picture, nullptr, screen, &at);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(picture);
  SDL_FreeSurface(screen);
}

void PeerBlit(benchmark::State& state, PeerMode mode, uint8_t opacity = 128) {
  SDL_Surface* screen = PeerSurface(false);
  SDL_Surface* picture = PeerSurface(true);
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  if (mode == PeerMode::Keyed) SDL_SetColorKey(picture, SDL_TRUE, kKey);
  if (mode == PeerMode::Opacity) {
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(picture, opacity);
  }
  BlitWholeAndFree(state, picture, screen);
}

// Soft-edged pictures: every alpha in turn, or a panel opaque but for a soft
// rim eight pixels wide, as the dialogs' panels are.
enum class Softness { Varied = 0, Panel = 1 };

uint32_t SoftAlpha(int x, int y, Softness kind) {
  if (kind == Softness::Varied) return static_cast<uint32_t>((x * 3 + y) & 0xFF);
  const int edge = std::min(std::min(x, kWidth - 1 - x), std::min(y, kHeight - 1 - y));
  return edge >= 8 ? 255u : static_cast<uint32_t>(edge * 32);
}

void SoftBlit_Ours(benchmark::State& state) {
  const auto kind = static_cast<Softness>(state.range(0));
  E2DSurface screen;
  screen.Create(kWidth, kHeight, E_PIXELFORMAT_XBGR);
  E2DSurfaceRGBA picture;
  picture.Create(kWidth, kHeight, E_PIXELFORMAT_XRGB);
  for (int y = 0; y < kHeight; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(picture.Row(y));
    for (int x = 0; x < kWidth; ++x) {
      const ECOLOR c = PatternPixel(x, y);
      // 0xAARRGGBB: red first, as pictures are loaded.
      row[x] = (SoftAlpha(x, y, kind) << 24) | (ERed(c) << 16) | (EGreen(c) << 8) | EBlue(c);
    }
  }
  for (auto _ : state) {
    screen.BlitRGBA(0, 0, &picture, nullptr, 0, 0);
    benchmark::ClobberMemory();
  }
  tovali::bench::SetMaxRatio(state, 1.0);
}

void SoftBlit_Peer(benchmark::State& state) {
  const auto kind = static_cast<Softness>(state.range(0));
  SDL_Surface* screen = PeerSurface(false);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
  for (int y = 0; y < kHeight; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
    for (int x = 0; x < kWidth; ++x) row[x] = (SoftAlpha(x, y, kind) << 24) | (PatternPixel(x, y) & 0xFFFFFF);
  }
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
  BlitWholeAndFree(state, picture, screen);
}

void Blit_Ours(benchmark::State& state) { OurBlit(state, 0, 0); }
void Blit_Peer(benchmark::State& state) { PeerBlit(state, PeerMode::Opaque); }
void KeyedBlit_Ours(benchmark::State& state) { OurBlit(state, EFX_COLORKEY, 0); }
void KeyedBlit_Peer(benchmark::State& state) { PeerBlit(state, PeerMode::Keyed); }
void OpacityBlit_Ours(benchmark::State& state) {
  OurBlit(state, EFX_OPACITY, static_cast<uint32_t>(state.range(0)));
  tovali::bench::SetMaxRatio(state, 1.0);
}
void OpacityBlit_Peer(benchmark::State& state) {
  PeerBlit(state, PeerMode::Opacity, static_cast<uint8_t>(state.range(0)));
}

}  // namespace

BENCHMARK(Fill_Ours);
BENCHMARK(Fill_Peer);
BENCHMARK(Blit_Ours);
BENCHMARK(Blit_Peer);
BENCHMARK(KeyedBlit_Ours);
BENCHMARK(KeyedBlit_Peer);
// 128 is SDL's special case (an average of the two); the others are not.
BENCHMARK(OpacityBlit_Ours)->Arg(64)->Arg(128)->Arg(200);
BENCHMARK(OpacityBlit_Peer)->Arg(64)->Arg(128)->Arg(200);
BENCHMARK(SoftBlit_Ours)->Arg(static_cast<int>(Softness::Varied))->Arg(static_cast<int>(Softness::Panel));
BENCHMARK(SoftBlit_Peer)->Arg(static_cast<int>(Softness::Varied))->Arg(static_cast<int>(Softness::Panel));
