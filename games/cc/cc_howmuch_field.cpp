// CC's answer field: see cc_howmuch_field.h.
#include "games/cc/cc_howmuch_field.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "games/cc/cc_edit_wnd.h"
#include "games/cc/cc_game_model.h"
#include "gui/controls/button.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Volume of the move sounds.
constexpr int32_t kMoveVolume = 50;

}  // namespace

CCC_HowmuchField::CCC_HowmuchField() = default;

CCC_HowmuchField::~CCC_HowmuchField() {
  DestroyPad();
  if (m_pEdit != nullptr) {
    if (IsValidWnd(m_pEdit)) m_pEdit->DeleteWnd();
    m_pEdit = nullptr;
  }
}

int32_t CCC_HowmuchField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  const SIniSectionInfo* section = GetGamesIni().FindSection("cc_field");
  if (section == nullptr || parent == nullptr || !IsValidWnd(parent)) return CE_E_LAYOUT;
  efcRect own = rect != nullptr ? *rect : efcRect{0, 0, parent->GetWidth(), parent->GetHeight()};
  section->GetRect("rect", &own);
  if (Create(id, own, parent, flags) != 0) return CE_E_FAIL;
  m_sndGood.Load(section->GetUInt("good_move_sound", 0), 0);
  m_sndWrong.Load(section->GetUInt("wrong_move_sound", 0), 0);
  if (const SIniSectionInfo* counter = GetGamesIni().FindSection("cc_operations_txt")) {
    if (m_CounterText.LoadLayout(IDW_CC_OPERATIONS_TEXT, nullptr, this, 0, counter) != 0) return CE_E_RESOURCE;
    m_bCounterMade = true;
    m_sCounterFormat = m_CounterText.m_strText;
    m_CounterText.SetText(L"");
    m_CounterText.Show(1);
  }
  return 0;
}

// ---- the pad ----

void CCC_HowmuchField::DestroyPad() {
  CTrainerWnd* trainer = GetTrainer();
  for (CeButton* button : m_Pad) {
    if (!IsValidWnd(button)) continue;
    // The trainer gives the focus back to the pad's centre; it must not keep
    // a button that is gone.
    if (trainer != nullptr && trainer->GetActiveGameWnd() == button) trainer->SetActiveGameWnd(nullptr, 0);
    if (IsValidWnd(m_pParent)) m_pParent->RemoveTabStop(button);
    button->DeleteWnd();
  }
  m_Pad.clear();
  m_pCentre = nullptr;
  m_nDigitButtons = 0;
}

int32_t CCC_HowmuchField::RebuildPad() {
  DestroyPad();
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* pad = games.FindSection("cc_lev_buttons");
  if (pad == nullptr) return CE_E_RESOURCE;
  CeWnd* game = IsValidWnd(m_pParent) ? m_pParent : nullptr;
  // At most one button per digit: more would send commands of no digit.
  const int32_t count = BoundedLayoutInt(pad, "buttons_count", 0, 0, 10);
  auto make = [this](int32_t command, const SIniSectionInfo* section) -> CeButton* {
    if (section == nullptr) return nullptr;
    auto* button = new (std::nothrow) CeButton;
    if (button == nullptr) return nullptr;
    if (button->LoadLayout(command, nullptr, this, CE_BTN_KEY_COMMAND, section) != 0) {
      button->DeleteWnd();
      return nullptr;
    }
    return button;
  };
  char name[40];
  for (int32_t i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "cc_answer_lev_btn%d", static_cast<int>(i + 1));
    CeButton* button = make(CMD_CC_DIGIT_0 + i, games.FindSection(name));
    if (button == nullptr) continue;
    m_Pad.push_back(button);
    if (i > 0 && game != nullptr) game->AddTabStop(button);
    if (i == 5) m_pCentre = button;
  }
  m_nDigitButtons = static_cast<int32_t>(m_Pad.size());
  // Digit 0 sits under 7 in the grid, so it follows 9 in the tab order.
  if (!m_Pad.empty() && game != nullptr) game->AddTabStop(m_Pad.front());
  if (CeButton* back = make(CMD_CC_BACKSPACE, games.FindSection("cc_answer_lev_bckspc_btn"))) {
    m_pBackspace = back;
    m_Pad.push_back(back);
    if (game != nullptr) game->AddTabStop(back);
  }
  if (game != nullptr && m_Pad.size() >= 2) {
    const intptr_t first = game->IndexOfTabStop(m_Pad[1]);
    const intptr_t last = game->IndexOfTabStop(m_Pad[m_Pad.size() - 2]);
    SendToParent(MSG_CC_PAD_RANGE, reinterpret_cast<void*>(first), last);
  }
  return 0;
}

void CCC_HowmuchField::PrepareCaptions() {
  // Captions follow the buttons' places in the list, as the pad's layout
  // numbers them, not their commands.
  for (int32_t i = 0; i < m_nDigitButtons; ++i) {
    wchar_t caption[4] = {static_cast<wchar_t>(L'0' + i % 10), 0, 0, 0};
    m_Pad[static_cast<size_t>(i)]->SetText(caption, -1);
  }
}

// ---- level start and restore ----

int32_t CCC_HowmuchField::MakeEditWnd() {
  if (m_pEdit != nullptr) {
    if (IsValidWnd(m_pEdit)) m_pEdit->DeleteWnd();
    m_pEdit = nullptr;
  }
  auto* edit = new (std::nothrow) CCC_EditWnd;
  if (edit == nullptr) return CE_E_FAIL;
  if (edit->CreateFromLayout(IDW_CC_EDIT, m_rcWnd, this, 0) != 0) {
    edit->DeleteWnd();
    return CE_E_FAIL;
  }
  edit->m_pNotify = this;
  m_pEdit = edit;
  return 0;
}

void CCC_HowmuchField::ShowStep() {
  if (m_pEdit != nullptr) m_pEdit->SetText(m_pModel->Field().EditText());
  SendToParent(MSG_CC_STEP_READY, nullptr, 0);
}

int32_t CCC_HowmuchField::InitLevel(int32_t level) {
  if (m_pModel == nullptr) return CE_E_FAIL;
  m_bChainOver = false;
  SCCLevelParams params;
  if (m_pModel->LoadLevelParams(level, &params) != 0 || CheckCCLevelParams(params) != nullptr) {
    return CE_E_RESOURCE;
  }
  if (RebuildPad() != 0) return CE_E_RESOURCE;
  if (MakeEditWnd() != 0) return CE_E_FAIL;
  const int32_t started = m_pModel->StartLevelNumber(level);
  if (started != 0) return started;
  m_bFocusRequest = false;
  PrepareCaptions();
  ShowStep();
  return 0;
}

int32_t CCC_HowmuchField::ShowRestoredChain() {
  if (m_pModel == nullptr) return CE_E_FAIL;
  m_bChainOver = false;
  if (RebuildPad() != 0) return CE_E_RESOURCE;
  if (MakeEditWnd() != 0) return CE_E_FAIL;
  m_bFocusRequest = false;
  PrepareCaptions();
  ShowStep();
  return 0;
}

// ---- typing and judging ----

void CCC_HowmuchField::Play(CePlaySound& sound) {
  sound.Stop();
  sound.Play(0, kMoveVolume);
}

void CCC_HowmuchField::OnVerdict(ECCVerdict verdict) {
  CCC_FieldModel& answers = m_pModel->Field();
  switch (verdict) {
    case ECCVerdict::kNone:
      return;
    case ECCVerdict::kWrong:
      Play(m_sndWrong);
      if (m_pEdit != nullptr) {
        m_pEdit->ShowWrongMove();
        m_pEdit->SetText(answers.EditText());
      }
      return;
    case ECCVerdict::kRight:
    case ECCVerdict::kChainDone:
    case ECCVerdict::kStalled:
      break;
  }
  // The complete equation slides left until its answer stands where the
  // step began; the next step waits in the edit window for the slide's end.
  if (m_pEdit != nullptr) {
    m_pEdit->SetText(answers.CompletedEquation());
    m_pEdit->ScrollBy(answers.SlideGlyphs());
  }
  ShowStep();
  if (verdict == ECCVerdict::kRight) {
    Play(m_sndGood);
    return;
  }
  if (verdict == ECCVerdict::kStalled) {
    // Only level data with no way on from this answer gets here: the run
    // ends with what was earned rather than wait for a step never made.
    EDebugPrintUtf8("Err:CCC_HowmuchField: the level allows no further step; the chain ends here.");
  }
  // Hidden here, the pad took the focused button with it and left a frame
  // with the keys on a control nobody sees.
  m_bChainOver = true;
  SendToParent(MSG_CC_CHAIN_DONE, nullptr, 0);
}

int32_t CCC_HowmuchField::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == CEM_KEY_COMMAND) {
    // A pad button clicked with the select key keeps the focus.
    m_bFocusRequest = false;
    return CE_MSG_NOT_HANDLED;
  }
  if (message != CEM_COMMAND || m_pModel == nullptr) return CE_MSG_NOT_HANDLED;
  const intptr_t command = n;
  if (command != CMD_CC_BACKSPACE && (command < CMD_CC_DIGIT_0 || command > CMD_CC_DIGIT_0 + 9)) {
    return CE_MSG_NOT_HANDLED;
  }
  if (m_bChainOver) return CE_MSG_HANDLED;
  m_bFocusRequest = true;
  CCC_FieldModel& answers = m_pModel->Field();
  if (command == CMD_CC_BACKSPACE) {
    if (!answers.m_TypedDigits.empty()) {
      answers.Backspace();
      if (m_pEdit != nullptr) m_pEdit->SetText(answers.EditText());
    }
    return CE_MSG_HANDLED;
  }
  const ECCVerdict verdict = answers.TypeDigit(static_cast<int32_t>(command - CMD_CC_DIGIT_0));
  if (verdict != ECCVerdict::kNone) {
    OnVerdict(verdict);
  } else if (m_pEdit != nullptr) {
    m_pEdit->SetText(answers.EditText());
  }
  return CE_MSG_HANDLED;
}

void CCC_HowmuchField::Paint(E2DSurface*, int32_t, int32_t, int32_t) {}

void CCC_HowmuchField::OnTimer(int32_t tickMs) {
  CeWnd::OnTimer(tickMs);
  if (m_pBackspace != nullptr && m_pModel != nullptr) {
    // The pen finds it taking back nothing while no digit is typed.
    m_pBackspace->m_pszPenInert = m_pModel->Field().m_TypedDigits.empty() ? "no digit is typed to take back" : nullptr;
  }
  if (m_pModel != nullptr && m_bCounterMade && m_pModel->Field().m_nChainCount != m_nShownCount) {
    m_nShownCount = m_pModel->Field().m_nChainCount;
    m_CounterText.SetText(FormatFromData(m_sCounterFormat.GetString(), {m_nShownCount}));
  }
  if (m_bFocusRequest) {
    m_bFocusRequest = false;
    SendToParent(MSG_CC_FOCUS_PAD, nullptr, 0);
  }
  // A whole answer is judged on the tick after the one that first found it
  // waiting: a frame has shown it by then, so the player sees what was typed
  // before the step moves on or the wrong frame shows. Judged while
  // painting, it changed what the frame had just drawn.
  if (m_pModel == nullptr || m_bChainOver || !m_pModel->Field().IsCheckPending()) {
    m_bCheckSeen = false;
  } else if (!m_bCheckSeen) {
    m_bCheckSeen = true;
  } else {
    m_bCheckSeen = false;
    OnVerdict(m_pModel->Field().CheckAnswer());
  }
}

int32_t CCC_HowmuchField::OnKeyDown(int32_t) { return CE_KEY_TAKEN; }

int32_t CCC_HowmuchField::OnStylusDown(efcPoint, const SStylusEvent*) {
  SendToParent(MSG_CC_FOCUS_PAD, nullptr, 0);
  return CE_PEN_TAKEN;
}

int32_t CCC_HowmuchField::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CCC_HowmuchField::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
