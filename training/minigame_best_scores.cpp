// The shell's best-three message and the publish request it prepares.
#include <algorithm>
#include <string>
#include <vector>

#include "app/profiles.h"
#include "app/trainer_host.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "app/value_units.h"
#include "foundation/checked_format.h"
#include "resources/app_context.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"
#include "app/application.h"
#include "training/minigame_base_wnd.h"
#include "training/results_records.h"

namespace {

// The text offered for the microblog message.
CString PublishMessage(const SMiniGameInfo& info) {
  const SIniSectionInfo* texts = GetGamesIni().FindSection("com_game_texts");
  CString message;
  if (texts == nullptr || !texts->GetString("publish_game_to_web", &message, 1)) return CString(L"Err.Msg not loaded!");
  CString name;
  CString difficulty;
  std::string key = "dif_" + std::to_string(info.Difficulty);
  if (texts->GetString(key.c_str(), &difficulty, 1) && !difficulty.IsEmpty() && info.ShortName != nullptr) {
    name = *info.ShortName + L" " + difficulty;
  } else if (info.Name != nullptr) {
    name = *info.Name;
  }
  message.Replace(L"@APP_NAME", L"Tovali");
  // The message goes to the score service as the player sent it before: a
  // plain blank between the score and its unit.
  CString score = ValueWithUnits(info.PlayerScore, 1);
  score.Replace(L"\u00A0", L" ");
  message.Replace(L"@SCORES", score.GetString());
  message.Replace(L"@MG_NAME", name.GetString());
  return message;
}

}  // namespace

int32_t CMiniGame_BaseWnd::ShowBestScoresMsg() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return 0;
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  const SMiniGameInfo* info = m_pGameInfo;
  if (info == nullptr || info->PlayerScore < 1 || (info->MGFlags & MGF_BRAIN_MARK) != 0) return 0;
  CGameSettings* settings = GetGameSettings();
  const std::string listName = HistorySectionName(EHistoryTable::Best, *info);
  const SIniSectionInfo* list = settings != nullptr ? settings->GetParser().FindSection(listName.c_str()) : nullptr;
  if (list == nullptr || list->GetValue("1_name") == nullptr) return 0;

  std::vector<SBestRow> rows = ReadBestRows(settings, listName.c_str());
  int32_t position = 0;
  if (IsRunRecorded()) {
    // The run is in the list already when it made the best three. The list
    // puts a new score after those it equals, so the last row of this
    // player with this score is the run's.
    position = static_cast<int32_t>(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].score == info->PlayerScore && rows[i].userId == GetActiveUser().index) {
        position = static_cast<int32_t>(i);
      }
    }
    // The list holding only this run was made by it: the variant's first
    // scored result, which shows no best three.
    if (rows.size() == 1 && position == 0) return 0;
  } else {
    position = CResultsRecords::BestRowPosition(rows, info->PlayerScore);
    SBestRow mine;
    mine.name = GetActiveUser().name;
    mine.score = info->PlayerScore;
    rows.insert(rows.begin() + position, mine);
  }
  box.AddMsgParam(0, L"@UNITS", GetPointsUnitText(1), -1);

  const SIniSectionInfo* text = GetGamesIni().FindSection("trainer_msg_best_scores");
  if (text == nullptr) {
    RefuseMissingSection("CMiniGame_BaseWnd::ShowBestScores()", &GetGamesIni(), "trainer_msg_best_scores");
  } else {
    const auto highlight = static_cast<int32_t>(text->GetUInt("highlight_new_score_font", 0xFFFFFFFFu));
    const int32_t shown = std::min<int32_t>(3, static_cast<int32_t>(rows.size()));
    for (int32_t i = 0; i < shown; ++i) {
      const int32_t font = i == position ? highlight : -1;
      // The blanks push the score column to the row's right edge whatever the
      // name's length; the text control cuts what does not fit.
      CString name = rows[static_cast<size_t>(i)].name + CString(std::wstring(74, L' ').c_str());
      std::wstring row = std::to_wstring(i + 1);
      box.AddMsgParam(0, (L"@PL" + row).c_str(), name.GetString(), font);
      box.AddMsgParam(0, (L"@PS" + row).c_str(), ValueWithUnits(rows[static_cast<size_t>(i)].score, 0).GetString(), font);
    }
  }
  box.AddMsgParam(0, L"@SCORE", ValueWithUnits(info->PlayerScore, 1).GetString(), -1);

  if (settings != nullptr && GetShell().HasMainWnd()) {
    const bool stored = WritePublishRequest(*settings, MakeMiniGamePublishRequest(*info, PublishMessage(*info))) != 0;
    // Without a publish panel the link would lead nowhere: the request is
    // kept for when one exists, the link is not offered.
    if (stored && HasTrainerPanel(TP_PUBLISH)) box.AddMsgParam(0, L"@PUBLISH", L"", -1);
  }

  box.SetMsgText(0, text, 0);
  box.SetMsgBackBtn(0, 0, this, L"Back", 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"Next", 0, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(0);
  return 1;
}
