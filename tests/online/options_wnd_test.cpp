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

// The level's bar stands where a pen at that volume would be, held on the
// scale the layout names in its picture (40 to 180 of the strip's 200): with
// the sound off it stands at the scale's start, never on the speaker left
// of it. A span the picture cannot hold is refused, and the bar keeps to
// the whole picture.
TEST_F(OptionsTest, TheLevelsBarStaysOnTheScale) {
  MakeOnlineMain();
  app_->Speaker().SetVolume(0);
  COptionsWnd* panel = Open();
  ASSERT_NE(panel, nullptr);
  COptionsVolumeKeys* scale = panel->GetVolumeKeys();
  ASSERT_NE(scale, nullptr);
  ASSERT_EQ(scale->GetWidth(), 200);
  // The first column of the bar, across the middle of the scale.
  auto bar = [&] {
    Screen()->FillRect(nullptr, ERgb(255, 255, 255));
    scale->Paint(Screen(), 0, 0, 0);
    for (int32_t x = 0; x < scale->GetWidth(); ++x) {
      if (Pixel(x, scale->GetHeight() / 2) == scale->m_clrLevel) return x;
    }
    return -1;
  };
  struct Case {
    const char* what;
    int32_t volume;
    int32_t x;
  } cases[] = {
      {"sound off: the scale's start", 0, 40},
      {"a volume a pen sets beside the scale", 8, 40},
      {"the middle, under the pen", 32, 2 + 194 * 32 / 64},
      {"the most: the scale's end", 64, 177},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app_->Speaker().SetVolume(c.volume);
    EXPECT_EQ(bar(), c.x);
  }
  const std::pair<int32_t, int32_t> refused[] = {{-1, 100}, {10, 201}, {50, 52}};
  for (const auto& [left, right] : refused) EXPECT_FALSE(scale->SetScaleSpan(left, right)) << left << ".." << right;
  EXPECT_TRUE(scale->SetScaleSpan(0, 200));
  app_->Speaker().SetVolume(0);
  EXPECT_EQ(bar(), 2) << "on the whole picture, where the pen sets no volume";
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

// The roads that build the options panel, on the trainer with a host
// standing in for the games manager. Each builds the controls its situation
// gives: Stop while a game runs; Help while the screen has a help text and
// the box shows nothing else (as the bar's help button is usable then:
// never over the help itself, nor over another entry); About always. A
// panel built again, when an entry shown over it closes, is built as it
// was when it opened.
class OptionsRoadsTest : public OptionsInGameTest {
 protected:
  enum ERoad {
    kFromTheScreen,      // the bar's options button, nothing shown
    kFromThePauseCard,   // the game paused first
    kOverTheHelp,        // the help shown first
    kOverTheExtraMenu,   // the extra menu shown first
    kAfterAbout,         // opened, About, About's OK, opened again
    kAfterHelp,          // opened, Help, the help's OK, opened again
    kBuiltAgain,         // opened, a message shown over it and closed
  };
  void OpenByTheBar() { SendMessage(trainer_.get(), CEM_COMMAND, nullptr, CMD_TRAINER_MENU); }
  CeWnd* Item(int32_t id) {
    CeScrollWnd* scroller = box().GetScroller();
    for (int32_t i = 0; scroller != nullptr && i < scroller->GetItemCount(); ++i) {
      CeWnd* item = scroller->GetItem(i);
      if (IsValidWnd(item) && static_cast<int32_t>(item->m_dwId) == id) return item;
    }
    return nullptr;
  }
  void Press(int32_t id) {
    CeWnd* button = Item(id);
    ASSERT_NE(button, nullptr) << id;
    PressControl(button);
  }
  // The help's and About's OK, and the message's Next.
  void PressOk() {
    CeButton* ok = box().GetLeftButton() != nullptr && box().GetLeftButton()->m_bShown ? box().GetLeftButton()
                                                                                        : box().GetRightButton();
    ASSERT_NE(ok, nullptr);
    PressControl(ok);
    Tick(1);
  }
  void Take(ERoad road) {
    switch (road) {
      case kFromTheScreen:
        break;
      case kFromThePauseCard:
        top().GetPauseButton()->NotifyOwner(CEM_COMMAND, top().GetPauseButton(), CMD_TRAINER_PAUSE);
        ASSERT_TRUE(top().IsPaused());
        break;
      case kOverTheHelp:
        SendMessage(trainer_.get(), CEM_COMMAND, nullptr, CMD_TRAINER_HELP);
        ASSERT_EQ(box().GetTopEntry(), 1);
        break;
      case kOverTheExtraMenu:
        box().ShowMsg(TP_EX_MENU);
        break;
      case kAfterAbout:
        // Opened by keys: the focus on the bar's options button.
        SetFocus(top().GetMenuButton());
        OpenByTheBar();
        Press(CMD_OPTIONS_ABOUT);
        ASSERT_EQ(box().GetTopEntry(), 2);
        EXPECT_EQ(box().GetOptionsPanel(), nullptr) << "About closes the panel";
        EXPECT_EQ(box().GetStackSize(), 1);
        PressOk();
        EXPECT_FALSE(box().IsShown()) << "About's OK closes the box: no panel comes back";
        EXPECT_EQ(box().GetOptionsPanel(), nullptr);
        EXPECT_EQ(GetFocusWnd(), top().GetMenuButton()) << "back on the control the box opened on";
        break;
      case kAfterHelp:
        OpenByTheBar();
        Press(CMD_OPTIONS_HELP);
        ASSERT_EQ(box().GetTopEntry(), 1);
        PressOk();
        ASSERT_FALSE(box().IsShown());
        break;
      case kBuiltAgain:
        OpenByTheBar();
        Prepare(0, "text_a");
        box().ShowMsg(0);
        box().HideMsg();
        ASSERT_EQ(box().GetTopEntry(), TP_OPTIONS);
        return;
    }
    OpenByTheBar();
  }
  // Which of the three buttons the panel holds.
  std::vector<int32_t> Buttons() {
    std::vector<int32_t> ids;
    for (int32_t id : {CMD_OPTIONS_STOP_GAME, CMD_OPTIONS_HELP, CMD_OPTIONS_ABOUT}) {
      if (Item(id) != nullptr) ids.push_back(id);
    }
    return ids;
  }
};

TEST_F(OptionsRoadsTest, EveryRoadBuildsTheControlsOfItsSituation) {
  constexpr int32_t kStop = CMD_OPTIONS_STOP_GAME;
  constexpr int32_t kHelp = CMD_OPTIONS_HELP;
  constexpr int32_t kAbout = CMD_OPTIONS_ABOUT;
  struct Case {
    const char* what;
    bool game;        // a game runs (its help in slot 1 as play gives it)
    bool screenHelp;  // the screen (or game) has a help text
    ERoad road;
    std::vector<int32_t> buttons;
  };
  const Case cases[] = {
      {"the training screen", false, true, kFromTheScreen, {kHelp, kAbout}},
      {"a screen without a help text", false, false, kFromTheScreen, {kAbout}},
      {"a game in play", true, true, kFromTheScreen, {kStop, kHelp, kAbout}},
      {"the pause card", true, true, kFromThePauseCard, {kStop, kHelp, kAbout}},
      {"over the game's help", true, true, kOverTheHelp, {kStop, kAbout}},
      {"over the extra menu", false, true, kOverTheExtraMenu, {kAbout}},
      {"the training screen after About", false, true, kAfterAbout, {kHelp, kAbout}},
      {"a game after About", true, true, kAfterAbout, {kStop, kHelp, kAbout}},
      {"the training screen after Help", false, true, kAfterHelp, {kHelp, kAbout}},
      {"built again when a message over it closed", false, true, kBuiltAgain, {kHelp, kAbout}},
      {"a game's panel built again", true, true, kBuiltAgain, {kStop, kHelp, kAbout}},
  };
  MakeTrainer();
  Layout(kPanelSections);
  Layout("[ex_menu_wnd]\nrect = 0 0 0 0\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    trainer_.reset();
    FlushDestroyQueue();
    trainer_ = std::make_unique<CTrainerWnd>();
    ASSERT_EQ(trainer_->CreateFromLayout(IDW_TRAINER, nullptr, &rootWnd(), 0), 0);
    host_.gameRunning = c.game;
    host_.runFlags = c.game ? 1 : 0;
    if (c.screenHelp) {
      Prepare(1, "help_text", trainer_.get(), CMD_HELP_OK);
      box().SetMsgHelpFlag(1, c.game ? 1 : 0);
    }
    Take(c.road);
    ASSERT_NE(box().GetOptionsPanel(), nullptr);
    EXPECT_EQ(Buttons(), c.buttons);
  }
}

}  // namespace
}  // namespace tovali::test
