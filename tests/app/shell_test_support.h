// What the shell's tests share: the real main window with its menu host,
// trainer and intro on the controls' headless fixture, built from the
// trainer's test layout plus the intro's and the name entry's sections, with
// an application object holding a Game.ino of the test's data folder.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/intro_wnd.h"
#include "app/keyboard_wnd.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "resources/app_context.h"
#include "tests/app/trainer_test_support.h"

namespace tovali::test {

// Parses the layout text, builds its record image and adds a copy of it to the shell set under the
// name "shell"; a failed parse or build stops here before anything is added, and TearDown empties
// the set with FreeAll.
inline void ShellLayout(const std::string& text) {
  tovali::respack::IniDocument document;
  std::string image, error;
  ASSERT_TRUE(tovali::respack::ParseIniText(text.c_str(), nullptr, &document, &error)) << error;
  ASSERT_TRUE(tovali::respack::BuildRecordImage(document, {}, &image, &error)) << error;
  auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
  std::memcpy(copy, image.data(), image.size());
  ASSERT_GE(GetShellIni().AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"shell", 255), 0);
}

// The intro's and the name entry's sections, appended after the trainer's test layout;
// intro_tr_f_start holds the single welcome item that WelcomeShown checks for.
inline constexpr const char* kIntroSections = R"(
[intro_wnd]
modal = 0
center = 0
show_intro_frames = 30
head_text = Welcome
[intro_tr_f_start]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Hello, new player!
[keyb_wnd]
rect = 40 100 400 500
modal = 1
text_head = Your name
edit_rect = 20 60 300 40
[keyb_ok_btn]
rect = 0 420 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
[keyb_cancel_btn]
rect = 200 420 40 40
rel_ID = 11004 0 0 0
pres_ID = 11004 0 0 0
)";

// One row of three keys, each read as a size type digit, then '$' and the typed character, or else
// a function letter: "1$a" types a, "1$b" types b, and "1xE" is the E function key.
inline constexpr const char* kKeys = R"(
[keybaord_keys]
rect = 0 300 400 40
lang_count = 1
type_count = 1
key_type_1 = 40 40 0 0 0 0 0 0
line_count = 1
line_0_xy = 0 0
line_0_chars_0 = 3 1$a1$b1xE
)";

// Fixture for the whole shell: CMyApp's settings are wired into the app context, the data folder
// starts empty, and a test calls MakeMain to build the main window with its intro.
class ShellTest : public TrainerPicturesTest {
 protected:
  // Clearing the folder before Load means the settings are read as on a first run, which Load
  // reports with 1.
  void SetUp() override {
    ControlsTest::SetUp();
    AddTrainerPictures();
    ClearDataFolder();
    ResetActiveUser();
    app_ = std::make_unique<CMyApp>();
    CString id;
    ASSERT_EQ(app_->Settings().Load(GetDataPath(), &id), 1);
    GetAppContext().m_pSettings = &app_->Settings();
    GetAppContext().m_pSettingsParser = &app_->Settings().GetParser();
    GetAppContext().SetAllowTrainerSlide(0);
    CIntroWnd::s_pfnCheckFreeSpace = nullptr;
  }
  // The window goes first, and the context's settings pointers are cleared before app_ is
  // released, so nothing points into freed settings.
  void TearDown() override {
    main_.reset();
    FlushDestroyQueue();
    EFileFaults::Clear();
    CIntroWnd::s_pfnCheckFreeSpace = nullptr;
    GetAppContext().m_Profile.FreeAll();
    GetShellIni().FreeAll();
    GetAppContext().m_pSettings = nullptr;
    GetAppContext().m_pSettingsParser = nullptr;
    app_.reset();
    ResetActiveUser();
    ClearDataFolder();
    ControlsTest::TearDown();
  }
  // Every test starts, and leaves the others, a machine that never ran the game.
  void ClearDataFolder() {
    // Only regular files are removed, so subfolders stay.
    for (const auto& file : std::filesystem::directory_iterator(DataDir())) {
      if (file.is_regular_file()) std::filesystem::remove(file.path());
    }
  }
  // The shell as the program builds it; the intro opens at once. `keys`:
  // the name entry's keyboard section.
  void MakeMain(bool withKeys = true, const char* keys = kKeys) {
    // The layout has to be in the shell set before Create, since the windows read their sections
    // while they are built; withKeys false leaves out the keyboard section.
    ShellLayout(TrainerLayoutText() + kIntroSections + (withKeys ? keys : ""));
    main_ = std::make_unique<CMainWnd>();
    ASSERT_EQ(main_->Create(IDW_MAIN, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0), 0);
    SetRootWnd(main_.get());
    ASSERT_NE(GetTrainer(), nullptr);
    ASSERT_NE(Intro(), nullptr);
  }
  CIntroWnd* Intro() {
    // Null when there is no menu manager or the current menu is not the intro.
    if (!main_->MenuManager() || main_->MenuManager()->m_dwCurActiveMenuID != IDM_INTRO) return nullptr;
    return static_cast<CIntroWnd*>(main_->MenuManager()->GetCurrentMenu());
  }
  CTrainerMsgBox& Box() { return GetTrainer()->MsgBox(); }
  // True only while the box shows entry 0 and that entry's slot came from intro_tr_f_start.
  bool WelcomeShown() {
    const STrainerMsgSlot* slot = Box().GetSlot(0);
    return Box().IsShown() && Box().GetTopEntry() == 0 &&
           slot->section == GetShellIni().FindSection("intro_tr_f_start");
  }
  void PressNext() {
    ASSERT_TRUE(WelcomeShown());
    // Sent as the box's right button sending MSG_TRAINER_NEXT.
    SendMessage(&Box(), CEM_COMMAND, Box().GetRightButton(), MSG_TRAINER_NEXT);
  }
  CKeyboardWnd* NameEntry() {
    CeWnd* wnd = FindWndById(IDW_KEYBOARD_NAME);
    return IsValidWnd(wnd) ? static_cast<CKeyboardWnd*>(wnd) : nullptr;
  }
  void EnterName(const wchar_t* name) {
    CKeyboardWnd* entry = NameEntry();
    ASSERT_NE(entry, nullptr);
    // The text is put straight into the edit box and confirmed with the OK command, without going
    // through the on-screen keys.
    entry->GetEditBox()->SetText(name);
    entry->OnCommand(MSG_KEYBOARD_OK, nullptr);
  }
  void SetUsers(int32_t count, std::initializer_list<std::pair<int, const wchar_t*>> names) {
    // The count is written separately from the names, so a test can list fewer or more names than
    // the count says.
    app_->Settings().SetInt("users", "count", count);
    for (const auto& [index, name] : names) {
      app_->Settings().SetString("users", (std::to_string(index) + "_name").c_str(), name);
    }
  }
  std::wstring Listed(int index) {
    // An entry that is missing reads as an empty string.
    return app_->Settings().GetString("users", (std::to_string(index) + "_name").c_str(), L"").GetString();
  }
  bool ProfileFileExists(int index) {
    // Zero attributes count as no file User_<index>.ino in the data folder.
    return EDataFile::GetAttributes((DataDir() + "User_" + std::to_string(index) + ".ino").c_str()) != 0;
  }

  std::unique_ptr<CMyApp> app_;
  std::unique_ptr<CMainWnd> main_;
};

}  // namespace tovali::test
