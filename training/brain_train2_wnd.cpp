// The daily training screen, second form (see brain_train2_wnd.h): the
// screen, its cards and the road after a completed day. The index graph is
// drawn in brain_train2_graph.cpp.
#include "app/shell.h"
#include "training/brain_train2_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/minigames_hook.h"
#include "app/trainer_host.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "training/training_plan.h"
#include "training/minigames_manager.h"

namespace {

// Passed with each card's button when its layout is loaded; the index graph's button in
// brain_train2_graph.cpp uses the same value.
constexpr uint32_t kCardButtonFlags = 0x1100002;
// The closing spacer's id is this base plus the number of card buttons made, so a column with
// three buttons gives the spacer 2013.
constexpr int32_t kSpacerBase = 2010;
// This form's own messages: the first form's speak of its Start button and
// its calendar, and take none of this form's values.
constexpr const char* kHelpSection = "b_train2_help";
// Read by ShowNewPlanMessage; when the section is missing, no hint is chosen and the box gets a
// null text section.
constexpr const char* kNewPlanSection = "b_train2_start_new_train";
// Read by ShowDayComplete; when the section is missing, no trainer sound is played or queued.
constexpr const char* kDayCompleteSection = "b_train2_all_done";

// Draws nothing when the rect key is absent or the picture fails to load. Only the rect's top-left
// corner is used, so the picture keeps its own size, drawn with its colour key.
void DrawSpriteAt(E2DSurface* target, const SIniSectionInfo* section, const char* imageKey,
                  const char* rectKey) {
  efcRect rect{};
  if (!section->GetRect(rectKey, &rect)) return;
  CeGLSprite sprite;
  if (section->LoadSprite(&sprite, imageKey, 0))
    sprite.Draw(target, 0, rect.left, rect.top, nullptr, EFX_COLORKEY);
}

// Needs both the font and the rect, or nothing is drawn. The text starts at the rect's top-left
// corner with no alignment flags, and may run past the rect's right edge.
void DrawTextAt(CeWnd* screen, E2DSurface* target, const SIniSectionInfo* section,
                const CString& text, const char* rectKey, const char* fontKey) {
  efcRect rect{};
  CeGLFont* font = screen->GetFont(section->GetUInt(fontKey, 0));
  if (font == nullptr || !section->GetRect(rectKey, &rect)) return;
  DrawText(target, rect.left, rect.top, text.GetString(), font, 0, 0, 0);
}

}  // namespace

// An id of 0 fails without loading anything. The card and graph code draws on the returned frame,
// so a copy that another window also shows must never be handed back.
bool LoadPrivateSprite(CeGLSprite* sprite, uint32_t id) {
  if (id == 0 || sprite->LoadFromResource(id) != 0) return false;
  if (sprite->SetCacheKey(0)) return true;
  // Another window shows the picture: its copy stays as it is, this one is
  // loaded afresh and kept out of the cache before anything is drawn on it.
  sprite->Release(1);
  // Dropping the cached entry makes the next load build a fresh picture. True only if that reload
  // and the second cache-key step both succeed.
  CeGLSprite::RemoveFromCache(id);
  return sprite->LoadFromResource(id) == 0 && sprite->SetCacheKey(0) != 0;
}

// The base is told this is the second form; the shared training logic branches on that.
CBrainTrain2MenuWnd::CBrainTrain2MenuWnd() : CBrainTrainBaseWnd(ETrainingForm::Second) {}

CBrainTrain2MenuWnd::~CBrainTrain2MenuWnd() = default;

int32_t CBrainTrain2MenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent,
                                    uint32_t flags) {
  // When the screen cannot be built, none of the layout values below are read and the scroller is
  // never filled.
  if (CreateScreen(id, rect, parent, flags, "b_train2_wnd") != 0) return CE_E_FAIL;
  const SIniSectionInfo* section = m_pMenuSection;
  // The new-training button's section is the first form's; this form puts it
  // under its column.
  efcRect newTraining{};
  // Without the button or without the rect, the button keeps the first form's placement.
  if (m_pNewTrainingBtn && section->GetRect("new_training_btn_rect", &newTraining)) {
    m_pNewTrainingBtn->SetWindowRect(&newTraining);
  }
  // The gap goes below every card, and the closing spacer is this gap plus 5 pixels tall.
  m_nItemGap = section->GetInt("add_height_to_game_item", 0);
  // Four values kept until the day is complete, when UpdateTrainingProgress passes them to
  // BrainPower.
  section->GetInt4("brain_power_param", m_BrainPowerParam);

  SScrollerParts parts;
  parts.list = &m_Scroller;
  parts.listId = IDC_BT_SCROLLER;
  parts.bar = &m_ScrollBar;
  parts.barId = IDC_BT_SCROLL_BAR;
  // FinishCreate fills the column through FillColumn; UpdateTrainingProgress later rebuilds it by
  // calling FillColumn directly.
  parts.fillItems = [this](CeScrollWnd& list) { FillColumn(list); };
  return FinishCreate(parts);
}

int32_t CBrainTrain2MenuWnd::PrepareBackground() {
  // A surface already made is kept: 1 is returned at once, and every path returns 1.
  if (m_BackSurface.GetWidth() > 0) return 1;
  if (m_pMenuSection->LoadSurface(&m_BackSurface, "main_backRCID")) return 1;
  // With no layout picture, a screen-sized surface is made and filled with 0 instead.
  CreateScreenBackground(&m_BackSurface, GetWidth(), GetHeight());
  m_BackSurface.FillRect(nullptr, 0);
  return 1;
}

void CBrainTrain2MenuWnd::FillColumn(CeScrollWnd& list) {
  // Every item's button pointer is cleared with the old column, so none points at a removed
  // control; AddGameItem sets it again only for cards that get a button.
  list.RemoveAllItems(1);
  for (const auto& item : m_Plan.Items()) item->button = nullptr;
  m_nItemsY = m_pMenuSection->GetInt("btn_start_offset", 0);
  // The graph goes first; DrawIndexGraph adds its height to m_nItemsY, so the cards start below
  // it.
  DrawIndexGraph("b_train_index_graphic");
  // Counts buttons only; cards skipped for a missing picture or a failed button are not counted.
  m_nItemCount = 0;
  const int32_t count = m_Plan.GetCount();
  // Position runs across both passes. With five games, three playable, the playable ones get 1 to
  // 3 and the locked ones 4 and 5, so the bottom pictures fall on the last locked card. A failed
  // card does not advance it.
  int32_t position = 1;
  // Playable games first, then the locked ones; a card that cannot be made
  // ends its own kind's pass only.
  for (bool playable : {true, false}) {
    for (int32_t i = 0; i < count; ++i) {
      SListGameItem* item = m_Plan.GetItem(i);
      if (item->Playable() != playable) continue;
      if (!AddGameItem(i, position, item, count)) break;
      ++position;
    }
  }
  // A blank, empty-text block closes the column below the last card.
  auto* spacer = new CeText;
  const efcRect rect{0, m_nItemsY, 10, m_nItemsY + m_nItemGap + 5};
  spacer->Create(kSpacerBase + m_nItemCount, rect, &list, 0x10000, L"", 0, 0, 0);
  list.AddItem(spacer, 0, nullptr);
}

// Returns 0 only for a null item, a missing button section or a failed card, which ends the
// current pass in FillColumn. A skipped card or a failed button still returns 1, so the pass goes
// on.
int32_t CBrainTrain2MenuWnd::AddGameItem(int32_t index, int32_t position, SListGameItem* item,
                                         int32_t count) {
  if (item == nullptr) return 0;
  CeIniParser& shell = GetShellIni();
  // Position 1 uses the top section and position equal to count the bottom one. With count 1, the
  // top section wins.
  const char* name = position == 1       ? "b_train_game_top_btn"
                     : position == count ? "b_train_game_bott_btn"
                                         : "b_train_game_cent_btn";
  // A layout without a top or bottom section falls back to the centre one.
  if (shell.FindSection(name) == nullptr) name = "b_train_game_cent_btn";
  if (shell.FindSection(name) == nullptr) return 0;
  efcRect card{};
  if (!CreateGameCard(position, *item, count, &card)) return 0;
  // A card without its picture is left out; the column goes on below the
  // previous one.
  if (card.right <= card.left || card.bottom <= card.top) return 1;
  // The next card starts one gap below this card's bottom edge.
  m_nItemsY = m_nItemGap + card.bottom;
  auto* button = new CeButton;
  // The id adds the plan index, not the position, so ProcessMessage can subtract IDC_BT_FIRST_GAME
  // to get the item back. The button lies over the card's own rect.
  if (button->LoadLayoutByName(IDC_BT_FIRST_GAME + index, &card, &m_Scroller, kCardButtonFlags,
                               name, &shell) != 0) {
    delete button;
    return 1;
  }
  // SelectGameItem scrolls to this button when the item is chosen.
  item->button = button;
  button->SetText(item->short_name.GetString(), -1);
  m_Scroller.AddItem(button, 0, nullptr);
  ++m_nItemCount;
  return 1;
}

int32_t CBrainTrain2MenuWnd::CreateGameCard(int32_t position, const SListGameItem& item,
                                            int32_t count, efcRect* out) {
  *out = efcRect{};
  const SIniSectionInfo* section = m_pMenuSection;
  if (section == nullptr) return 0;
  // Same top, centre or bottom choice as the button section, made from position and count.
  const char* key = position == 1       ? "mg_back_top_img"
                    : position == count ? "mg_back_bott_img"
                                        : "mg_back_cent_img";
  int32_t ids[4] = {0, 0, 0, 0};
  section->GetInt4(key, ids);
  // Odd positions take the first id and even ones the second, so the cards alternate. Position 2
  // of 4 takes the centre key's second id.
  const uint32_t backId = static_cast<uint32_t>(position % 2 != 0 ? ids[0] : ids[1]);
  // A zero id gives success with an empty rect, which AddGameItem treats as a card to leave out.
  if (backId == 0) return 1;
  // The card is drawn on: a private copy, so later loads of the picture
  // start clean.
  CeGLSprite sprite;
  // Failure here returns 0, which ends this kind's pass in FillColumn.
  if (!LoadPrivateSprite(&sprite, backId)) return 0;
  E2DSurface* card = sprite.GetFrame(sprite.GetCurrentFrame());
  if (card == nullptr) return 0;

  efcRect rect{};
  if (item.icon_img != 0 && section->GetRect("mg_icon_rect", &rect)) {
    CeGLSprite icon;
    // Kept to its slot: the caption, level and lock lines lie beside it.
    const ERect slot{rect.left, rect.top, rect.right, rect.bottom};
    // An icon that fails to load is left out; the card is still made.
    if (icon.LoadFromResource(item.icon_img) == 0) icon.DrawCentred(card, 0, slot, EFX_COLORKEY);
  }
  // A layout that gives "mg_name_rect" names the game on the card itself
  // rather than by the button's caption.
  DrawTextAt(this, card, section, item.short_name, "mg_name_rect", "mg_name_font_id");
  // A locked card shows the lock text and lock mark but no difficulty.
  if (!item.Playable()) {
    CString text;
    section->GetString("lev_lock_text", &text, 1);
    DrawTextAt(this, card, section, text, "lev_lock_rect", "lev_lock_font_id");
    DrawSpriteAt(card, section, "mark_game_l_img", "mark_game_l_rect");
  } else {
    if (item.done) DrawSpriteAt(card, section, "mark_game_v_img", "mark_game_v_rect");
    // A mastered game shows its medal and the name of the next difficulty: max_dif 3 reads
    // "dif_4".
    if (item.Mastered()) {
      DrawSpriteAt(card, section, "mark_game_medal_img", "mark_game_medal_rect");
      CString next;
      char name[16];
      std::snprintf(name, sizeof name, "dif_%d", item.max_dif + 1);
      section->GetString(name, &next, 1);
      DrawTextAt(this, card, section, next, "lev_done_rect", "lev_done_font_id");
    } else {
      DrawCardLevel(item, card);
    }
  }

  int32_t width = 0;
  int32_t height = 0;
  sprite.GetSize(sprite.GetCurrentFrame(), &width, &height);
  // The image is created at the origin, then moved down by m_nItemsY. The rect handed back is the
  // moved one, which AddGameItem uses for the button and the next card's y.
  auto* image = new CeImage;
  image->CreateFromSprite(IDC_BT_FIRST_CARD + position, efcRect{0, 0, width, height}, &m_Scroller,
                          0, sprite);
  m_Scroller.AddItem(image, 0, nullptr);
  image->MoveWindow(image->m_rcWnd.left, image->m_rcWnd.top + m_nItemsY);
  *out = image->m_rcWnd;
  return 1;
}

// Draws the level back, the current difficulty name "dif_<max_dif>" and a bar. Progress comes from
// the profile's "stat_<section>" and is 0 when that section is missing. The cell count is read
// from the layout and held between 0 and kMaxLevelBarCells.
void CBrainTrain2MenuWnd::DrawCardLevel(const SListGameItem& item, E2DSurface* card) {
  const SIniSectionInfo* section = m_pMenuSection;
  DrawSpriteAt(card, section, "lev_dif_back_img", "lev_dif_back_rect");
  CString current;
  char name[16];
  std::snprintf(name, sizeof name, "dif_%d", item.max_dif);
  section->GetString(name, &current, 1);
  DrawTextAt(this, card, section, current, "lev_dif_text_rect", "lev_dif_font_id");
  const SIniSectionInfo* stats =
      GetAppContext().m_Profile.FindSection(("stat_" + item.section).c_str());
  const int32_t progress = stats ? stats->GetInt("dif_up_progress", 0) : 0;
  DrawLevelBar(card, section,
               LevelBarCells(progress, item.level_up_param[2], BoundedLayoutInt(section, "lev_dif_item_count", 0, 0, kMaxLevelBarCells)));
}

void CBrainTrain2MenuWnd::ShowNewPlanMessage() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  CTrainerMsgBox& box = trainer->MsgBox();
  trainer->Show(1);
  box.ClearMsg(0);
  CString count;
  // @GM_COUNT takes the plan's item count as text.
  count.Format(L"%d", m_Plan.ItemsCount());
  box.AddMsgParam(0, L"@GM_COUNT", count.GetString(), -1);
  const SIniSectionInfo* message = GetShellIni().FindSection(kNewPlanSection);
  // No hint is chosen when the message section is missing.
  const int32_t hint = message ? m_Plan.ChooseHint() : 0;
  const SListGameItem* item = hint != 0 ? m_Plan.GetItem(m_Plan.FindGame(hint)) : nullptr;
  const SIniSectionInfo* hints = GetGamesIni().FindSection("hints_for_games");
  if (item != nullptr && hints != nullptr) {
    int32_t textNumber = -1;
    const char* key = nullptr;
    const char* value = nullptr;
    // A key beginning with "id" whose first integer equals the hint's game gives the text number
    // in its second integer. The first match wins, and number 5 then reads "5_text".
    for (int offset = hints->EnumKeys(&key, &value, 0); offset > 0;
         offset = hints->EnumKeys(&key, &value, offset)) {
      int32_t pair[2] = {0, -1};
      if (std::strncmp(key, "id", 2) == 0 && ReadIntegers(value, pair, 2) && pair[0] == hint) {
        textNumber = pair[1];
        break;
      }
    }
    char textKey[24];
    std::snprintf(textKey, sizeof textKey, "%d_text", textNumber);
    CString text;
    // textNumber stays -1 when no key matched, so no hint is added.
    if (textNumber >= 0 && hints->GetString(textKey, &text, 1)) {
      CString icon;
      icon.Format(L"%d", static_cast<int32_t>(item->icon_img));
      // The three hint parameters are added only together, when both the item and its text exist.
      box.AddMsgParam(0, L"@HINT", L"", -1);
      box.AddMsgParam(0, L"@TEXT_HINT", text.GetString(), -1);
      box.AddMsgParam(0, L"@GAME_ICO", icon.GetString(), -1);
    }
  }
  box.SetMsgText(0, message, 0);
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"OK", CMD_BT_OK, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
}

// Fails without the day's section. The selected pointer is cleared before the column is rebuilt
// and set again through m_nSelItem at the end.
int32_t CBrainTrain2MenuWnd::UpdateTrainingProgress() {
  if (!HasDaySection()) return CE_E_FAIL;
  m_pSelItem = nullptr;
  FillColumn(m_Scroller);
  RefreshScroller(m_Scroller);
  m_bAllDone = m_Plan.IsComplete();
  if (m_bAllDone && GetMiniGamesManager() != nullptr)
    m_Plan.WriteCompletion(m_Plan.BrainPower(m_BrainPowerParam));
  // The day-end display runs once per day: only until the calendar is marked shown. It then goes
  // on to ShowDayComplete.
  if (m_bAllDone && !m_Plan.CalendarShown()) ShowDayEnd([this] { ShowDayComplete(); });
  UpdateProgressLine();
  if (m_nSelItem >= 0) SelectGameItem(m_nSelItem, 0);
  return 0;
}

void CBrainTrain2MenuWnd::ShowDayComplete() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  const SIniSectionInfo* message = GetShellIni().FindSection(kDayCompleteSection);
  box.SetMsgText(0, message, 0);
  if (message != nullptr) {
    box.PlayMsgSound(message->GetUInt("show_trainer_sound", 0));
    box.ClearMsgParams(0);
    box.AddMsgParamRecord(0, EFC_PARAM{EFC_PLAY_MSG_SOUND, 0, 0, 0});
  }
  // Four integers from "active_train": the fourth is shown as @SCORE, the second is passed as the
  // training number. Without the section, both are 0.
  int32_t active[4] = {0, 0, 0, 0};
  if (const SIniSectionInfo* plan = GetAppContext().m_Profile.FindSection("brain_train")) {
    ReadIntegers(plan->GetValue("active_train"), active, 4);
  }
  CString score;
  score.Format(L"%d", active[3]);
  box.AddMsgParam(0, L"@SCORE", score.GetString(), -1);
  // The offer is a link to the publish panel: without one it would lead
  // nowhere.
  if (StorePublishRequest(active[3], active[1]) && HasTrainerPanel(TP_PUBLISH)) {
    box.AddMsgParam(0, L"@PUBLISH", L"", -1);
  }
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"OK", CMD_BT_ALL_DONE, 1, ETrainerButtonRole::kCloses);
  trainer->Show(1);
  box.ShowMsg(0);
}

const char* CBrainTrain2MenuWnd::HelpSection() const { return kHelpSection; }

// Returns 0 without settings or a menu section, otherwise what WritePublishRequest returns. The
// request id is the training number times 1000, so training 7 gives 7000.
int32_t CBrainTrain2MenuWnd::StorePublishRequest(int32_t brainPower, int32_t trainingNumber) {
  CGameSettings* settings = GetGameSettings();
  if (settings == nullptr || m_pMenuSection == nullptr) return 0;
  CString text;
  if (!m_pMenuSection->GetString("publish_brain_power_to_web", &text, 1))
    text = L"Err.Msg not loaded!";
  CString score;
  score.Format(L"%d", brainPower);
  // Placeholders are replaced, never used as a format: the text is data.
  text.Replace(L"@APP_NAME", L"Tovali");
  text.Replace(L"@SCORES", score.GetString());
  SPublishRequest request;
  request.type = PUBLISH_TRAINING;
  request.mgid = 0;
  request.score = brainPower;
  request.id = static_cast<uint32_t>(trainingNumber) * 1000u;
  request.msg = text;
  return WritePublishRequest(*settings, request);
}

// Publishes the value of the last recorded training, the third integer of its "d<number>" record,
// the same field the index graph draws.
void CBrainTrain2MenuWnd::PublishLatest() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  const SIniSectionInfo* history = GetAppContext().m_Profile.FindSection("bt_history");
  const int32_t number = history ? history->GetInt("last_tr_num", -1) : -1;
  int32_t record[3] = {0, 0, 0};
  bool found = false;
  if (number >= 0) {
    char key[24];
    std::snprintf(key, sizeof key, "d%d", number);
    found = ReadIntegers(history->GetValue(key), record, 3);
  }
  // On success the publish panel opens directly. Otherwise, for no history, no record or a failed
  // store, the nothing-to-publish box is shown.
  if (found && StorePublishRequest(record[2], number)) {
    trainer->MsgBox().ShowMsg(TP_PUBLISH);
    return;
  }
  CTrainerMsgBox& box = trainer->MsgBox();
  trainer->Show(1);
  box.ClearMsg(0);
  box.SetMsgText(0, &GetShellIni(), "b_train_training_nothing_publish");
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, trainer, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
}

// Returns 0, changing nothing, when the plan has no item at the index. The second argument is not
// used.
int32_t CBrainTrain2MenuWnd::SelectGameItem(int32_t index, int32_t) {
  SListGameItem* item = m_Plan.GetItem(index);
  if (item == nullptr) return 0;
  m_pSelItem = item;
  m_nSelItem = index;
  // Only cards that got a button can be scrolled to.
  if (item->button) m_Scroller.ScrollToItem(item->button->m_dwId, 0, 0);
  Invalidate();
  return 1;
}

void CBrainTrain2MenuWnd::StartOrAsk() {
  if (m_pSelItem == nullptr) return;
  if (!m_pSelItem->Playable()) {
    CTrainerWnd* trainer = GetTrainer();
    if (trainer == nullptr) return;
    const CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
    const int32_t counter = manager ? manager->GetLevelUpCounter() : 0;
    // A game that is locked always needs at least one more level-up.
    CString times;
    // level_up_param[3] 5 with a counter of 3 shows 2; a counter of 6 still shows 1.
    times.Format(L"%d", std::max(m_pSelItem->level_up_param[3] - counter, 1));
    CTrainerMsgBox& box = trainer->MsgBox();
    trainer->Show(1);
    box.ClearMsg(0);
    box.AddMsgParam(0, L"@GAME", m_pSelItem->short_name.GetString(), -1);
    box.AddMsgParam(0, L"@TIMES", times.GetString(), -1);
    box.SetMsgText(0, &GetShellIni(), "b_train_locked_game");
    box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
    box.SetMsgNextBtn(0, 1, this, L"OK", CMD_BT_OK, 1, ETrainerButtonRole::kCloses);
    box.ShowMsg(0);
    return;
  }
  // An open game on an unfinished day starts at once. Otherwise the player is asked, and Next
  // returns as CMD_BT_PLAY_ANYWAY, which ProcessMessage sends to StartSelectedGame.
  if (!m_pSelItem->done && !m_bAllDone) {
    StartSelectedGame();
    return;
  }
  ShowMessage(m_bAllDone ? "b_train_training_compl_msg" : "b_train_quick_play_msg", L"Back",
              ETrainerButtonRole::kGoesBack, 0, L"Next", ETrainerButtonRole::kForward, CMD_BT_PLAY_ANYWAY, 0);
}

void CBrainTrain2MenuWnd::StartSelectedGame() {
  if (m_pSelItem == nullptr) return;
  const SStartRequest request = m_Plan.PrepareStart(*m_pSelItem);
  // A request without a game changes nothing, and the selection stays.
  if (request.mgid == 0) return;
  // Cleared before the start, since the game may hide this screen.
  m_pSelItem = nullptr;
  // May hide this screen; it stays alive for the result.
  if (GetShell().StartMiniGame(request.mgid, request.runFlags) == 0) return;
  // The game did not start: no run is waiting for a result.
  m_Plan.TakeResult(MGR_ABORTED, CurrentRegistry());
  // Reselects by index; m_pSelItem was cleared above.
  SelectGameItem(m_nSelItem, 1);
}

// Step 0 comes from the day-complete box, later steps from each level-change Next. Level changes
// are shown when a step is given or the manager has any. A negative index means none were shown,
// and the road moves on to the facts.
void CBrainTrain2MenuWnd::AfterCompletion(int32_t step) {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  if (manager != nullptr && (step != 0 || manager->HasLevelChanges())) {
    // Each kind's Next comes back here as CMD_BT_LEVEL_NEXT.
    m_nLevelChangeIndex = manager->ShowLevelChanges(step, this);
    if (m_nLevelChangeIndex >= 0) return;
  }
  OpenNextInterestingFact();
}

// When a fact is shown, its OK returns as CMD_BT_FACT_OK.
void CBrainTrain2MenuWnd::OpenNextInterestingFact() {
  if (ShowNextInterestingFact(this, CMD_BT_FACT_OK)) return;
  // Nothing to show (every fact was opened, or the facts are missing): the
  // road still has to come back to the player, through the diploma check.
  m_Plan.SetCalendarShown();
  // Posts the same message a fact's OK would, so the diploma check and return to the training menu
  // still run.
  ProcessMessage(MSG_TRAINER_NEXT, reinterpret_cast<void*>(intptr_t{CMD_BT_FACT_OK}), 0);
}

int32_t CBrainTrain2MenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // The base gets the message first; anything it handles never reaches the cases below.
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  // The trainer's box hands its button id over in p.
  const intptr_t button = reinterpret_cast<intptr_t>(p);
  const bool fromControl =
      message == CEM_COMMAND || message == CEM_KEY_COMMAND || message == CEM_ITEM_FOCUSED;
  // For control messages n carries the control id. Game ids start at IDC_BT_FIRST_GAME, so the
  // offset is the plan index.
  const int32_t index = static_cast<int32_t>(n) - IDC_BT_FIRST_GAME;
  SListGameItem* item = fromControl && n >= IDC_BT_FIRST_GAME ? m_Plan.GetItem(index) : nullptr;
  switch (message) {
    case CEM_COMMAND:
    case CEM_KEY_COMMAND:
      // The graph button is checked before the game items, so its id never reaches the game
      // lookup.
      if (n == IDC_BT_INDEX_GRAPH) {
        PublishLatest();
      } else if (item != nullptr) {
        SelectGameItem(index, 1);
        // A pressed card is selected, then started through the same command as the Start action.
        OnCommand(CMD_BT_START_GAME, nullptr);
      }
      break;
    case CEM_ITEM_FOCUSED:
      if (item != nullptr) SelectGameItem(index, 0);
      break;
    case MSG_TRAINER_BACK:
      HideMessage();
      break;
    case MSG_TRAINER_NEXT:
      HideMessage();
      if (button == CMD_BT_ALL_DONE) {
        AfterCompletion(0);
      } else if (button == CMD_BT_LEVEL_NEXT) {
        AfterCompletion(m_nLevelChangeIndex);
      } else if (button == CMD_BT_PLAY_ANYWAY) {
        StartSelectedGame();
      } else if (button == CMD_BT_FACT_OK) {
        // Either may replace this screen: nothing of it is touched after.
        if (!OpenTrainingDiplomaIfDue()) GetShell().ActivateMenu(IDM_BRAIN_TRAIN, 0);
      }
      break;
    default:
      break;
  }
  // Reported as not handled even after a case above acted on it.
  return CE_MSG_NOT_HANDLED;
}
