// Layout values as the controls and screens read them: every control kind
// that loads itself from a layout section, a scrolling list with its items
// and bar, and the message box, each built from the fuzzed section(s) on the
// headless display, then painted and ticked. The input is a record image (as
// `respack ini` writes it); its first section is the one built, the others
// are there for "parent" and child-section links.
#include <cstdint>
#include <cstring>
#include <memory>

#include "gui/controls/button.h"
#include "gui/controls/check_box.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/image.h"
#include "gui/controls/keyboard.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "gui/display.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/screens/message_box.h"
#include "gui/window.h"
#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

struct World {
  EScreenDevice display;
  std::unique_ptr<CeGLFont> font = std::make_unique<CeGLFont>();
  CeFontStore fonts;
  World() {
    EFakeClock::Install();
    EScreenConfig config;
    config.panelWidth = 480;
    config.panelHeight = 800;
    display.Open(config, nullptr);
    SetDisplay(&display);
    font->Create(95 * 8, 8, E_PIXELFORMAT_XBGR);
    for (int32_t i = 0; i < 95; ++i) font->AddGlyph(static_cast<uint32_t>(32 + i), i * 8, i * 8 + 6);
    font->m_nGlyphHeight = 8;
    fonts.SetDefaultFont(font.get());
  }
};

template <typename Control>
void Build(CeWnd& root, const SIniSectionInfo* section) {
  auto control = std::make_unique<Control>();
  control->LoadLayout(100, nullptr, &root, 0, section);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 65536) return 0;
  static World* world = new World;  // lives for the whole run, like the display
  GetAppContext().m_pFontStore = &world->fonts;
  CeIniParser layout;
  auto* image = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(size + 2)));
  std::memcpy(image, data, size);
  image[size] = image[size + 1] = 0;
  if (layout.AddFileFromMemory(image, static_cast<int32_t>(size), L"fuzz", 3) < 0) {
    EMemFree(image);
    return 0;
  }
  layout.LinkParents(1);
  const SIniSectionInfo* section = layout.GetSectionCount() > 0 ? layout.GetSection(0) : nullptr;
  {
    CeWnd root;
    root.Create(1, efcRect{0, 0, 480, 800}, nullptr, 0);
    SetRootWnd(&root);
    Build<CeButton>(root, section);
    Build<CeCheckBox>(root, section);
    Build<CeRadioButton>(root, section);
    Build<CeImage>(root, section);
    Build<CeEditBox>(root, section);
    Build<CeText>(root, section);
    Build<CeKeyboard>(root, section);
    {
      CeScrollWnd list;
      CeScrollBar bar;
      SScrollerParts parts;
      parts.list = &list;
      parts.listId = 200;
      parts.bar = &bar;
      parts.barId = 201;
      parts.fillItems = [section](CeScrollWnd& filled) { filled.LoadItems(section, 1); };
      BuildScroller(&root, section, parts);
      root.FrameTick(33);
      efcRect screen{0, 0, 480, 800};
      root.PaintDirty(world->display.GetBackSurface(), 0, 0, &screen, 0);
    }
    auto* box = new CeMessageBox;
    if (box->LoadLayout(300, L"Head", L"Body text", MB_OKCANCEL, section) == 0) {
      root.FrameTick(33);
      efcRect screen{0, 0, 480, 800};
      root.PaintDirty(world->display.GetBackSurface(), 0, 0, &screen, 0);
    }
    delete box;
    FlushDestroyQueue();
    SetRootWnd(nullptr);
  }
  ResetWindowFramework();
  GetAppContext().m_pFontStore = nullptr;
  return 0;
}
