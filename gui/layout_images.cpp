// The layout readers that turn a key holding a resource id into a decoded
// surface or a loaded sprite, looking the id up in the context's resource
// set. They are members of the section type, defined here beside the image
// code they call. A missing key or the id 0 means "no picture" and answers 0.
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/resource_set.h"

int SIniSectionInfo::LoadSurface(CeGLSurface* surface, const char* key) const {
  if (surface == nullptr || key == nullptr) return 0;
  uint32_t id = GetUInt(key, 0);
  if (id == 0) return 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!GetAppContext().m_Resource.GetResourceData(id, &buffer, &size)) {
    EMemFree(buffer);
    return 0;
  }
  return ReportPictureResult(id, LoadImageToSurface(surface, 0, buffer, size, nullptr)) == 0 ? 1 : 0;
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
