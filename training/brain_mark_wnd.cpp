// The assessment screen (see brain_mark_wnd.h).
#include "app/shell.h"
#include "training/brain_mark_wnd.h"

#include <algorithm>
#include <cstdio>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/menu_manager.h"
#include "app/profiles.h"
#include "app/trainer_host.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/raw_image.h"
#include "gui/screens/background_painter.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/graph_drawing.h"
#include "training/graph_scale.h"
#include "training/minigames_manager.h"
#include "training/results_records.h"

namespace {

}  // namespace

CBrainMarkMenuWnd::CBrainMarkMenuWnd() = default;
CBrainMarkMenuWnd::~CBrainMarkMenuWnd() = default;

// Every raw key is left to other handlers.
int32_t CBrainMarkMenuWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

int32_t CBrainMarkMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  CeMenuWnd::Create(id, rect, parent, flags);
  // Only a missing layout makes Create fail; any control below may be absent, and every later use
  // checks for that.
  if (LoadLayout(&GetShellIni(), "b_mark_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  CreateText("b_mark_head_txt", 0);
  m_pProgressText = CreateText("b_mark_progress_txt", 0);
  // The layout texts are kept as format templates because UpdateMarkStatus overwrites the
  // controls' text with the filled-in result.
  if (m_pProgressText) m_strProgressFormat = m_pProgressText->m_strText;
  m_pStatusText = CreateText("b_mark_status_txt", 0);
  if (m_pStatusText) m_strStatusFormat = m_pStatusText->m_strText;
  m_pStatusInfo = CreateText("b_mark_status_info", 0x30000);
  m_pStartBtn = CreateButton("b_mark_start_btn", CMD_BM_START, 0, 2, 1, 1);
  // The history button gets the state the other buttons get only when the graphs screen exists.
  const int32_t graphsState = HasMenuScreen(IDM_GRAPHICS) ? 2 : 0;
  CeButton* historyBtn = CreateButton("b_mark_b_open_graphic_btn", CMD_BM_OPEN_GRAPHS, 0, graphsState, 1, 1);
  // Publishing needs its panel; without it the button would lead nowhere.
  if (HasTrainerPanel(TP_PUBLISH)) m_pPublishBtn = CreateButton("b_mark_publish_btn", CMD_BM_PUBLISH, 0, 2, 1, 1);

  SAssessmentRecord last;
  // The count of the last record numbers the next record and serves as the publish id; it stays 0
  // without "last_bm".
  if (ReadLastMark(Profile(), &last)) m_nMarkCount = last.count;

  ClearTabStops();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().AddButtonsToFocusChain(this);
  // In reading order: History and Publish side by side, Start below them.
  if (historyBtn) AddTabStop(historyBtn);
  if (m_pPublishBtn) AddTabStop(m_pPublishBtn);
  if (m_pStartBtn) AddTabStop(m_pStartBtn);
  // The background must be ready before UpdateMarkStatus, which draws the progress bar, graph and
  // status picture onto m_BackSurface only when it has a width.
  FocusStart();
  PrepareBackground();
  UpdateMarkStatus();
  SetUpHelp();
  return 0;
}

void CBrainMarkMenuWnd::FocusStart() {
  if (m_pStartBtn == nullptr) return;
  FocusTabStop(m_pStartBtn, 1);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(m_pStartBtn, 0);
}

void CBrainMarkMenuWnd::SetUpHelp() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  trainer->SetHelpMsg(GetShellIni().FindSection("b_mark_help"));
}

void CBrainMarkMenuWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr && m_pMenuSection != nullptr) {
    CString head;
    m_pMenuSection->GetString("head_text", &head, 1);
    trainer->SetHeadText(head.GetString());
    // The start difficulty is read here with a default of 1 and kept within 0..9.
    m_nStartDifficulty = std::clamp(m_pMenuSection->GetInt("def_mg_start_dif", 1), 0, 9);
  }
  const SIniSectionInfo* runs = Profile().FindSection(kAssessmentRunsSection);
  // A saved run is restored only when no list is held yet; its list number is taken only if the
  // list reads as non-empty, while the state is always taken.
  if (m_arrList.GetSize() == 0 && runs != nullptr) {
    const SSavedAssessment saved = ReadSavedAssessment(runs, &m_arrList);
    if (m_arrList.GetSize() > 0) m_nListIndex = saved.listIndex;
    m_nBMState = saved.state;
  }
}

void CBrainMarkMenuWnd::SetBrainMarkState(int32_t state) {
  // The runs section is created when missing; when it cannot be made, the state is not stored.
  SIniSectionInfo* runs = FindOrAddProfileSection(GetShell().ProfileFile(), kAssessmentRunsSection);
  if (runs == nullptr) return;
  runs->DeleteKey("GameState");
  runs->SetInt("GameState", state);
}

void CBrainMarkMenuWnd::RemoveRunsSection() {
  // Removing a section that is not there does nothing.
  const int position = Profile().FindSectionIndex(kAssessmentRunsSection);
  if (position >= 0) Profile().RemoveSection(position);
}

void CBrainMarkMenuWnd::ShowStartError(const wchar_t* head) {
  ShowShellErrorBox(IDW_NOTICE_BOX, head, CString(L"Return EGL_FALSE."));
  // After the notice the player is sent back to the training menu.
  GetShell().ActivateMenu(IDM_BRAIN_TRAIN, 0);
}

int32_t CBrainMarkMenuWnd::PrepareTrainingList() {
  const int32_t file = GetShell().ProfileFile();
  SIniSectionInfo* runs = FindOrAddProfileSection(file, kAssessmentRunsSection);
  if (runs == nullptr) {
    ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:PrepareTrainingList()", CString(L"Error create brain_mark section."));
    return CE_E_FAIL;
  }
  // Any earlier run's keys are dropped before a new list is drawn.
  runs->Clear();
  // The pool is created when missing; DrawAssessmentList then draws from every list and leaves the
  // pool as it was when no list can be had.
  SIniSectionInfo* pool = FindOrAddProfileSection(file, kAssessmentPoolSection);
  if (pool == nullptr) {
    ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:PrepareTrainingList()", CString(L"Error create bm_list section."));
    return CE_E_FAIL;
  }
  // DrawAssessmentList expects `random` within 0..32767; it returns 0 or CE_E_FAIL.
  return DrawAssessmentList(runs, pool, GetShellIni().FindSection(kAssessmentListsSection), Random(), &m_arrList,
                            &m_nListIndex);
}

int32_t CBrainMarkMenuWnd::StartNextMG() {
  // Results are looked up in the profile's runs section, so a run restored after a restart
  // continues where it stopped.
  const SNextGame next =
      NextAssessmentGame(m_arrList, Profile().FindSection(kAssessmentRunsSection), m_nStartDifficulty);
  // -1 means there is no list and 0 means every entry has a result; only 1 starts a game.
  if (next.status != 1) return next.status;
  // A game that cannot start is a failure: reporting it as running would
  // leave the player waiting for a result that never comes.
  return GetShell().StartMiniGame(next.mgid, MGF_BRAIN_MARK) < 0 ? -1 : 1;
}

void CBrainMarkMenuWnd::ShowMark(int32_t mark) {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  // No game can start while the mark box is up; the box's Next (CMD_BM_END_NEXT) allows it again.
  m_bStartAllowed = false;
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  CString text;
  text.Format(L"%d", mark);
  box.AddMsgParam(0, L"@BM", text.GetString(), -1);
  box.SetMsgText(0, &GetShellIni(), "b_mark_trainer_end");
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"Next", CMD_BM_END_NEXT, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(0);
}

void CBrainMarkMenuWnd::SetMenuParam(int32_t param) {
  CeMenuWnd::SetMenuParam(param);
  if (GetTrainer()) SetUpHelp();
  // A game of the run has just ended, with or without a score: the next one is started, or the
  // mark is produced once none is left.
  if (param == MGR_SCORED || param == MGR_NO_SCORE) {
    const int32_t started = StartNextMG();
    if (started < 0) {
      ShowStartError(L"Err:StartNextMG()");
      return;
    }
    if (started == 0) {
      SIniSectionInfo* runs = Profile().FindSection(kAssessmentRunsSection);
      // A stored "PlayerBM" means the mark was already computed and written, so the history is not
      // written twice.
      const int32_t stored = runs ? runs->GetInt("PlayerBM", -1) : -1;
      if (stored >= 0) {
        // Shown again (after a restart, or as the run's end comes back a
        // second time): the history holds it already, but it shows only
        // once the save the first showing waits for is done.
        m_bStartAllowed = false;
        // The stored value is clamped to 1..100 because it comes back from the profile.
        GetShell().WhenSaved(this, [this, stored] { ShowMark(std::clamp(stored, 1, 100)); });
      } else {
        // A "max_brain_mark" of 0 or less is treated as kDefaultMaxPoints by ComputeMark.
        const int32_t mark = ComputeMark(m_arrList, runs, GetShellIni().FindSection(kPointTablesSection),
                                         m_pMenuSection ? m_pMenuSection->GetInt("max_brain_mark", kDefaultMaxPoints)
                                                        : kDefaultMaxPoints);
        // Stored before the history is written, so any later return here takes the branch above.
        if (runs) runs->SetInt("PlayerBM", mark);
        // The record carries the next count: with m_nMarkCount at 3 it is written with count 4,
        // and the member becomes 4.
        const SAssessmentRecord record{GetDateNumber(), mark, m_nMarkCount + 1, m_nListIndex};
        ++m_nMarkCount;
        // Saving starts only when every history section could be written; the mark is shown after
        // the save either way.
        if (WriteAssessmentHistory(GetShell().ProfileFile(), record, m_arrList, runs)) {
          GetShell().SaveAll();
        }
        // Shown once the mark is on the disk; no game starts meanwhile.
        m_bStartAllowed = false;
        GetShell().WhenSaved(this, [this, mark] { ShowMark(mark); });
      }
    }
  } else if (param == MGR_ABORTED) {
    // An aborted run is dropped entirely and the menu parameter is forgotten, so coming back later
    // does not treat it as a game result.
    RemoveRunsSection();
    m_arrList.SetSize(0);
    if (CTrainerWnd* trainer = GetTrainer()) {
      trainer->MsgBox().ClearMsg(0);
      trainer->MsgBox().HideMsg();
    }
    m_nMenuParam = 0;
    GetShell().ForgetMenuParam();
  } else if (param == BRAIN_MARK_FIRST_START) {
    // On the first start the Start button is replaced by one that leads to the training.
    if (m_pStartBtn) {
      RemoveTabStop(m_pStartBtn);
      RemoveControl(m_pStartBtn);
    }
    m_pStartBtn = CreateButton("b_mark_fs_bt_start_btn", CMD_BM_GO_TRAINING, 0, 2, 1, 1);
    if (m_pStartBtn) AddTabStop(m_pStartBtn);
  }
  // The focus goes to the current Start button for every parameter, except after a start error,
  // which returns above.
  FocusStart();
}

int32_t CBrainMarkMenuWnd::OnCommand(int32_t commandId, CeMenuWndCtrl*) {
  // The box a button opens gives the focus back to that button when it
  // closes (Escape on the publish panel, OK under the publish results): a
  // second Return then opens it again instead of starting the test.
  CeButton* opener = commandId == CMD_BM_PUBLISH ? m_pPublishBtn : commandId == CMD_BM_START ? m_pStartBtn : nullptr;
  if (opener != nullptr) {
    if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(opener, 0);
  }
  switch (commandId) {
    case CMD_BM_START: {
      CTrainerWnd* trainer = GetTrainer();
      const CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
      // The begin box opens only while starting is allowed and no game is running.
      if (trainer == nullptr || !m_bStartAllowed || manager == nullptr || manager->IsGameRunning()) break;
      CTrainerMsgBox& box = trainer->MsgBox();
      box.ClearMsg(0);
      // When today's record exists in the history, the begin text is the "again" variant.
      box.SetMsgText(0, &GetShellIni(), m_bTodayDone ? "b_mark_trainer_begin_again" : "b_mark_trainer_begin");
      box.SetMsgBackBtn(0, 1, this, L"Back", CMD_BM_BEGIN_BACK, 0, ETrainerButtonRole::kGoesBack);
      box.SetMsgNextBtn(0, 1, this, L"Next", CMD_BM_BEGIN_NEXT, 0, ETrainerButtonRole::kForward);
      box.ShowMsg(0);
      break;
    }
    case CMD_BM_GO_TRAINING:
      GetShell().ActivateMenu(IDM_BRAIN_TRAIN, 0);
      break;
    case CMD_BM_OPEN_GRAPHS:
      GetShell().ActivateMenu(IDM_GRAPHICS, 0);
      break;
    case CMD_BM_PUBLISH:
      Publish();
      break;
    default:
      break;
  }
  return 0;
}

void CBrainMarkMenuWnd::Publish() {
  CGameSettings* settings = GetGameSettings();
  CTrainerWnd* trainer = GetTrainer();
  if (settings == nullptr) return;
  SAssessmentRecord last;
  const int32_t score = ReadLastMark(Profile(), &last) ? last.mark : 0;
  CString text;
  if (m_pMenuSection == nullptr || !m_pMenuSection->GetString("publish_bm_to_web", &text, 1)) {
    text = L"Err.Msg not loaded!";
  }
  CString percent;
  percent.Format(L"%d %%", score);
  // Placeholders are replaced, never used as a format: the text is data.
  text.Replace(L"@APP_NAME", L"Tovali");
  text.Replace(L"@PERCENT", percent.GetString());
  text.Replace(L"@STATUS", m_strStatusName.GetString());
  SPublishRequest request;
  request.type = PUBLISH_ASSESSMENT;
  request.mgid = 0;
  request.score = score;
  request.id = static_cast<uint32_t>(m_nMarkCount);
  request.msg = text;
  // The box opens only when the request was written and the trainer exists.
  if (WritePublishRequest(*settings, request) == 0 || trainer == nullptr) return;
  trainer->MsgBox().AddMsgParam(0, L"@PUBLISH", L"", -1);
  trainer->MsgBox().ShowMsg(TP_PUBLISH);
}

int32_t CBrainMarkMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  // For trainer messages `p` holds the command of the button that was pressed.
  const intptr_t button = reinterpret_cast<intptr_t>(p);
  const auto closeBox = [] {
    if (CTrainerWnd* trainer = GetTrainer()) {
      trainer->MsgBox().ClearMsg(0);
      trainer->MsgBox().HideMsg();
    }
  };
  if (message == MSG_TRAINER_BACK && button == CMD_BM_BEGIN_BACK) {
    // Back in the begin box drops any saved run, so the profile holds none.
    RemoveRunsSection();
    closeBox();
    return CE_MSG_HANDLED;
  }
  if (message == MSG_TRAINER_NEXT && button == CMD_BM_BEGIN_NEXT) {
    closeBox();
    // The list is drawn and its first game started; only then is state 2 kept both in the window
    // and in the profile.
    if (PrepareTrainingList() == 0 && StartNextMG() >= 0) {
      m_nBMState = 2;
      SetBrainMarkState(2);
    } else {
      // Nothing was started: no half-made assessment is left behind.
      RemoveRunsSection();
      m_arrList.SetSize(0);
      ShowStartError(L"Err:StartNextMG2()");
    }
    return CE_MSG_HANDLED;
  }
  if (message == MSG_TRAINER_NEXT && button == CMD_BM_END_NEXT) {
    // After the mark box the run is finished: it is dropped, starting is allowed again and the
    // background and status are redrawn with the new mark.
    m_bStartAllowed = true;
    RemoveRunsSection();
    m_arrList.SetSize(0);
    closeBox();
    PrepareBackground();
    UpdateMarkStatus();
    m_nMenuParam = 0;
    GetShell().ForgetMenuParam();
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

void CBrainMarkMenuWnd::OnTimer(int32_t tickMs) {
  CeMenuWnd::OnTimer(tickMs);
  // The countdown is set only by UpdateMarkStatus; -1 keeps it idle. From 2 it reaches 0 on the
  // second tick, and the diploma opens once.
  if (m_nDiplomaCountdown > 0) --m_nDiplomaCountdown;
  if (m_nDiplomaCountdown != 0) return;
  m_nDiplomaCountdown = -1;
  Show(0);
  Invalidate();
  // May replace this screen: nothing of it is touched afterwards.
  GetShell().ActivateMenu(IDM_DIPLOMA, DIPLOMA_BM);
}

void CBrainMarkMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  if (m_BackSurface.GetWidth() > 0) surface->Blit(x, y, &m_BackSurface);
  CeMenuWnd::Paint(surface, x, y, param);
}

int32_t CBrainMarkMenuWnd::PrepareBackground() {
  if (m_pMenuSection == nullptr) return 0;
  CeIniParser& shell = GetShellIni();
  // On an already prepared surface only "b_mark_new_border" is painted again, leaving what was
  // drawn onto it earlier in place.
  if (m_BackSurface.GetWidth() > 0) {
    PaintBackground(&m_BackSurface, shell.FindSection("b_mark_new_border"));
    return 1;
  }
  // A layout image that loads with width 0 is treated as missing.
  if (!m_pMenuSection->LoadSurface(&m_BackSurface, "main_backRCID") || m_BackSurface.GetWidth() == 0) {
    if (CreateScreenBackground(&m_BackSurface, GetWidth(), GetHeight()) != 0) return 0;
    m_BackSurface.FillRect(nullptr, 0);
  }
  m_BackSurface.SetClipRect(nullptr);
  // The three borders are painted in this order, so later ones can cover earlier ones.
  for (const char* name : {"b_mark_new_border", "b_mark_border", "b_mark_head_border"}) {
    PaintBackground(&m_BackSurface, shell.FindSection(name));
  }
  return 1;
}

void CBrainMarkMenuWnd::UpdateMarkStatus() {
  // Without a "last_bm" record, or without the progress text, the status band is chosen for a mark
  // of 0.
  m_nMark = 0;
  const SIniSectionInfo* section = m_pMenuSection;
  if (section == nullptr) return;
  if (m_pProgressText != nullptr) {
    SAssessmentRecord last;
    if (ReadLastMark(Profile(), &last)) m_nMark = last.mark;
    m_pProgressText->SetText(FormatFromData(m_strProgressFormat.GetString(), {m_nMark}));
    efcRect place{};
    if (m_BackSurface.GetWidth() > 0 && section->GetRect("progress_img_rect", &place)) {
      CeGLSprite back;
      CeGLSprite fill;
      if (section->LoadSprite(&back, "progress_back", 0)) back.Draw(&m_BackSurface, 0, place.left, place.top, nullptr, EFX_COLORKEY);
      if (section->LoadSprite(&fill, "progress_img", 0)) {
        int32_t width = 0;
        int32_t height = 0;
        fill.GetSize(0, &width, &height);
        // The filled part is proportional to the mark: a 200-pixel bar at mark 37 shows 74 pixels,
        // and mark 0 draws nothing.
        const ERect part{0, 0, width * m_nMark / 100, height};
        if (part.right > 0) fill.Draw(&m_BackSurface, 0, place.left, place.top, &part, EFX_COLORKEY);
      }
    }
    // The graph is drawn onto the background surface, not as a control.
    if (const char* graph = section->GetValue("bm_graphic")) DrawMarkGraph(graph, &m_BackSurface, 0, 0);
  }

  // With no band holding the mark, the status texts, image and diploma countdown are left as they
  // are.
  const int32_t band = FindStatusBand(section, m_nMark);
  if (band > 0) {
    char key[32];
    if (m_pStatusText != nullptr) {
      std::snprintf(key, sizeof key, "status%d_name", band);
      if (!section->GetString(key, &m_strStatusName, 1)) m_strStatusName = L"Unknown";
      m_pStatusText->SetText(FormatFromData(m_strStatusFormat.GetString(), {m_strStatusName}));
    }
    if (m_pStatusInfo != nullptr) {
      CString info;
      std::snprintf(key, sizeof key, "status%d_text", band);
      if (!section->GetString(key, &info, 1)) info = L"Unknown";
      m_pStatusInfo->SetText(info);
      // The info grows with its text: the publish button moves below it.
      if (m_pPublishBtn != nullptr && m_pPublishBtn->m_rcWnd.top < m_pStatusInfo->m_rcWnd.bottom) {
        efcRect moved = m_pPublishBtn->m_rcWnd;
        const int32_t height = moved.bottom - moved.top;
        moved.top = m_pStatusInfo->m_rcWnd.bottom;
        moved.bottom = moved.top + height;
        m_pPublishBtn->SetWindowRect(&moved);
        m_pPublishBtn->Invalidate();
      }
    }
    efcRect place{};
    std::snprintf(key, sizeof key, "status%d_img", band);
    // A band's picture is drawn only when its "status%d_img" key holds a non-zero value.
    if (section->GetRect("status_img_rect", &place) && section->GetUInt(key, 0) != 0 && m_BackSurface.GetWidth() > 0) {
      CeGLSprite picture;
      if (section->LoadSprite(&picture, key, 0)) picture.Draw(&m_BackSurface, 0, place.left, place.top, nullptr, EFX_COLORKEY);
    }
    const int32_t count = section->GetInt("status_count", 0);
    const SIniSectionInfo* diploma = Profile().FindSection(kAllDoneDiplomaSection);
    // Without a diploma screen the countdown would hide this screen for
    // good and leave the input off.
    if (band == count && (diploma == nullptr || !diploma->GetBool("bm_dimploma", 0)) &&
        HasMenuScreen(IDM_DIPLOMA)) {
      // Keys and stylus are switched off while the countdown runs; OnTimer then opens the diploma
      // screen.
      m_bKeysEnabled = 0;
      m_nStylusMode = 0;
      m_nDiplomaCountdown = kDiplomaDelayTicks;
    }
  }
  const SIniSectionInfo* history = Profile().FindSection(kMarkHistorySection);
  char today[24];
  std::snprintf(today, sizeof today, "res_%d", GetDateNumber());
  // Today counts as done when "bm_history" has a "res_" key with today's date number.
  m_bTodayDone = history != nullptr && history->GetValue(today) != nullptr;
  Invalidate();
}

void CBrainMarkMenuWnd::DrawMarkGraph(const char* sectionName, CeGLSurface* surface, int32_t dx, int32_t dy) {
  if (surface == nullptr || surface->GetWidth() == 0 || sectionName == nullptr || sectionName[0] == '\0') return;
  const SIniSectionInfo* section = GetShellIni().FindSection(sectionName);
  if (section == nullptr) return;
  efcRect origin{};
  section->GetRect("rect", &origin);
  origin.left += dx;
  // The graph's rect is moved by dx, dy; "out_rect" is placed relative to the moved origin below.
  origin.top += dy;
  {
    CeGLSurface back;
    // The back image lives only in this block, so it is released as soon as it has been drawn.
    if (section->LoadSurface(&back, "back_img") && back.GetWidth() > 0) surface->Blit(origin.left, origin.top, &back);
  }

  SColumnGraphInput input;
  // The values are the history's marks in write order; the last record is passed separately as the
  // latest.
  input.values = ReadMarkHistory(Profile().FindSection(kMarkHistorySection));
  SAssessmentRecord last;
  if (ReadLastMark(Profile(), &last)) {
    input.hasLatest = true;
    input.latest = last.mark;
  }
  ReadColumnGraphLayout(section, &input);
  CeGLFont* font = GetFont(section->GetUInt("y_axis_text_font", 0));
  // Axis labels are built only when the section's font exists.
  input.withLabels = font != nullptr;
  const SColumnGraph graph = BuildColumnGraph(input);

  efcRect area{};
  section->GetRect("out_rect", &area);
  area = efcRect{area.left + origin.left, area.top + origin.top, area.right + origin.left, area.bottom + origin.top};
  // Without "mash_max_min_out_y" the columns run from 2 to the area's height minus 2: an area 100
  // high gives 2..98.
  int32_t ends[4] = {2, area.bottom - area.top - 2, 0, 0};
  section->GetInt4("mash_max_min_out_y", ends);
  const int32_t yTop = ends[0];
  const int32_t yBottom = ends[1];

  if (!graph.labels.empty()) DrawColumnGraphLabels(surface, *section, graph, font, origin.left, origin.top);

  efcRect column{};
  section->GetRect("mash_rect", &column);
  const int32_t columnWidth = column.right - column.left;
  // While the graph scrolls, the first column starts one column width to the left.
  const int32_t columnLeft = column.left + area.left - (graph.scrolling ? columnWidth : 0);
  // The last argument is true only when there are shown values, their top and bottom differ and
  // the graph is marked as many.
  DrawColumnGraphBody(surface, *section, graph, area, columnLeft, columnWidth, yTop, yBottom,
                      !graph.shown.empty() && graph.top != graph.bottom && graph.many);
}
