// The application object: construction, the configuration the platform asks
// for, the start-up checks, the display's opening up to the first screen, and
// the state machine that makes the main window.
#include "app/application.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <memory>

#include "app/app_ids.h"
#include "app/error_box.h"
#include "app/pair_halves.h"
#include "app/profiles.h"
#include "app/start_failure_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "gui/display.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/options.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/localizer.h"
#include "resources/sound.h"

CeWnd* MakeShellMainWindow();  // main_wnd.cpp

namespace {

CAppCore* g_pApp = nullptr;
std::unique_ptr<CeFontStore> g_pFontStore;

CeIniParser& LayoutSet(int index) {
  static CeIniParser sets[3];
  return sets[index];
}

CString FileNameOf(const CString& path) {
  const wchar_t* text = path;
  const wchar_t* slash = std::wcsrchr(text, L'/');
  return CString(slash ? slash + 1 : text);
}

}  // namespace

CeIniParser& GetShellIni() { return LayoutSet(0); }
CeIniParser& GetGamesIni() { return LayoutSet(1); }
CeIniParser& GetSoundIni() { return LayoutSet(2); }

const wchar_t* GetVersionText() {
  static CString text = [] {
    CString version;
    version.Format(L"Ver:%d.%d.%d(%d)", 2, 1, 0, 3644);
    return version;
  }();
  return text;
}

CAppCore* GetAppCore() { return g_pApp; }

int SaveGameSettings() {
  CGameSettings* settings = GetGameSettings();
  if (!settings || AreSavesHeld()) return 0;
  // A list that names a new player reaches the disk only after the player's
  // profile.
  if (settings->HandToSaver(GetActiveUser().firstSavePending)) return 1;
  // Reported as a profile that cannot be written is: the player's list and
  // options would otherwise be lost without a word.
  ReportSaveFailure(settings->GetPath(), settings->GetParser().LastSaveError());
  return 0;
}

void** GetFrameworkServices() { return g_pApp ? g_pApp->GetFrameworkServices() : nullptr; }

CGameSettings* GetGameSettings() { return g_pApp ? &g_pApp->Settings() : nullptr; }

void SetKeepDisplayOn(int32_t on) {
  if (g_pApp) g_pApp->ClassEdge::SetKeepDisplayOn(on != 0);
}

// ---- CAppCore ----

CAppCore::CAppCore() : m_strCaption(L"Kestro Game") {
  g_pApp = this;
  // The previous application of this process destroyed its localiser on the
  // way out; this one loads its language afresh.
  ReopenLocalizer();
}

CAppCore::~CAppCore() {
  // The games' random numbers were drawn from this application's generator,
  // which goes with it: a later application of the process hands over its
  // own, and until then the numbers come from the fallback.
  ForgetRandomGenerator(Math());
  GetLocalizer(1);
  ClearSpriteCache();
  GetProgramPath(true);
  GetResPath(nullptr, true);
  GetDataPath(nullptr, true);
  if (g_pApp == this) g_pApp = nullptr;
}

int32_t CAppCore::GetAppConfig(EFrameworkSettings*, int32_t*) { return 0; }

int32_t CAppCore::OnFrameworkConfig(EFrameworkSettings* settings) {
  if (GetAppConfig(settings, &m_nFrequency) == 0 && settings->maxfps > 0) {
    m_nTickMs = 1000u / static_cast<uint32_t>(settings->maxfps);
  }
  return 0;
}

int32_t CAppCore::OnDisplayConfig(EDisplaySettings* settings) {
  const wchar_t* caption = m_strCaption;
  uint32_t i = 0;
  for (; caption[i] != 0 && i + 1 < EDisplaySettings::kCaptionSize; ++i) {
    settings->caption[i] = static_cast<EChar16>(caption[i]);
  }
  settings->caption[i] = 0;
  return 0;
}

int32_t CAppCore::OpenSpeaker() {
  if (m_nFrequency == 0) return 0;
  if (!IsSoundAvailable()) return CE_E_FAIL;
  if (m_nFrequency < 0) return m_Speaker.Open(16000, 8, 0, 0, 0) == 0 ? 0 : CE_E_FAIL;
  if (m_nSampleSize == 0) {
    if (m_Speaker.Open(m_nFrequency, 16, 0, 0, 0) == 0) return 0;
    return m_Speaker.Open(m_nFrequency, 8, 0, 0, 0) == 0 ? 0 : CE_E_FAIL;
  }
  return m_Speaker.Open(m_nFrequency, m_nSampleSize, 0, 0, 0) == 0 ? 0 : CE_E_FAIL;
}

int32_t CAppCore::OnFrameworkInit() { return 0; }

int32_t CAppCore::OnMinimize() {
  m_Speaker.Suspend();
  return 0;
}

int32_t CAppCore::OnRestore() {
  m_nForcedPresent = 0;
  m_Speaker.Resume();
  return 0;
}

int32_t CAppCore::OnDisplayOpen(int32_t, EScreenDevice* display) {
  SetDisplay(display);
  return 0;
}

// The speaker opens once the first picture is up: loading the mixer with its
// decoders and reaching the sound server cost the start as much again as the
// game's own work, and the window system's start reads the locale's compose
// table a character at a time, at a lock per character once the sound's
// thread exists. Sounds loaded before are converted when it opens.
void CAppCore::OpenSpeakerWhenShown() {
  if (speakerFrames_ < 0 || ++speakerFrames_ < 2) return;
  speakerFrames_ = -1;
  if (OpenSpeaker() != 0) {
    std::fprintf(stderr, "tovali: the audio output cannot be opened; the game goes on without sound\n");
    return;
  }
  // The session set its volumes while the speaker was closed.
  GetAppContext().ApplySpeakerVolumes();
}

int32_t CAppCore::Tick(uint32_t) { return 0; }

void CAppCore::HandleChar(int32_t, int32_t) {}

// ---- CMyApp: construction and configuration ----

bool CMyApp::s_bShowFps = false;

CMyApp::CMyApp() {
  (void)GetVersionText();
  // What an application of this process met before is not this one's.
  ResetDamagedEntries();
  ResetDamagedFilesNotice();
}

CMyApp::~CMyApp() { ResetActiveUser(); }

int32_t CMyApp::GetAppConfig(EFrameworkSettings* settings, int32_t* frequency) {
  m_nUpdateMode = 2;
  settings->maxfps = 30;
  settings->flags = 8 | E_FRAMEWORK_SELF_PRESENT;
  settings->netConnections = 2;
  settings->keepDisplayOn = true;
  *frequency = 22050;
  return 0;
}

int32_t CMyApp::OnDisplayConfig(EDisplaySettings* settings) {
  CAppCore::OnDisplayConfig(settings);
  settings->orientation = m_nOrientation;
  return 0;
}

// ---- start-up checks ----

// The device showed these texts only in its debug output; on a desktop the
// player must see why the game does not start.
void CMyApp::ReportStartFailure(const CString& text) {
  CUtf8String utf8(text);
  std::fprintf(stderr, "tovali: %s\n", utf8.GetText());
  NoteStartFailure(text);
}

void CMyApp::NoteStartFailure(const CString& text) {
  // The first reason is the one that stopped the start; what follows from it
  // adds nothing for the player.
  if (m_strStartFailure.IsEmpty()) m_strStartFailure = text;
  SetExitStatus(1);
}

uint32_t RequiredMemoryForScreenClass(int32_t screenClass) {
  if (screenClass == 4) return 2097152;
  if (screenClass == 2 || screenClass == 6) return 7815744;
  return 4194304;
}

bool IsEnoughMemory(uint32_t required, uint32_t available) { return required < available; }

bool IsEnoughFreeSpace(int32_t freeKb) { return freeKb > 100; }

int32_t CMyApp::CheckFreeMemory() {
  uint32_t required = RequiredMemoryForScreenClass(GetScreenClass(480, 800));
  SMemoryStatus status{};
  GetMemoryStatus(&status);
  if (IsEnoughMemory(required, status.dwAvailPhys)) return 1;
  wchar_t text[200];
  std::swprintf(text, 200,
                L"To run the game you need at least %.1f MB of free program memory. Now free %.1f MB.",
                required / 1048576.0, status.dwAvailPhys / 1048576.0);
  ReportStartFailure(text);
  return 0;
}

int32_t CMyApp::CheckFreeSpace() {
  CString drive;
  int32_t freeKb = GetFreeSpaceKB(GetDataPath(L"TempFile.txt"), &drive);
  if (IsEnoughFreeSpace(freeKb)) return 1;
  static const wchar_t kKey[] =
      L"To run the game you need at least %d KB of free space on drive %ls. Now free %d KB.";
  CString format = TranslateText(kKey);
  // The translation is data: it is filled only where its conversions match
  // the arguments, never handed to the C library.
  CString text = FormatFromData(format, {100, drive, freeKb});
  ReportStartFailure(text);
  return 0;
}

int32_t CMyApp::CheckFolderNames() {
  std::string error;
  if (ECheckFolderNames(EFolders{EGetDataFolder(), EGetResourceFolder(), EGetProgramFolder()}, &error)) return 1;
  m_bFoldersRefused = true;
  ReportStartFailure(Utf8ToCString(error.c_str()));
  return 0;
}

int32_t CMyApp::LockDataFolder() {
  // Two copies of the game on one data folder would overwrite each other's
  // saves: the second one stops before it reads or writes anything.
  CUtf8String folder(GetDataPath());
  CUtf8String lockPath(GetDataPath(L"tovali.lock"));
  // A folder that cannot be made is said with the reason its making met (a
  // parent that may not be written, a regular file on the way): the lock
  // would only find the folder missing.
  if (!MakeDataFolder()) {
    ReportStartFailure(FormatFromData(TranslateText(L"The data folder %ls cannot be used: %ls.").GetString(),
                                      {CString(GetDataPath()), Utf8ToCString(std::strerror(EDataFile::LastError()))}));
    return 0;
  }
  std::string error;
  int locked = m_DataLock.TryLock(lockPath.GetText(), &error);
  if (locked == 0) {
    CString text;
    text.Format(L"The game is already running with the data folder %ls. Close it first.",
                static_cast<const wchar_t*>(GetDataPath()));
    ReportStartFailure(text);
    return 0;
  }
  if (locked < 0) {
    // The reason alone: the folder is named in the text already.
    const std::string prefix = std::string(lockPath.GetText()) + ": ";
    if (error.compare(0, prefix.size(), prefix) == 0) error.erase(0, prefix.size());
    ReportStartFailure(FormatFromData(TranslateText(L"The data folder %ls cannot be used: %ls.").GetString(),
                                      {CString(GetDataPath()), Utf8ToCString(error.c_str())}));
    return 0;
  }
  if (EIsReadableByOthers(folder.GetText())) {
    std::fprintf(stderr,
                 "tovali: warning: other users can read the data folder \"%s\" and the players' "
                 "profiles in it; \"chmod 700\" it to keep them private\n",
                 folder.GetText());
  }
  return 1;
}

void CMyApp::InitServices() {
  // The folders first: the language is read from the resource folder, and a
  // previous application of this process released the folders it had.
  CeAppContext& context = GetAppContext();
  context.InitPaths();
  // Before any file is read: a file the build wrote that is not there is
  // named whether or not a reader would have asked for it (without the
  // sounds or the text archive the game goes on, and would say nothing).
  ReportMissingBuiltFiles(GetResPath());
  if (CeKestroLocalizer* localizer = GetLocalizer(0)) {
    localizer->LoadLanguage(L"en", nullptr);
    if (localizer->GetCodePage() != 0) {
      FontCodePage = localizer->GetCodePage();
      *GetDefaultCodePage() = static_cast<uint32_t>(localizer->GetCodePage());
    }
  }
  Random(Math());
}

int32_t CMyApp::OpenDataFolder() {
  CeAppContext& context = GetAppContext();
  if (!CheckFreeSpace()) return CE_E_FAIL;
  if (!LockDataFolder()) return CE_E_FAIL;
  // Game.ino's half of a save pair is taken only where this installation's
  // partner's profile in place shows the pair's first rename happened
  // (pair_halves.h). (Named as a judge: a bare function would pass as the
  // overload's bool.)
  const ListHalfJudge judge = JudgeListHalf;
  if (!m_Settings.Load(GetDataPath(), &context.m_strInstallId, judge)) {
    if (m_Settings.IsUnreadable()) {
      ReportStartFailure(FormatFromData(
          TranslateText(L"The settings file %ls cannot be read (check its permissions). The game does not start, so as not to write over it.")
              .GetString(),
          {m_Settings.GetUnreadablePath()}));
    }
    return CE_E_FAIL;
  }
  // A damaged Game.ino or Game.ino.pair moved aside is told once, by the
  // start's notice (FinishStartup), which standard error hears as well.
  context.m_pSettings = &m_Settings;
  context.m_pSettingsParser = &m_Settings.GetParser();
  return 0;
}

int32_t CMyApp::OnFrameworkInit() {
  if (int32_t r = CAppCore::OnFrameworkInit(); r != 0) return r;
  // A start that cannot go on still opens its window, only to say why (see
  // OnDisplayOpen): started from a desktop, standard error reaches no one.
  if (!CheckFolderNames() || !CheckFreeMemory()) return 0;
  InitServices();
  return 0;
}

// ---- display opening ----

int32_t CMyApp::OnDisplayOpen(int32_t reserved, EScreenDevice* display) {
  CAppCore::OnDisplayOpen(reserved, display);
  m_pDisplay = display;
  int32_t width = static_cast<int32_t>(display->GetWidth());
  int32_t height = static_cast<int32_t>(display->GetHeight());
  bool turn = false;
  // After a failed start the archives still give the box its look when
  // they can.
  if (!m_bFoldersRefused && LoadResourceArchives(width, height, &turn) != 0) {
    // An empty window would leave the player guessing; say what is missing.
    CUtf8String folder(GetResPath());
    std::fprintf(stderr,
                 "tovali: no usable resource set in \"%s\" (the shell and games layouts must "
                 "both be present); use --res-dir or TOVALI_RES_DIR\n",
                 folder.GetText());
    // A damaged entry that took the layouts away is the better reason.
    const SDamagedEntry* damaged = GetFirstDamagedEntry();
    NoteStartFailure(damaged != nullptr
                         ? DamagedFilesText(*damaged)
                         : FormatFromData(TranslateText(L"The game's resource files in %ls are missing or damaged: the shell and games layouts must both be there.")
                                              .GetString(),
                                          {CString(GetResPath())}));
    turn = false;
  }
  // The data folder only now, once the window and the archives are there: a
  // start that cannot run leaves no folder, lock or moved file behind.
  // Each way OpenDataFolder fails says its own reason; the general words
  // are only for a failure that gave none, so one failure is one line.
  if (m_strStartFailure.IsEmpty() && OpenDataFolder() != 0 && m_strStartFailure.IsEmpty()) {
    ReportStartFailure(FormatFromData(TranslateText(L"The data folder %ls cannot be used.").GetString(),
                                      {CString(GetDataPath())}));
  }
  if (turn) {
    m_nOrientation = 5;
    display->SetOrientation(5);
    if (static_cast<int32_t>(display->GetWidth()) == width &&
        static_cast<int32_t>(display->GetHeight()) == height) {
      m_nOrientation = 4;
      display->SetOrientation(4);
    }
    width = static_cast<int32_t>(display->GetWidth());
    height = static_cast<int32_t>(display->GetHeight());
  }
  CeAppContext& context = GetAppContext();
  SAppBinding binding;
  binding.display = display;
  binding.input = GetInput();
  binding.speaker = &m_Speaker;
  binding.frameRate = 30;
  context.Attach(this, width, height, &binding);
  m_rcScreen = context.m_rcScreen;
  if (!m_strStartFailure.IsEmpty()) return ShowStartFailure(display);
  context.StartSession();
  return FinishStartup(display);
}

int32_t CMyApp::ShowStartFailure(EScreenDevice* display) {
  PrepareDrawing(display);
  auto* window = new CStartFailureWnd;
  if (window->Open(m_rcScreen, TranslateText(L"The game cannot start"), m_strStartFailure) != 0) {
    // Nothing can be shown: the reason is on stderr, and the start fails.
    window->DeleteWnd();
    FlushDestroyQueue();
    return CE_E_FAIL;
  }
  SetUpdateMode(m_nUpdateMode);
  m_pCurrentWnd = window;
  m_nAppState = APP_STATE_RUNNING;
  return 0;
}

void CMyApp::PrepareDrawing(EScreenDevice* display) {
  CeAppContext& context = GetAppContext();
  int32_t orientationKind = context.m_nLayoutFlags & 3;
  for (int i = 0; i < 3; ++i) LayoutSet(i).m_nKindMask = orientationKind;
  SetDisplay(display);
  // Sounds load from the same archives and play on the application's speaker.
  SetSoundSpeaker(&m_Speaker);
  SetSoundResources(&context.m_Resource);

  if (!g_pFontStore) g_pFontStore = std::make_unique<CeFontStore>();
  g_pFontStore->Clear();
  g_pFontStore->SetResources(&context.m_Resource);
  // Without layouts (a start that failed for want of archives) nothing but
  // the default font says why: the box font, which a player reads.
  g_pFontStore->SetDefaultFont(GetShellIni().GetSectionCount() > 0 ? GetBuiltinFont0() : GetBuiltinBoxFont());
  context.m_pFontStore = g_pFontStore.get();

  InstallProgramKeys();

  int32_t scale[4] = {0, 0, 0, 0};
  if (SIniSectionInfo* vector = GetShellIni().FindSection("font_vector")) {
    ParseInt4(vector->GetValue("scale_fonts"), scale);
  }
  SetFontScaleRect(scale[0], scale[1], scale[2], scale[3]);

  struct FontDefinition {
    uint32_t id;
    const char* section;
    int32_t loadNow;
  };
  static const FontDefinition kFonts[] = {
      {129, "font_vbutton", 0}, {131, "font_vtext", 0},          {130, "font_vtab", 0},
      {1, "font_button", 1},    {3, "font_text", 1},             {2, "font_tab", 1},
      {5, "font_numbers", 0},   {9, "font_numbers_small", 0},    {12, "font_numbers_sudoku", 0},
      {10, "font_small_font_numbers", 0}, {11, "font_timer", 0},
  };
  for (const FontDefinition& font : kFonts) {
    g_pFontStore->DefineFont(font.id, GetShellIni().FindSection(font.section), font.loadNow);
  }
}

int32_t CMyApp::FinishStartup(EScreenDevice* display) {
  PrepareDrawing(display);
  // Before the first screen counts the players: a damaged or cut-off
  // Game.ino must not hide a player whose profile is on disk, nor hand that
  // player's number to a new one.
  SPlayerListRecovery recovery = RecoverPlayerList();
  SetAppState(APP_STATE_RUNNING);
  // From here on the start has succeeded: a new or recovered Game.ino is
  // written now, and the exit path may save.
  m_bStarted = true;
  // What a kill cut is settled before anything else is saved: a list read
  // from its pair's half is put in place by the save below, and the halves
  // of pairs that never completed go, so that no later pair can make them
  // look complete.
  const std::vector<CString> pairsLeft = SettlePairsLeft(m_Settings);
  if (m_Settings.WasCreated() || recovery.changed || m_Settings.CompletedFromPair()) SaveGameSettings();
  CString aside =
      m_Settings.GetMovedAside().IsEmpty() ? CString() : FileNameOf(m_Settings.GetMovedAside());
  CString notice = PlayerListNotice(aside, recovery, pairsLeft);
  if (!notice.IsEmpty()) ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:LoadGameSettings()", notice);
  return 0;
}

// ---- states ----

CeWnd* CMyApp::MakeMainWindow() { return MakeShellMainWindow(); }

void CMyApp::SetAppState(int32_t state) {
  if (state == APP_STATE_QUIT_REQUEST || state == APP_STATE_QUITTING) {
    m_nPrevAppState = m_nAppState;
    m_nAppState = APP_STATE_QUITTING;
    Quit();
    return;
  }
  if (state != APP_STATE_RUNNING || m_nAppState == APP_STATE_RUNNING) return;
  m_nPrevAppState = m_nAppState;
  m_nAppState = APP_STATE_SWITCHING;
  if (m_pCurrentWnd && m_pCurrentWnd != m_pMainWnd) {
    if (IsValidWnd(m_pCurrentWnd)) m_pCurrentWnd->Destroy(1);
    m_pCurrentWnd = nullptr;
  }
  if (m_pMainWnd) {
    if (IsValidWnd(m_pMainWnd)) SetRootWnd(m_pMainWnd);
    m_Speaker.Activate();
    m_pCurrentWnd = m_pMainWnd;
    BroadcastMessage(CEM_RESTORE_GFX, nullptr, 0);
    m_nAppState = APP_STATE_RUNNING;
    return;
  }
  CeWnd* main = MakeMainWindow();
  if (!main) {
    SetAppState(APP_STATE_QUITTING);
    return;
  }
  // The window's own failures are its business: it reports them and quits
  // after a delay (a failed manager), so the result is not examined here.
  main->Create(IDW_MAIN, m_rcScreen, nullptr, 0);
  SetUpdateMode(m_nUpdateMode);
  m_pMainWnd = main;
  m_pCurrentWnd = main;
  m_nAppState = APP_STATE_RUNNING;
}

void CMyApp::ReturnToPreviousState() { SetAppState(m_nPrevAppState); }

ClassEdge* CreateApplication() {
  auto* app = new CMyApp;
  app->SetCaption(L"KESTRO Tovali");
  return app;
}

void InstallProgramKeys() {
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetFrameworkKeys(keys);
  SetDefaultKeyMap(keys);
  MapKey(keys.key[kKeyEntryFirstGameKey], CE_KEY_NEXT_AREA);
  MapKey(keys.key[kKeyEntrySecondGameKey], CE_KEY_SECOND);
  MapKey(keys.key[kKeyEntryThirdGameKey], CE_KEY_THIRD);
  // The desktop's Tab is a key of its own that means only the next area:
  // the handheld's Z also reaches a window as the letter it is (IV's
  // remember phase browses by it), and Tab must never do that.
  MapKey(EKEY_TAB, CE_KEY_NEXT_AREA);
  // The desktop's Shift+Tab: the handheld has no previous-area key.
  MapKey(EKEY_BACK_TAB, CE_KEY_PREVIOUS_AREA);
}
