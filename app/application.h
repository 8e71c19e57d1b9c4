// The application object the platform layer runs. CAppCore is the generic
// core (settings store, speaker, fixed-step ticks, presenting only repainted
// frames); CMyApp is this program: configuration, start-up checks, resource
// archives and the three layout sets, fonts, key map, the state machine that
// makes the main window, and the routing of every frame and input event to
// the window tree.
//
// Files: application.cpp (construction, configuration, start-up, states),
// app_archives.cpp (archive choice and manifests), app_frame.cpp (frames,
// input, results, exit), app_session.cpp (the context's session start).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cstring.h"
#include "foundation/geometry.h"
#include "gui/window_registry.h"
#include "platform/application.h"
#include "platform/files.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "resources/sound.h"

class E2DSurface;

// The layout sets, alive for the whole run: every screen's and control's
// sections and the fonts (shell), the mini-games' sections and tuning
// (games), and the sound archives' files (nothing reads that one).
CeIniParser& GetShellIni();
CeIniParser& GetGamesIni();
CeIniParser& GetSoundIni();

// "Ver:2.1.0(3644)", sent by the score client.
const wchar_t* GetVersionText();

class CAppCore : public ClassEdge {
 public:
  static constexpr int32_t kMaxDirtyRects = 30;

  CAppCore();
  ~CAppCore() override;

  int32_t OnFrameworkConfig(EFrameworkSettings* settings) override;
  int32_t OnDisplayConfig(EDisplaySettings* settings) override;
  int32_t OnFrameworkInit() override;
  int32_t OnMinimize() override;
  int32_t OnRestore() override;
  int32_t OnDisplayOpen(int32_t reserved, EScreenDevice* display) override;
  void OnExit() override;

  // Slots the core adds.
  virtual int32_t GetAppConfig(EFrameworkSettings* settings, int32_t* frequency);
  virtual int32_t Tick(uint32_t tickMs);
  virtual void HandleChar(int32_t character, int32_t keyCode);

  // The first step of every frame: at most one typed character, then every
  // whole tick due. 0, or CE_E_FAIL when a tick asked to stop.
  int32_t ProcessTicks(EScreenDevice* display, uint32_t ms);
  // Presents the repainted rectangles when something was repainted, the whole
  // back buffer when the frame is a forced one.
  int32_t UpdateDisplayRegion(EScreenDevice* display);
  void SetDirtyRects(const efcRect* rects, int32_t count);

  CGameSettings& Settings() { return m_Settings; }
  hssSpeaker& Speaker() { return m_Speaker; }
  uint32_t GetTickMs() const { return m_nTickMs; }
  uint32_t GetCarryMs() const { return m_nCarryMs; }
  int32_t GetForcedPresent() const { return m_nForcedPresent; }
  int32_t GetUpdateMode() const { return m_nUpdateMode; }
  void SetCaption(const wchar_t* caption) { m_strCaption = caption; }
  const CString& GetCaption() const { return m_strCaption; }

 protected:
  int32_t OpenSpeaker();
  // At the start of each frame: opens the speaker in the frame after the
  // first, once the first picture is shown; says so when it cannot.
  void OpenSpeakerWhenShown();

  CString m_strCaption;
  CGameSettings m_Settings;
  int32_t m_nFrequency = -1;
  int32_t m_nSampleSize = 0;
  hssSpeaker m_Speaker;
  // Frames begun while the speaker waits to open; -1 once it was opened.
  int32_t speakerFrames_ = 0;
  uint32_t m_nTickMs = 30;
  uint32_t m_nCarryMs = 0;
  int32_t m_nUpdateMode = 0;
  int32_t m_nForcedPresent = 0;
  efcRect m_rcDirty[kMaxDirtyRects] = {};
  int32_t m_nLastDirty = -1;
  // Something outside the dirty rectangles was drawn this frame.
  bool m_bPresentWhole = false;
};

// Through the one application of the process (null/none without one).
CAppCore* GetAppCore();
void** GetFrameworkServices();
CGameSettings* GetGameSettings();
// Saves Game.ino; a failure is reported on stderr. 1 saved, 0 not.
int SaveGameSettings();
void SetKeepDisplayOn(int32_t on);

// Application states.
constexpr int32_t APP_STATE_CONSTRUCTED = 2;
constexpr int32_t APP_STATE_RUNNING = 5;
constexpr int32_t APP_STATE_QUIT_REQUEST = 6;
constexpr int32_t APP_STATE_QUITTING = 7;
constexpr int32_t APP_STATE_SWITCHING = 10;

class CMyApp : public CAppCore {
 public:
  CMyApp();
  ~CMyApp() override;

  int32_t OnDisplayConfig(EDisplaySettings* settings) override;
  int32_t OnFrameworkInit() override;
  int32_t OnDisplayOpen(int32_t reserved, EScreenDevice* display) override;
  int32_t OnNextFrame(EScreenDevice* display, uint32_t ms) override;
  void OnExit() override;
  void OnKeyDown(int32_t key, EKeyAssignments* keys) override;
  void OnKeyUp(int32_t key, EKeyAssignments* keys) override;
  void OnWheel(int32_t delta) override;
  void OnStylusUp(int32_t x, int32_t y) override;
  void OnStylusDown(int32_t x, int32_t y) override;
  void OnStylusDoubleClick(int32_t x, int32_t y) override;
  void OnStylusMove(int32_t x, int32_t y) override;
  int32_t OnNativeEvent(void* event) override;
  void OnNetEvent(int32_t connId, int32_t client, int32_t kind, int32_t value,
                  intptr_t data) override;
  void OnDisplayChange(EScreenDevice* display) override;
  // The close button ends the game as quitting does (EndTellingFailedSaves).
  void OnClose() override;

  int32_t GetAppConfig(EFrameworkSettings* settings, int32_t* frequency) override;
  int32_t Tick(uint32_t tickMs) override;
  void HandleChar(int32_t character, int32_t keyCode) override;

  void SetAppState(int32_t state);
  void ReturnToPreviousState();
  // The player ends the game (the close button, the quit key, an exit the
  // windows ask for): the windows go and everything is saved at once, and
  // a save that failed in a way the player was not shown yet is said in a
  // box over an empty screen, whose answer ends the program; otherwise it
  // ends now.
  void EndTellingFailedSaves();
  // 1 when the code was acted on.
  int32_t HandleWindowResult(int32_t code);

  // Start-up checks; nonzero passes (a failure was already reported).
  int32_t CheckFreeMemory();
  int32_t CheckFreeSpace();
  // The data, resource and program folders' names: a name that is not
  // UTF-8 is refused before any folder is read (the text would name
  // another folder), and the start fails with the box.
  int32_t CheckFolderNames();
  // Opens the archives of the resource folder into the resource set and the
  // layout sets. 0, or CE_E_FAIL when the shell or games set stays empty.
  int32_t LoadResourceArchives(int32_t width, int32_t height, bool* turn);
  int32_t FinishStartup(EScreenDevice* display);
  // The reason the start cannot go on (empty while it can), shown in a box
  // once the display is open; the program then ends with status 1.
  const CString& GetStartFailure() const { return m_strStartFailure; }

  int32_t GetAppState() const { return m_nAppState; }
  int32_t GetPrevAppState() const { return m_nPrevAppState; }
  CeWnd* GetMainWnd() const { return m_pMainWnd; }
  CeWnd* GetCurrentWnd() const { return m_pCurrentWnd; }
  int32_t GetOrientationCode() const { return m_nOrientation; }
  const efcRect& GetScreenRect() const { return m_rcScreen; }

  // The diagnostic frame-rate line; off unless a developer turns it on.
  static bool s_bShowFps;

 protected:
  // Makes the main window object; tests put a plain window in its place.
  virtual CeWnd* MakeMainWindow();
  // The folders and the language; nothing is written.
  void InitServices();
  // Makes and locks the data folder and reads Game.ino: the start's first
  // writes. 0, or CE_E_FAIL (said) when the folder or Game.ino cannot be used.
  int32_t OpenDataFolder();
  // Makes the data folder and takes its lock; 0 (reported) when another copy
  // holds it or the folder cannot be used.
  int32_t LockDataFolder();
  // A start failure: said on stderr (Report...) or already said there
  // (Note...), kept for the box, and the exit status set to 1.
  void ReportStartFailure(const CString& text);
  void NoteStartFailure(const CString& text);
  // The display, fonts and keys every window needs, from the layouts that
  // loaded (none after a failed start without archives: the built-in font).
  void PrepareDrawing(EScreenDevice* display);
  // The window of a failed start: its box, then the end.
  int32_t ShowStartFailure(EScreenDevice* display);
  void HandleCurrentResult();
  void DrawFpsText(E2DSurface* surface);
  // The end's first half, once: the windows deleted (the main window saves
  // the player), the list saved, the saver waited for.
  void CloseWindowsAndSave();

  CeWndPtr<CeWnd> m_pMainWnd;
  CeWndPtr<CeWnd> m_pCurrentWnd;
  int32_t m_nAppState = APP_STATE_CONSTRUCTED;
  int32_t m_nPrevAppState = APP_STATE_CONSTRUCTED;
  efcRect m_rcScreen{0, 0, 0, 0};
  int32_t m_nOrientation = 4;
  bool m_bInDisplayChange = false;
  CString m_strFps;
  EScreenDevice* m_pDisplay = nullptr;
  // Set once the start succeeded: nothing is saved before.
  bool m_bStarted = false;
  // Set once the end saved everything (CloseWindowsAndSave).
  bool m_bEndSaved = false;
  EFileLock m_DataLock;
  CString m_strStartFailure;
  // A folder's name refused (CheckFolderNames): no folder is read, the
  // archives included, and the box is drawn in the built-in box font.
  bool m_bFoldersRefused = false;
};

// ---- start-up rules, kept free of the process so tests can state them ----

// Thins an archive list to the layout archive that suits a width x height
// screen (plus the sound archive). 0, or -1 when the display must be turned.
int32_t SelectResolutionArchives(int32_t width, int32_t height, std::vector<std::string>* paths);
// File kind of an "ino" value's text after the number: 3 both, 1 portrait,
// 2 landscape, 255 unmarked.
int32_t InoFileKind(const char* rest);
// Which layout set a manifest's "type" names: 0 shell, 1 games, 2 sound, -1 none.
int32_t ManifestSetIndex(const char* type);
// The free-space and memory rules: more than 100 KB; required < available.
bool IsEnoughFreeSpace(int32_t freeKb);
bool IsEnoughMemory(uint32_t required, uint32_t available);
uint32_t RequiredMemoryForScreenClass(int32_t screenClass);
// A pen coordinate as the window tree sees it: above 32767 is negative.
int32_t FoldPenCoordinate(int32_t value);
// The program's key map: the platform's default keys, the first three
// assigned keys as the next-area, second and third keys, and Shift+Tab as
// the previous area. Called at start-up; tests of key routing call it too.
void InstallProgramKeys();
