// AntHead's game window and shell: see anthead_game_wnd.h.
#include "games/anthead/anthead_game_wnd.h"

#include <string>

#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "games/anthead/anthead_descriptor.h"
#include "games/common/shell_template.h"
#include "platform/debug.h"
#include "app/application.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

class CAntHead_MainWnd : public CGameShellWnd {
 public:
  // Adds nothing to the common shell; AntHead's traits come from the descriptor's shell row.
  CAntHead_MainWnd() : CGameShellWnd(*games::anthead::kDescriptor.shell) {}
};

}  // namespace

CMiniGame_BaseWnd* MakeAntHeadShell() { return new CAntHead_MainWnd; }
CMiniGame_BaseWnd* MakeAntHeadGameWnd() { return new CAntHead_GameWnd; }

// The default source is a call of the program's Random(); the other constructor accepts any source
// for the model.
CAntHead_GameWnd::CAntHead_GameWnd() : CAntHead_GameWnd([] { return Random(); }) {}

CAntHead_GameWnd::CAntHead_GameWnd(CAntHead_FieldModel::RandomSource random)
    : CGameFrameWnd(*games::anthead::kDescriptor.frame), m_Model(std::move(random)) {}

CAntHead_GameWnd::~CAntHead_GameWnd() {
  // The info text is destroyed only when its layout loaded and the window still exists.
  if (m_bInfoText && IsValidWnd(&m_InfoText)) ::Destroy(&m_InfoText, 0);
  // The field and the bar hold the model, which goes with this window's
  // members: they go first.
  DeleteFieldAndBar();
}

CGameFieldWnd* CAntHead_GameWnd::MakeField() { return new CAntHead_GameField(m_Model.Field()); }
CGameBarWnd* CAntHead_GameWnd::MakeBar() { return new CAntHead_GameMenuBottom; }
void CAntHead_GameWnd::LoadTuning(const SIniSectionInfo* section) { m_Model.ReadScoreArrays(section); }

int32_t CAntHead_GameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  // A failure of the common frame comes back unchanged, before anything AntHead-specific is built.
  const int32_t created = CGameFrameWnd::Create(id, rect, parent, flags);
  if (created != 0) return created;
  // The info text is optional: without its section, or when its layout fails, m_bInfoText stays
  // false and the destructor leaves it alone.
  if (const SIniSectionInfo* info = GetGamesIni().FindSection("ant_head_info_txt")) {
    m_bInfoText = m_InfoText.LoadLayout(IDW_ANT_HEAD_INFO_TXT, nullptr, this, 0x30000, info) == 0;
  }
  // Not zeroed: the copy below covers every pixel.
  if (m_surfClean.Create(m_surfBack.GetWidth(), m_surfBack.GetHeight(), m_surfBack.GetFormat(), false) != 0) {
    return CE_E_FAIL;
  }
  // m_surfClean keeps the background the frame's Create painted; Paint starts each repaint of the
  // board from this copy.
  m_surfClean.Blit(0, 0, &m_surfBack);
  return 0;
}

int32_t CAntHead_GameWnd::SetGameInfo(SMiniGameInfo* info) {
  if (CMiniGame_BaseWnd::SetGameInfo(info) != 0 || info == nullptr) return CE_E_FAIL;
  // The clamped difficulty is written back into the run record, so the record holds what is
  // played: 2 stays 2, 5 becomes 1.
  info->Difficulty = CAntHead_GameModel::PlayableDifficulty(info->Difficulty);
  // An assessment run plays the "bm_*" records.
  m_Model.Field().SetLevelSource(GetGamesIni().FindSection("ant_head_game_field"),
                                 (info->MGFlags & MGF_BRAIN_MARK) != 0);
  return StartLevel(info->Difficulty, 1);
}

int32_t CAntHead_GameWnd::StartLevel(int32_t difficulty, int32_t level) {
  // Without a field there is nothing to play; any failure of the model's level is reported as
  // CE_E_LAYOUT, whatever its own code.
  if (m_pField == nullptr) return CE_E_FAIL;
  StartGameTimer();
  if (m_Model.StartLevel(difficulty, level) != 0) return CE_E_LAYOUT;
  ETrace("anthead level difficulty %d boards %d", static_cast<int>(m_Model.m_nDifficulty),
         static_cast<int>(m_Model.Field().m_GenVar[3]));
  Invalidate();
  return 0;
}

void CAntHead_GameWnd::OnTimer(int32_t tickMs) {
  // The frame's timer work runs first, then the model's clock advances by one tick, whatever
  // tickMs is.
  CGameFrameWnd::OnTimer(tickMs);
  m_Model.Tick();
}

void CAntHead_GameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  CAntHead_GameField* field = Field();
  // The background is rebuilt only when the field asks for it and the clean copy exists (zero
  // width means Create never made it), in the order clean background, creatures, then the bar's
  // target features on top.
  if (field != nullptr && field->NeedsRepaint() && m_surfClean.GetWidth() != 0) {
    m_surfBack.Blit(0, 0, &m_surfClean);
    field->PaintItems(&m_surfBack);
    if (CAntHead_GameMenuBottom* bar = Bar()) {
      bar->DrawTargetFeatures(&m_surfBack, m_Model.Field().m_GenVar[1], m_Model.Field().m_dwFeaturesFilter);
    }
  }
  CGameFrameWnd::Paint(surface, x, y, param);
}

int32_t CAntHead_GameWnd::CheckGameOver() {
  // Not over, or no field: 0 and play goes on. Otherwise the clock stops, the result is written
  // and traced, then play ends and the run finishes, in that order.
  if (m_pField == nullptr || !m_Model.IsGameOver()) return 0;
  StopGameTimer();
  CalcResults();
  ETrace("anthead finished score %d time %d right %d wrong %d",
         m_pGameInfo != nullptr ? static_cast<int>(m_pGameInfo->PlayerScore) : 0,
         m_pGameInfo != nullptr ? static_cast<int>(m_pGameInfo->PlayerTime) : 0,
         static_cast<int>(m_Model.Field().m_nMovesRight), static_cast<int>(m_Model.Field().m_nMovesWrong));
  EndPlay();
  FinishGame(0);
  return 1;
}

void CAntHead_GameWnd::CalcResults() {
  if (m_pGameInfo == nullptr || m_pField == nullptr) return;
  const SAntHeadResult result = m_Model.CalcResults(kGameTicksPerSecond);
  // An unscored run copies only PlayerScore; the record's other fields keep what they held.
  if (result.scored) {
    m_pGameInfo->TakeResult(result);
  } else {
    m_pGameInfo->PlayerScore = result.PlayerScore;
  }
}

int32_t CAntHead_GameWnd::SaveGameState(SIniSectionInfo* section) {
  // A missing field counts as saved (1) with nothing written; the model writes only when both
  // section and field exist.
  if (section == nullptr) return 0;
  if (m_pField == nullptr) return 1;
  return m_Model.SaveGameState(section);
}

int32_t CAntHead_GameWnd::LoadGameState(SIniSectionInfo* section) {
  // m_bTickChildren is set to 1 on every path, the early returns included.
  m_bTickChildren = 1;
  if (section == nullptr || m_pField == nullptr) return 0;
  const char* problem = nullptr;
  const int result = m_Model.LoadGameState(section, &problem);
  // The game timer restarts whether or not the restore succeeded.
  StartGameTimer();
  if (result != 1) {
    // The fresh level the shell started stays; the saved run is not trusted.
    EDebugPrintUtf8((std::string("Err:CAntHead_GameWnd::LoadGameState(): the saved board is damaged: ") +
                     (problem != nullptr ? problem : "unknown"))
                        .c_str());
    return 0;
  }
  const CAntHead_FieldModel& field = m_Model.Field();
  ETrace("anthead restored boards left %d time %u creatures %d target %u", static_cast<int>(field.m_nFieldsLeft),
         static_cast<unsigned>(m_Model.m_dwTimer), static_cast<int>(field.ItemCount()),
         field.ItemCount() > 0 ? static_cast<unsigned>(field.Item(0).features) : 0u);
  Invalidate();
  return 1;
}
