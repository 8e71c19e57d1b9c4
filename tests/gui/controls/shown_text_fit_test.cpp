// The check mode's fit look at the shown texts: a text held to its own room
// and its rows to the window they lie in, on small trees built to break
// each rule; and a text whose words change is looked at again.
#include "gui/controls/shown_text_fit.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "gui/frame_check.h"
#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

using ShownTextFitTest = ControlsTest;

std::vector<std::string> Faults(CeWnd& root) {
  std::vector<std::pair<const CeWnd*, std::string>> found;
  FindShownTextFitFaults(&root, &found);
  std::vector<std::string> faults;
  for (const auto& [wnd, what] : found) faults.push_back(what);
  return faults;
}

// Glyphs are 10 px; the panel is 60 x 40, and an unwrapped row keeps 2 px
// free at each side of it.
TEST_F(ShownTextFitTest, EachTextIsHeldToItsRoomAndItsWindow) {
  struct Case {
    const char* what;
    bool scrolled;  // the panel is a scroll window
    efcRect rect;
    uint32_t flags;
    uint32_t align;
    const wchar_t* text;
    bool shown;
    const char* fault;  // null: fits
  };
  const Case cases[] = {
      {"a caption inside its panel", false, {0, 0, 60, 10}, 0, CE_ALIGN_CENTER, L"AAAA", true, nullptr},
      {"a caption too wide for its own room", false, {0, 0, 60, 10}, 0, CE_ALIGN_CENTER, L"AAAAAA", true,
       "px wide"},
      {"a text wider than its panel", false, {2, 0, 102, 10}, 0, CE_ALIGN_LEFT, L"AAAAAA", true, "lies at"},
      {"a text following its width moved past the edge", false, {30, 0, 31, 10}, CE_TEXT_WIDTH_FOLLOWS,
       CE_ALIGN_LEFT, L"AAAA", true, "lies at"},
      {"a text growing past its panel's bottom", false, {2, 20, 58, 30}, CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS,
       CE_ALIGN_LEFT, L"AAAA BBBB CCCC", true, "rows lie at 20..50"},
      {"a list scrolls its items past its edges", true, {2, 20, 58, 30}, CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS,
       CE_ALIGN_LEFT, L"AAAA BBBB CCCC", true, nullptr},
      {"a hidden text is not seen", false, {2, 0, 102, 10}, 0, CE_ALIGN_LEFT, L"AAAAAA", false, nullptr},
      {"blanks alone draw nothing to fit", false, {0, 0, 60, 4}, 0, CE_ALIGN_LEFT, L" ", true, nullptr},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CeWnd> panel;
    if (c.scrolled) {
      panel = std::make_unique<CeScrollWnd>();
    } else {
      panel = std::make_unique<CeWnd>();
    }
    panel->Create(10, efcRect{0, 0, 60, 40}, &root(), 0);
    CeText text;
    text.Create(11, c.rect, panel.get(), c.flags, c.text, 0, c.align, 0);
    if (!c.shown) text.Show(0);
    const std::vector<std::string> faults = Faults(root());
    if (c.fault == nullptr) {
      EXPECT_TRUE(faults.empty()) << c.what << ": " << (faults.empty() ? "" : faults.front());
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.what;
      EXPECT_NE(faults.front().find(c.fault), std::string::npos) << c.what << ": " << faults.front();
    }
  }
}

// A frame's look remembers a text's faults while nothing about it changes;
// new words, a new place or a new window at the same address are looked at
// again.
TEST_F(ShownTextFitTest, AChangedTextIsLookedAtAgain) {
  CeWnd panel;
  panel.Create(10, efcRect{0, 0, 60, 40}, &root(), 0);
  auto text = std::make_unique<CeText>();
  text->Create(11, efcRect{0, 0, 60, 10}, &panel, 0, L"AAAA", 0, CE_ALIGN_CENTER, 0);
  EXPECT_TRUE(Faults(root()).empty());
  text->SetText(L"AAAAAA");
  EXPECT_EQ(Faults(root()).size(), 1u) << "new words";
  text->SetText(L"AAAA");
  EXPECT_TRUE(Faults(root()).empty());
  const efcRect narrow{0, 0, 40, 10};
  text->SetWindowRect(&narrow);
  EXPECT_EQ(Faults(root()).size(), 1u) << "a narrower place";
  text.reset();
  text = std::make_unique<CeText>();
  text->Create(11, efcRect{0, 0, 60, 10}, &panel, 0, L"AAAA", 0, CE_ALIGN_CENTER, 0);
  EXPECT_TRUE(Faults(root()).empty()) << "a new text where the old one was";
}

// The check mode reports a text that does not fit as a fault of its own
// part, naming the text's window, once the judge is installed.
TEST_F(ShownTextFitTest, TheFrameCheckReportsAMisfitNamingItsWindow) {
  CeWnd panel;
  panel.Create(10, efcRect{0, 0, 60, 40}, &root(), 0);
  CeText text;
  text.Create(11, efcRect{0, 0, 60, 10}, &panel, 0, L"AAAAAA", 0, CE_ALIGN_CENTER, 0);
  CeFrameCheck check;
  check.Configure(false, true, false);
  SetShownTextFitJudge(&FindShownTextFitFaults);
  std::string found;
  for (const SFrameFault& fault : check.Inspect(&root(), *Screen())) {
    if (fault.part == SFrameFault::kFit) found += fault.what;
  }
  SetShownTextFitJudge(nullptr);
  check.Configure(false, false, false);
  EXPECT_NE(found.find("\"AAAAAA\""), std::string::npos) << found;
  EXPECT_NE(found.find("in CeText 11 in CeWnd 10"), std::string::npos) << found;
}

}  // namespace
}  // namespace tovali::test
