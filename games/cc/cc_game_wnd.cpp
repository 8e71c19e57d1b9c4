// CC's playing window and bottom bar: see cc_game_wnd.h.
#include "games/cc/cc_game_wnd.h"

#include <new>
#include <string>

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "games/cc/cc_descriptor.h"
#include "games/cc/cc_howmuch_field.h"
#include "games/cc/cc_tuning.h"
#include "gui/controls/button.h"
#include "gui/screens/background_painter.h"
#include "platform/input.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Raw key classes of the backspace and delete keys.
constexpr int32_t kRawBackspace = 257;
constexpr int32_t kRawDelete = 258;

// The name of a level's layout section.
std::string LevelSectionName(int32_t level) { return "cc_lev_" + std::to_string(level); }

// Why the level a run asks for cannot be played (its section and data, the
// pad's section, a first step), or null. Tried on a scratch generator with
// a fixed source, so the run's own draws stay as a pinned seed makes them.
const char* LevelProblem(const CCC_GameModel& model, int32_t level) {
  SCCLevelParams params;
  if (model.LoadLevelParams(level, &params) != 0) return "the level's section is missing";
  if (const char* bad = CheckCCLevelParams(params)) return bad;
  if (GetGamesIni().FindSection("cc_lev_buttons") == nullptr) return "the pad's section is missing";
  uint32_t state = 1;
  CCC_StepGenerator probe([&state] { return static_cast<int32_t>((state = state * 1103515245u + 12345u) >> 17); });
  if (probe.SetLevel(params, level) != 0 || probe.GenerateStep() != 0) return "no step can be made";
  return nullptr;
}

// A level's data no run can play is damage of the layout that holds it.
void ReportLevelFailure(const char* where, int32_t level, const char* problem) {
  const std::string name = LevelSectionName(level);
  RefuseLayoutValue((std::string("CCCGameWnd::") + where + "()").c_str(), GetGamesIni().FindSection(name.c_str()),
                    nullptr, "the level " + std::to_string(level) + " of CC cannot start: " + problem);
}

}  // namespace

// ---------------------------------------------------------------------------
// The bar

void CCCGameMenuBottom::OnTimer(int32_t tickMs) {
  CeWnd::OnTimer(tickMs);
  if (m_pScore != nullptr) m_pScore->Tick(kGameTicksPerSecond);
}

int32_t CCCGameMenuBottom::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  return message == CEM_COMMAND ? CE_MSG_HANDLED : CE_MSG_NOT_HANDLED;
}

// ---------------------------------------------------------------------------
// The game window

CCCGameWnd::CCCGameWnd() : CGameFrameWnd(*games::cc::kDescriptor.frame) {}

CCCGameWnd::~CCCGameWnd() {
  // The field and the bar go first (the frame's destructor), but they point
  // into the model: cut them loose before the model goes.
  if (CCC_HowmuchField* field = Field()) field->SetModel(nullptr);
  if (CCCGameMenuBottom* bar = Bar()) bar->SetScore(nullptr);
}

CGameFieldWnd* CCCGameWnd::MakeField() { return new (std::nothrow) CCC_HowmuchField; }
CGameBarWnd* CCCGameWnd::MakeBar() { return new (std::nothrow) CCCGameMenuBottom; }

CCC_HowmuchField* CCCGameWnd::Field() const {
  return m_pField != nullptr && IsValidWnd(m_pField) ? static_cast<CCC_HowmuchField*>(m_pField) : nullptr;
}

CCCGameMenuBottom* CCCGameWnd::Bar() const {
  return m_pBar != nullptr && IsValidWnd(m_pBar) ? static_cast<CCCGameMenuBottom*>(m_pBar) : nullptr;
}

void CCCGameWnd::LoadTuning(const SIniSectionInfo* section) {
  SCCTuning& tuning = GameTuning<SCCTuning>();
  LoadTuningKeys(section, kCCTuningKeys, tuning);
  section->GetRect("back_img_rect", &m_rcBackImg);
  m_pModel = std::make_unique<CCC_GameModel>(&GetGamesIni(), tuning, [] { return Random(); });
}

int32_t CCCGameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  if (GetGamesIni().FindSection("cc_game_wnd") == nullptr) {
    return RefuseMissingSection("CCCGameWnd::Create()", &GetGamesIni(), "cc_game_wnd");
  }
  const int32_t made = CGameFrameWnd::Create(id, rect, parent, flags);
  if (made != 0) return made;
  if (m_pModel == nullptr || Field() == nullptr) return CE_E_RESOURCE;
  Field()->SetModel(m_pModel.get());
  Field()->m_pNotify = this;
  if (Bar() != nullptr) Bar()->SetScore(&m_pModel->Score());
  // No stop is current until the pad is made.
  m_nTabPos = -1;

  // The run's level is known from the shell's record: a level that cannot
  // start makes the window fail here, so the run ends with an error instead
  // of showing a field with nothing to answer.
  auto* shell = dynamic_cast<CMiniGame_BaseWnd*>(parent);
  if (const SMiniGameInfo* info = shell != nullptr ? shell->GetGameInfo() : nullptr) {
    const int32_t level = CCC_GameModel::LevelNumber(info->Difficulty, (info->MGFlags & MGF_BRAIN_MARK) != 0);
    if (const char* problem = LevelProblem(*m_pModel, level)) {
      ReportLevelFailure("Create", level, problem);
      return CE_E_RESOURCE;
    }
  }
  return 0;
}

bool CCCGameWnd::AssessmentRun() const {
  return m_pGameInfo != nullptr && (m_pGameInfo->MGFlags & MGF_BRAIN_MARK) != 0;
}

void CCCGameWnd::PaintToolbarBorder() {
  if (const SIniSectionInfo* border = GetGamesIni().FindSection("cc_toolbar_lev_border")) {
    PaintBackground(&m_surfBack, border);
  }
}

bool CCCGameWnd::LoadBackImage() {
  const SIniSectionInfo* section = GetGamesIni().FindSection("cc_game_wnd");
  if (section == nullptr) return false;
  section->GetRect("back_img_rect", &m_rcBackImg);
  if (!section->LoadSurface(&m_surfBack, "back_img")) return false;
  ERect whole{0, 0, static_cast<int32_t>(m_surfBack.GetWidth()), static_cast<int32_t>(m_surfBack.GetHeight())};
  m_surfBack.SetClipRect(&whole);
  return true;
}

int32_t CCCGameWnd::StartLevel(int32_t difficulty, int32_t) {
  m_nDifficulty = CCC_GameModel::LevelNumber(difficulty, AssessmentRun());
  CCC_HowmuchField* field = Field();
  if (field == nullptr) return CE_E_FAIL;
  StartGameTimer();
  PaintToolbarBorder();
  if (field->InitLevel(m_nDifficulty) != 0) {
    const char* problem = LevelProblem(*m_pModel, m_nDifficulty);
    ReportLevelFailure("StartLevel", m_nDifficulty, problem != nullptr ? problem : "its pad cannot be made");
  }
  // The game window took the focus as it was made; the pad shows it from
  // the level's first frame.
  FocusPadCentre();
  m_bFinished = false;
  Invalidate();
  return 0;
}

void CCCGameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface != nullptr && m_surfBack.GetWidth() != 0) {
    surface->Blit(x + m_rcBackImg.left, y + m_rcBackImg.top, &m_surfBack);
  }
}

void CCCGameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  if (!m_bFinished) return;
  // One tick after the last right answer: the shell hides this window when
  // the finish reaches it, so it is told once.
  m_bFinished = false;
  StopGameTimer();
  FinishGame(0);
}

void CCCGameWnd::FocusPadCentre() {
  CCC_HowmuchField* field = Field();
  CeButton* centre = field != nullptr ? field->CentreButton() : nullptr;
  if (centre == nullptr) return;
  m_nTabPos = IndexOfTabStop(centre);
  // The centre takes the focus, not only the tab position: held by this
  // window, the keys showed no ring and Return pressed nothing.
  FocusTabStop(centre, 1);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(centre, 0);
}

void CCCGameWnd::TypeCommand(int32_t command) {
  if (CCC_HowmuchField* field = Field()) SendMessage(field, CEM_COMMAND, nullptr, command);
}

int32_t CCCGameWnd::OnRawKeyDown(int32_t rawClass, int32_t deviceKey) {
  Invalidate();
  if (Field() == nullptr) return CE_KEY_NOT_TAKEN;
  // A digit key types through the character it makes (OnChar); taken here
  // so that no pad button acts on it as well.
  if (deviceKey >= '0' && deviceKey <= '9') return CE_KEY_TAKEN;
  // The desktop's Delete key has no raw class of its own: taken by its code.
  if (rawClass == kRawBackspace || rawClass == kRawDelete || deviceKey == EKEY_DELETE) {
    TypeCommand(CMD_CC_BACKSPACE);
    return CE_KEY_TAKEN;
  }
  return CE_KEY_NOT_TAKEN;
}

int32_t CCCGameWnd::OnChar(int32_t character, int32_t) {
  if (character < '0' || character > '9' || Field() == nullptr) return CE_KEY_NOT_TAKEN;
  Invalidate();
  TypeCommand(CMD_CC_DIGIT_0 + (character - '0'));
  return CE_KEY_TAKEN;
}

// After pen input the focus is on the pad's centre: the first arrow walks
// from there, which the player knows.
int32_t CCCGameWnd::OnKeyDown(int32_t code) {
  Invalidate();
  m_bPenMode = false;
  return NavigateByKey(code);
}

int32_t CCCGameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CMiniGame_BaseWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  switch (message) {
    case MSG_CC_CHAIN_DONE: {
      if (m_pModel == nullptr) return CE_MSG_HANDLED;
      const SRunResult result = m_pModel->Result();
      if (m_pGameInfo != nullptr) m_pGameInfo->TakeResult(result);
      ETrace("cc done %d %d %d %d", static_cast<int>(result.PlayerScore),
             static_cast<int>(result.param[kCCRightAnswers]), static_cast<int>(result.param[kCCWrongAnswers]),
             static_cast<int>(result.PlayerTime));
      // Recorded at the last answer; the window finishes on its next tick.
      EndPlay();
      m_bFinished = true;
      return CE_MSG_HANDLED;
    }
    case MSG_CC_PAD_RANGE:
      m_nPadFirst = static_cast<int32_t>(reinterpret_cast<intptr_t>(p));
      m_nPadLast = static_cast<int32_t>(n);
      return CE_MSG_HANDLED;
    case MSG_CC_STEP_READY:
      if (m_bPenMode) {
        FocusPadCentre();
      } else if (CCC_HowmuchField* field = Field(); field != nullptr && field->CentreButton() != nullptr) {
        if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(field->CentreButton(), 0);
      }
      if (m_pModel != nullptr && ETraceEnabled()) {
        ETrace("cc step %s", CUtf8String(m_pModel->Field().EditText()).GetText());
      }
      return CE_MSG_HANDLED;
    case MSG_CC_FOCUS_PAD:
      SetFocus(nullptr);
      FocusPadCentre();
      m_bPenMode = true;
      return CE_MSG_HANDLED;
    case CEM_COMMAND:
      return CE_MSG_HANDLED;
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

int32_t CCCGameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr || m_pModel == nullptr) return 0;
  return m_pModel->SaveGameState(section);
}

int32_t CCCGameWnd::LoadGameState(SIniSectionInfo* section) {
  if (section == nullptr || m_pModel == nullptr || Field() == nullptr) return 0;
  const char* problem = nullptr;
  const int32_t restored = m_pModel->LoadGameState(section, &problem);
  if (restored != 1) {
    // A damaged chain is not trusted: the fresh level stays, and says why.
    std::string text = "Err:CCCGameWnd::LoadGameState(): the saved chain is refused (";
    text += problem != nullptr ? problem : "unknown";
    text += "); the game starts afresh.";
    EDebugPrintUtf8(text.c_str());
    return 0;
  }
  m_nDifficulty = m_pModel->m_nDifficulty;
  if (Field()->ShowRestoredChain() != 0) return 0;
  FocusPadCentre();
  StartGameTimer();
  // The fresh level this restore replaces drew the picture and its border in
  // the same frame: decoding it again would give the same pixels.
  if (m_surfBack.GetWidth() == 0 && LoadBackImage()) PaintToolbarBorder();
  m_bFinished = false;
  // Saved after the chain's last answer and before its end was taken: it
  // ends now, with the answers it holds.
  if (m_pModel->Field().m_nChainCount <= 0) ProcessMessage(MSG_CC_CHAIN_DONE, this, 0);
  Invalidate();
  return 1;
}
