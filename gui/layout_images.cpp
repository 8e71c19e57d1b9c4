// The layout readers that turn a key holding a resource id into a decoded
// surface or a loaded sprite, looking the id up in the context's resource
// set. They are members of the section type, defined here beside the image
// code they call. A missing key or the id 0 means "no picture" and answers 0.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "gui/display.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/resource_set.h"

namespace {

// A game's windows each take the background under them from their own
// sections, and a game and its shell may name the same picture: a start or
// a restore decoded one full-screen picture up to three times in its frame.
// The last pictures decoded here are kept and copied to the next surface
// that asks for them; a copy costs a small part of a decode. Two are enough
// for one screen's build and keep what stays in memory small.
constexpr size_t kKeptPictures = 2;

struct KeptPicture {
  uint32_t id = 0;
  std::unique_ptr<CeGLSurface> pixels;
};

std::vector<KeptPicture>& KeptPictures() {
  static auto* kept = new std::vector<KeptPicture>;  // outlives static windows
  return *kept;
}

bool CopyPicture(const CeGLSurface& from, CeGLSurface* to) {
  EScreenDevice* display = GetDisplay();
  if (display == nullptr ||
      display->CreateSurface(to, from.GetWidth(), from.GetHeight(), 0, false) != 0 ||
      to->GetFormat() != from.GetFormat()) {
    return false;
  }
  if (to->Blit(0, 0, &from, nullptr, 0, 0) != 0) return false;
  to->SetColorKey(from.GetColorKey());
  return true;
}

bool CopyKeptPicture(uint32_t id, CeGLSurface* surface) {
  std::vector<KeptPicture>& kept = KeptPictures();
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i].id != id) continue;
    if (!CopyPicture(*kept[i].pixels, surface)) return false;
    // The most recently asked for leaves last.
    std::rotate(kept.begin() + static_cast<std::ptrdiff_t>(i), kept.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                kept.end());
    return true;
  }
  return false;
}

void KeepPicture(uint32_t id, const CeGLSurface& surface) {
  auto copy = std::make_unique<CeGLSurface>();
  if (!CopyPicture(surface, copy.get())) return;
  std::vector<KeptPicture>& kept = KeptPictures();
  if (kept.size() >= kKeptPictures) kept.erase(kept.begin());
  kept.push_back(KeptPicture{id, std::move(copy)});
}

}  // namespace

void ForgetKeptLayoutPictures() { KeptPictures().clear(); }

int SIniSectionInfo::LoadSurface(CeGLSurface* surface, const char* key) const {
  if (surface == nullptr || key == nullptr) return 0;
  uint32_t id = GetUInt(key, 0);
  if (id == 0) return 0;
  if (CopyKeptPicture(id, surface)) return 1;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!GetAppContext().m_Resource.GetResourceData(id, &buffer, &size)) {
    EMemFree(buffer);
    return 0;
  }
  if (ReportPictureResult(id, LoadImageToSurface(surface, 0, buffer, size, nullptr)) != 0) return 0;
  KeepPicture(id, *surface);
  return 1;
}

int SIniSectionInfo::LoadSprite(CeGLSprite* sprite, const char* key, int sliceFlag) const {
  if (sprite == nullptr || key == nullptr) return 0;
  int32_t fields[4] = {0, 0, 0, 0};
  if (!GetInt4(key, fields)) return 0;
  uint32_t id = static_cast<uint32_t>(fields[0]);
  int32_t sliceMode = fields[1];
  if (id == 0) return 0;
  CeResFile* archive = GetAppContext().m_Resource.FindArchive(id);
  if (archive == nullptr) return 0;
  if (sprite->LoadFromResource(archive, id) != 0) return 0;
  if (sliceFlag && sliceMode != 0) return sprite->SetSliceMode(sliceMode) == 0 ? 1 : 0;
  return 1;
}

int SIniSectionInfo::LoadTwoSprites(CeGLSprite* first, const char* firstKey, CeGLSprite* second,
                                    const char* secondKey) const {
  if (first == nullptr || firstKey == nullptr) return 0;
  uint32_t id = GetUInt(firstKey, 0);
  if (id == 0) return 0;
  CeResFile* archive = GetAppContext().m_Resource.FindArchive(id);
  if (archive == nullptr) return 0;
  if (first->LoadFromResource(archive, id) != 0) return 0;
  // The second picture is optional decoration: its failure is not the pair's.
  if (second != nullptr && secondKey != nullptr) {
    uint32_t secondId = GetUInt(secondKey, 0);
    if (secondId != 0) second->LoadFromResource(archive, secondId);
  }
  return 1;
}
