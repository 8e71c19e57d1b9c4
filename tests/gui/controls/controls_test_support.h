// What the control tests share: the headless fixture plus a hand-made font
// whose every glyph is 10 pixels wide and 10 high (so widths and heights in a
// test are simple sums), pictures packed into an archive opened as the
// context's resource set, and layout sections written as ini text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/controls/button.h"
#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"
#include "tests/support/temp_dir.h"
#include "tools/art/ebm_writer.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/record_image.h"

namespace tovali::test {

inline constexpr int32_t kGlyph = 10;

// Records the messages a window receives from its controls.
class OwnerWnd : public CeWnd {
 public:
  struct Message {
    int32_t message;
    intptr_t p;
    intptr_t n;
  };
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
    const int32_t base = CeWnd::ProcessMessage(message, p, n);
    if (message != CEM_SHOW) messages.push_back({message, reinterpret_cast<intptr_t>(p), n});
    return base;
  }
  std::vector<int32_t> Codes() const {
    std::vector<int32_t> codes;
    for (const Message& m : messages) codes.push_back(m.message);
    return codes;
  }
  int32_t Count(int32_t message) const {
    int32_t count = 0;
    for (const Message& m : messages) count += m.message == message ? 1 : 0;
    return count;
  }
  std::vector<Message> messages;
};

class ControlsTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    font_ = std::make_unique<CeGLFont>();
    // Printable ASCII, glyph i at columns [10 i, 10 i + 10), ink in rows 1..9.
    const int32_t count = 95;
    ASSERT_EQ(font_->Create(count * kGlyph, kGlyph, E_PIXELFORMAT_XBGR), 0);
    font_->SetColorKey(E_COLOR_KEY);
    font_->FillRect(nullptr, E_COLOR_KEY);
    for (int32_t i = 0; i < count; ++i) {
      if (i != 0) {
        ERect ink{i * kGlyph + 1, 1, i * kGlyph + kGlyph - 1, kGlyph};
        font_->FillRect(&ink, ERgb(10, 20, 30));
      }
      font_->AddGlyph(static_cast<uint32_t>(32 + i), i * kGlyph, i * kGlyph + kGlyph);
    }
    font_->m_nGlyphHeight = kGlyph;
    store_.SetDefaultFont(font_.get());
    GetAppContext().m_pFontStore = &store_;
    // Made after the fixture's reset, so the live-window registry knows it.
    rootWnd_ = std::make_unique<CeWnd>();
    rootWnd_->Create(0, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0);
  }
  void TearDown() override {
    GetAppContext().m_pFontStore = nullptr;
    rootWnd_.reset();
    GuiFixture::TearDown();
  }

  // Adds a picture of `frames` frames side by side, each w x h of one colour
  // (frame k a little lighter than k - 1), with an optional magenta hole at
  // the top-left pixel.
  void AddPicture(uint32_t id, uint32_t w, uint32_t h, int32_t frames = 1, bool hole = false) {
    std::vector<art::RgbaImage> images;
    for (int32_t k = 0; k < frames; ++k) {
      art::RgbaImage image(w, h, art::Rgba(40 + 20 * k, 80, 120));
      if (hole) image.At(0, 0) = art::kMagenta | 0xFF000000u;
      images.push_back(image);
    }
    std::vector<uint8_t> bytes =
        frames == 1 ? art::MakeEbm("32_", images[0]) : art::MakeStrip("32_", images, art::kMagenta);
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // A picture stretching sideways: caps of `cap` pixels, a middle of `middle`.
  void AddSlicedPicture(uint32_t id, uint32_t cap, uint32_t middle, uint32_t h) {
    art::RgbaImage image(cap * 2 + middle, h, art::Rgba(30, 110, 120));
    art::SliceGuides guides;
    guides.red = 0;
    guides.green = static_cast<int>(cap);
    guides.blue = static_cast<int>(cap + middle);
    const art::RgbaImage guided = art::AddGuides(image, true, guides);
    std::vector<uint8_t> bytes = art::MakeEbm("32_", guided);
    pictures_[id] = std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Writes the pictures into an archive and opens it as the resource set.
  void OpenPictures() {
    respack::ArchivePlan plan;
    plan.entries.push_back({10000, "[main]", "INI", "manifest"});
    for (const auto& [id, data] : pictures_) plan.entries.push_back({id, data, "EBM", "PIC" + std::to_string(id)});
    std::string bytes, error;
    ASSERT_TRUE(respack::BuildArchive(plan, &bytes, &error)) << error;
    const std::string path = WriteTempFile("Controls_R_480x800_" + std::to_string(++archiveCount_) + ".erc", bytes);
    ASSERT_GE(GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
  }
  // Parses ini text into the layout parser; sections are then found by name.
  void Layout(const char* text) {
    respack::IniDocument document;
    std::string image, error;
    ASSERT_TRUE(respack::ParseIniText(text, nullptr, &document, &error)) << error;
    ASSERT_TRUE(respack::BuildRecordImage(document, {}, &image, &error)) << error;
    auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
    std::memcpy(copy, image.data(), image.size());
    ASSERT_GE(layout_.AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"controls", 255), 0);
  }
  const SIniSectionInfo* Section(const char* name) { return layout_.FindSection(name); }

  std::unique_ptr<CeWnd> rootWnd_;
  CeWnd& root() { return *rootWnd_; }
  CeIniParser layout_;
  std::unique_ptr<CeGLFont> font_;
  CeFontStore store_;
  std::map<uint32_t, std::string> pictures_;
  int archiveCount_ = 0;
};

}  // namespace tovali::test
