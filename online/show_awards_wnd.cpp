// The awards panel: see show_awards_wnd.h.
#include "online/show_awards_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/app_ids.h"
#include "app/minigames_hook.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/minigames_manager.h"

namespace {

// Builds the bounding rectangle of the valid windows with positive width and height; when none
// qualifies the result is {0,0,0,0}. For example, {0,0,50,40} and {0,40,120,60} give {0,0,120,60}.
efcRect UnionOfNonEmpty(std::initializer_list<CeWnd*> windows) {
  efcRect area{0, 0, 0, 0};
  bool any = false;
  for (CeWnd* wnd : windows) {
    if (!IsValidWnd(wnd)) continue;
    const efcRect& r = wnd->m_rcWnd;
    if (r.right <= r.left || r.bottom <= r.top) continue;
    if (!any) {
      area = r;
      any = true;
      continue;
    }
    area.left = std::min(area.left, r.left);
    area.top = std::min(area.top, r.top);
    area.right = std::max(area.right, r.right);
    area.bottom = std::max(area.bottom, r.bottom);
  }
  return area;
}

// The first variant of a game in the registry, or null.
const SMiniGameDescription* FindVariantOfGame(int32_t gameId) {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  if (manager == nullptr) return nullptr;
  // Searches in registry order and matches by ID, so the first variant found wins.
  for (int32_t i = 0; i < manager->GetGameCount(); ++i) {
    const SMiniGameDescription* game = manager->GetGame(i);
    if (game != nullptr && static_cast<int32_t>(game->ID) == gameId) return game;
  }
  return nullptr;
}

}  // namespace

CShowAwardsWnd::CShowAwardsWnd() : CTrainerPanelFrame("show_awards_wnd") {}

CShowAwardsWnd::~CShowAwardsWnd() = default;

int32_t CShowAwardsWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  int32_t result = CTrainerPanelFrame::Create(id, rect, parent, flags);
  if (result != 0) return result;
  const SIniSectionInfo* section = GetAppContext().m_Profile.FindSection("all_done_diploma");
  // Without the section both diplomas stay unearned and no game is listed, yet Create still
  // reports success.
  if (section == nullptr) return 0;
  m_bBTDiploma = section->GetBool("bt_dimploma", 0) != 0;
  m_bBMDiploma = section->GetBool("bm_dimploma", 0) != 0;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = section->EnumKeys(&key, &value, 0); offset > 0;
       offset = section->EnumKeys(&key, &value, offset)) {
    if (key == nullptr || value == nullptr || std::strcmp(key, "all_done") != 0) continue;
    // Not a number reads as 0, which no game has.
    auto game = static_cast<int32_t>(std::strtol(value, nullptr, 10));
    // A game listed twice is kept once, at its first place, so the vector stays in file order
    // without duplicates.
    if (std::find(m_MasteredGames.begin(), m_MasteredGames.end(), game) == m_MasteredGames.end()) {
      m_MasteredGames.push_back(game);
    }
  }
  return 0;
}

void CShowAwardsWnd::AddDiploma(CeScrollWnd* scroller, bool earned, const char* earnedImage,
                                const char* emptyImage, const char* caption, int32_t command) {
  // Ids come from m_nNextId, which CreateControls resets to 2000, so each rebuild gives the same
  // ids. A missing picture is not checked: the button's area then covers only the caption.
  CeImage* picture = AddImage(scroller, earned ? earnedImage : emptyImage, m_nNextId++, 0, nullptr);
  CeText* text = AddText(scroller, caption, m_nNextId++, CE_TEXT_WRAP, nullptr);
  // Without a caption no button is made, though the picture stays in the list.
  if (text == nullptr) return;
  // The picture and its caption answer the pen as one button.
  efcRect area = UnionOfNonEmpty({picture, text});
  auto* button = new CeButton();
  const uint32_t none[4] = {0, 0, 0, 0};
  // The button's id is the command that ProcessMessage checks, and it reports to this panel.
  if (button->Create(command, area, scroller, 0, none, nullptr) != 0) {
    if (IsValidWnd(button)) button->Destroy(0);
    delete button;
    return;
  }
  button->SetTextWnd(text);
  button->m_pNotify = this;
  scroller->AddItem(button, 0, nullptr);
}

STrainerPanelButtons CShowAwardsWnd::StateButtons(CeWnd* /*box*/, const STrainerMsgSlot& /*slot0*/) {
  STrainerPanelButtons buttons;
  buttons.next = TrainerButton(L"OK", ETrainerButtonRole::kCloses, this, 1);
  buttons.focusMode = 0;
  return buttons;
}

int32_t CShowAwardsWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& /*slot0*/) {
  if (scroller == nullptr) return 0;
  m_nNextId = 2000;
  AddDiploma(scroller, m_bBTDiploma, "awards_bt_img", "awards_bt_empty_img", "awards_bt_text",
             CMD_AWARDS_BT_DIPLOMA);
  AddDiploma(scroller, m_bBMDiploma, "awards_bm_img", "awards_bm_empty_img", "awards_bm_text",
             CMD_AWARDS_BM_DIPLOMA);
  // Games are listed only when the shell has a games registry and at least one game was mastered;
  // the splitter appears only in that case.
  if (GetShell().Games() != nullptr && !m_MasteredGames.empty()) {
    AddImage(scroller, "awards_splitter_img", m_nNextId++, 0, nullptr);
    int32_t offset = 0;
    // Walks backwards, so the last mastered game comes first.
    for (auto it = m_MasteredGames.rbegin(); it != m_MasteredGames.rend(); ++it) {
      const SMiniGameDescription* game = FindVariantOfGame(*it);
      // A game missing from the registry is skipped before any control or id is used.
      if (game == nullptr) continue;
      int32_t top = 0;
      if (CeImage* picture = AddImage(scroller, "awards_game_img", m_nNextId++, 0, nullptr)) {
        // Each picture is moved down by the summed heights of the captions placed so far. With
        // captions 30 and 24 high, the second picture sits 30 below its layout place and the third
        // 54 below.
        picture->OffsetWindow(0, offset);
        top = picture->m_rcWnd.top;
      }
      CeText* caption = AddText(scroller, "awards_game_text", m_nNextId++, CE_TEXT_WRAP, nullptr);
      // A missing caption leaves its picture but does not grow the offset, so the next picture
      // overlaps it.
      if (caption == nullptr) continue;
      // The caption's text comes from the language file: a format for the
      // game's name only.
      CString text;
      FormatFromData(text, caption->m_strText.GetString(), {CFormatArg(game->short_name)});
      caption->SetText(text);
      caption->OffsetWindow(0, top);
      offset += caption->GetHeight();
    }
  }
  FitToChildren(scroller);
  scroller->UpdateVisibleItems();
  return 1;
}

// Does nothing, leaving the panel open, when the trainer or the help section is missing.
void CShowAwardsWnd::ShowHelp(const char* sectionName) {
  CTrainerWnd* trainer = GetTrainer();
  const SIniSectionInfo* section = FindShellSection(sectionName);
  if (trainer == nullptr || section == nullptr) return;
  CTrainerMsgBox& box = trainer->MsgBox();
  // Replaces this panel: nothing of it is touched afterwards.
  box.HideMsg();
  box.ClearMsg(0);
  box.SetMsgText(0, section, 0);
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, trainer, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
}

int32_t CShowAwardsWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == MSG_TRAINER_NEXT) {
    if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().HideMsg();
    return CE_MSG_HANDLED;
  }
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  if (n != CMD_AWARDS_BT_DIPLOMA && n != CMD_AWARDS_BM_DIPLOMA) return CE_MSG_NOT_HANDLED;
  // For an earned diploma the box closes at once and the diploma screen opens with the plain
  // DIPLOMA_BT or DIPLOMA_BM parameter. For one not yet earned, the help text for that diploma
  // replaces the panel.
  const bool training = n == CMD_AWARDS_BT_DIPLOMA;
  if (training ? m_bBTDiploma : m_bBMDiploma) {
    if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
    GetShell().ActivateMenu(IDM_DIPLOMA, training ? DIPLOMA_BT : DIPLOMA_BM);
  } else {
    ShowHelp(training ? "awards_bt_trainer_help" : "awards_bm_trainer_help");
  }
  return CE_MSG_HANDLED;
}
