// RB's board window (games/rb/rb_game_field.h).
#include "games/rb/rb_game_field.h"

#include "app/application.h"
#include "foundation/result_codes.h"
#include "games/rb/rb_game.h"
#include "games/rb/rb_game_wnd.h"
#include "gui/focus_look.h"
#include "resources/ini_parser.h"

CRBGameField::CRBGameField(CRBGameWnd* game) : game_(game) { m_bFocusable = 1; }

int32_t CRBGameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (game_ == nullptr) return CE_E_LAYOUT;
  const int32_t result = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (result != 0) return result;
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  goodMove_.Load(section->GetUInt("good_move_sound", 0), 0);
  wrongMoveSound_.Load(section->GetUInt("wrong_move_sound", 0), 0);
  wallHit_.Load(section->GetUInt("wall_hit_sound", 0), 0);
  wrongMove_.Load(section);
  // A layout may let the board take the pen a little beyond its rectangle;
  // without the key the board's own rectangle is its hit area.
  efcRect margins{};
  if (section->GetRectRaw("stylus_size_up_rect", &margins)) m_rcHitMargins = margins;
  // Without its pictures the board is not drawn, but the ball still rolls.
  theme_.LoadFromLayout(GetGamesIni(), nullptr);
  return 0;
}

void CRBGameField::PlayOnce(CePlaySound& sound) {
  sound.Stop();
  sound.Play(1, 50);
}

void CRBGameField::ShowWrongMove() {
  wrongMove_.Start();
  Invalidate();
}

int32_t CRBGameField::OnKeyDown(int32_t code) {
  CRBGame* play = game_->Play();
  if (play == nullptr) return CE_KEY_NOT_TAKEN;
  static const ERBDirection kKeys[4] = {ERBDirection::kUp, ERBDirection::kDown, ERBDirection::kLeft,
                                        ERBDirection::kRight};
  if (IsArrowKey(code)) {
    play->PushKey(kKeys[code - 1]);
  } else {
    play->OnOtherKey();
  }
  Invalidate();
  return IsArrowKey(code) ? CE_KEY_TAKEN : CE_KEY_NOT_TAKEN;
}

int32_t CRBGameField::OnKeyUp(int32_t code) { return IsArrowKey(code) ? CE_KEY_TAKEN : CE_KEY_NOT_TAKEN; }

int32_t CRBGameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  CRBGame* play = game_->Play();
  if (play == nullptr) return CE_PEN_TAKEN;
  if (GetFocusWnd() != this) {
    SetFocus(nullptr);
    SetFocus(this);
  }
  // Measured from the ball's middle, not its corner: the arrows stand
  // centred on its sides, and from the corner a tap on the left arrow
  // would weigh as much down as left (the left arrow's middle lies as far
  // below the corner as to its left).
  const efcPoint middle = BallMiddle();
  play->PushToward(efcPoint{pt.x - middle.x, pt.y - middle.y});
  Invalidate();
  return CE_PEN_TAKEN;
}

efcPoint CRBGameField::BallMiddle() const {
  efcPoint size = theme_.BallSize();
  // Without its picture the ball is a cell's size.
  if ((size.x <= 0 || size.y <= 0) && game_->Play() != nullptr) size = game_->Play()->Run().g_RBCellSize;
  return efcPoint{lastBall_.x + size.x / 2, lastBall_.y + size.y / 2};
}

void CRBGameField::ListPenTargets(std::vector<SPenTarget>* out) {
  // The pen's ways are the arrows where they show: before they fade in, or
  // while the ball rolls, the board shows nothing to tap.
  CRBGame* play = game_->Play();
  if (play == nullptr) return;
  static const char* const kWhat[4] = {"up arrow", "down arrow", "left arrow", "right arrow"};
  for (int32_t i = 0; i < 4; ++i) {
    efcRect arrow{};
    if (theme_.ArrowRect(*play, static_cast<ERBDirection>(i), GetFocusWnd() == this, &arrow)) {
      out->push_back(SPenTarget{arrow, kWhat[i]});
    }
  }
}

void CRBGameField::OnTimer(int32_t tickMs) {
  CGameFieldWnd::OnTimer(tickMs);
  // A pen on the bar, or the window as it is made, leaves the focus on
  // nothing or on the game window, which pass the keys on to the board: the
  // board takes it, so its look is that of the window the keys reach.
  CeWnd* focus = GetFocusWnd();
  if (GetActiveWnd() == game_ && (focus == nullptr || focus == game_) && game_->FocusTabStop(this, 1) == 0) {
    SetFocus(this);
  }
  theme_.Tick();
  if (wrongMove_.Tick()) Invalidate();
  CRBGame* play = game_->Play();
  if (play == nullptr || play->RunFinished() || play->Run().g_GameOverFlag != 0) return;
  const SRBStep step = play->StepBall();
  switch (step.move) {
    case RB_TRY_LOST:
    case RB_LAST_TRY_LOST:
      ShowWrongMove();
      PlayOnce(wrongMoveSound_);
      break;
    case RB_BALL_STOPPED: PlayOnce(wallHit_); break;
    case RB_BALL_EXITED: PlayOnce(goodMove_); break;
    default: break;
  }
  // The ball and its pointers are animated; the arrows fade in.
  Invalidate();
}

void CRBGameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  CRBGame* play = game_->Play();
  if (play == nullptr || play->Field() == nullptr) return;
  const bool focused = GetFocusWnd() == this;
  theme_.PaintPieces(surface, x, y, *play, focused);
  // The ball is the board's cursor: the keys roll it, from the board's first
  // frame. The arrows that fade in around it once it has rested a while are
  // a hint of where it may go, not the look: rolling, or resting before
  // they show, the ball still takes the keys.
  if (focused) ReportFocusLook(this);
  lastBall_ = efcPoint{play->Field()->m_Ball.x, play->Field()->m_Ball.y};
  wrongMove_.Paint(surface, x, y);
}

void CRBGameField::PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) {
  CRBGame* play = game_->Play();
  if (play == nullptr || play->Field() == nullptr) return;
  theme_.PaintBoard(surface, x, y, *play->Field());
}
