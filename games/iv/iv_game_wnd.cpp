// IV's game window and shell: see iv_game_wnd.h.
#include "games/iv/iv_game_wnd.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "games/common/saved_counters.h"
#include "games/common/shell_template.h"
#include "games/common/window_support.h"
#include "games/iv/iv_descriptor.h"
#include "games/iv/iv_tuning.h"
#include "gui/screens/background_painter.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"

namespace {

constexpr int32_t kMoveVolume = 50;
constexpr uint32_t kSkipButtonFlags = 0x100002;

int32_t TicksPerSecond() {
  const int32_t rate = GetAppContext().m_nFrameRate;
  return rate > 0 ? rate : 30;
}

void ShowControl(CeWnd& wnd, bool made, int32_t shown) {
  if (made && IsValidWnd(&wnd) && (wnd.m_bShown != 0) != (shown != 0)) wnd.Show(shown);
}

}  // namespace

class CIV_MainWnd : public CGameShellWnd {
 public:
  CIV_MainWnd() : CGameShellWnd(*games::iv::kDescriptor.shell) {}
};

CMiniGame_BaseWnd* MakeIVShell() { return new (std::nothrow) CIV_MainWnd; }
CMiniGame_BaseWnd* MakeIVGameWnd() { return new (std::nothrow) CIVGameWnd; }

CIVGameWnd::CIVGameWnd() : m_Values([this] { return m_Random(); }), m_Random([] { return Random(); }) {}

CIVGameWnd::~CIVGameWnd() {
  DeleteChildWnd(m_pDemoField);
  DeleteChildWnd(m_pHowmuchField);
}

SIVReadContext CIVGameWnd::ReadContext() const {
  SIVReadContext context;
  context.layouts = &GetGamesIni();
  context.unitSystem = GameTuning<SIVTuning>().unitSystem;
  context.lookup = &LookupText;
  return context;
}

const char* CIVGameWnd::CheckLayoutData() {
  constexpr const char* where = "CIVGameWnd::Create()";
  CeIniParser& games = GetGamesIni();
  // The size is all the check needs: the level's own read of the library,
  // with the locale's separators, follows in the same frame.
  const int32_t librarySize = IVLibrarySize(&games);
  if (librarySize < 0) return "iv_values_general is missing";
  if (librarySize < kIVMinLibrarySize) {
    RefuseLayoutValue(where, games.FindSection("iv_values_general"), "nValuesCount", "too few values");
    return "the value library holds too few values";
  }
  for (int32_t level = 0; level < 3; ++level) {
    char name[16];
    std::snprintf(name, sizeof name, "iv_lev_%d", static_cast<int>(level));
    const SIniSectionInfo* section = games.FindSection(name);
    SIVLevelParams params;
    if (!ReadIVLevelParams(section, &params)) return "a level section iv_lev_0..2 is missing";
    if (const char* problem = CheckIVLevel(params, librarySize)) {
      RefuseLayoutValue(where, section, nullptr, problem);
      return problem;
    }
  }
  // Every question needs its four answer buttons: without them it could
  // never end.
  auto* probe = new CIV_HowmuchField;
  const bool made = probe->CreateFromLayout(IDW_IV_HOWMUCH, nullptr, this, 0) == 0 && probe->ButtonCount() == 4;
  probe->DeleteWnd();
  if (!made) {
    RefuseLayoutValue(where, games.FindSection("iv_howmuch_field"), nullptr, "four answer buttons cannot be made");
    return "the question window cannot be made with four answer buttons";
  }
  return nullptr;
}

int32_t CIVGameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* section = games.FindSection("iv_game_wnd");
  if (section == nullptr) return RefuseMissingSection("CIVGameWnd::Create()", &GetGamesIni(), "iv_game_wnd");
  efcRect own = rect;
  section->GetRect("rect", &own);
  if (CMiniGame_BaseWnd::Create(id, own, parent, flags | CE_WF_PAINT_AFTER) != 0) return CE_E_FAIL;

  SIVTuning& tuning = GameTuning<SIVTuning>();
  tuning.unitSystem = GetMeasurementSystem() != 0 ? kIVMetric : kIVUS;
  ReloadBackground();
  if (m_BackSurface.GetWidth() == 0) {
    RefuseLayoutPicture("CIVGameWnd::Create()", section, "back_img", "the background picture cannot be loaded");
    return CE_E_FAIL;
  }
  LoadTuningKeys(section, kIVTuningKeys, tuning);
  m_GoodSound.Load(section->GetUInt("good_move_sound", 0), 0);
  m_WrongSound.Load(section->GetUInt("wrong_move_sound", 0), 0);

  if (const SIniSectionInfo* text = games.FindSection("iv_time_txt")) {
    m_bTimeMade = m_TimeText.LoadLayout(IDW_IV_TIME_TEXT, nullptr, this, 0, text) == 0;
  }
  if (const SIniSectionInfo* picture = games.FindSection("iv_time_picture")) {
    const uint32_t image = picture->GetUInt("image", 0);
    if (image != 0) {
      if (m_TimePicture.LoadFromResource(image) != 0) {
        RefuseLayoutPicture("CIVGameWnd::Create()", picture, "image", "the time picture cannot be loaded");
        return CE_E_FAIL;
      }
      efcRect place{0, 0, 0, 0};
      picture->GetRect("image_rect", &place);
      m_ptTimePicture = efcPoint{place.left, place.top};
    }
  }
  if (const SIniSectionInfo* text = games.FindSection("iv_remember_txt")) {
    m_bRememberMade = m_RememberText.LoadLayout(IDW_IV_REMEMBER_TEXT, nullptr, this, 0, text) == 0;
  }
  if (const SIniSectionInfo* skip = games.FindSection("iv_skip_btn")) {
    m_bSkipMade = m_SkipBtn.LoadLayout(CMD_IV_SKIP, nullptr, this, kSkipButtonFlags, skip) == 0;
  }
  ShowPhaseTexts(0);
  ShowControl(m_SkipBtn, m_bSkipMade, 0);

  if (const char* problem = CheckLayoutData()) {
    ReportGameProblem("CIVGameWnd::Create()", problem);
    return CE_E_FAIL;
  }

  ClearTabStops();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().AddButtonsToFocusChain(this);
  if (m_bSkipMade) {
    m_SkipBtn.m_nTabArea = CE_TAB_AREA_BOTTOM;
    AddTabStop(&m_SkipBtn);
  }
  PushModal(nullptr);
  Activate(this);
  SetFocus(this);
  return 0;
}

void CIVGameWnd::ReloadBackground() {
  const SIniSectionInfo* section = GetGamesIni().FindSection("iv_game_wnd");
  if (section == nullptr) return;
  section->GetRect("back_img_rect", &m_rcBackImg);
  // A picture nothing has been drawn into since it was decoded is still
  // clean: the game window's creation and its first page come in one frame.
  if (!backClean_ || m_BackSurface.GetWidth() == 0) {
    if (!section->LoadSurface(&m_BackSurface, "back_img")) return;
    ERect whole{0, 0, static_cast<int32_t>(m_BackSurface.GetWidth()), static_cast<int32_t>(m_BackSurface.GetHeight())};
    m_BackSurface.SetClipRect(&whole);
    backClean_ = true;
  }
  Invalidate();
}

void CIVGameWnd::PaintBorder(const char* name) {
  backClean_ = false;
  if (const SIniSectionInfo* border = GetGamesIni().FindSection(name)) PaintBackground(&m_BackSurface, border);
}

void CIVGameWnd::ShowPhaseTexts(int32_t shown) {
  ShowControl(m_TimeText, m_bTimeMade, shown);
  ShowControl(m_RememberText, m_bRememberMade, shown);
}

int32_t CIVGameWnd::SetGameInfo(SMiniGameInfo* info) {
  if (CMiniGame_BaseWnd::SetGameInfo(info) != 0 || info == nullptr) return CE_E_FAIL;
  StartLevel(info->Difficulty);
  return 0;
}

int32_t CIVGameWnd::StartLevel(int32_t difficulty) {
  m_nDifficulty = difficulty;
  char name[16];
  std::snprintf(name, sizeof name, "iv_lev_%d", static_cast<int>(difficulty));
  const SIniSectionInfo* level = GetGamesIni().FindSection(name);
  if (!ReadIVLevelParams(level, &m_Level)) {
    ReportGameProblem("CIVGameWnd::StartLevel()", "no level section for the difficulty");
    return CE_E_FAIL;
  }
  // A page of no time would never end: it lasts a second.
  m_Level.m_nTimePerOneScreen = HoldLayoutValue(level, "m_nTimePerOneScreen", m_Level.m_nTimePerOneScreen, 1);
  const SIVTuning& tuning = GameTuning<SIVTuning>();
  if (difficulty >= 0 && difficulty <= 2) {
    m_Run.Start(tuning.right[difficulty], tuning.wrong[difficulty]);
  } else {
    m_Run.Start(0, 0);
  }
  m_nShownPos = 0;
  m_nQuestion = 0;
  if (m_Values.LoadValues(ReadContext(), IVSeparators(GetDecimalPoint(), GetThousandsSep()), m_Level) != 1) {
    // Checked at creation, but for the answers: a library whose values near
    // a target all read alike leaves a game without pages, which the skip
    // button ends.
    RefuseLayoutValue("CIVGameWnd::StartLevel()", GetGamesIni().FindSection("iv_values_general"), nullptr,
                      "the level cannot be drawn from the value library");
  }
  ETrace("iv level %d shown %d questions %d", static_cast<int>(difficulty),
         static_cast<int>(m_Values.m_aShown.size()), static_cast<int>(m_Values.m_aTests.size()));
  m_bRememberPhase = true;
  ShowPhaseTexts(1);
  ShowControl(m_SkipBtn, m_bSkipMade, 1);
  StartGameTimer();
  ShowNextPage(1);
  return 0;
}

void CIVGameWnd::StartPageTimer(int32_t seconds) {
  if (seconds < 1) seconds = 1;
  m_bPageTimer = 1;
  ShowControl(m_TimeText, m_bTimeMade, 1);
  // Held to the clock's longest: a page never outlasts a clock that stopped.
  m_nPageEnd = std::min(m_Run.m_nSeconds + seconds, kMostPlaySeconds);
  UpdateTimeText();
}

void CIVGameWnd::UpdateTimeText() {
  const uint32_t left = static_cast<uint32_t>(m_nPageEnd - m_Run.m_nSeconds) % 3600u;
  m_strTime.Format(L"%02d:%02d", static_cast<int>(left / 60), static_cast<int>(left % 60));
  if (m_bTimeMade && m_TimeText.m_bShown) m_TimeText.SetText(m_strTime);
}

int32_t CIVGameWnd::ShowNextPage(int32_t timed) {
  if (m_nShownPos >= static_cast<int32_t>(m_Values.m_aShown.size())) return 0;
  ReloadBackground();
  PaintBorder("iv_demo_field_border");
  PaintBorder("iv_timer_border");
  if (timed) {
    StartPageTimer(m_Level.m_nTimePerOneScreen);
  } else {
    m_bPageTimer = 0;
    ShowControl(m_TimeText, m_bTimeMade, 0);
  }
  if (m_pDemoField == nullptr) {
    auto* page = new CIV_DemoField;
    const int32_t result = page->CreateFromLayout(IDW_IV_DEMO, nullptr, this, 0);
    // Without its drawing keys the page still shows its values, drawn with
    // the defaults; without its own section it cannot be placed.
    if (result != 0 && result != CE_E_RESOURCE) {
      ReportGameProblem("CIVGameWnd::ShowNextPage()", "the page window cannot be made");
      page->DeleteWnd();
    } else {
      if (result == CE_E_RESOURCE) ReportGameProblem("CIVGameWnd::ShowNextPage()", "iv_drawing_params is missing");
      page->m_pNotify = this;
      m_pDemoField = page;
      // The window holding the focus holds the page's keys: its arrows keep
      // the page rather than walk the top bar.
      SetBoardKeys(page);
    }
  }
  if (m_pDemoField != nullptr) {
    backClean_ = false;
    m_pDemoField->FillPage(m_Values, ReadContext(), &m_BackSurface, m_nShownPos, m_Level.m_nValuesCount);
  }
  ETrace("iv page %d%s", static_cast<int>(m_Level.m_nValuesCount > 0 ? m_nShownPos / m_Level.m_nValuesCount : 0),
         timed ? "" : " untimed");
  if (timed) m_nShownPos += m_Level.m_nValuesCount;
  if (m_bSkipMade) {
    ShowControl(m_SkipBtn, true, 1);
    FocusTabStop(&m_SkipBtn, 1);
    if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(&m_SkipBtn, 1);
  }
  m_bQuestionPhase = 0;
  Invalidate();
  return 1;
}

// The game window shows no look itself: the focus it is given (a tap on a
// page, the trainer handing the keys back) goes on to the page's Skip or the
// question's first card, where the keys act with a ring.
int32_t CIVGameWnd::OnSetFocus() {
  const int32_t taken = CMiniGame_BaseWnd::OnSetFocus();
  CeWnd* place = nullptr;
  if (m_bQuestionPhase != 0 && m_pHowmuchField != nullptr) {
    place = m_pHowmuchField->FirstButton();
  } else if (m_pDemoField != nullptr && m_bSkipMade && m_SkipBtn.m_bShown != 0) {
    place = &m_SkipBtn;
  }
  if (place != nullptr && IsValidWnd(place)) SetFocus(place);
  return taken;
}

void CIVGameWnd::EndRememberPhase() {
  m_bRememberPhase = false;
  m_bPageTimer = 0;
  ShowControl(m_TimeText, m_bTimeMade, 0);
  SetFocus(this);
  NextQuestion();
}

void CIVGameWnd::ReleaseQuestion() {
  CIV_HowmuchField* old = m_pHowmuchField;
  if (old == nullptr) return;
  if (old->m_bShown) old->Show(0);
  old->RemoveButtonsFromTabOrder(this);
  m_pHowmuchField = nullptr;
  ReleaseChild(old);
}

int32_t CIVGameWnd::NextQuestion() {
  if (m_nQuestion >= static_cast<int32_t>(m_Values.m_aTests.size())) {
    ProcessMessage(MSG_IV_DONE, this, 0);
    return 0;
  }
  ShowPhaseTexts(0);
  ShowControl(m_SkipBtn, m_bSkipMade, 0);
  m_bQuestionPhase = 1;
  ReloadBackground();
  if (CIV_DemoField* page = m_pDemoField) {
    if (page->m_bShown) page->Show(0);
    m_pDemoField = nullptr;
    SetBoardKeys(nullptr);
    ReleaseChild(page);
  }
  PaintBorder("iv_howmuch_field_border");
  PaintBorder("iv_howmuch_bottom_border");
  ReleaseQuestion();

  auto* question = new CIV_HowmuchField;
  if (question->CreateFromLayout(IDW_IV_HOWMUCH, nullptr, this, 0) != 0 || question->ButtonCount() != 4) {
    // Checked at creation; an archive failing now ends the game with the
    // answers given rather than leave a question nobody can answer.
    question->DeleteWnd();
    ReportGameProblem("CIVGameWnd::NextQuestion()", "the question window cannot be made");
    ProcessMessage(MSG_IV_DONE, this, 0);
    return 0;
  }
  question->m_pNotify = this;
  m_pHowmuchField = question;
  const int32_t first = question->AddButtonsToTabOrder(this);
  // Every question comes with its first card focused, the first one too (the
  // pages left the focus on this window, where an arrow would have gone on
  // from the card only the tab order knew), and the walk goes on from it.
  if (CeButton* button = question->FirstButton()) {
    if (first >= 0) m_nTabPos = first;
    SetFocus(button);
  }
  std::vector<CIV_Value> records = m_Values.QuestionValues(m_nQuestion);
  question->SetupQuestion(records, ReadContext(), m_Random);
  // The right card's place, for the scenarios that answer by keys.
  int32_t right = -1;
  for (int32_t i = 0; i < question->ButtonCount(); ++i) {
    if (question->m_nRightId != 0 && question->Button(i).m_dwId == question->m_nRightId) right = i;
  }
  ETrace("iv question %d right %d", static_cast<int>(m_nQuestion), static_cast<int>(right));
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(question->FirstButton(), 0);
  ++m_nQuestion;
  Invalidate();
  return 1;
}

void CIVGameWnd::Finish() {
  if (m_bDone) return;
  m_bDone = true;
  ReloadBackground();
  const SRunResult result = m_Run.Result();
  ETrace("iv finished score %d time %d right %d wrong %d", static_cast<int>(result.PlayerScore),
         static_cast<int>(result.PlayerTime), static_cast<int>(m_Run.m_nRight), static_cast<int>(m_Run.m_nWrong));
  if (m_pGameInfo != nullptr) m_pGameInfo->TakeResult(result);
  EndPlay();
  FinishGame(0);
}

int32_t CIVGameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CMiniGame_BaseWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  switch (message) {
    case CEM_COMMAND:
      // Skip ends the current page; once the questions run it has nothing
      // left to end (a late command would skip a question unanswered).
      if (n == CMD_IV_SKIP && m_bRememberPhase) {
        if (ShowNextPage(1) == 0) EndRememberPhase();
      }
      return CE_MSG_HANDLED;
    case MSG_IV_RIGHT:
      if (p != m_pHowmuchField.Get()) return CE_MSG_NOT_HANDLED;
      m_GoodSound.Stop();
      m_GoodSound.Play(0, kMoveVolume);
      m_Run.CountRight();
      NextQuestion();
      return CE_MSG_NOT_HANDLED;
    case MSG_IV_WRONG:
      if (p != m_pHowmuchField.Get()) return CE_MSG_NOT_HANDLED;
      m_WrongSound.Stop();
      m_WrongSound.Play(0, kMoveVolume);
      m_Run.CountWrong();
      return CE_MSG_NOT_HANDLED;
    case MSG_IV_DONE:
      Finish();
      return CE_MSG_NOT_HANDLED;
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

void CIVGameWnd::OnTimer(int32_t tickMs) {
  CMiniGame_BaseWnd::OnTimer(tickMs);
  if (m_Run.Tick(TicksPerSecond())) UpdateTimeText();
  if (m_bPageTimer && m_Run.m_nSeconds >= m_nPageEnd) {
    if (ShowNextPage(1) == 0) EndRememberPhase();
  }
  if (m_TimePicture.GetFrameCount() > 1 && !m_bQuestionPhase) {
    m_TimePicture.Tick();
    Invalidate();
  }
}

void CIVGameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr) return;
  if (m_BackSurface.GetWidth() != 0) surface->Blit(x + m_rcBackImg.left, y + m_rcBackImg.top, &m_BackSurface);
  if (!m_bQuestionPhase && m_TimePicture.GetFrameCount() > 0) {
    m_TimePicture.Draw(surface, -1, x + m_ptTimePicture.x, y + m_ptTimePicture.y, nullptr, EFX_COLORKEY);
  }
}

int32_t CIVGameWnd::OnKeyDown(int32_t code) {
  Invalidate();
  return NavigateByKey(code);
}

int32_t CIVGameWnd::OnRawKeyDown(int32_t, int32_t deviceKey) {
  // The browsing keys look through the library while the pages are shown;
  // during the questions they would lay pages over an open question.
  if (!m_bRememberPhase) return CE_KEY_NOT_TAKEN;
  const int32_t count = m_Level.m_nValuesCount;
  switch (deviceKey) {
    case 'Z':
    case 'z':
      m_Values.BrowseRebuild(ReadContext(), IVSeparators(GetDecimalPoint(), GetThousandsSep()));
      ETrace("iv library %d", static_cast<int>(m_Values.m_aShown.size()));
      m_nShownPos = 0;
      ShowNextPage(0);
      break;
    case 'X':
    case 'x':
      m_nShownPos -= count;
      if (m_nShownPos < count) m_nShownPos = 0;
      ShowNextPage(0);
      break;
    case 'C':
    case 'c':
      if (m_nShownPos + count <= static_cast<int32_t>(m_Values.m_aValues.size())) m_nShownPos += count;
      ShowNextPage(0);
      break;
    default:
      break;
  }
  return CE_KEY_NOT_TAKEN;
}

int32_t CIVGameWnd::SaveGameState(SIniSectionInfo* section) { return CIV_Run::SaveState(section); }

int32_t CIVGameWnd::LoadGameState(SIniSectionInfo* section) {
  const char* problem = nullptr;
  const int loaded = CIV_Run::LoadState(section, games::iv::kDescriptor.shell->stateKey, &problem);
  if (loaded != 1 && problem != nullptr) {
    EDebugPrintUtf8(
        (std::string("IV: the saved run is refused (it holds ") + problem + ", another game's key); the game starts afresh.")
            .c_str());
  }
  return loaded;
}
