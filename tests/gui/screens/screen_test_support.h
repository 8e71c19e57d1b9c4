// What the screen tests share: layout sections compiled from ini text, an
// archive of pictures and sounds built in the test and opened as the
// context's resource set, and small pictures with three-slice guides.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/support/temp_dir.h"
#include "tools/art/ebm_writer.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/record_image.h"

namespace tovali::test {

inline std::string AsString(const std::vector<uint8_t>& bytes) { return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()); }

// Adds ini text as one layout file of the parser; false (with a failure
// reported) when the text does not compile.
inline bool AddLayoutText(CeIniParser& parser, const std::string& text) {
  tovali::respack::IniDocument document;
  std::string error;
  if (!tovali::respack::ParseIniText(text, nullptr, &document, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  std::string image;
  if (!tovali::respack::BuildRecordImage(document, {}, &image, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  auto* block = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
  std::memcpy(block, image.data(), image.size());
  return parser.AddFileFromMemory(block, static_cast<int32_t>(image.size()), L"layout", 3) >= 0;
}

// Builds the archive and opens it as the context's resource set.
inline bool OpenArchive(const std::vector<tovali::respack::ArchiveEntryPlan>& entries,
                        const std::string& fileName = "screens.erc") {
  tovali::respack::ArchivePlan plan;
  plan.entries = entries;
  std::string bytes, error;
  if (!tovali::respack::BuildArchive(plan, &bytes, &error)) {
    ADD_FAILURE() << error;
    return false;
  }
  std::string path = WriteTempFile(fileName, bytes);
  std::wstring widePath(path.begin(), path.end());
  return GetAppContext().m_Resource.AddArchive(widePath.c_str(), 0) >= 0;
}

inline tovali::respack::ArchiveEntryPlan PictureEntry(uint32_t id, const tovali::art::RgbaImage& picture) {
  return {id, AsString(tovali::art::MakeEbm("32-", picture)), "EBM", "PIC" + std::to_string(id), false, 0};
}

// A one-colour picture with a guide column (vertical stretching) or row
// (horizontal); guides count with the guide line included.
inline tovali::art::RgbaImage SlicedPicture(uint32_t width, uint32_t height, uint32_t color, bool horizontal,
                                            tovali::art::SliceGuides guides) {
  return tovali::art::AddGuides(tovali::art::RgbaImage(width, height, color), horizontal, guides);
}

// A playable WAV: 16-bit mono PCM, a few silent samples.
inline std::string SilentWav() {
  const uint32_t samples = 64, dataBytes = samples * 2;
  std::string wav(44 + dataBytes, '\0');
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  put32(4, 36 + dataBytes);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);
  put16(22, 1);
  put32(24, 22050);
  put32(28, 22050 * 2);
  put16(32, 2);
  put16(34, 16);
  std::memcpy(&wav[36], "data", 4);
  put32(40, dataBytes);
  return wav;
}

inline tovali::respack::ArchiveEntryPlan SoundEntry(uint32_t id) {
  return {id, SilentWav(), "WAV", "SND" + std::to_string(id), false, 0};
}

}  // namespace tovali::test
