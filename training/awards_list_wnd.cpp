// The awards list (see awards_list_wnd.h).
#include "app/shell.h"
#include "training/awards_list_wnd.h"

#include <algorithm>
#include <string_view>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/menu_manager.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "gui/raw_image.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/minigame_info.h"
#include "training/minigames_manager.h"
#include "training/training_plan.h"

namespace {

// Builds the list's items from their layout sections: images and texts take
// the next number whether or not they load, buttons carry their commands.
class CItemMaker {
 public:
  // Keeps a reference to the list, so the list must outlive the maker; every button it makes
  // reports to `notify`, which FillAwardsList sets to the awards screen.
  CItemMaker(CeScrollWnd& list, CeWnd* notify) : m_List(list), m_pNotify(notify) {}

  // Returns nullptr when the layout section does not load, and the number is used up anyway, so
  // later items keep the same ids whatever fails before them.
  CeImage* Image(const char* section, int32_t dx, int32_t dy) {
    return Place(new CeImage, m_nNextId++, section, 0, dx, dy);
  }
  CeText* Text(const char* section, int32_t dx, int32_t dy) {
    return Place(new CeText, m_nNextId++, section, 0x30000, dx, dy);
  }
  // A button's id is its command and comes from the caller, so buttons never advance the image and
  // text numbering.
  CeButton* Button(const char* section, int32_t id, int32_t dx, int32_t dy) {
    CeButton* button = Place(new CeButton, id, section, 0x100002, dx, dy);
    if (button) button->m_pNotify = m_pNotify;
    return button;
  }

 private:
  template <class Control>
  Control* Place(Control* control, int32_t id, const char* section, uint32_t flags, int32_t dx,
                 int32_t dy) {
    // A control whose layout fails is deleted before it reaches the list, so the list only ever
    // receives controls that loaded.
    if (control->LoadLayoutByName(id, nullptr, &m_List, flags, section, &GetShellIni()) != 0) {
      delete control;
      return nullptr;
    }
    // The control is added at the place its layout section gives it and then shifted by dx, dy,
    // which is how blocks and rows are stacked below one another.
    m_List.AddItem(control, 0, nullptr);
    control->OffsetWindow(dx, dy);
    return control;
  }

  CeScrollWnd& m_List;
  CeWnd* m_pNotify;
  int32_t m_nNextId = IDC_AWL_FIRST_ITEM;
};

}  // namespace

CAwardsListMenuWnd::CAwardsListMenuWnd() = default;

CAwardsListMenuWnd::~CAwardsListMenuWnd() = default;

int32_t CAwardsListMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  CeMenuWnd::Create(id, rect, parent, flags);
  if (LoadLayout(&GetShellIni(), "awards_list_wnd") != 0 || m_pMenuSection == nullptr)
    return CE_E_FAIL;
  // Both flags and the "all_done" records come from the profile's "all_done_diploma" section;
  // without that section neither certificate counts as seen and no game as mastered.
  if (const SIniSectionInfo* diplomas = GetAppContext().m_Profile.FindSection("all_done_diploma")) {
    m_bBtDiploma = diplomas->GetBool("bt_dimploma", 0) != 0;
    m_bBmDiploma = diplomas->GetBool("bm_dimploma", 0) != 0;
    const char* key = nullptr;
    const char* value = nullptr;
    // EnumKeys returns a positive offset while keys remain, and that offset is passed back to
    // continue after the last key read; for example all_done=5, all_done=5, all_done=7 leaves
    // m_arrAllDone as {5, 7}.
    for (int offset = diplomas->EnumKeys(&key, &value, 0); offset > 0;
         offset = diplomas->EnumKeys(&key, &value, offset)) {
      if (std::string_view(key) != "all_done") continue;
      int32_t game = 0;
      // A value that does not read as an integer is skipped instead of being counted as game 0.
      if (!ReadIntegers(value, &game, 1)) continue;
      // A game mastered in several runs counts once.
      if (std::find(m_arrAllDone.begin(), m_arrAllDone.end(), game) == m_arrAllDone.end())
        m_arrAllDone.push_back(game);
    }
  }
  // The background is prepared before the scroller is built; a second call keeps an already
  // prepared surface.
  PrepareBackground();
  // The arrows are made first because BuildScroller takes them through SScrollerParts.
  m_pUpBtn = CreateButton("awards_list_scroll_up_btn", CMD_AWL_SCROLL_UP, 0, 2, 1, 1);
  m_pDownBtn = CreateButton("awards_list_scroll_down_btn", CMD_AWL_SCROLL_DOWN, 0, 2, 1, 1);

  SScrollerParts parts;
  parts.list = &m_Scroller;
  parts.listId = IDC_AWL_SCROLLER;
  parts.bar = &m_ScrollBar;
  parts.barId = IDC_AWL_SCROLL_BAR;
  parts.upArrow = m_pUpBtn;
  parts.downArrow = m_pDownBtn;
  // The list's items are made through this callback, so FillAwardsList is where every certificate
  // and game row comes from.
  parts.fillItems = [this](CeScrollWnd& list) { FillAwardsList(list); };
  // Create fails here although the background and the arrow buttons have already been made.
  if (BuildScroller(this, m_pMenuSection, parts) != 0) return CE_E_FAIL;

  // Focus order: the trainer's top buttons first, then the scroller, which receives the focus.
  ClearTabStops();
  CTrainerWnd* trainer = GetTrainer();
  if (trainer) trainer->TopWnd().AddButtonsToFocusChain(this);
  AddTabStop(&m_Scroller);
  FocusTabStop(&m_Scroller, 1);
  m_Scroller.FocusWhenShown();
  if (trainer) {
    trainer->SetActiveGameWnd(&m_Scroller, 0);
    trainer->SetHelpMsg(GetShellIni().FindSection("awards_list_help"));
  }
  return 0;
}

int32_t CAwardsListMenuWnd::PrepareBackground() {
  // Returns 1 once the surface has a width; 0 only when neither the layout image nor a plain
  // screen background can be had.
  if (m_BackSurface.GetWidth() > 0) return 1;
  const SIniSectionInfo* section = m_pMenuSection;
  if (!section->LoadSurface(&m_BackSurface, "main_backRCID")) {
    if (CreateScreenBackground(&m_BackSurface, GetWidth(), GetHeight()) != 0) return 0;
    // The fallback background is filled with 0 before the frame is drawn on it.
    m_BackSurface.FillRect(nullptr, 0);
  }
  efcRect frame{};
  uint32_t color = 0;
  if (section->GetRect("scroller_wnd_rect", &frame) &&
      section->GetColor("scroller_wnd_border_color", &color)) {
    // Each step draws one rectangle a pixel further out: thickness 3 around (10,10,100,50) draws
    // (9,9,101,51), (8,8,102,52) and (7,7,103,53); a negative value draws none.
    const int32_t thickness = std::clamp(section->GetInt("scroller_wnd_border_tick", 0), 0, 64);
    for (int32_t i = 1; i <= thickness; ++i) {
      const ERect r{frame.left - i, frame.top - i, frame.right + i, frame.bottom + i};
      m_BackSurface.DrawRect(&r, color);
    }
  }
  return 1;
}

int32_t CAwardsListMenuWnd::FillAwardsList(CeScrollWnd& list) {
  // Everything is rebuilt on each fill, so the numbering restarts with a new maker.
  list.RemoveAllItems(1);
  if (m_pMenuSection == nullptr) return CE_E_FAIL;
  // "btn_start_offset" is the vertical shift of the first certificate block and of the games
  // block.
  const int32_t start = m_pMenuSection->GetInt("btn_start_offset", 0);
  CItemMaker make(list, this);

  // The two certificate blocks, one under the other: an earned-and-seen
  // certificate shows its picture, the caption is centred on what was made
  // last, and the button over the block takes the caption as its own.
  int32_t y = start;
  // x and y carry the left edge and the bottom of the previous block's back image; when that image
  // fails they stay as they were and the next block lands at the same shift.
  int32_t x = 0;
  struct SBlock {
    const char* back;
    const char* earned;
    const char* caption;
    const char* button;
    int32_t command;
    bool seen;
  } blocks[] = {
      {"awards_list_bt_back_img", "awards_list_bt_img", "awards_list_bt_sert_txt",
       "awards_list_bt_btn", CMD_AWL_BT_CERT, m_bBtDiploma},
      {"awards_list_bm_back_img", "awards_list_bm_img", "awards_list_bm_sert_txt",
       "awards_list_bm_btn", CMD_AWL_BM_CERT, m_bBmDiploma},
  };
  for (const SBlock& block : blocks) {
    CeWnd* last = make.Image(block.back, x, y);
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t y1 = y;
    if (last != nullptr) {
      x0 = last->m_rcWnd.left;
      y0 = last->m_rcWnd.top;
      y1 = last->m_rcWnd.bottom;
    }
    // An earned picture replaces the back image as the item the caption is centred on.
    if (block.seen) {
      if (CeWnd* earned = make.Image(block.earned, x0, y0)) last = earned;
    }
    CeText* caption = make.Text(block.caption, x0, y0);
    if (caption && last) caption->CenterWindow(last, 1);
    // The caption becomes the button's text window only when both were made.
    if (CeButton* button = make.Button(block.button, block.command, x0, y0); button && caption) {
      button->SetTextWnd(caption);
    }
    x = x0;
    y = y1;
  }

  // The games block has its own place in the layout, like the first block.
  const CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  // Without the mini-games manager only the two certificate blocks are listed, and this still
  // counts as success.
  if (manager == nullptr) return 0;
  CeImage* back = make.Image("awards_list_games_back_img", 0, start);
  // Rows start at the back image's top and each row moves down by its button's height; a button
  // that fails to load adds nothing, so the next game takes its place.
  int32_t rowY = back ? back->m_rcWnd.top : start;
  efcRect all = back ? back->m_rcWnd : efcRect{};
  const CTrainingPlan::Registry registry = CurrentRegistry();
  for (size_t i = 0; i < registry.size(); ++i) {
    const SMiniGameDescription* game = registry[i];
    // Only entries whose diff is 2 get a row, but the command keeps the registry index i, so
    // ProcessMessage can look the game up again.
    if (game->diff != 2) continue;
    const bool mastered = std::find(m_arrAllDone.begin(), m_arrAllDone.end(),
                                    static_cast<int32_t>(game->ID)) != m_arrAllDone.end();
    // The mark image is placed at the same row as the button, before it.
    if (mastered) make.Image("awards_list_v_game_img", 0, rowY);
    CeButton* button =
        make.Button("awards_list_game_btn", CMD_AWL_GAME + static_cast<int32_t>(i), 0, rowY);
    if (button == nullptr) continue;
    CString format;
    button->GetText(format);
    // The button's layout text serves as a format that receives the game's short name.
    button->SetText(FormatFromData(format.GetString(), {game->short_name}).GetString(), -1);
    button->Invalidate();
    rowY += button->m_rcWnd.bottom - button->m_rcWnd.top;
    // `all` grows to the bounding box of the back image and every row button; it starts empty when
    // the back image is missing.
    all = IsEmptyRect(all) ? button->m_rcWnd
                       : efcRect{std::min(all.left, button->m_rcWnd.left),
                                 std::min(all.top, button->m_rcWnd.top),
                                 std::max(all.right, button->m_rcWnd.right),
                                 std::max(all.bottom, button->m_rcWnd.bottom)};
  }
  if (back != nullptr) {
    efcRect fitted = back->m_rcWnd;
    // Only the height changes: back top 100 with rows 100..130 and 130..160 gives a box 100..160,
    // so the back image becomes 100..160.
    fitted.bottom = fitted.top + (all.bottom - all.top);
    back->SetWindowRect(&fitted);
    back->Invalidate();
    back->UpdatePlacement();
  }
  return 0;
}

void CAwardsListMenuWnd::ShowTrainerText(const char* section, const wchar_t* gameName) {
  CTrainerWnd* trainer = GetTrainer();
  const SIniSectionInfo* text = GetShellIni().FindSection(section);
  // Without the trainer or the named text section nothing is shown.
  if (trainer == nullptr || text == nullptr) return;
  CTrainerMsgBox& box = trainer->MsgBox();
  box.HideMsg();
  box.ClearMsg(0);
  // "@MGAME_NAME" is replaced only for game rows; certificate texts are shown without replacers.
  if (gameName != nullptr) {
    box.ClearMsgReplacers(0);
    box.AddMsgParam(0, L"@MGAME_NAME", gameName, -1);
  }
  box.SetMsgText(0, text, 0);
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  // OK sends CMD_HELP_OK to the trainer.
  box.SetMsgNextBtn(0, 1, trainer, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  trainer->Show(1);
  box.ShowMsg(0);
}

int32_t CAwardsListMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // The base menu handles messages first; only commands it leaves are looked at here.
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  if (n == CMD_AWL_BT_CERT || n == CMD_AWL_BM_CERT) {
    const bool training = n == CMD_AWL_BT_CERT;
    // The diploma screen leads back here for these kinds.
    if ((training ? m_bBtDiploma : m_bBmDiploma) && HasMenuScreen(IDM_DIPLOMA)) {
      GetShell().ActivateMenu(IDM_DIPLOMA,
                                      training ? DIPLOMA_BT_FROM_AWARDS : DIPLOMA_BM_FROM_AWARDS);
    } else {
      ShowTrainerText(training ? "awards_bt_trainer_help" : "awards_bm_trainer_help", nullptr);
    }
    return CE_MSG_HANDLED;
  }
  const CTrainingPlan::Registry registry = CurrentRegistry();
  // Game commands map back to registry indexes: 20141 gives index 2; anything outside the registry
  // is not handled.
  const intptr_t index = n - CMD_AWL_GAME;
  if (index >= 0 && index < static_cast<intptr_t>(registry.size())) {
    ShowTrainerText("awards_games_trainer_help",
                    registry[static_cast<size_t>(index)]->short_name.GetString());
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

// Every command of this screen goes through ProcessMessage, so nothing is done here.
int32_t CAwardsListMenuWnd::OnCommand(int32_t, CeMenuWndCtrl*) { return 0; }

void CAwardsListMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  // The prepared background goes under the controls the base class paints.
  if (m_BackSurface.GetWidth() > 0) surface->Blit(x, y, &m_BackSurface);
  CeMenuWnd::Paint(surface, x, y, param);
}

void CAwardsListMenuWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pMenuSection == nullptr) return;
  CString head;
  // The head text comes from the layout's "head_text".
  m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head.GetString());
}

// Each time the screen is activated again, the focus and the trainer's active window return to the
// scroller.
void CAwardsListMenuWnd::SetMenuParam(int32_t param) {
  CeMenuWnd::SetMenuParam(param);
  FocusTabStop(&m_Scroller, 1);
  m_Scroller.FocusWhenShown();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(&m_Scroller, 0);
}
