// The message boxes the game ships: each layout of res/layout/message_box.ini
// builds a box from the archives the build made, with its background, texts,
// buttons and (where the layout has one) check box inside the box.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/narrow_string.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/screens/message_box.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/sound.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

#ifdef TOVALI_SCREENS_TEST_RES_DIR

namespace tovali::test {
namespace {

class ShippedMessageBoxTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    for (const char* name : {"Shell_R_480x800.erc", "Sound.erc"}) {
      std::string path = std::string(TOVALI_SCREENS_TEST_RES_DIR) + name;
      std::wstring wide(path.begin(), path.end());
      ASSERT_GE(GetAppContext().m_Resource.AddArchive(wide.c_str(), 0), 0) << path;
    }
    for (const char* entry : {"MSGBOX_LAYOUT", "CONTROLS_LAYOUT", "FONT_LAYOUT"}) AddLayout(entry);
    layout_.LinkParents(1);
    SetSoundResources(&GetAppContext().m_Resource);
    fonts_.SetDefaultFont(GetBuiltinFont0());
    // The buttons' captions wear the shipped button font, as at start-up;
    // the key labels keep the default font.
    fonts_.SetResources(&GetAppContext().m_Resource);
    ASSERT_EQ(fonts_.DefineFont(1, layout_.FindSection("font_button"), 1), 0);
    GetAppContext().m_pFontStore = &fonts_;
    root_ = std::make_unique<ProbeWnd>("root");
    root_->Open(nullptr, {0, 0, 480, 800});
  }
  void TearDown() override {
    root_.reset();
    GetAppContext().m_pFontStore = nullptr;
    SetSoundResources(nullptr);
    FreeSoundCaches();
    GetAppContext().m_Resource.RemoveAll();
    GuiFixture::TearDown();
  }
  void AddLayout(const char* name) {
    for (int i = 0; i < GetAppContext().m_Resource.GetCount(); ++i) {
      CeResFile* archive = GetAppContext().m_Resource.GetArchive(i);
      int index = archive->FindByName(name, "INI");
      if (index < 0) continue;
      void* data = nullptr;
      uint32_t size = 0;
      ASSERT_TRUE(archive->LoadByIndex(index, &data, &size));
      ASSERT_GE(layout_.AddFileFromMemory(static_cast<uint8_t*>(data), static_cast<int32_t>(size), L"layout", 3), 0);
      return;
    }
    FAIL() << name << " is not in the shipped archives";
  }

  CeIniParser layout_;
  CeFontStore fonts_;
  std::unique_ptr<ProbeWnd> root_;
};

bool Inside(const efcRect& inner, const efcRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

TEST_F(ShippedMessageBoxTest, EveryLayoutBuildsAClosableBoxOnScreen) {
  struct Case {
    const char* section;
    bool head;
    bool checkBox;
  };
  const Case cases[] = {
      {"message_box", true, true},
      {"message_box_small", true, false},
      {"message_box_no_head", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    CeMessageBox box;
    box.m_strCheckBoxText = L"Remember";
    ASSERT_EQ(box.LoadLayout(1, L"Head", L"Body", MB_YESNO, layout_.FindSection(c.section)), 0);
    ASSERT_NE(box.m_pBackSprite, nullptr) << "the background loads";
    EXPECT_EQ(box.GetWidth(), 360);
    const efcRect own{0, 0, box.GetWidth(), box.GetHeight()};
    EXPECT_TRUE(Inside(box.m_rcWnd, efcRect{0, 0, 480, 800}));
    for (CeWnd* child : {static_cast<CeWnd*>(&box.FirstButton()), static_cast<CeWnd*>(&box.SecondButton()),
                         static_cast<CeWnd*>(&box.BodyText())}) {
      ASSERT_TRUE(child->IsCreated());
      EXPECT_TRUE(Inside(child->m_rcWnd, own))
          << child->m_rcWnd.left << "," << child->m_rcWnd.top << " " << child->m_rcWnd.right << ","
          << child->m_rcWnd.bottom << " in " << own.right << "x" << own.bottom;
    }
    EXPECT_TRUE(box.FirstButton().m_aState[CE_BS_NORMAL].m_bLoaded) << "the shared button art";
    EXPECT_EQ(box.FirstButton().m_nMappedKey, '1');
    EXPECT_EQ(box.HeadText().IsCreated(), c.head);
    EXPECT_EQ(box.m_CheckBox.IsCreated(), c.checkBox);
    if (c.checkBox) {
      EXPECT_TRUE(Inside(box.m_CheckBox.m_rcWnd, own));
      EXPECT_LE(box.m_CheckBoxLabel.m_rcWnd.bottom, box.FirstButton().m_rcWnd.top);
    }
    EXPECT_TRUE(box.m_sndShow.IsLoaded());
  }
}

// Keys 1 and 2 answer every shipped box, and its buttons say so: "1." and
// "2." sit in the buttons' left padding, apart from every caption the box
// can show, and each caption keeps as much room before the button's right
// edge as its label has at the left (the Internet questions once put "2."
// on the "C" of Cancel, then against it, with Cancel at the button's edge).
// The two buttons stay alike however much room a label takes.
TEST_F(ShippedMessageBoxTest, DigitKeysAnswerAndTheirLabelsStayApartFromTheCaptions) {
  // Pixels between a label and its caption, at the least.
  constexpr int32_t kApart = 4;
  for (const char* section : {"message_box", "message_box_small", "message_box_no_head"}) {
    for (uint32_t kind : {MB_OK, MB_OKCANCEL, MB_RETRYCANCEL, MB_YESNO, MB_METRICUS}) {
      SCOPED_TRACE(std::string(section) + " kind " + std::to_string(kind));
      CeMessageBox box;
      ASSERT_EQ(box.LoadLayout(1, L"Head", L"Body", kind, layout_.FindSection(section)), 0);
      int32_t digit = '1';
      for (CeButton* button : {&box.FirstButton(), &box.SecondButton()}) {
        if (!button->IsCreated()) continue;
        const wchar_t expected[] = {static_cast<wchar_t>(digit), L'.', 0};
        EXPECT_EQ(button->m_nMappedKey, digit++);
        CeText* label = button->GetKeyLabel();
        CeText* caption = button->GetCaption();
        ASSERT_NE(label, nullptr);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(std::wstring(label->m_strText.GetString()), expected);
        ASSERT_GT(caption->GetWidth(), 0);
        const efcRect& l = label->m_rcWnd;
        const efcRect& c = caption->m_rcWnd;
        const std::string what = CUtf8String(caption->m_strText).GetText();
        EXPECT_GE(c.left - l.right, kApart) << what << ": label " << l.left << ".." << l.right << ", caption "
                                            << c.left << ".." << c.right;
        EXPECT_TRUE(Inside(l, efcRect{0, 0, button->GetWidth(), button->GetHeight()}))
            << "label " << l.left << "," << l.top << " " << l.right << "," << l.bottom;
        EXPECT_GE(button->GetWidth() - c.right, l.left) << what << " ends " << button->GetWidth() - c.right
                                                        << " px from the button's right edge";
      }
      if (box.SecondButton().IsCreated()) {
        EXPECT_EQ(box.FirstButton().GetWidth(), box.SecondButton().GetWidth());
        EXPECT_LT(box.FirstButton().m_rcWnd.right, box.SecondButton().m_rcWnd.left);
        EXPECT_LE(box.SecondButton().m_rcWnd.right, box.GetWidth());
      }
    }
  }
}

}  // namespace
}  // namespace tovali::test

#endif  // TOVALI_SCREENS_TEST_RES_DIR
