// The options panel on the real main window: the sound check box and the
// volume strip, what closing writes, the battery text, About, and the stop
// button during a game.
#include <gtest/gtest.h>

#include <filesystem>

#include "online/online_parts.h"
#include "online/options_wnd.h"
#include "platform/clock.h"
#include "resources/sound.h"
#include "tests/online/online_test_support.h"

namespace tovali::test {
namespace {

TEST(VolumeAtPositionTest, EdgesAndClamping) {
  struct Case {
    const char* what;
    int32_t x;
    int32_t expected;
  } cases[] = {
      {"left edge", 10, 0},      {"right edge", 210, 64},   {"middle", 110, 32},
      {"past the left", -50, 0}, {"past the right", 900, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(VolumeAtPosition(c.x, 10, 210), c.expected);
  }
  EXPECT_EQ(VolumeAtPosition(5, 10, 10), 0) << "a strip without width";
}

class OptionsTest : public OnlineShellTest {
 protected:
  void SetUp() override {
    OnlineShellTest::SetUp();
    EDeviceInfo::SetFakeBattery(0, 0);
    ASSERT_EQ(app_->Speaker().Open(22050, 16, 0, 0, 0), 0);
    GetAppContext().m_pSpeaker = &app_->Speaker();
  }
  void TearDown() override {
    GetAppContext().m_pSpeaker = nullptr;
    app_->Speaker().Close();
    EDeviceInfo::SetFakeBattery(-1, 0);
    OnlineShellTest::TearDown();
  }
  COptionsWnd* Open() {
    Box().ShowMsg(TP_OPTIONS);
    return dynamic_cast<COptionsWnd*>(Box().GetOptionsPanel());
  }
  int32_t Volume() { return app_->Speaker().GetVolume(); }
  std::filesystem::file_time_type GameIniTime() {
    return std::filesystem::last_write_time(DataDir() + "Game.ino");
  }
  // The stored volumes on the speaker, as the session's start sets them.
  void StartVolumes() {
    app_->Speaker().SetVolume(static_cast<int32_t>(GetAppContext().GetSoundVolume()));
    app_->Speaker().SetMusicVolume(static_cast<int32_t>(GetAppContext().GetMusicVolume()));
  }
  // A key of "settings" in Game.ino as it is on disk; -1 when missing.
  int32_t SavedSetting(const char* key) {
    CGameSettings reread;
    CString id;
    if (reread.Load(GetDataPath(), &id) != 1) return -2;
    return reread.GetInt("settings", key, -1);
  }
  // Pen on the strip, in the panel's coordinates, as the framework hands it.
  void PenOnStrip(COptionsWnd* panel, int32_t x, int32_t kind) {
    efcPoint pt{x, panel->GetVolumeStrip().top + 1};
    SStylusEvent event;
    if (kind == 0) panel->OnStylusDown(pt, &event);
    if (kind == 1) panel->OnStylusMove(pt, &event);
    if (kind == 2) panel->OnStylusUp(pt, &event);
  }
};

TEST_F(OptionsTest, StripSetsTheVolumeAndTheCheckBoxFollows) {
  MakeOnlineMain();
  app_->Speaker().SetVolume(20);
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  const efcRect strip = panel->GetVolumeStrip();
  ASSERT_EQ(strip.right - strip.left, 200);
  PenOnStrip(panel, strip.left, 0);
  EXPECT_EQ(Volume(), 0);
  EXPECT_EQ(panel->GetSoundCheckBox()->GetCheck(), 0);
  PenOnStrip(panel, strip.right + 100, 1);
  EXPECT_EQ(Volume(), 64);
  EXPECT_EQ(panel->GetSoundCheckBox()->GetCheck(), 1);
  PenOnStrip(panel, strip.left - 100, 1);
  EXPECT_EQ(Volume(), 0);
  PenOnStrip(panel, strip.right, 2);
  // After the pen is up, moves set nothing.
  PenOnStrip(panel, strip.right, 1);
  EXPECT_EQ(Volume(), 0);
}

// The keys reach the volume too: Down from the box's OK lands on the scale,
// which shows its ring; Left and Right step the volume (the sound check box
// following) while Up and Down go on walking the panel.
TEST_F(OptionsTest, KeysWalkOntoTheScaleAndStepTheVolume) {
  MakeOnlineMain();
  app_->Speaker().SetVolume(20);
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  COptionsVolumeKeys* scale = panel->GetVolumeKeys();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->m_rcWnd.left, panel->GetVolumeStrip().left + panel->m_rcWnd.left);
  // The list takes the focus as a key's walk into it gives it: on its first
  // control; active then, it hears the keys (1 up, 2 down, 3 left, 4 right)
  // before the focused control.
  CeScrollWnd* list = Box().GetScroller();
  SetFocus(list);
  auto key = [list](int32_t code) { EXPECT_EQ(list->OnKeyDown(code), CE_KEY_TAKEN); };
  ASSERT_EQ(GetFocusWnd(), scale) << "the scale is the panel's first control";
  scale->Paint(Screen(), 0, 0, 0);
  EXPECT_EQ(Pixel(1, 1), scale->m_clrFocus) << "its ring";

  key(4);
  EXPECT_EQ(Volume(), 20 + kVolumeKeyStep);
  for (int32_t i = 0; i < 10; ++i) key(4);
  EXPECT_EQ(Volume(), 64) << "up to the top and no further";
  for (int32_t i = 0; i < 10; ++i) key(3);
  EXPECT_EQ(Volume(), 0);
  EXPECT_EQ(panel->GetSoundCheckBox()->GetCheck(), 0) << "no volume, no sound";
  EXPECT_EQ(GetFocusWnd(), scale) << "Left and Right never leave the scale";
  key(4);
  EXPECT_EQ(panel->GetSoundCheckBox()->GetCheck(), 1);

  key(2);
  EXPECT_EQ(GetFocusWnd(), panel->GetSoundCheckBox());
  key(1);
  EXPECT_EQ(GetFocusWnd(), scale);
  key(1);
  EXPECT_EQ(GetFocusWnd(), scale) << "nothing above the first control within the box";
  EXPECT_EQ(Volume(), kVolumeKeyStep) << "walking is no volume step";
}

TEST_F(OptionsTest, SoundOffThenOnGivesFifty) {
  MakeOnlineMain();
  app_->Speaker().SetVolume(12);
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  CeCheckBox* sound = panel->GetSoundCheckBox();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->GetCheck(), 1);
  // A press toggles the bound value, then reports the command.
  auto press = [&] {
    sound->Toggle();
    SendMessage(panel, CEM_COMMAND, sound, CMD_OPTIONS_SOUND);
  };
  press();
  EXPECT_EQ(Volume(), 0);
  press();
  EXPECT_EQ(Volume(), 50);
}

TEST_F(OptionsTest, ClosingWritesGameIniOnlyAfterAChange) {
  MakeOnlineMain();
  // A first start's settings (no volume stored: the defaults), handed to
  // the speaker as the session's start does. No music is played, and its
  // volume once read back as 0: every closing wrote Game.ino.
  ASSERT_EQ(SaveGameSettings(), 1);
  StartVolumes();
  const auto before = GameIniTime();
  std::filesystem::last_write_time(DataDir() + "Game.ino", before - std::chrono::seconds(10));
  const auto unchanged = GameIniTime();
  ASSERT_NE(Open(), nullptr);
  Box().ShowMsg(TP_OPTIONS);  // the menu button again closes it
  EXPECT_EQ(Box().GetOptionsPanel(), nullptr);
  EXPECT_EQ(GameIniTime(), unchanged);

  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->GetSoundCheckBox()->Toggle();
  SendMessage(panel, CEM_COMMAND, panel->GetSoundCheckBox(), CMD_OPTIONS_SOUND);
  SendMessage(&Box(), CEM_COMMAND, Box().GetRightButton(), MSG_TRAINER_NEXT);
  EXPECT_NE(GameIniTime(), unchanged);
  EXPECT_EQ(GetAppContext().GetSoundVolume(), 0u);
  CGameSettings reread;
  CString id;
  ASSERT_EQ(reread.Load(GetDataPath(), &id), 1);
  EXPECT_EQ(reread.GetInt("settings", "sound_vol", -1), 0);
}

// What the panel stores is the speaker's: a music volume set elsewhere is
// kept with the next closing, and so is a panel still open when the game
// ends.
TEST_F(OptionsTest, TheMusicVolumeAloneIsSaved) {
  MakeOnlineMain();
  StartVolumes();
  app_->Speaker().SetMusicVolume(20);
  ASSERT_NE(Open(), nullptr);
  Box().ShowMsg(TP_OPTIONS);
  EXPECT_EQ(SavedSetting("music_vol"), 20);
  EXPECT_EQ(SavedSetting("sound_vol"), 50);
}

TEST_F(OptionsTest, APanelOpenWhenTheGameEndsIsSaved) {
  MakeOnlineMain();
  StartVolumes();
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  panel->GetSoundCheckBox()->Toggle();
  SendMessage(panel, CEM_COMMAND, panel->GetSoundCheckBox(), CMD_OPTIONS_SOUND);
  main_.reset();  // the exit's release of the windows
  FlushDestroyQueue();
  EXPECT_EQ(SavedSetting("sound_vol"), 0);
}

TEST_F(OptionsTest, BacklightIsReadWhenClosing) {
  MakeOnlineMain();
  GetAppContext().SetBacklightAlwaysOn(1);
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetBacklightCheckBox(), nullptr);
  EXPECT_EQ(panel->GetBacklightCheckBox()->GetCheck(), 1);
  panel->GetBacklightCheckBox()->Toggle();
  Box().ShowMsg(TP_OPTIONS);
  EXPECT_EQ(GetAppContext().GetBacklightAlwaysOn(), 0u);
}

TEST_F(OptionsTest, BatteryShowsOnlyWithACharge) {
  struct Case {
    const char* what;
    int32_t state;
    int32_t level;
    const wchar_t* shown;  // null: no battery text
  } cases[] = {
      {"no battery", 0, 0, nullptr},
      {"mains only", 2, 200, nullptr},
      {"charging full", 3, 255, L"Battery 100"},
      {"on battery", 4, 254, L"Battery 99"},
      {"half", 4, 128, L"Battery 50"},
  };
  MakeOnlineMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EDeviceInfo::SetFakeBattery(c.state, c.level);
    COptionsWnd* panel = Open();
    ASSERT_NE(panel, nullptr);
    if (c.shown == nullptr) {
      EXPECT_EQ(panel->GetBatteryText(), nullptr);
    } else {
      ASSERT_NE(panel->GetBatteryText(), nullptr);
      EXPECT_EQ(std::wstring(panel->GetBatteryText()->m_strText.GetString()), c.shown);
    }
    Box().ShowMsg(TP_OPTIONS);
    FlushDestroyQueue();
  }
}

TEST_F(OptionsTest, BatteryRefreshesOnceASecond) {
  MakeOnlineMain();
  EDeviceInfo::SetFakeBattery(4, 255);
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  EDeviceInfo::SetFakeBattery(4, 51);
  for (int32_t i = 0; i < 29; ++i) panel->OnTimer(33);
  EXPECT_EQ(std::wstring(panel->GetBatteryText()->m_strText.GetString()), L"Battery 100");
  panel->OnTimer(33);
  EXPECT_EQ(std::wstring(panel->GetBatteryText()->m_strText.GetString()), L"Battery 20");
}

TEST_F(OptionsTest, AboutClosesThePanelAndShowsTheVersion) {
  MakeOnlineMain();
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(BoxItem(CMD_OPTIONS_ABOUT), nullptr);
  SendMessage(panel, CEM_COMMAND, nullptr, CMD_OPTIONS_ABOUT);
  EXPECT_EQ(Box().GetOptionsPanel(), nullptr);
  EXPECT_EQ(Box().GetTopEntry(), 2);
  const STrainerMsgSlot* slot = Box().GetSlot(2);
  ASSERT_EQ(slot->replacers.size(), 1u);
  EXPECT_EQ(std::wstring(slot->replacers[0].from.GetString()), L"@V");
  EXPECT_EQ(std::wstring(slot->replacers[0].to.GetString()), L"Version 2.1 (3644)");
}

// About goes over the panel: its OK (Escape presses it too) brings the
// options back, built anew, with the focus on About, which opened it; the
// panel's own OK then closes the box.
TEST_F(OptionsTest, AboutsOkBringsThePanelBackWithTheFocusOnAbout) {
  MakeOnlineMain();
  // The day's greeting comes first: it is answered before the options open.
  Tick(60);
  Box().CloseMsgBoxNow();
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  CeWnd* about = BoxItem(CMD_OPTIONS_ABOUT);
  ASSERT_NE(about, nullptr);
  SendMessage(panel, CEM_COMMAND, about, CMD_OPTIONS_ABOUT);
  ASSERT_EQ(Box().GetTopEntry(), 2);
  CeButton* ok = Box().GetLeftButton();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(Box().GetWayBack(), nullptr) << "sliding: nothing to press yet";
  Tick(60);
  EXPECT_EQ(Box().GetWayBack(), ok) << "About's lone OK backs out";
  PressControl(ok);
  EXPECT_EQ(Box().GetTopEntry(), TP_OPTIONS);
  ASSERT_NE(Box().GetOptionsPanel(), nullptr);
  EXPECT_EQ(Box().GetStackSize(), 1);
  CeWnd* aboutAgain = BoxItem(CMD_OPTIONS_ABOUT);
  ASSERT_NE(aboutAgain, nullptr);
  EXPECT_EQ(GetFocusWnd(), aboutAgain);
  Tick(60);
  ASSERT_NE(Box().GetRightButton(), nullptr);
  PressControl(Box().GetRightButton());
  Tick(60);
  EXPECT_FALSE(Box().IsShown());
}

// During a game, with a host standing in for the games manager.
class OptionsInGameTest : public TrainerTest {
 protected:
  void SetUp() override {
    TrainerTest::SetUp();
    RegisterOnlineParts();
  }
  void TearDown() override {
    GetAppContext().SetFirstStart(false);
    RegisterMenuScreen(IDM_PROFILES, nullptr);
    RegisterMenuScreen(IDM_DIPLOMA, nullptr);
    TrainerTest::TearDown();
  }
  CeButton* Stop() {
    CeScrollWnd* scroller = box().GetScroller();
    for (int32_t i = 0; scroller != nullptr && i < scroller->GetItemCount(); ++i) {
      CeWnd* item = scroller->GetItem(i);
      if (IsValidWnd(item) && item->m_dwId == CMD_OPTIONS_STOP_GAME) return static_cast<CeButton*>(item);
    }
    return nullptr;
  }
};

TEST_F(OptionsInGameTest, StopCaptionNamesWhatIsStopped) {
  struct Case {
    const char* what;
    uint32_t runFlags;
    bool firstStart;
    const wchar_t* caption;
  } cases[] = {
      {"quick play", 1, false, L"Stop Znax"},
      {"training", 2, false, L"StopTraining"},
      {"first-start assessment", 4, true, L"SkipAssessment"},
      // No "stop_BM" in this layout: the caption is the format with the run.
      {"assessment", 4, false, L"Stop Ririd Ozaz"},
  };
  MakeTrainer();
  Layout(kPanelSections);
  host_.gameRunning = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.runFlags = c.runFlags;
    GetAppContext().SetFirstStart(c.firstStart);
    box().ShowMsg(TP_OPTIONS);
    ASSERT_NE(Stop(), nullptr);
    CString caption;
    Stop()->GetText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), c.caption);
    box().ShowMsg(TP_OPTIONS);
    FlushDestroyQueue();
  }
}

TEST_F(OptionsInGameTest, StopClosesTheBoxAndAbortsTheGame) {
  MakeTrainer();
  Layout(kPanelSections);
  host_.gameRunning = true;
  host_.runFlags = 4;
  GetAppContext().SetFirstStart(true);
  box().ShowMsg(TP_OPTIONS);
  CeWnd* panel = box().GetOptionsPanel();
  ASSERT_NE(panel, nullptr);
  SendMessage(panel, CEM_COMMAND, Stop(), CMD_OPTIONS_STOP_GAME);
  EXPECT_EQ(host_.Count("OnGameFinished(1)"), 1);
  EXPECT_EQ(box().GetOptionsPanel(), nullptr);
  EXPECT_EQ(box().GetStackSize(), 0);
}

}  // namespace
}  // namespace tovali::test
