// What CC's window tests share: the framework's trainer fixture with CC's
// pictures (one plain colour each, the glyph strip a colour per frame so a
// pixel tells which glyph was drawn), a small games layout written as text
// (registry, CC's sections and levels), a manager whose table holds CC's
// shell, and helpers that start a run, find its windows and type answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "games/cc/cc_edit_wnd.h"
#include "games/cc/cc_game_wnd.h"
#include "games/cc/cc_howmuch_field.h"
#include "gui/controls/button.h"
#include "tests/games/common/minigame_test_support.h"

CMiniGame_BaseWnd* MakeCCShell();

namespace tovali::test {

inline constexpr uint32_t kCCBack = 12001;
inline constexpr uint32_t kCCEdit = 12002;
inline constexpr uint32_t kCCNumbers = 12003;
inline constexpr uint32_t kCCPad = 12004;
inline constexpr uint32_t kCCPadPressed = 12005;
inline constexpr int32_t kCCGlyphWidth = 10;

// The colour of glyph frame k in the test strip.
inline ECOLOR CCGlyphColour(int32_t frame) { return ERgb(static_cast<uint32_t>(10 + 15 * frame), 200, 60); }

// Screen geometry of the test layout: the shell lies at (0, 96); the edit
// window (200 x 40) is centred at the field's top 30; its glyphs start 5
// pixels in and 10 down; the pad's buttons are 40 x 30 on a 50 x 40 grid.
inline constexpr int32_t kShellTop = 96;
inline constexpr int32_t kEditLeft = 140;
inline constexpr int32_t kEditTop = kShellTop + 30;
inline constexpr int32_t kGlyphLeft = kEditLeft + 5;
inline constexpr int32_t kGlyphTop = kEditTop + 10;

// Field position of the pad button of digit d (10: backspace).
inline efcPoint CCPadCell(int32_t d) {
  if (d == 10) return {150, 320};
  if (d == 0) return {100, 320};
  return {100 + 50 * ((d - 1) % 3), 200 + 40 * ((d - 1) / 3)};
}

inline std::string CCButtonSections() {
  std::string text;
  for (int32_t i = 0; i <= 10; ++i) {
    const efcPoint at = CCPadCell(i);
    text += i == 10 ? "[cc_answer_lev_bckspc_btn]\n" : "[cc_answer_lev_btn" + std::to_string(i + 1) + "]\n";
    text += "rect = " + std::to_string(at.x) + " " + std::to_string(at.y) + " 40 30\n";
    text += "rel_ID = 12004 0 0 0\npres_ID = 12005 0 0 0\n";
  }
  return text;
}

// CC's sections; "@LEVELS@" is replaced by the level sections given.
inline std::string CCLayoutText(const std::string& levels) {
  std::string text = R"(
[cc_easy]
mg_id = 1030
ID = 103
diff = 0
name = CC easy
short_name = CC
level_up_param = 100 600 2 1
[cc_medium]
mg_id = 1031
ID = 103
diff = 1
name = CC medium
short_name = CC
level_up_param = 100 450 2 0
[cc_hard]
mg_id = 1032
ID = 103
diff = 2
name = CC hard
short_name = CC
level_up_param = 100 350 2 0
[cc_help]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Help
[cc_show_results]
items_count = 1
i1_title = Right
i1_text = @P1
[cc_trainer_back_img]
image_rect = 0 0 480 704
image = 12001
[cc_game_wnd]
rect = 0 0 480 704
back_img_rect = 0 0 480 704
back_img = 12001
[cc_gmb_bottom]
rect = 0 680 480 24
[cc_field]
rect = 0 0 480 704
m_nEditRectTop = 30
[cc_operations_txt]
text_rect = 0 80 480 20
text = Left: %d
[cc_edit_wnd]
edit_img = 12002
numbers_img = 12003
leftright_border_thickness = 5
updown_border_thickness = 10
m_nScrollSpeed = 12
wrong_move_time = 2
wrong_move_color = 213 94 0 0
wrong_move_thick = 2
[cc_lev_buttons]
buttons_count = 10
)" + CCButtonSections() + levels;
  return text;
}

// Easy 10..99 additions (every answer has two digits) needing 3 answers;
// medium needing 2; hard needing 1; the assessment's levels alike.
inline std::string CCTestLevels() {
  std::string text;
  const char* const chains[3] = {"3", "2", "1"};
  for (int32_t level = 0; level < 6; ++level) {
    text += "[cc_lev_" + std::to_string(level) + "]\nm_nMinLevValue = 10\nm_nMaxLevValue = 99\nm_Ops = 1 0\n";
    text += std::string("m_nChainCount = ") + chains[level % 3] + "\nm_nMinOperand = 1\n";
  }
  return text;
}

inline std::string CCGamesLayout(const std::string& levels = CCTestLevels()) {
  return "[mini_games]\ndef_opened_gmid_arr = 1 1030\ntotal_games_count = 1\n"
         "game = cc_easy\ngame = cc_medium\ngame = cc_hard\n"
         "[trainer_msg_ready_begin]\nitem_count = 1\n1_type = 1 1 0 0 -1 40 0 0\n1_value = Ready @GAME\n" +
         CCLayoutText(levels);
}

inline const SGameShellEntry kCCShellRows[] = {{GID_CC, "#ARIT", &MakeCCShell}};

class CCManager : public CMiniGames_ManagerWnd {
 public:
  CCManager() : CMiniGames_ManagerWnd(GameShellTable(kCCShellRows)) {}
  void OnGameFinished(int32_t aborted) override {
    finished.push_back(aborted);
    CMiniGames_ManagerWnd::OnGameFinished(aborted);
  }
  std::vector<int32_t> finished;
};

class CCWindowTest : public MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    AddPicture(kCCBack, 480, 704);
    AddPicture(kCCEdit, 200, 40);
    AddPicture(kCCPad, 40, 30);
    AddPicture(kCCPadPressed, 40, 30, 2);
    std::vector<art::RgbaImage> glyphs;
    for (int32_t k = 0; k < 16; ++k) {
      const ECOLOR c = CCGlyphColour(k);
      glyphs.emplace_back(kCCGlyphWidth, 20, art::Rgba(ERed(c), EGreen(c), EBlue(c)));
    }
    std::vector<uint8_t> strip = art::MakeStrip("32_", glyphs, art::kMagenta);
    pictures_[kCCNumbers] = std::string(strip.begin(), strip.end());
    OpenPictures();
  }
  void TearDown() override {
    if (cc_) cc_.reset();
    MiniGameTest::TearDown();
  }
  // The trainer, the layout and a manager with CC's shell.
  void MakeCCManager(const std::string& games = CCGamesLayout()) {
    MakeTrainer();
    GamesLayout(games);
    cc_ = std::make_unique<CCManager>();
    ASSERT_EQ(cc_->Create(IDW_GAMES_MANAGER, efcRect{0, kShellTop, 480, 800}, recRoot_.get(), 0), 0);
    ASSERT_EQ(cc_->LoadGames(), 0);
  }
  // Starts a variant and presses Next through help and ready into play.
  void StartPlay(uint32_t mgid = 1030, uint32_t flags = MGF_FREE_PLAY) {
    ASSERT_EQ(cc_->StartGame(mgid, flags), 0);
    CGameShellWnd* shell = CCShell();
    ASSERT_NE(shell, nullptr);
    for (int32_t i = 0; i < 2 && shell->GetGameState() < GS_PLAY; ++i) {
      shell->ProcessMessage(MSG_TRAINER_NEXT, nullptr, 0);
    }
    ASSERT_EQ(shell->GetGameState(), GS_PLAY);
    ASSERT_NE(Game(), nullptr);
    Frame();
  }
  CGameShellWnd* CCShell() { return cc_ ? static_cast<CGameShellWnd*>(cc_->GetGameWnd()) : nullptr; }
  CCCGameWnd* Game() {
    CGameShellWnd* shell = CCShell();
    return shell != nullptr ? dynamic_cast<CCCGameWnd*>(shell->GetGameField()) : nullptr;
  }
  CCC_HowmuchField* Field() { return Game()->Field(); }
  CCC_FieldModel& Answers() { return Game()->Model()->Field(); }
  CCC_EditWnd* Edit() { return Field()->EditWnd(); }
  int32_t Answer() { return Answers().Generator().m_nNextValue; }
  std::string StepText() { return CUtf8String(Answers().EditText()).GetText(); }
  // The edit window's glyphs as text (frames back to characters).
  std::string EditGlyphs() {
    static const char kChars[] = "0123456789?-+/*=";
    std::string text;
    for (int32_t frame : Edit()->Glyphs()) text += kChars[frame];
    return text;
  }
  // A digit through the field's command, as a pad button or a key sends it.
  void Command(int32_t command) { SendMessage(Field(), CEM_COMMAND, nullptr, command); }
  void TypeNumber(const std::string& digits) {
    for (char d : digits) Command(CMD_CC_DIGIT_0 + (d - '0'));
  }
  // The frame that shows a whole typed answer, then the one whose tick
  // judges it.
  void ShowAndJudge() {
    Frame();
    Frame();
  }
  efcPoint PadScreenPoint(int32_t d) {
    const efcPoint at = CCPadCell(d);
    return {at.x + 20, at.y + 15 + kShellTop};
  }
  void TapPad(int32_t d) {
    const efcPoint at = PadScreenPoint(d);
    Tap(at.x, at.y);
  }
  // Ticks with paints until the edit window rests.
  void SettleSlide() {
    for (int32_t i = 0; i < 100 && Edit()->IsSliding(); ++i) Frame();
    Frame();
  }

  std::unique_ptr<CCManager> cc_;
};

}  // namespace tovali::test
