// CR's game window and shell: see cr_game_wnd.h.
#include "games/cr/cr_game_wnd.h"

#include <algorithm>
#include <cstdio>

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "games/common/shell_template.h"
#include "games/cr/cr_descriptor.h"
#include "games/cr/cr_tuning.h"
#include "games/common/window_support.h"
#include "gui/screens/background_painter.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"

namespace {

class CCR_MainWnd : public CGameShellWnd {
 public:
  CCR_MainWnd() : CGameShellWnd(*games::cr::kDescriptor.shell) {}
};

}  // namespace

CMiniGame_BaseWnd* MakeCRShell() { return new CCR_MainWnd; }
CMiniGame_BaseWnd* MakeCRGameWnd() { return new CCRGameWnd; }

CCRGameWnd::CCRGameWnd()
    : m_Model(nullptr), m_Random([] { return Random(); }) {
  m_pRound = std::make_unique<CCR_Round>([this] { return m_Random(); }, &LookupText);
}

CCRGameWnd::~CCRGameWnd() {
  // The fields point into the round and the pictures: they go first.
  DeleteChildWnd(m_pDemoField);
  DeleteChildWnd(m_pShowField);
  DeleteChildWnd(m_pHowmuchField);
  DeleteChildWnd(m_pPendingWnd);
  DeleteChildWnd(m_pBottom);
  m_pDemoField = nullptr;
  m_pShowField = nullptr;
  m_pHowmuchField = nullptr;
  m_pPendingWnd = nullptr;
  m_pBottom = nullptr;
}

void CCRGameWnd::SetRandom(CRRandom random) { m_Random = std::move(random); }

bool CCRGameWnd::IsAssessmentRun() const {
  return m_pGameInfo != nullptr && (m_pGameInfo->MGFlags & MGF_BRAIN_MARK) != 0;
}

CCR_DemoField* CCRGameWnd::MakeDemoField() {
  auto* field = new CCR_DemoField;
  if (field->CreateFromLayout(IDW_CR_DEMO, nullptr, this, 0) != 0) {
    field->DeleteWnd();
    return nullptr;
  }
  field->m_pNotify = this;
  field->SetClock(&m_Model.m_Clock);
  field->SetRound(m_pRound.get(), &m_Pictures);
  return field;
}

int32_t CCRGameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* section = games.FindSection("cr_game_wnd");
  if (section == nullptr) return RefuseMissingSection("CCRGameWnd::Create()", &GetGamesIni(), "cr_game_wnd");
  efcRect own = rect;
  section->GetRect("rect", &own);
  if (CMiniGame_BaseWnd::Create(id, own, parent, flags | CE_WF_PAINT_AFTER) != 0) return CE_E_FAIL;

  SCRTuning& tuning = GameTuning<SCRTuning>();
  LoadTuningKeys(section, kCRTuningKeys, tuning);
  m_Model = CCR_GameModel(&games, tuning);

  // Layout data that cannot make every round is refused here, where the
  // framework can still end the run with an error box, rather than in the
  // middle of play.
  constexpr const char* where = "CCRGameWnd::Create()";
  m_Figures.Load(games);
  if (tuning.doneShowTimer < 1) {
    RefuseLayoutValue(where, section, "g_nDoneShowTimer", "below 1");
    return CE_E_FAIL;
  }
  if (games.FindSection("cr_figures_lib") == nullptr) {
    ReportGameProblem(where, "cr_figures_lib is missing");
    return CE_E_FAIL;
  }
  for (int32_t level = 0; level < 6; ++level) {
    SCRLevelParams params;
    const char* problem = nullptr;
    if (m_Model.LoadLevelParams(level, &params, &problem) != 0) {
      RefuseLayoutValue(where, games.FindSection(("cr_lev_" + std::to_string(level)).c_str()), nullptr, problem);
      return CE_E_FAIL;
    }
  }
  // The pictures name their own damage, or the layout's.
  if (const char* problem = CheckCRPictures(m_Figures)) {
    ReportGameProblem(where, problem);
    return CE_E_FAIL;
  }

  m_pBottom = new CCRGameMenuBottom;
  if (m_pBottom->CreateFromLayout(IDW_CR_BOTTOM, nullptr, this, 0) != 0) {
    ReportGameProblem("CCRGameWnd::Create()", "the bottom bar cannot be made");
    return CE_E_FAIL;
  }
  m_pBottom->m_pNotify = this;
  m_pBottom->SetClock(&m_Model.m_Clock);
  m_pDemoField = MakeDemoField();
  if (m_pDemoField == nullptr) {
    ReportGameProblem("CCRGameWnd::Create()", "the demo field cannot be made (its tile picture?)");
    return CE_E_FAIL;
  }
  // The question fields are made afresh for every question; one that could
  // not be made would leave a round without its question.
  CCR_FieldBase* probes[2] = {new CCR_ShowField, new CCR_HowmuchField};
  const int32_t probeIds[2] = {IDW_CR_SHOW, IDW_CR_HOWMUCH};
  bool fieldsMade = true;
  for (int i = 0; i < 2; ++i) {
    fieldsMade = fieldsMade && probes[i]->CreateFromLayout(probeIds[i], nullptr, this, 0) == 0;
    probes[i]->DeleteWnd();
  }
  if (!fieldsMade) {
    ReportGameProblem("CCRGameWnd::Create()", "a question field cannot be made (its pictures or answer buttons?)");
    return CE_E_FAIL;
  }
  m_pBottom->ShowTimeText(1);
  if (!LoadBackImage()) {
    RefuseLayoutPicture("CCRGameWnd::Create()", section, "back_img", "the background picture does not load");
    return CE_E_FAIL;
  }

  ClearTabStops();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().AddButtonsToFocusChain(this);
  PushModal(nullptr);
  Activate(this);
  SetFocus(this);
  return 0;
}

bool CCRGameWnd::KeysWithinGame() const {
  for (const CeWnd* wnd = GetFocusWnd(); wnd != nullptr; wnd = wnd->GetParent()) {
    if (wnd == this) return true;
  }
  return GetFocusWnd() == nullptr;
}

CeWnd* CCRGameWnd::KeysPlace() {
  if (m_pHowmuchField != nullptr && m_pHowmuchField->ButtonCount() > 0) {
    return &m_pHowmuchField->Button(std::clamp(m_nAnswerFocus, 0, m_pHowmuchField->ButtonCount() - 1));
  }
  if (m_pShowField != nullptr) {
    if (m_pShowField->IsFocusable() != 0) return m_pShowField;
    if (m_pShowField->NextButton().m_bShown != 0) return &m_pShowField->NextButton();
    return nullptr;
  }
  if (m_pDemoField != nullptr && m_pBottom != nullptr && m_pBottom->HasSkip() &&
      m_pBottom->SkipButton().m_bShown != 0) {
    return &m_pBottom->SkipButton();
  }
  return nullptr;
}

// The game window itself shows no look: a tap on a field, the pause card's
// Resume or the trainer's box handing the keys back reach the place where
// they act, with its ring or cursor.
int32_t CCRGameWnd::OnSetFocus() {
  const int32_t taken = CMiniGame_BaseWnd::OnSetFocus();
  if (CeWnd* place = KeysPlace(); place != nullptr && place != this && IsValidWnd(place)) SetFocus(place);
  return taken;
}

bool CCRGameWnd::LoadBackImage() {
  const SIniSectionInfo* section = GetGamesIni().FindSection("cr_game_wnd");
  if (section == nullptr) return false;
  section->GetRect("back_img_rect", &m_rcBackImg);
  if (!section->LoadSurface(&m_surfBack, "back_img")) return false;
  ERect whole{0, 0, static_cast<int32_t>(m_surfBack.GetWidth()), static_cast<int32_t>(m_surfBack.GetHeight())};
  m_surfBack.SetClipRect(&whole);
  Invalidate();
  return true;
}

void CCRGameWnd::PaintBorder(const char* name) {
  if (const SIniSectionInfo* border = GetGamesIni().FindSection(name)) PaintBackground(&m_surfBack, border);
}

int32_t CCRGameWnd::SetGameInfo(SMiniGameInfo* info) {
  if (CMiniGame_BaseWnd::SetGameInfo(info) != 0 || info == nullptr) return CE_E_FAIL;
  StartLevel(info->Difficulty);
  return 0;
}

int32_t CCRGameWnd::StartLevel(int32_t difficulty) {
  if (m_pDemoField == nullptr) return CE_E_FAIL;
  if (m_Model.StartRun(difficulty, IsAssessmentRun()) != 0) {
    ReportGameProblem("CCRGameWnd::StartLevel()", "the run's level cannot be started");
    return CE_E_FAIL;
  }
  StartGameTimer();
  RoundStart();
  return 0;
}

void CCRGameWnd::RoundStart() {
  PaintBorder("cr_demo_field_border");
  PaintBorder("cr_timer_border");
  if (!m_pRound->Generate(m_Model.m_Level, m_Model.m_nShowCount, m_Model.m_nHowmuchCount, m_Figures,
                          GetGamesIni().FindSection("cr_figures_lib")) ||
      m_Pictures.Build(*m_pRound, m_Figures) != 0) {
    // Checked at creation; an archive that fails between two rounds leaves
    // an empty grid rather than objects nobody could see.
    ReportGameProblem("CCRGameWnd::GenerateRound()", "the round's objects cannot be made");
    m_pRound->Clear();
  }
  ETrace("cr round kind %d objects %d", static_cast<int>(m_pRound->m_nQuestType),
         static_cast<int>(m_pRound->m_nObjCount));
  if (m_pDemoField != nullptr) m_pDemoField->LayoutGrid(&m_surfBack);
  if (m_pBottom != nullptr) {
    m_pBottom->ShowTimePicture();
    m_pBottom->StartCountdown(m_Model.m_Level.m_nDemoTime);
    m_pBottom->AddSkipToTabOrder(this);
    if (m_pBottom->HasSkip()) {
      if (KeysWithinGame()) FocusTabStop(&m_pBottom->SkipButton(), 1);
      if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(&m_pBottom->SkipButton(), 1);
    }
  }
  Invalidate();
}

void CCRGameWnd::Park(CeWnd* wnd) {
  if (wnd == nullptr) return;
  if (wnd->m_bShown) wnd->Show(0);
  // Two fields ending between two ticks: the older one may go now, it is no
  // longer in any handler.
  if (m_pPendingWnd != nullptr && m_pPendingWnd != wnd) ReleaseChild(m_pPendingWnd);
  m_pPendingWnd = wnd;
}

void CCRGameWnd::ReleaseField(CeWnd* wnd) {
  if (wnd == nullptr || !IsValidWnd(wnd)) return;
  RemoveTabStop(wnd);
  ReleaseChild(wnd);
}

void CCRGameWnd::OnDemoDone() {
  if (m_pBottom != nullptr) {
    m_pBottom->EndCountdown();
    m_pBottom->RemoveSkipFromTabOrder(this);
  }
  LoadBackImage();
  Park(m_pDemoField);
  m_pDemoField = nullptr;

  if (m_pRound->IsShowQuestion()) {
    PaintBorder("cr_demo_field_border");
    PaintBorder("cr_bottom_border");
    if (m_pShowField != nullptr) {
      m_pShowField->RemoveNextFromTabOrder();
      ReleaseField(m_pShowField);
      m_pShowField = nullptr;
    }
    auto* field = new CCR_ShowField;
    if (field->CreateFromLayout(IDW_CR_SHOW, nullptr, this, 0) != 0) {
      field->DeleteWnd();
      ReportGameProblem("CCRGameWnd::ProcessMessage()", "the show field cannot be made");
      return;
    }
    m_pShowField = field;
    field->SetBoardKeys(field);
    field->m_pNotify = this;
    field->SetClock(&m_Model.m_Clock);
    field->SetRound(m_pRound.get(), &m_Pictures);
    AddTabStop(field);
    // The grid takes the keys from Skip, not from the top bar: the next key
    // meant for the bar must not pick a cell.
    if (KeysWithinGame()) FocusTabStop(field, 1);
    if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(field, 1);
    field->CountMatching(m_pRound->m_sQuestText);
  } else {
    PaintBorder("cr_howmuch_field_border");
    PaintBorder("cr_howmuch_bottom_border");
    if (m_pHowmuchField != nullptr) {
      m_pHowmuchField->RemoveButtonsFromTabOrder(this);
      ReleaseField(m_pHowmuchField);
      m_pHowmuchField = nullptr;
    }
    auto* field = new CCR_HowmuchField;
    if (field->CreateFromLayout(IDW_CR_HOWMUCH, nullptr, this, 0) != 0) {
      field->DeleteWnd();
      ReportGameProblem("CCRGameWnd::ProcessMessage()", "the how-much field cannot be made");
      return;
    }
    m_pHowmuchField = field;
    field->m_pNotify = this;
    field->SetClock(&m_Model.m_Clock);
    field->SetQuestionText(m_pRound->m_sQuestText);
    field->FillAnswerButtons(m_pRound->m_nQuestAnswer, m_Random() % field->ButtonCount());
    field->AddButtonsToTabOrder(this);
    m_nAnswerFocus = 0;
    if (KeysWithinGame()) FocusTabStop(&field->Button(0), 1);
    // The trainer's box gives the keyboard back to this window.
    if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(this, 1);
  }
  Invalidate();
}

void CCRGameWnd::OnAnswered(intptr_t fieldId) {
  bool show = false;
  if (fieldId == IDW_CR_SHOW && m_pShowField != nullptr) {
    m_pShowField->RemoveNextFromTabOrder();
    RemoveTabStop(m_pShowField);
    Park(m_pShowField);
    m_pShowField = nullptr;
    show = true;
  } else if (fieldId == IDW_CR_HOWMUCH && m_pHowmuchField != nullptr) {
    m_pHowmuchField->RemoveButtonsFromTabOrder(this);
    Park(m_pHowmuchField);
    m_pHowmuchField = nullptr;
  } else {
    return;
  }
  const bool over = m_Model.Answered(show);
  m_nQuestLeft = m_Model.QuestionsLeft();
  if (over) {
    const SRunResult result = m_Model.Result();
    if (m_pGameInfo != nullptr) m_pGameInfo->TakeResult(result);
    ETrace("cr finished score %d time %d right %d wrong %d", static_cast<int>(result.PlayerScore),
           static_cast<int>(result.PlayerTime), static_cast<int>(result.param[kCRRightAnswers]),
           static_cast<int>(result.param[kCRWrongAnswers]));
    StopGameTimer();
    EndPlay();
    FinishGame(0);
    return;
  }
  if (m_pDemoField != nullptr) ReleaseField(m_pDemoField);
  m_pDemoField = MakeDemoField();
  if (m_pDemoField == nullptr) {
    ReportGameProblem("CCRGameWnd::ProcessMessage()", "the demo field cannot be made");
    return;
  }
  if (m_pBottom != nullptr) {
    m_pBottom->ShowTimePicture();
    m_pBottom->ShowTimeText(1);
  }
  LoadBackImage();
  RoundStart();
}

int32_t CCRGameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CMiniGame_BaseWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  switch (message) {
    case MSG_CR_DEMO_DONE:
      OnDemoDone();
      return CE_MSG_HANDLED;
    case MSG_CR_ANSWERED:
      OnAnswered(reinterpret_cast<intptr_t>(p));
      return CE_MSG_NOT_HANDLED;
    case CEM_COMMAND:
      return CE_MSG_HANDLED;
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

void CCRGameWnd::OnTimer(int32_t tickMs) {
  CMiniGame_BaseWnd::OnTimer(tickMs);
  if (m_pHowmuchField != nullptr) {
    for (int32_t i = 0; i < m_pHowmuchField->ButtonCount(); ++i) {
      if (GetFocusWnd() == &m_pHowmuchField->Button(i)) m_nAnswerFocus = i;
    }
  }
  if (m_pPendingWnd != nullptr) {
    ReleaseChild(m_pPendingWnd);
    m_pPendingWnd = nullptr;
  }
}

void CCRGameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface != nullptr && m_surfBack.GetWidth() != 0) {
    surface->Blit(x + m_rcBackImg.left, y + m_rcBackImg.top, &m_surfBack);
  }
}

int32_t CCRGameWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

int32_t CCRGameWnd::OnKeyDown(int32_t code) {
  Invalidate();
  return NavigateByKey(code);
}

int32_t CCRGameWnd::OnKeyUp(int32_t code) {
  Invalidate();
  return CMiniGame_BaseWnd::OnKeyUp(code);
}

int32_t CCRGameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  // The open show question is asked again after a restore, so its picks are
  // left out of the saved counters; the running game keeps them, as the
  // player may go on playing after the save.
  CCR_GameModel saved = m_Model;
  if (m_pShowField != nullptr) {
    const CCR_ShowQuestion& question = m_pShowField->Question();
    if (question.m_nRightPicks > 0) saved.m_Clock.m_nRightAnswersCount -= question.m_nRightPicks;
    if (question.m_nWrongPicks > 0) saved.m_Clock.m_nWrongAnswersCount -= question.m_nWrongPicks;
  }
  // A right how-much answer is counted at once, but its question closes
  // only when the done delay runs out: saved in between, the question is
  // still open and is asked again, so its right answer is left out too, and
  // so are the wrong answers given to it before (the restore holds a run
  // without a closed how-much question to the show questions' picks).
  if (m_pHowmuchField != nullptr) {
    if (m_pHowmuchField->m_bDone && saved.m_Clock.m_nRightAnswersCount > 0) --saved.m_Clock.m_nRightAnswersCount;
    saved.m_Clock.m_nWrongAnswersCount -=
        std::min(m_pHowmuchField->m_nWrongPicks, saved.m_Clock.m_nWrongAnswersCount);
  }
  return saved.SaveGameState(section);
}

int32_t CCRGameWnd::LoadGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  // The model started the run at its record's difficulty, and holds the
  // saved run to it.
  const char* problem = nullptr;
  if (m_Model.LoadGameState(section, IsAssessmentRun(), &problem) != 1) {
    char line[200];
    std::snprintf(line, sizeof line, "%s; the game goes on from its fresh start",
                  problem != nullptr ? problem : "the saved game is damaged");
    ReportGameProblem("CCRGameWnd::LoadGameState()", line);
    return 0;
  }
  ETrace("cr restored show %d howmuch %d time %d", static_cast<int>(m_Model.m_nShowCount),
         static_cast<int>(m_Model.m_nHowmuchCount), static_cast<int>(m_Model.m_Clock.m_nPlayTime));
  // A restored run continues with a fresh round: whatever question the
  // fresh start had opened goes.
  if (m_pShowField != nullptr) {
    m_pShowField->RemoveNextFromTabOrder();
    ReleaseField(m_pShowField);
    m_pShowField = nullptr;
  }
  if (m_pHowmuchField != nullptr) {
    m_pHowmuchField->RemoveButtonsFromTabOrder(this);
    ReleaseField(m_pHowmuchField);
    m_pHowmuchField = nullptr;
  }
  if (m_pDemoField == nullptr) m_pDemoField = MakeDemoField();
  if (m_pDemoField == nullptr) return 0;
  if (m_pBottom != nullptr) {
    m_pBottom->ShowTimeText(1);
    m_pBottom->ShowTimePicture();
  }
  StartGameTimer();
  LoadBackImage();
  RoundStart();
  return 1;
}
