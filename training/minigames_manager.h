// CMiniGames_ManagerWnd: the window that owns everything about the mini-games
// at run time: the registry of game variants (read from the games layout and
// the active profile), the factory of the game shells (the table handed to it
// by the program), the one running game and its run record, and saving and
// restoring a running game with the profile. The main window reaches it
// through IMiniGamesManager (app/minigames_hook.h).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/minigames_hook.h"
#include "foundation/array.h"
#include "training/game_shell_table.h"
#include "training/minigame_base_wnd.h"
#include "training/minigame_info.h"
#include "training/results_records.h"

struct SIniSectionInfo;

class CMiniGames_ManagerWnd : public IMiniGamesManager {
 public:
  explicit CMiniGames_ManagerWnd(GameShellTable shells);
  ~CMiniGames_ManagerWnd() override;

  int32_t OnSetFocus() override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_RESOURCE without resources; CE_E_LAYOUT without "mini_games" (the
  // window exists, the registry stays empty).
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // IMiniGamesManager
  void ShowManager(int32_t shown) override;
  void Reset() override;
  int32_t LoadGames() override;
  int32_t LoadUserProgress(int32_t convert, int32_t reserved) override;
  int32_t SaveGame() override;
  // A saved run holding a value no real run reaches (flags, difficulty,
  // counts, a result whose lines do not make its total) is refused whole:
  // it does not restart, and the reason goes to the debug output.
  int32_t RestoreGame() override;
  int32_t SavedRunScreen() const override;
  int32_t StartGame(uint32_t mgid, uint32_t flags) override;
  int32_t CloseGame() override;
  void OnGameFinished(int32_t aborted) override;
  int32_t IsGameRunning() const override { return m_pGameWnd != nullptr ? 1 : 0; }
  void PauseGame() override;
  void ResumeGame() override;
  void HideGameField(int32_t hide) override;
  CString GetCurrentGameName() const override;
  uint32_t GetCurrentGameLogoId() const override;
  uint32_t GetRunFlags() const override { return m_dwCurFlags; }

  virtual CMiniGame_BaseWnd* CreateGameWnd(SMiniGameDescription* description, uint32_t flags);
  void FillGameInfo(SMiniGameInfo* info, const SMiniGameDescription* description, uint32_t flags) const;
  int32_t LoadGame(const char* section, const efcArray<int32_t, int32_t>& opened);
  // Whether the table of shells holds the game.
  bool KnowsGame(uint32_t gameId) const;
  // A variant's "mg_id" and "ID" held to one game of the build, a refused
  // one named; false when neither names one (the variant is left out).
  bool CheckVariantIds(const SIniSectionInfo* layout, SMiniGameDescription* description) const;
  // "name" and "short_name" translated; one missing, empty or unknown to
  // the language is named and the other stands in for it.
  void ReadVariantNames(const SIniSectionInfo* layout, SMiniGameDescription* description) const;
  void ClearGames();
  void SaveGameItems();

  // The registry, in loading order; the screens read it directly.
  int32_t GetGameCount() const { return m_arrGames.GetSize(); }
  SMiniGameDescription* GetGame(int32_t index) const;
  SMiniGameDescription* FindGame(uint32_t mgid) const;
  const efcArray<SMiniGameDescription*, SMiniGameDescription*>& GetGames() const { return m_arrGames; }
  SMiniGameInfo* GetRunInfo() const { return m_pGameInfo.get(); }
  CMiniGame_BaseWnd* GetGameWnd() const { return m_pGameWnd; }
  SMiniGameDescription* GetCurrentGame() const { return m_pCurGame; }
  uint32_t GetCurrentMGID() const { return m_nCurMGID; }
  int32_t GetLevelUpCounter() const { return m_nLevelUpCounter; }
  void SetLevelUpCounter(int32_t counter) { m_nLevelUpCounter = counter; }
  int32_t GetTotalGamesCount() const { return m_nTotalGamesCount; }
  const GameShellTable& GetShellTable() const { return m_Shells; }

  // ---- the results of a run (training/results_records.h holds the rules) ----
  // Each 1, or 0 without a record or when a section cannot be made.
  int32_t WriteDailyLog(const SMiniGameInfo* info);
  int32_t UpdateStats(const SMiniGameInfo* info, int32_t count);
  int32_t UpdateTrainingResult(const SMiniGameInfo* info);
  // The queued level changes, asked for by the daily training screens: 1 when
  // some wait to be shown (otherwise the sections they leave behind are
  // deleted and 0).
  int32_t HasLevelChanges();
  // Shows the changes of one kind in the trainer's box (its Next button,
  // IDC_LEVEL_CHANGES_NEXT, answers target, or the manager when null) and
  // returns the next step; once every kind was shown, commits the queue and
  // returns -1. Start with step 0 and call again with each returned step
  // until it is negative.
  int32_t ShowLevelChanges(int32_t step, CeWnd* target);
  // The bookkeeping over the active player's profile, the settings store and
  // today's date.
  CResultsRecords MakeRecords() const;

  // The running run's result is in the profile (recorded when its play
  // ended, or restored from a save that says so): it is not recorded again.
  bool IsRunRecorded() const { return m_bRunRecorded; }

  // The codes of "pregames", in table order (all twelve games, built or not).
  static const char* GameCode(uint32_t gameId);
  // The rows of the table of shells whose games are not of the twelve: their
  // codes open them after the twelve.
  std::vector<SGameShellEntry> ExtraGameCodes() const;

 private:
  // Records the running run's result once (statistics, best three, logs, the
  // assessment's or the day's record); true when it did now.
  bool RecordRun();
  // MSG_MG_PLAY_ENDED: the run recorded and saved before its results show.
  void OnPlayEnded();
  int32_t ProfileFileIndex() const;
  const SGameShellEntry* ShellRow(uint32_t gameId) const;
  // Why a saved run of the variant is refused ("MGFlags is out of range"),
  // or null.
  const char* CheckSavedRun(const SIniSectionInfo& section, const SMiniGameDescription& variant) const;
  // "LevelUpCounter", 0 (and said) when no real run reaches it.
  int32_t ReadLevelUpCounter(const SIniSectionInfo& section) const;
  void ReadPregames(CString* pregames) const;
  void ApplyHiddenCode(CString* pregames) const;

  GameShellTable m_Shells;
  SIniSectionInfo* m_pGamesSection = nullptr;
  std::unique_ptr<SMiniGameInfo> m_pGameInfo;
  SMiniGameDescription* m_pCurGame = nullptr;
  uint32_t m_nCurMGID = 0;
  uint32_t m_dwCurFlags = 0;
  int32_t m_nLevelUpCounter = 0;
  CeWndPtr<CMiniGame_BaseWnd> m_pGameWnd;
  int32_t m_nNextIndex = 1;
  efcArray<SMiniGameDescription*, SMiniGameDescription*> m_arrGames;
  int32_t m_nTotalGamesCount = 0;
  bool m_bRunRecorded = false;
};

// The process-wide manager as the training screens use it; null while none
// is made.
CMiniGames_ManagerWnd* GetMiniGamesManager();

// The shell's side file of opened games, looked for in the data folder.
constexpr const wchar_t* kPregamesFileName = L"KestroTQ_Ex.ini";
