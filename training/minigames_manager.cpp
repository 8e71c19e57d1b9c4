// The mini-games manager: see minigames_manager.h.
#include "training/minigames_manager.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/shell.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "foundation/narrow_string.h"
#include "foundation/system.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/options.h"
#include "resources/app_context.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"
#include "training/minigame_base_wnd.h"
#include "training/results_lines.h"

namespace {

struct SGameCode {
  uint32_t gameId;
  const char* code;
};

// The order of this table is the order "pregames" opens games in. It holds
// every game of the twelve, built or not; a game beyond them is known by the
// code its row in the table of shells brings (the shipped-games test holds
// each game's descriptor to this table).
constexpr SGameCode kGameCodes[] = {
    {GID_ANTHEAD, "#GUES"}, {GID_CR, "#MEMO"},    {GID_CC, "#ARIT"},    {GID_IV, "#ENCY"},
    {GID_MATCHES, "#MATC"}, {GID_MS, "#MINE"},    {GID_NUMBERS, "#NUMB"}, {GID_RB, "#BALL"},
    {GID_SUDOKU, "#SUDO"},  {GID_ZNAX, "#QUAD"},  {GID_PAIRS, "#PAIR"}, {GID_GEOMETRY, "#GEOM"},
};

constexpr const char* kSaveSection = "save_mg_manager";
// Where a registry value no game can use is said.
constexpr const char* kLoadGame = "CMiniGames_ManagerWnd::LoadGame()";

bool HasCode(const CString& text, const char* code) {
  CString wide(code);
  return text.Find(wide.GetString()) >= 0;
}

}  // namespace

const char* CMiniGames_ManagerWnd::GameCode(uint32_t gameId) {
  for (const SGameCode& entry : kGameCodes) {
    if (entry.gameId == gameId) return entry.code;
  }
  return nullptr;
}

std::vector<SGameShellEntry> CMiniGames_ManagerWnd::ExtraGameCodes() const {
  std::vector<SGameShellEntry> extra;
  for (const SGameShellEntry& row : m_Shells) {
    if (row.code != nullptr && GameCode(row.gameId) == nullptr) extra.push_back(row);
  }
  return extra;
}

CMiniGames_ManagerWnd::CMiniGames_ManagerWnd(GameShellTable shells)
    : m_Shells(shells), m_pGameInfo(std::make_unique<SMiniGameInfo>()) {
  Reset();
}

CMiniGames_ManagerWnd::~CMiniGames_ManagerWnd() {
  SetFocus(nullptr);
  // The one place a shell is deleted at once: nothing of it runs any more.
  if (m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd)) {
    if (m_pGameWnd->m_bShown) m_pGameWnd->Show(0);
    m_pGameWnd->DeleteWnd();
  }
  m_pGameWnd = nullptr;
  m_pCurGame = nullptr;
  ClearGames();
}

int32_t CMiniGames_ManagerWnd::OnSetFocus() { return 0; }
int32_t CMiniGames_ManagerWnd::OnStylusDown(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CMiniGames_ManagerWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CMiniGames_ManagerWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CMiniGames_ManagerWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
void CMiniGames_ManagerWnd::Paint(E2DSurface*, int32_t, int32_t, int32_t) {}
void CMiniGames_ManagerWnd::OnTimer(int32_t) {}

int32_t CMiniGames_ManagerWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  efcRect own = rect;
  if (SIniSectionInfo* layout = GetShellIni().FindSection("games_manager_wnd")) layout->GetRect("rect", &own);
  int32_t result = CeWnd::Create(id, own, parent, flags | CE_WF_TOPMOST_HIT);
  if (result != 0) return result;
  m_pGamesSection = GetGamesIni().FindSection("mini_games");
  return m_pGamesSection != nullptr ? 0 : CE_E_LAYOUT;
}

int32_t CMiniGames_ManagerWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  switch (message) {
    case MSG_MG_START:
      if (p != nullptr) StartGame(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)), static_cast<uint32_t>(n));
      return CE_MSG_HANDLED;
    case MSG_MG_FINISHED:
      if (p != nullptr && IsValidWnd(static_cast<CeWnd*>(p))) OnGameFinished(static_cast<int32_t>(n));
      return CE_MSG_HANDLED;
    case MSG_MG_PLAY_ENDED:
      if (p != nullptr && p == static_cast<void*>(m_pGameWnd.Get())) OnPlayEnded();
      return CE_MSG_HANDLED;
    case CEM_COMMAND:
      if (n == CMD_EXIT) SendToParent(CMD_QUIT, nullptr, 0);
      return CE_MSG_HANDLED;
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

void CMiniGames_ManagerWnd::ShowManager(int32_t shown) {
  if (shown) {
    if (!m_bShown) Show(1);
    return;
  }
  if (m_bShown) Show(0);
  if (m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd) && m_pGameWnd->m_bShown) m_pGameWnd->Show(0);
}

void CMiniGames_ManagerWnd::Reset() {
  // A player change may find the last player's run still standing (left at
  // its results, saved with that player): its window goes with it rather
  // than live on unowned.
  if (m_pGameWnd != nullptr) CloseGame();
  m_pCurGame = nullptr;
  m_nCurMGID = 0;
  m_dwCurFlags = 0;
  m_pGameWnd = nullptr;
  m_nLevelUpCounter = 0;
  m_nTotalGamesCount = 0;
  m_nNextIndex = 1;
}

void CMiniGames_ManagerWnd::ClearGames() {
  for (int32_t i = 0; i < m_arrGames.GetSize(); ++i) delete m_arrGames[i];
  m_arrGames.SetSize(0);
}

SMiniGameDescription* CMiniGames_ManagerWnd::GetGame(int32_t index) const {
  return index >= 0 && index < m_arrGames.GetSize() ? m_arrGames[index] : nullptr;
}

SMiniGameDescription* CMiniGames_ManagerWnd::FindGame(uint32_t mgid) const {
  for (int32_t i = 0; i < m_arrGames.GetSize(); ++i) {
    if (m_arrGames[i]->mg_id == mgid) return m_arrGames[i];
  }
  return nullptr;
}

void CMiniGames_ManagerWnd::ReadPregames(CString* pregames) const {
  // The data folder, never the program's: the file is the player's.
  CString path = GetDataPath(kPregamesFileName);
  CUtf8String utf8(path);
  EKeyValueReader reader;
  if (reader.Open(utf8.GetText(), 1)) {
    char value[256] = {0};
    if (reader.GetValue("pregames", value, sizeof(value))) *pregames = CString(value);
  }
  reader.Close();
}

void CMiniGames_ManagerWnd::ApplyHiddenCode(CString* pregames) const {
  SActiveUser& user = GetActiveUser();
  int32_t position = user.name.Find(L"pvmzk");
  if (position < 0 || position + 5 >= user.name.GetLength()) return;
  // The same codes the side file's "pregames" is read with: the twelve
  // games' and those the shell rows of other games bring.
  pregames->Empty();
  for (const SGameCode& entry : kGameCodes) {
    *pregames += CString(entry.code);
    *pregames += L' ';
  }
  for (const SGameShellEntry& row : ExtraGameCodes()) {
    *pregames += CString(row.code);
    *pregames += L' ';
  }
  switch (user.name[position + 5]) {
    case L'e': *pregames += L"#EASY"; break;
    case L'm': *pregames += L"#MED"; break;
    case L'h': *pregames += L"#HARD"; break;
    default: break;
  }
  CString renamed = position > 0 ? user.name.Mid(0, position) + L"_EX3" : CString(L"Unknown_EX3");
  user.name = renamed;
  if (CGameSettings* settings = GetGameSettings()) {
    char key[32];
    std::snprintf(key, sizeof(key), "%d_name", user.index);
    if (SIniSectionInfo* users = settings->GetParser().FindSection("users")) users->DeleteKey(key);
    settings->SetString("users", key, renamed);
  }
}

int32_t CMiniGames_ManagerWnd::LoadGames() {
  if (m_pGamesSection == nullptr) return CE_E_FAIL;
  ClearGames();
  efcArray<int32_t, int32_t> opened;
  // A count above its items is named and held to the items there: the
  // games it lists still open, and a new player can still be made.
  if (!m_pGamesSection->GetHeldIntList("def_opened_gmid_arr", &opened)) {
    RefuseLayoutValue(kLoadGame, m_pGamesSection, "def_opened_gmid_arr", "missing: no game can be opened");
    return CE_E_FAIL;
  }

  CString pregames;
  ReadPregames(&pregames);
  if (pregames.IsEmpty()) ApplyHiddenCode(&pregames);
  if (!pregames.IsEmpty()) {
    int32_t highest = 0;
    if (HasCode(pregames, "#EASY")) {
      highest = 0;
    } else if (HasCode(pregames, "#MED")) {
      highest = 1;
    } else if (HasCode(pregames, "#HARD")) {
      highest = 2;
    }
    const std::vector<SGameShellEntry> extra = ExtraGameCodes();
    for (int32_t diff = 0; diff <= highest; ++diff) {
      for (const SGameCode& entry : kGameCodes) {
        if (HasCode(pregames, entry.code)) opened.Add(static_cast<int32_t>(MakeMGID(entry.gameId, diff)));
      }
      for (const SGameShellEntry& row : extra) {
        if (HasCode(pregames, row.code)) opened.Add(static_cast<int32_t>(MakeMGID(row.gameId, diff)));
      }
    }
  }

  m_nTotalGamesCount = m_pGamesSection->GetInt("total_games_count", 0);
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = m_pGamesSection->EnumKeys(&key, &value, 0); offset > 0;
       offset = m_pGamesSection->EnumKeys(&key, &value, offset)) {
    if (key == nullptr || strcasecmp(key, "game") != 0 || value == nullptr || *value == '\0') continue;
    LoadGame(value, opened);
  }
  // Without a variant there is nothing to train or play: the list names
  // none, or only ones that are refused (each named already).
  if (m_arrGames.GetSize() == 0) RefuseLayoutValue(kLoadGame, m_pGamesSection, "game", "the registry lists no game");
  return 0;
}

int32_t CMiniGames_ManagerWnd::LoadGame(const char* sectionName, const efcArray<int32_t, int32_t>& opened) {
  const SIniSectionInfo* layout = sectionName != nullptr ? GetGamesIni().FindSection(sectionName) : nullptr;
  if (layout == nullptr) {
    RefuseLayoutValue(kLoadGame, m_pGamesSection, "game", "it names no section");
    return CE_E_FAIL;
  }
  auto description = std::make_unique<SMiniGameDescription>();
  description->index = m_nNextIndex++;
  description->section = sectionName;
  description->mg_id = layout->GetUInt("mg_id", 0);
  description->ID = layout->GetUInt("ID", 0);
  description->diff = layout->GetInt("diff", 0);
  if (description->diff > 3) {
    RefuseLayoutValue(kLoadGame, layout, "diff", "above 3: the variant is left out");
    return CE_E_FAIL;
  }
  // 3 is taken, as the registry always took it, but no game plays a
  // difficulty outside 0..2: each holds it to one it plays.
  if (description->diff < 0 || description->diff > 2) RefuseLayoutValue(kLoadGame, layout, "diff", "no game plays it");
  if (!CheckVariantIds(layout, description.get())) return CE_E_FAIL;
  ReadVariantNames(layout, description.get());
  layout->GetString("brief_text", &description->brief_text, 1);
  layout->GetInt4("level_up_param", description->level_up_param);
  layout->GetIntList("bm_dif_arr", &description->bm_dif_arr);
  description->logo_img = layout->GetUInt("logo_img", 0);
  description->icon_img = layout->GetUInt("icon_img", 0);

  if (const SIniSectionInfo* saved = Profile().FindSection(sectionName)) {
    description->flags = saved->GetUInt("flags", 0);
    description->skill = saved->GetInt("skill", 10);
    description->pass_count = saved->GetUInt("pass_count", 0);
  } else {
    description->pass_count = 0;
    description->skill = 10;
    description->flags = 0;
    for (int32_t i = 0; i < opened.GetSize(); ++i) {
      if (static_cast<uint32_t>(opened[i]) == description->mg_id) description->flags = MGI_OPENED | MGI_AVAILABLE;
    }
  }
  m_arrGames.Add(description.release());
  return 0;
}

bool CMiniGames_ManagerWnd::KnowsGame(uint32_t gameId) const {
  for (const SGameShellEntry& row : m_Shells) {
    if (row.gameId == gameId) return true;
  }
  return false;
}

bool CMiniGames_ManagerWnd::CheckVariantIds(const SIniSectionInfo* layout, SMiniGameDescription* description) const {
  // The MGID is the game id x 10 + the difficulty: the two name one game,
  // and a player's records, the plan and the starts all go by the MGID. When
  // they part, the game id is believed if it names a game of this build (the
  // MGID is made from it), else the MGID if its game is one, so a damaged
  // value neither drops the game's row nor files its runs under a game that
  // is not there.
  const uint32_t mgid = description->mg_id;
  const uint32_t id = description->ID;
  const bool mgidFits = mgid != 0 && mgid % 10 <= 3;
  if (mgidFits && mgid / 10 == id && id != 0) return true;
  const int32_t diff = description->diff >= 0 && description->diff <= 3 ? description->diff : 0;
  if (id != 0 && KnowsGame(id)) {
    description->mg_id = MakeMGID(id, diff);
    RefuseLayoutValue(kLoadGame, layout, "mg_id",
                      "not the MGID of game " + std::to_string(id) + "; " + std::to_string(description->mg_id) +
                          " is used");
    return true;
  }
  if (mgidFits && KnowsGame(mgid / 10)) {
    description->ID = mgid / 10;
    RefuseLayoutValue(kLoadGame, layout, "ID",
                      "not the game of MGID " + std::to_string(mgid) + "; " + std::to_string(description->ID) +
                          " is used");
    return true;
  }
  RefuseLayoutValue(kLoadGame, layout, "mg_id",
                    "it and ID " + std::to_string(id) + " name no one game of this build: the variant is left out");
  return false;
}

void CMiniGames_ManagerWnd::ReadVariantNames(const SIniSectionInfo* layout, SMiniGameDescription* description) const {
  // The lists and the head texts name a variant by these: without them, or
  // with a key the language lacks, its row would stand there with no name
  // or with the key itself. Each stands in for the other.
  const std::pair<const char*, CString*> names[] = {{"name", &description->name},
                                                    {"short_name", &description->short_name}};
  bool usable[2] = {false, false};
  for (size_t i = 0; i < 2; ++i) {
    const auto [key, text] = names[i];
    CString written;
    if (!layout->GetPlainString(key, &written) || written.IsEmpty()) {
      RefuseLayoutValue(kLoadGame, layout, key, "no name");
      continue;
    }
    if (LayoutTextIsUnknown(layout, key)) {
      RefuseLayoutValue(kLoadGame, layout, key, "the language has no text of that key");
      continue;
    }
    layout->GetString(key, text, 1);
    usable[i] = !text->IsEmpty();
  }
  if (!usable[0] && usable[1]) description->name = description->short_name;
  if (!usable[1] && usable[0]) description->short_name = description->name;
}

int32_t CMiniGames_ManagerWnd::ReadLevelUpCounter(const SIniSectionInfo& section) const {
  // One count for each variant a level rise opened (a rise to a variant
  // already open does not count): never more than the registry holds.
  const int32_t counter = section.GetInt("LevelUpCounter", 0);
  if (counter >= 0 && counter <= m_arrGames.GetSize()) return counter;
  EDebugPrintUtf8("The saved LevelUpCounter is out of range; it counts from 0.");
  return 0;
}

int32_t CMiniGames_ManagerWnd::LoadUserProgress(int32_t, int32_t) {
  if (const SIniSectionInfo* saved = Profile().FindSection(kSaveSection)) {
    m_nLevelUpCounter = ReadLevelUpCounter(*saved);
    for (int32_t i = 0; i < m_arrGames.GetSize(); ++i) {
      SMiniGameDescription* game = m_arrGames[i];
      if (game->level_up_param[3] > 0 && game->level_up_param[3] <= m_nLevelUpCounter) {
        game->flags |= MGI_OPENED | MGI_AVAILABLE;
      }
    }
    return 0;
  }
  if (SIniSectionInfo* facts = Profile().FindSection("interesting_facts")) {
    facts->Clear();
    facts->SetInt("last_opened_fact_index", 3);
  }
  return CE_E_FAIL;
}

CString CMiniGames_ManagerWnd::GetCurrentGameName() const {
  if (m_pGameWnd == nullptr || m_pCurGame == nullptr) return CString(L"Game");
  return m_pCurGame->short_name;
}

uint32_t CMiniGames_ManagerWnd::GetCurrentGameLogoId() const {
  return m_pGameWnd != nullptr && m_pCurGame != nullptr ? m_pCurGame->logo_img : 0;
}

int32_t CMiniGames_ManagerWnd::StartGame(uint32_t mgid, uint32_t flags) {
  if (mgid == 0) return 0;
  SMiniGameDescription* description = FindGame(mgid);
  if (description == nullptr) return CE_E_FAIL;
  CMiniGame_BaseWnd* shell = CreateGameWnd(description, flags);
  if (shell == nullptr) return CE_E_FAIL;
  // The old shell goes only once the new one stands.
  if (m_pGameWnd != nullptr) CloseGame();
  m_pGameWnd = shell;
  m_nCurMGID = mgid;
  m_dwCurFlags = flags;
  m_pCurGame = description;
  m_bRunRecorded = false;
  Activate(shell);
  shell->SetGameState(0);
  // A run starts from a question of its screen (quick play, the assessment)
  // or from the previous run's last message with the box still open: the
  // help and ready texts stand over this game, not over that screen.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->RetakeCoveredScreen();
  return 0;
}

CMiniGame_BaseWnd* CMiniGames_ManagerWnd::CreateGameWnd(SMiniGameDescription* description, uint32_t flags) {
  if (description == nullptr) return nullptr;
  const SGameShellEntry* row = ShellRow(description->ID);
  if (row == nullptr) return nullptr;
  // A pinned --seed keeps the whole run replayable.
  if (!EGetProcessOptions().hasSeed) {
    if (CAppCore* app = GetAppCore()) Random(app->Math());
  }
  CMiniGame_BaseWnd* shell = row->makeShell();
  if (shell == nullptr) return nullptr;
  efcRect rect{0, 0, GetWidth(), GetHeight()};
  if (shell->Create(static_cast<int32_t>(description->ID), rect, this, CE_WF_TOPMOST_HIT) != 0) {
    shell->DeleteWnd();
    return nullptr;
  }
  FillGameInfo(m_pGameInfo.get(), description, flags);
  shell->SetGameInfo(m_pGameInfo.get());
  return shell;
}

void CMiniGames_ManagerWnd::FillGameInfo(SMiniGameInfo* info, const SMiniGameDescription* description,
                                         uint32_t flags) const {
  if (info == nullptr || description == nullptr) return;
  *info = SMiniGameInfo{};
  info->ID = description->ID;
  info->MGID = description->mg_id;
  info->MGFlags = flags;
  info->ItemFlags = description->flags;
  info->Name = &description->name;
  info->ShortName = &description->short_name;
  info->IntGameName = description->section.c_str();
  info->BMDifArr = &description->bm_dif_arr;
  info->LevelUpParam = description->level_up_param;
  info->Difficulty = description->diff;
  info->PassGameCount = description->pass_count;
  for (int32_t i = 0; i < m_arrGames.GetSize(); ++i) {
    if (m_arrGames[i]->ID == description->ID) {
      // Saturating: counts from the profile may be at their largest.
      const uint32_t count = m_arrGames[i]->pass_count;
      info->TotalPassCount = count > UINT32_MAX - info->TotalPassCount ? UINT32_MAX : info->TotalPassCount + count;
    }
  }
}

int32_t CMiniGames_ManagerWnd::CloseGame() {
  if (m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd)) {
    if (m_pGameWnd->m_bShown) m_pGameWnd->Show(0);
    ::Destroy(m_pGameWnd, 1);
  }
  m_pGameWnd = nullptr;
  m_dwCurFlags = 0;
  m_nCurMGID = 0;
  return 0;
}

void CMiniGames_ManagerWnd::PauseGame() {
  if (m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd)) m_pGameWnd->StopGameTimer();
}

void CMiniGames_ManagerWnd::ResumeGame() {
  if (m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd)) m_pGameWnd->StartGameTimer();
}

void CMiniGames_ManagerWnd::HideGameField(int32_t hide) {
  if (m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd)) m_pGameWnd->HideChildWnd(hide);
}

int32_t CMiniGames_ManagerWnd::ProfileFileIndex() const {
  return GetShell().ProfileFile();
}

void CMiniGames_ManagerWnd::SaveGameItems() {
  for (int32_t i = 0; i < m_arrGames.GetSize(); ++i) {
    const SMiniGameDescription* game = m_arrGames[i];
    SIniSectionInfo* section = FindOrAddProfileSection(ProfileFileIndex(), game->section.c_str());
    if (section == nullptr) continue;
    section->Clear();
    section->SetUInt("flags", game->flags);
    section->SetInt("skill", game->skill);
    section->SetUInt("pass_count", game->pass_count);
  }
}

int32_t CMiniGames_ManagerWnd::SaveGame() {
  SaveGameItems();
  SIniSectionInfo* section = FindOrAddProfileSection(ProfileFileIndex(), kSaveSection);
  if (section == nullptr) return 0;
  section->Clear();
  section->SetInt("LevelUpCounter", m_nLevelUpCounter);
  if (m_pGameWnd == nullptr || !IsValidWnd(m_pGameWnd) || m_pCurGame == nullptr) return 0;
  const SMiniGameInfo& info = *m_pGameInfo;
  section->SetString("IntGameName", CString(m_pCurGame->section.c_str()));
  section->SetUInt("MGID", info.MGID);
  section->SetUInt("MGFlags", info.MGFlags);
  section->SetInt("Difficulty", info.Difficulty);
  section->SetUInt("PassGameCount", info.PassGameCount);
  section->SetInt("PlayerDistance", info.PlayerDistance);
  section->SetInt("PlayerTime", info.PlayerTime);
  section->SetInt("PlayerScore", info.PlayerScore);
  section->SetUInt("PlayerFlags", info.PlayerFlags);
  section->SetInt8("param", info.param);
  if (m_bRunRecorded) section->SetInt("RunRecorded", 1);
  m_pGameWnd->SaveGameState(section);
  return 1;
}

int32_t CMiniGames_ManagerWnd::SavedRunScreen() const {
  const SIniSectionInfo* section = Profile().FindSection(kSaveSection);
  const uint32_t mgid = section != nullptr ? section->GetUInt("MGID", 0) : 0;
  if (mgid == 0 || FindGame(mgid) == nullptr) return 0;
  switch (section->GetUInt("MGFlags", 0)) {
    case MGF_FREE_PLAY:
    case MGF_TRAINING:
      return IDM_BRAIN_TRAIN;
    case MGF_BRAIN_MARK:
      return IDM_BRAIN_MARK;
    default:
      return 0;  // no run's flags: the run is refused, any screen may stay
  }
}

const SGameShellEntry* CMiniGames_ManagerWnd::ShellRow(uint32_t gameId) const {
  const SGameShellEntry* row = nullptr;
  for (const SGameShellEntry& entry : m_Shells) {
    if (entry.gameId == gameId && entry.makeShell != nullptr) row = &entry;
  }
  return row;
}

const char* CMiniGames_ManagerWnd::CheckSavedRun(const SIniSectionInfo& section,
                                                 const SMiniGameDescription& variant) const {
  // The run names its game twice: by the variant's section and by its MGID.
  // A run whose two names disagree was edited or damaged, and which of them
  // is right cannot be told: its keys are believed by neither game (a game
  // that restores fresh would open with no word of the run it dropped).
  // Every run this program saves writes both names, so a run without its
  // section's name cannot show whose keys it holds either.
  const char* game = section.GetValue("IntGameName");
  if (game == nullptr) return "IntGameName is missing";
  if (std::strcmp(game, variant.section.c_str()) != 0) return "IntGameName is not MGID's game";
  const uint32_t flags = section.GetUInt("MGFlags", 0);
  if (flags != MGF_FREE_PLAY && flags != MGF_TRAINING && flags != MGF_BRAIN_MARK) return "MGFlags is out of range";
  // The run record takes the variant's difficulty; a run saved at another
  // was never this variant's.
  if (section.GetInt("Difficulty", variant.diff) != variant.diff) return "Difficulty is out of range";
  // The record's count is the variant's when the run starts and when it is
  // recorded, and both are saved together.
  if (section.GetUInt("PassGameCount", 0) > variant.pass_count) return "PassGameCount is out of range";
  // Games set one level rule at most; no game sets the other bits.
  const uint32_t playerFlags = section.GetUInt("PlayerFlags", 0);
  const uint32_t rules = playerFlags & (PF_NO_LEVEL_RULE | PF_FORCE_LEVEL_UP | PF_FORCE_LEVEL_DOWN);
  if ((playerFlags & ~(rules | PF_SECOND_TABLES)) != 0 || (rules & (rules - 1)) != 0)
    return "PlayerFlags is out of range";
  const int32_t recorded = section.GetInt("RunRecorded", 0);
  if (recorded != 0 && recorded != 1) return "RunRecorded is out of range";
  const SGameShellEntry* row = ShellRow(variant.ID);
  // A run is recorded when its play ends: never in its help or ready message.
  if (recorded == 1 && row != nullptr && row->stateKey != nullptr && section.GetInt(row->stateKey, 0) < GS_PLAY) {
    return "RunRecorded is out of range";
  }
  SRunResult run;
  run.PlayerScore = section.GetInt("PlayerScore", 0);
  run.PlayerDistance = section.GetInt("PlayerDistance", 0);
  run.PlayerTime = section.GetInt("PlayerTime", 0);
  int32_t param[kRunResultSlotCount] = {0, 0, 0, 0, 0, 0, 0, 0};
  if (section.GetInt8("param", param)) std::memcpy(run.param, param, sizeof(param));
  if (run.PlayerTime < 0 || run.PlayerTime > kMostPlaySeconds) return "PlayerTime is out of range";
  // The result is what the results panel shows: until play ends it is the
  // record's zeros, after it the game's own lines and their total. A
  // result whose lines do not make its total was never a game's.
  const SIniSectionInfo* results =
      row != nullptr && row->resultsSection != nullptr ? GetGamesIni().FindSection(row->resultsSection) : nullptr;
  if (results != nullptr && !ResultsAddUp(*results, run, variant.diff)) return "PlayerScore is out of range";
  return nullptr;
}

int32_t CMiniGames_ManagerWnd::RestoreGame() {
  SIniSectionInfo* section = Profile().FindSection(kSaveSection);
  if (section == nullptr) return 0;
  m_nLevelUpCounter = ReadLevelUpCounter(*section);
  uint32_t mgid = section->GetUInt("MGID", 0);
  const SMiniGameDescription* variant = mgid != 0 ? FindGame(mgid) : nullptr;
  // A saved run names a variant of the registry, else it was edited or
  // comes from a build with other games: either way it does not come back,
  // and the player's lost run is said as every refused value is.
  if (variant == nullptr && section->GetValue("MGID") != nullptr) {
    EDebugPrintUtf8("The saved game is refused (MGID names no game of this build); it does not restart.");
  }
  // Refused whole: nothing of it is believed, and the screen it would
  // return to stays on show.
  const auto refuse = [](const char* why) {
    const std::string line = std::string("The saved game is refused (") + why + "); it does not restart.";
    EDebugPrintUtf8(line.c_str());
    const int position = Profile().FindSectionIndex(kSaveSection);
    if (position >= 0) Profile().RemoveSection(position);
    return 0;
  };
  if (section->GetValue("MGID") == nullptr) {
    // Without a run the section holds the counter alone; any other key is
    // what a run saved, and without its MGID no game can take it.
    const char* key = nullptr;
    for (int offset = section->EnumKeys(&key, nullptr, 0); offset > 0;
         offset = section->EnumKeys(&key, nullptr, offset)) {
      if (std::strcmp(key, "LevelUpCounter") != 0) return refuse("MGID is missing");
    }
  }
  if (mgid == 0) return 0;
  if (variant != nullptr) {
    if (const char* why = CheckSavedRun(*section, *variant)) return refuse(why);
  }
  uint32_t flags = section->GetUInt("MGFlags", 0);
  // A variant that cannot start any more keeps its saved run for a build
  // that has the game again.
  if (StartGame(mgid, flags) != 0 || m_pGameWnd == nullptr) return 0;
  SMiniGameInfo& info = *m_pGameInfo;
  info.PassGameCount = section->GetUInt("PassGameCount", 0);
  info.PlayerDistance = section->GetInt("PlayerDistance", 0);
  info.PlayerTime = section->GetInt("PlayerTime", 0);
  info.PlayerScore = section->GetInt("PlayerScore", 0);
  info.PlayerFlags = section->GetUInt("PlayerFlags", 0);
  int32_t param[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  if (section->GetInt8("param", param)) std::memcpy(info.param, param, sizeof(param));
  // Known before the state is entered: a restored end of an assessment's game
  // finishes the run at once.
  m_bRunRecorded = section->GetInt("RunRecorded", 0) != 0;
  m_pGameWnd->SetRunRecorded(m_bRunRecorded);
  m_pGameWnd->LoadGameState(section);
  int position = Profile().FindSectionIndex(kSaveSection);
  if (position >= 0) Profile().RemoveSection(position);
  // A saved state with nothing left to show (the run's end, a best three
  // that cannot show) finishes the run inside the load, and its end has
  // already opened the screen it returns to: the caller must not hide that
  // screen behind an empty manager.
  return IsGameRunning() ? 1 : 0;
}

