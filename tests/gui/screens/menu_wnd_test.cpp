// Menu screens: layout loading, the control table and its ids, command
// mapping, the shared default press sound, keys, focus and the background.
#include "gui/screens/menu_wnd.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/controls/check_box.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "platform/audio.h"
#include "resources/sound.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/screens/screen_test_support.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

using tovali::art::Rgba;

// Ids of the archive entries opened in SetUp, which kLayout names as plain numbers; 1009, used by
// the missing-tile and missing-picture sections, matches no entry.
constexpr uint32_t kTileId = 1001;
constexpr uint32_t kImageId = 1002;
constexpr uint32_t kClickId = 1010;
constexpr uint32_t kOtherClickId = 1011;
// The tile picture is built as Rgba(10, 200, 30), so a target pixel equal to this colour was
// painted from the tile.
constexpr ECOLOR kTileColor = ERgb(10, 200, 30);

// Records every command id and table entry that OnCommand receives and returns `handle`, so a test
// decides whether the command counts as handled; the head and param hooks append to the shared log
// when one is given.
class TestScreen : public CeMenuWnd {
 public:
  explicit TestScreen(std::vector<std::string>* log = nullptr) : log_(log) {}
  // Returns `handle`, which is 1 unless a test changes it; UnhandledCommandsGoOnToTheParent sets
  // it to 0 so the screen passes the command on to its parent.
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override {
    commands.push_back(commandId);
    lastEntry = entry;
    return handle;
  }
  void UpdateHeadText() override {
    if (log_) log_->push_back("head");
  }
  // Logs first and then calls the base, so the parameter is still stored in m_nMenuParam.
  void SetMenuParam(int32_t param) override {
    if (log_) log_->push_back("param " + std::to_string(param));
    CeMenuWnd::SetMenuParam(param);
  }
  std::vector<int32_t> commands;
  CeMenuWndCtrl* lastEntry = nullptr;
  int32_t handle = 1;

 private:
  // Null for a screen built without a log, such as `unloaded`, which is why each hook checks it
  // before pushing.
  std::vector<std::string>* log_;
};

// A layout store with one section per case. "screen" is 200 x 100 and gets centred. "screen_fixed"
// turns off modal and centring. The two sound sections set the default press sound, with and
// without a volume. The three tile sections select the three background modes, and
// "screen_missing_tile" names an absent picture. Among the control sections, "empty" has no keys,
// so any control built from it fails, and "no_picture" names an absent image.
const char kLayout[] =
    "[screen]\n"
    "rect = 0 0 200 100\n"
    "[screen_fixed]\n"
    "rect = 10 20 200 100\n"
    "modal = 0\n"
    "center = 0\n"
    "[screen_sound]\n"
    "rect = 0 0 200 100\n"
    "DefBtnPressSoundRCID = 1010\n"
    "DefBtnPressSoundVol = 40\n"
    "[screen_other_sound]\n"
    "DefBtnPressSoundRCID = 1011\n"
    "[screen_tile_once]\n"
    "rect = 0 0 200 100\n"
    "BackTileRCID = 1001\n"
    "BackTileingDiable = 1\n"
    "center = 0\n"
    "[screen_tile]\n"
    "rect = 0 0 200 100\n"
    "BackTileRCID = 1001\n"
    "center = 0\n"
    "[screen_tile_child]\n"
    "rect = 0 0 200 100\n"
    "BackTileRCID = 1001\n"
    "BackTileingChild = 1\n"
    "center = 0\n"
    "[screen_missing_tile]\n"
    "BackTileRCID = 1009\n"
    "[btn]\n"
    "rect = 10 10 80 30\n"
    "[btn_loud]\n"
    "rect = 10 50 80 30\n"
    "press_sound = 1011\n"
    "[label]\n"
    "text_rect = 100 10 90 20\n"
    "text = ^Hello\n"
    "[picture]\n"
    "image_rect = 20 20 10 10\n"
    "image = 1002\n"
    "[empty]\n"
    "[no_picture]\n"
    "image_rect = 20 20 10 10\n"
    "image = 1009\n";

class MenuWndTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The tile is the picture that BackgroundTileModes describes as 10-row caps around a 10-row
    // middle, with a guide column to the right of its 40 drawn columns; the image is a plain blue
    // 10 x 10 square.
    ASSERT_TRUE(OpenArchive({PictureEntry(kTileId, SlicedPicture(40, 30, Rgba(10, 200, 30), false, {0, 10, 20})),
                             PictureEntry(kImageId, tovali::art::RgbaImage(10, 10, Rgba(0, 0, 200))),
                             SoundEntry(kClickId), SoundEntry(kOtherClickId)}));
    ASSERT_TRUE(AddLayoutText(layout_, kLayout));
    // The speaker is opened before it is installed, so sounds that screens load from the layout
    // can play through it.
    ASSERT_EQ(speaker_.Open(22050, 16, 0, 0, 0), 0);
    SetSoundSpeaker(&speaker_);
    SetSoundResources(&GetAppContext().m_Resource);
    // Every screen made by NewScreen is a child of this 480 x 800 root; centring is measured
    // against it.
    root_ = std::make_unique<ProbeWnd>("root", &log_);
    root_->Open(nullptr, {0, 0, 480, 800});
  }
  // Screens are destroyed before the root, because they are its children. The last screen's
  // destruction is also what releases the shared default press sound, and that happens before the
  // speaker and the resources are detached and closed.
  void TearDown() override {
    screens_.clear();
    root_.reset();
    ReleaseDefaultPressSound();
    SetSoundSpeaker(nullptr);
    SetSoundResources(nullptr);
    FreeSoundCaches();
    speaker_.Close();
    GetAppContext().m_Resource.RemoveAll();
    GuiFixture::TearDown();
  }

  // Creates the screen with id 7 under the root. A null section skips LoadLayout, so a test can
  // load the layout itself or check the unloaded state. screens_ owns the screen, so erasing the
  // entry destroys it.
  TestScreen* NewScreen(const char* section = "screen", uint32_t flags = 0) {
    screens_.push_back(std::make_unique<TestScreen>(&log_));
    TestScreen* screen = screens_.back().get();
    EXPECT_EQ(screen->Create(7, {0, 0, 480, 800}, root_.get(), flags), 0);
    if (section != nullptr) {
      EXPECT_EQ(screen->LoadLayout(&layout_, section), 0);
    }
    return screen;
  }
  // The backend installed for tests is the recording fake; the cast lets tests clear its call list
  // and count "play" calls.
  EFakeAudioBackend& Audio() { return static_cast<EFakeAudioBackend&>(EGetAudioBackend()); }

  std::vector<std::string> log_;
  CeIniParser layout_;
  hssSpeaker speaker_;
  std::unique_ptr<ProbeWnd> root_;
  std::vector<std::unique_ptr<TestScreen>> screens_;
};

// Two rounds on two new screens both start at 100000, so the id counter belongs to the screen and
// not to the process. The 500 passed to CreateButton is the command id, while m_dwId is the table
// id.
TEST_F(MenuWndTest, ControlIdsCountFrom100000OnEveryScreen) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TestScreen* screen = NewScreen();
    CeButton* button = screen->CreateButton("btn", 500, 0, CE_BS_NORMAL, 1, 1);
    CeText* text = screen->CreateText("label", 0);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(button->m_dwId, 100000);
    EXPECT_EQ(text->m_dwId, 100001);
    ASSERT_EQ(screen->GetControlCount(), 2);
    EXPECT_EQ(screen->GetControlEntry(0)->nId, 100000);
    EXPECT_EQ(screen->GetControlEntry(0)->nType, CE_TYPE_BUTTON);
    EXPECT_EQ(screen->GetControlEntry(1)->nType, CE_TYPE_TEXT);
    // The next id moves on by one for each control entered: two entries leave it at 100002.
    EXPECT_EQ(screen->m_nNextCtrlId, 100002);
  }
}

// Buttons made by the screen carry the single-sprite and transparent create flags and start in the
// state they were asked for; check boxes and radio buttons come from CreateControl.
TEST_F(MenuWndTest, CreatedButtonsAreTransparentSingleImageAndInTheirState) {
  TestScreen* screen = NewScreen();
  CeButton* button = screen->CreateButton("btn", 1, 0, CE_BS_DISABLED, 1, 1);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetState(), CE_BS_DISABLED);
  EXPECT_NE(button->m_dwCreateFlags & CE_BTN_SINGLE_SPRITE, 0u);
  EXPECT_NE(button->m_dwCreateFlags & CE_WF_TRANSPARENT, 0u);
  EXPECT_EQ(button->GetParent(), screen);
  // The CreateControl arguments are type, section, command id, flags, state, shown, and the
  // default-sound flag; the radio button passes 0 for shown.
  auto* check = dynamic_cast<CeCheckBox*>(screen->CreateControl(CE_TYPE_CHECKBOX, "btn", 2, 0, 2, 1, 1));
  auto* radio = dynamic_cast<CeRadioButton*>(screen->CreateControl(CE_TYPE_RADIOBUTTON, "btn", 3, 0, 2, 0, 1));
  ASSERT_NE(check, nullptr);
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->m_bShown, 0) << "entered hidden as asked";
}

// Each failed creation returns null and leaves the table, the next id and the count of live
// windows unchanged, so the id advances only on success and a half-built control is destroyed.
TEST_F(MenuWndTest, ControlsThatCannotBeMadeAreNotEntered) {
  TestScreen* screen = NewScreen();
  const size_t windowsBefore = LiveWndCount();
  struct Case {
    const char* what;
    int32_t type;
    const char* section;
  };
  // "empty" has neither rect nor text_rect, so the layout step of the button, the check box and
  // the text fails; edit boxes and type 999 are refused before any window is made.
  const Case cases[] = {
      {"missing section", CE_TYPE_BUTTON, "no_such_section"},
      {"edit boxes are not made here", CE_TYPE_EDITBOX, "btn"},
      {"unknown type", 999, "btn"},
      {"button whose layout fails", CE_TYPE_BUTTON, "empty"},
      {"check box whose layout fails", CE_TYPE_CHECKBOX, "empty"},
      {"text whose layout fails", CE_TYPE_TEXT, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(screen->CreateControl(c.type, c.section, 1, 0, 2, 1, 1), nullptr);
  }
  EXPECT_EQ(screen->GetControlCount(), 0);
  EXPECT_EQ(screen->m_nNextCtrlId, CE_MENU_FIRST_CTRL_ID);
  EXPECT_EQ(LiveWndCount(), windowsBefore) << "nothing half-made is left behind";

  // This screen is neither created nor loaded, so it has no layout store, and it also has a null
  // log.
  TestScreen unloaded;
  EXPECT_EQ(unloaded.CreateButton("btn", 1, 0, 2, 1, 1), nullptr) << "no layout store yet";
}

// Image 1009 is absent from the archive, yet the control is still made and entered in the table.
TEST_F(MenuWndTest, AnImageWithoutItsPictureIsStillEntered) {
  TestScreen* screen = NewScreen();
  CeImage* image = screen->CreateImage("no_picture", 0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(screen->GetControlCount(), 1);
}

// With CE_WF_SURFACE the screen has a surface of its own. A paint-once image is drawn into that
// surface and then deleted: CreateImage returns null, and neither a child nor a table entry
// remains. The picture's rect is 20,20 with size 10 x 10, so pixel 25,25 carries its blue.
TEST_F(MenuWndTest, PaintOnceImageGoesIntoTheScreensSurfaceAndIsDeleted) {
  TestScreen* screen = NewScreen("screen", CE_WF_SURFACE);
  ASSERT_TRUE(screen->m_Surface.IsValid());
  // The root is made dirty first so the test can check that the paint-once path leaves that single
  // dirty rect in place.
  root_->Invalidate();
  const size_t windowsBefore = LiveWndCount();
  EXPECT_EQ(screen->CreateImage("picture", CE_MENU_PAINT_ONCE), nullptr);
  EXPECT_EQ(LiveWndCount(), windowsBefore);
  EXPECT_EQ(screen->GetControlCount(), 0);
  EXPECT_EQ(screen->GetChildCount(), 0);
  EXPECT_EQ(screen->m_Surface.GetPixel(25, 25), ERgb(0, 0, 200));
  const efcRect* rects = nullptr;
  EXPECT_EQ(root_->GetDirtyRects(&rects), 1) << "the root's pending repaint is kept";
}

// Resetting m_nNextCtrlId to the button's id and entering the button again produces two entries
// with the same table id. A CEM_COMMAND with that id reaches OnCommand as 600, so the lookup
// prefers the later entry, while FindControl(500) still finds the earlier one by its command id.
TEST_F(MenuWndTest, CommandsMapToTheNewestEntryOfTheButton) {
  TestScreen* screen = NewScreen();
  CeButton* button = screen->CreateButton("btn", 500, 0, CE_BS_NORMAL, 1, 1);
  ASSERT_NE(button, nullptr);
  const int32_t id = button->m_dwId;
  // A screen that rebuilds its table from the first id again enters the
  // same control under a newer command.
  screen->m_nNextCtrlId = id;
  // AddControl returns 1 on success and takes the same arguments as CreateControl, with the window
  // in place of the section.
  ASSERT_EQ(screen->AddControl(CE_TYPE_BUTTON, button, 600, 0, 2, 1, 1), 1);

  EXPECT_EQ(SendMessage(screen, CEM_COMMAND, button, id), CE_MSG_HANDLED);
  ASSERT_EQ(screen->commands.size(), 1u);
  EXPECT_EQ(screen->commands[0], 600);
  EXPECT_EQ(screen->lastEntry, screen->FindControl(600));
  EXPECT_EQ(screen->FindControl(500)->pWnd, button);
  EXPECT_EQ(screen->FindControl(700), nullptr);

  struct Case {
    const char* what;
    void* p;
    intptr_t n;
  };
  CeText* text = screen->CreateText("label", 0);
  // None of these resolves to a command entry: each returns CE_MSG_NOT_HANDLED without calling
  // OnCommand, so the count stays at one.
  const Case ignored[] = {
      {"an id the control does not have", button, 12345},
      {"a control outside the table", root_.get(), id},
      {"a text is no command source", text, text->m_dwId},
  };
  for (const Case& c : ignored) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SendMessage(screen, CEM_COMMAND, c.p, c.n), CE_MSG_NOT_HANDLED);
  }
  EXPECT_EQ(screen->commands.size(), 1u);
}

// With OnCommand returning 0, the screen sends the same message on to the root and still reports
// the command as handled to its sender.
TEST_F(MenuWndTest, UnhandledCommandsGoOnToTheParent) {
  TestScreen* screen = NewScreen();
  screen->handle = 0;
  CeButton* button = screen->CreateButton("btn", 19998, 0, CE_BS_NORMAL, 1, 1);
  root_->lastMessage = 0;
  EXPECT_EQ(SendMessage(screen, CEM_COMMAND, button, button->m_dwId), CE_MSG_HANDLED);
  EXPECT_EQ(root_->lastMessage, CEM_COMMAND);
  EXPECT_EQ(root_->lastN, button->m_dwId) << "sent on unchanged";
}

// The subclass deletes the screen inside OnCommand and returns 0. The test expects CeMenuWnd
// neither to forward to the parent nor to use the deleted screen afterwards.
TEST_F(MenuWndTest, AScreenClosedAtOnceByItsCommandIsNotTouchedAgain) {
  // Closing with deletion at once, as a host's CloseMenu(0) does.
  class ClosingScreen : public TestScreen {
   public:
    int32_t OnCommand(int32_t, CeMenuWndCtrl*) override {
      delete this;
      return 0;
    }
  };
  // Created with new rather than NewScreen, because the screen frees itself and must not also be
  // owned by screens_.
  auto* screen = new ClosingScreen;
  ASSERT_EQ(screen->Create(7, {0, 0, 480, 800}, root_.get(), 0), 0);
  ASSERT_EQ(screen->LoadLayout(&layout_, "screen"), 0);
  CeButton* button = screen->CreateButton("btn", 19998, 0, CE_BS_NORMAL, 1, 1);
  ASSERT_NE(button, nullptr);
  root_->lastMessage = 0;
  EXPECT_EQ(SendMessage(screen, CEM_COMMAND, button, button->m_dwId), CE_MSG_HANDLED);
  EXPECT_FALSE(IsValidWnd(screen));
  EXPECT_EQ(root_->lastMessage, 0) << "nothing is sent on for a screen that is gone";
}

// Loading "screen_sound" sets up the shared default press sound, id 1010 at volume 40. btn_loud's
// press_sound gives that button its own sound. `quiet` is created with the default-sound flag 0.
// Only `plain` gets the default: its press is handled and starts exactly one play.
TEST_F(MenuWndTest, DefaultPressSoundOnlyForButtonsWithoutTheirOwn) {
  TestScreen* screen = NewScreen("screen_sound");
  CePlaySound* click = GetDefaultPressSound();
  ASSERT_NE(click, nullptr);
  ASSERT_TRUE(click->IsLoaded());
  EXPECT_EQ(click->GetVolume(0), 40);
  CeButton* plain = screen->CreateButton("btn", 1, 0, CE_BS_NORMAL, 1, 1);
  CeButton* loud = screen->CreateButton("btn_loud", 2, 0, CE_BS_NORMAL, 1, 1);
  CeButton* quiet = screen->CreateButton("btn", 3, 0, CE_BS_NORMAL, 1, 0);
  ASSERT_TRUE(loud->m_sndPress.IsLoaded());

  struct Case {
    const char* what;
    CeButton* button;
    int32_t result;
    bool plays;
  };
  const Case cases[] = {
      {"loud button has its own sound", loud, CE_MSG_NOT_HANDLED, false},
      {"entry without the default-sound flag", quiet, CE_MSG_NOT_HANDLED, false},
      {"plain button gets the default", plain, CE_MSG_HANDLED, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sound is stopped and the call list cleared before each case, so IsPlaying and the play
    // count reflect only this press.
    click->Stop();
    Audio().ClearCalls();
    EXPECT_EQ(SendMessage(screen, CEM_PRESSED, c.button, c.button->m_dwId), c.result);
    EXPECT_EQ(click->IsPlaying(), c.plays);
    EXPECT_EQ(Audio().CountCalls("play"), c.plays ? 1 : 0);
  }
}

// "screen" has no DefBtnPressSoundRCID, so no default sound exists and a plain button's press is
// left unhandled.
TEST_F(MenuWndTest, WithoutDefaultSoundPressesAreNotHandled) {
  TestScreen* screen = NewScreen();
  CeButton* plain = screen->CreateButton("btn", 1, 0, CE_BS_NORMAL, 1, 1);
  EXPECT_EQ(GetDefaultPressSound(), nullptr);
  EXPECT_EQ(SendMessage(screen, CEM_PRESSED, plain, plain->m_dwId), CE_MSG_NOT_HANDLED);
}

// The default sound is shared by all screens, which g_nMenuWndCount counts. The same id reuses the
// loaded object, and a section without the key keeps it. A different id replaces it, at volume 50
// when no volume is given. The sound is freed when the count falls to zero and is loaded again by
// the next screen that names it.
TEST_F(MenuWndTest, DefaultPressSoundIsKeptForItsIdAndReleasedWithTheLastScreen) {
  TestScreen* first = NewScreen("screen_sound");
  CePlaySound* click = GetDefaultPressSound();
  TestScreen* second = NewScreen("screen_sound");
  EXPECT_EQ(GetDefaultPressSound(), click) << "same id: the sound stays";
  NewScreen("screen");
  EXPECT_EQ(GetDefaultPressSound(), click) << "a screen without the key keeps it";
  NewScreen("screen_other_sound");
  ASSERT_NE(GetDefaultPressSound(), nullptr);
  EXPECT_EQ(GetDefaultPressSound()->GetId(), kOtherClickId);
  EXPECT_EQ(GetDefaultPressSound()->GetVolume(0), 50) << "default volume";

  EXPECT_EQ(g_nMenuWndCount, 4);
  // Destroying the first screen leaves three, so the sound survives.
  screens_.erase(screens_.begin());
  EXPECT_NE(GetDefaultPressSound(), nullptr);
  (void)first;
  (void)second;
  screens_.clear();
  EXPECT_EQ(g_nMenuWndCount, 0);
  EXPECT_EQ(GetDefaultPressSound(), nullptr) << "released with the last screen";
  NewScreen("screen_sound");
  ASSERT_NE(GetDefaultPressSound(), nullptr) << "the next screen loads it again";
  EXPECT_EQ(GetDefaultPressSound()->GetId(), kClickId);
}

// ShutdownFramework frees the sound even while a screen is still alive; the later
// ReleaseDefaultPressSound in TearDown finds nothing left.
TEST_F(MenuWndTest, ShutdownReleasesTheDefaultPressSound) {
  NewScreen("screen_sound");
  ASSERT_NE(GetDefaultPressSound(), nullptr);
  ShutdownFramework();
  EXPECT_EQ(GetDefaultPressSound(), nullptr);
}

// "screen" is 200 x 100 and centred in 480 x 800, giving left (480-200)/2 = 140 and top
// (800-100)/2 = 350. "screen_fixed" has modal = 0, so the modal top stays the first screen, and
// center = 0 keeps 10,20. The screen also stores its section, the section's name and the parser.
TEST_F(MenuWndTest, ScreensAreModalAndCentredUnlessTheirLayoutSaysOtherwise) {
  TestScreen* screen = NewScreen("screen");
  EXPECT_EQ(GetModalTop(), screen);
  EXPECT_EQ(screen->m_rcWnd, (efcRect{140, 350, 340, 450}));
  TestScreen* fixed = NewScreen("screen_fixed");
  EXPECT_EQ(GetModalTop(), screen);
  EXPECT_EQ(fixed->m_rcWnd, (efcRect{10, 20, 210, 120}));
  EXPECT_EQ(screen->m_pMenuSection, layout_.FindSection("screen"));
  EXPECT_EQ(screen->m_strMenuSection, CString(L"screen"));
  EXPECT_EQ(screen->m_pMenuParser, &layout_);
}

// LoadLayout fails with CE_E_FAIL for a null store and for an unknown section. In both cases no
// section is stored, the rect is unchanged and the modal stack keeps its depth.
TEST_F(MenuWndTest, LayoutLoadingNeedsStoreAndSection) {
  TestScreen* screen = NewScreen(nullptr);
  const efcRect before = screen->m_rcWnd;
  const int32_t modalDepth = GetModalStack(nullptr);
  EXPECT_EQ(screen->LoadLayout(nullptr, "screen"), CE_E_FAIL);
  EXPECT_EQ(screen->LoadLayout(&layout_, "no_such_section"), CE_E_FAIL);
  EXPECT_EQ(screen->m_pMenuSection, nullptr);
  EXPECT_EQ(screen->m_rcWnd, before);
  EXPECT_EQ(GetModalStack(nullptr), modalDepth);
}

// BackTileingDiable = 1 selects kTileOnce: the window keeps 200 x 100 and the 30-row picture is
// drawn once, so row 29 is tile and row 30 is not. Without the key, kTileStretched sets the window
// to the tile's 40 columns and stretches the tile to 100 rows. BackTileingChild = 1 selects
// kTileByScreen, and the window paint leaves the target untouched.
TEST_F(MenuWndTest, BackgroundTileModes) {
  struct Case {
    const char* section;
    int32_t mode;
    efcRect rect;
    bool stretchedPaint;
  };
  // The tile: 40 wide picture plus the guide column, 10-row caps and a
  // 10-row middle; 100 rows are made of caps and eight middles.
  const Case cases[] = {
      {"screen_tile_once", CeMenuWnd::kTileOnce, {0, 0, 200, 100}, false},
      {"screen_tile", CeMenuWnd::kTileStretched, {0, 0, 40, 100}, true},
      {"screen_tile_child", CeMenuWnd::kTileByScreen, {0, 0, 40, 100}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    TestScreen* screen = NewScreen(c.section);
    ASSERT_NE(screen->m_pBackTile, nullptr);
    EXPECT_EQ(screen->m_nBackTileMode, c.mode);
    EXPECT_EQ(screen->m_rcWnd, c.rect);
    // A new 300 x 200 target for each case means every non-zero pixel comes from this Paint.
    CeGLSurface target;
    ASSERT_EQ(target.Create(300, 200, E_PIXELFORMAT_XBGR), 0);
    screen->Paint(&target, 0, 0, 0);
    if (c.mode == CeMenuWnd::kTileByScreen) {
      EXPECT_EQ(target.GetPixel(5, 5), 0u) << "the screen paints it itself";
    } else if (c.stretchedPaint) {
      EXPECT_EQ(target.GetPixel(0, 99), kTileColor);
      EXPECT_EQ(target.GetPixel(40, 50), 0u) << "the guide column is not drawn";
    } else {
      EXPECT_EQ(target.GetPixel(1, 29), kTileColor) << "drawn once, guide column included";
      EXPECT_EQ(target.GetPixel(1, 30), 0u) << "not stretched";
    }
  }
  // An absent tile id leaves m_pBackTile null, while LoadLayout still returns 0, as NewScreen
  // expects.
  TestScreen* missing = NewScreen("screen_missing_tile");
  EXPECT_EQ(missing->m_pBackTile, nullptr);
}

// The second button lies below the first: Up and Down move between them, the
// keys that lead nowhere leave the focus, and the only area keeps it.
TEST_F(MenuWndTest, DirectionKeysMoveByTheNavigationRule) {
  TestScreen* screen = NewScreen();
  CeButton* first = screen->CreateButton("btn", 1, 0, CE_BS_NORMAL, 1, 1);
  CeButton* second = screen->CreateButton("btn_loud", 2, 0, CE_BS_NORMAL, 1, 1);
  screen->AddTabStop(first);
  screen->AddTabStop(second);
  // FocusTabStop returns 1 when it moves the focus to the given tab stop.
  ASSERT_EQ(screen->FocusTabStop(first, 1), 1);
  struct Step {
    int32_t code;
    int32_t result;
    CeWnd* focus;
  };
  // Down reaches the second button and a second Down stays there; Up returns. Right and the area
  // keys lead nowhere but are still consumed (1). THIRD and SELECT return 0 and leave the focus.
  const Step steps[] = {{CE_KEY_DOWN, 1, second},      {CE_KEY_DOWN, 1, second}, {CE_KEY_UP, 1, first},
                        {CE_KEY_RIGHT, 1, first},      {CE_KEY_NEXT_AREA, 1, first},
                        {CE_KEY_PREVIOUS_AREA, 1, first}, {CE_KEY_THIRD, 0, first}, {CE_KEY_SELECT, 0, first}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    EXPECT_EQ(screen->OnKeyDown(s.code), s.result);
    EXPECT_EQ(GetFocusWnd(), s.focus);
  }
}

// OnSetFocus returns 1 even when no control takes the focus: the hidden button (shown 0) and the
// check box are skipped, and the first shown button created later is chosen.
TEST_F(MenuWndTest, SetFocusPicksTheFirstShownFocusableButton) {
  TestScreen* screen = NewScreen();
  CeButton* hidden = screen->CreateButton("btn", 1, 0, CE_BS_NORMAL, 0, 1);
  auto* check = screen->CreateControl(CE_TYPE_CHECKBOX, "btn", 2, 0, 2, 1, 1);
  ASSERT_NE(hidden, nullptr);
  ASSERT_NE(check, nullptr);
  // The focus is cleared first, so what follows reflects only OnSetFocus.
  SetFocus(nullptr);
  EXPECT_EQ(screen->OnSetFocus(), 1);
  EXPECT_EQ(GetFocusWnd(), nullptr) << "check boxes and hidden buttons do not take it";
  CeButton* shown = screen->CreateButton("btn_loud", 3, 0, CE_BS_NORMAL, 1, 1);
  EXPECT_EQ(screen->OnSetFocus(), 1);
  EXPECT_EQ(GetFocusWnd(), shown);
}

// An owning table deletes the control when it is removed; a second RemoveControl finds no entry
// and returns 0.
TEST_F(MenuWndTest, RemovingAControlDeletesItOnlyWhenTheTableOwnsIt) {
  TestScreen* screen = NewScreen();
  CeButton* owned = screen->CreateButton("btn", 1, 0, CE_BS_NORMAL, 1, 1);
  EXPECT_EQ(screen->RemoveControl(owned), 1);
  EXPECT_FALSE(IsValidWnd(owned));
  EXPECT_EQ(screen->RemoveControl(owned), 0);

  // `outside` lives on the stack, so m_bOwnControls is cleared before it is entered, and removing
  // it leaves the window alive; a null window is refused with 0.
  ProbeWnd outside("outside");
  outside.Open(screen, {0, 0, 10, 10});
  screen->m_bOwnControls = 0;
  ASSERT_EQ(screen->AddControl(CE_TYPE_WND, &outside, 4, 0, 2, 1, 1), 1);
  EXPECT_EQ(screen->RemoveControl(&outside), 1);
  EXPECT_TRUE(IsValidWnd(&outside));
  EXPECT_EQ(screen->AddControl(CE_TYPE_WND, nullptr, 4, 0, 2, 1, 1), 0);
}

// In the 200 x 100 "screen_fixed", the 20 x 10 probe centred horizontally gets left (200-20)/2 =
// 90. Centring it vertically as well gives top (100-10)/2 = 45 and keeps the horizontal place. The
// probe is entered twice, so it is removed twice.
TEST_F(MenuWndTest, AddedControlsAreCentredByTheirFlags) {
  TestScreen* screen = NewScreen("screen_fixed");
  ProbeWnd probe("probe");
  probe.Open(screen, {0, 0, 20, 10});
  screen->m_bOwnControls = 0;
  ASSERT_EQ(screen->AddControl(CE_TYPE_WND, &probe, 0, CE_WF_CENTER_H, 2, 1, 0), 1);
  EXPECT_EQ(probe.m_rcWnd, (efcRect{90, 0, 110, 10}));
  ASSERT_EQ(screen->AddControl(CE_TYPE_WND, &probe, 0, CE_WF_CENTER_V, 2, 1, 0), 1);
  EXPECT_EQ(probe.m_rcWnd, (efcRect{90, 45, 110, 55}));
  EXPECT_TRUE(screen->RemoveControl(&probe));
  EXPECT_TRUE(screen->RemoveControl(&probe));
}

// Fitting one axis sets that size to the furthest child edge: right 90 gives width 90, and bottom
// 80 gives height 80. Fitting both axes sets the children's span instead, 90-10 by 80-10, giving
// 80 x 70. The top-left corner stays at 10,20 throughout.
TEST_F(MenuWndTest, FitsToItsChildrenWithoutATile) {
  TestScreen* screen = NewScreen("screen_fixed");
  screen->CreateButton("btn", 1, 0, CE_BS_NORMAL, 1, 1);     // 10,10 .. 90,40
  screen->CreateButton("btn_loud", 2, 0, CE_BS_NORMAL, 1, 1);  // 10,50 .. 90,80
  screen->FitToChildren(1, 0);
  EXPECT_EQ(screen->m_rcWnd, (efcRect{10, 20, 100, 120}));
  screen->FitToChildren(0, 1);
  EXPECT_EQ(screen->m_rcWnd, (efcRect{10, 20, 100, 100}));
  screen->FitToChildren(1, 1);
  EXPECT_EQ(screen->m_rcWnd, (efcRect{10, 20, 90, 90}));

  // A later, lower child that reaches further right widens the screen too.
  CeButton* wide = screen->CreateButton("btn", 3, 0, CE_BS_NORMAL, 1, 1);
  // The rect is set directly after creation, bypassing the layout. One axis then gives width 150;
  // both axes give the span 150-10 by 110-10.
  wide->m_rcWnd = efcRect{30, 90, 150, 110};
  screen->FitToChildren(1, 0);
  EXPECT_EQ(screen->m_rcWnd.right, 10 + 150);
  screen->FitToChildren(1, 1);
  EXPECT_EQ(screen->m_rcWnd, (efcRect{10, 20, 10 + 140, 20 + 100}));
}

// Calling the base directly skips TestScreen's override and its log entry.
TEST_F(MenuWndTest, MenuParamIsStored) {
  TestScreen* screen = NewScreen();
  screen->CeMenuWnd::SetMenuParam(42);
  EXPECT_EQ(screen->m_nMenuParam, 42);
}

}  // namespace
}  // namespace tovali::test
