// Pairs' field window: see pairs_field.h.
#include "games/pairs/pairs_field.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "gui/focus_look.h"
#include "platform/debug.h"
#include "platform/surface.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Indexed by the SPairsKindPictures enum, so the order must match kClosed to kDisabled. Each key
// holds a resource id in a pairs_item section, and the key plus "_AnimParam" holds that picture's
// four animation values.
constexpr const char* kPictureKeys[SPairsKindPictures::kCount] = {
    "ClosedItemSprite", "ClosingItemSprite", "OpeningItemSprite",
    "OpenedItemSprite", "SolvedItemSprite",  "DisabledItemSprite"};
constexpr int32_t kWrongSoundVolume = 50;
// Slower animations than this are layout typos; they would hold a card for
// minutes.
constexpr int32_t kMaxTicksPerFrame = 60;
constexpr const char* kWhere = "CPairs_GameField::CreateFromLayout()";

// Ticks per frame are clamped again at every use, so 0 to kMaxTicksPerFrame holds whichever path
// filled anim.
int32_t TicksPerFrame(const int32_t anim[4]) { return std::clamp(anim[1], 0, kMaxTicksPerFrame); }

// How many ticks a turning picture takes to reach its last frame, played as
// a sprite plays it (a frame lasts ticks per frame + 1 ticks).
int32_t TurningTicks(const CeGLSprite& sprite, const int32_t anim[4]) {
  const int32_t frames = sprite.GetFrameCount();
  const int32_t step = anim[2];
  // A picture that does not play, has no positive step or has a single frame counts as turned
  // after one tick, not zero.
  if (anim[0] == 0 || step <= 0 || frames <= 1) return 1;
  // (frames - 2) / step + 1 is the number of steps needed to reach the last frame. For example, 8
  // frames, step 2 and 3 ticks per frame give (6 / 2 + 1) * (3 + 1) = 16 ticks.
  return ((frames - 2) / step + 1) * (TicksPerFrame(anim) + 1);
}

// The frame of a turning picture after `ticks` ticks.
int32_t TurningFrame(const CeGLSprite& sprite, const int32_t anim[4], int32_t ticks) {
  const int32_t frames = sprite.GetFrameCount();
  // The same still cases as in TurningTicks show frame 0.
  if (anim[0] == 0 || anim[2] <= 0 || frames <= 1) return 0;
  // In the example above, 12 ticks give 12 / 4 * 2 = frame 6, and 16 ticks give 8, which is capped
  // to the last frame, 7.
  return std::min(ticks / (TicksPerFrame(anim) + 1) * anim[2], frames - 1);
}

}  // namespace

// The board is held by reference; the game window owns it and deletes this field before the board
// goes.
CPairs_GameField::CPairs_GameField(CPairsBoard& board) : CGridCursorField(4), board_(board) {}

CPairs_GameField::~CPairs_GameField() { wrongSound_.Stop(); }

// The cursor is drawn, animated and repeats keys only while the board shows it and the game window
// has the focus.
bool CPairs_GameField::CursorDrawn() const { return board_.CursorShown() && GameWndHasFocus(); }

// Loads the six pictures of one kind in enum order. A picture with id 0, one that fails to load or
// one without a frame refuses the whole kind with CE_E_FAIL, and the caller drops the partly
// filled kind.
int32_t CPairs_GameField::LoadKind(const SIniSectionInfo& section, SPairsKindPictures* kind) {
  int32_t previous[4] = {0, 0, 0, 0};
  for (int32_t i = 0; i < SPairsKindPictures::kCount; ++i) {
    const uint32_t id = section.GetUInt(kPictureKeys[i], 0);
    if (id == 0 || kind->sprites[i].LoadFromResource(id) != 0) {
      RefuseLayoutPicture(kWhere, &section, kPictureKeys[i], "the picture does not load");
      return CE_E_FAIL;
    }
    if (kind->sprites[i].GetFrameCount() < 1) {
      RefuseLayoutValue(kWhere, &section, kPictureKeys[i], "no frame");
      return CE_E_FAIL;
    }
    const std::string animKey = std::string(kPictureKeys[i]) + "_AnimParam";
    int32_t* anim = kind->anim[i];
    if (section.GetInt4(animKey.c_str(), anim)) {
      // Ticks per frame outside 0 to kMaxTicksPerFrame are held to that range.
      anim[1] = HoldLayoutValue(&section, animKey.c_str(), anim[1], 0, kMaxTicksPerFrame);
    } else {
      // A picture without its own _AnimParam animates like the one before it. If the first picture
      // has none, it gets all zeros, which the turning helpers treat as still.
      std::copy(previous, previous + 4, anim);
    }
    std::copy(anim, anim + 4, previous);
    kind->sprites[i].SetAnimation(anim[0], TicksPerFrame(anim), anim[2], anim[3], -1, 0);
  }
  return 0;
}

int32_t CPairs_GameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  // A failure of the base window is returned unchanged, before any of Pairs' layout is read.
  if (created != 0) return created;
  const CeIniParser& layout = GetGamesIni();
  const SIniSectionInfo* section = layout.FindSection(SectionName());
  const auto refuse = [](int32_t code, const std::string& why) {
    EDebugPrintUtf8(("Err:" + std::string(kWhere) + ": " + why).c_str());
    return code;
  };

  // Without the key, the board waits 30 ticks before game over.
  board_.SetGameOverDelay(section->GetInt("m_nGameOverDelay", 30));
  if (!cursor_.Load(*section, {0, 0, 0, 0})) {
    RefuseLayoutPicture(kWhere, section, "cursor_img", "the cursor picture does not load");
    return CE_E_FAIL;
  }

  // Kinds are read until the first that fails; those before it stay, and
  // the one that failed is named as damage.
  kinds_.clear();
  const SIniSectionInfo* items = layout.FindSection("pairs_items");
  // Without a pairs_items section the count is 0, no kind loads, and the field refuses with "no
  // card kind loads".
  const int32_t count = items != nullptr ? items->GetInt("items_count", 0) : 0;
  for (int32_t i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "pairs_item_%d", static_cast<int>(i));
    const SIniSectionInfo* itemSection = layout.FindSection(name);
    auto kind = std::make_unique<SPairsKindPictures>();
    if (itemSection == nullptr) {
      RefuseLayoutValue(kWhere, items, "items_count", std::string("there is no ") + name);
      break;
    }
    // LoadKind has already reported the failing picture; that kind and every later one are
    // skipped.
    if (LoadKind(*itemSection, kind.get()) != 0) break;
    kinds_.push_back(std::move(kind));
  }
  if (kinds_.empty()) return RefuseLayoutValue(kWhere, items, "items_count", "no card kind loads");
  board_.SetKindCount(static_cast<int32_t>(kinds_.size()));
  for (size_t k = 0; k < kinds_.size(); ++k) {
    const SPairsKindPictures& kind = *kinds_[k];
    // The board numbers kinds from 1, so kinds_[k] is kind k + 1. Its opening and closing lengths
    // come from the sprites as they will be played.
    board_.SetAnimationTicks(static_cast<int32_t>(k) + 1,
                             TurningTicks(kind.sprites[SPairsKindPictures::kOpening],
                                          kind.anim[SPairsKindPictures::kOpening]),
                             TurningTicks(kind.sprites[SPairsKindPictures::kClosing],
                                          kind.anim[SPairsKindPictures::kClosing]));
  }
  // The first kind's disabled picture sets the size of every cell. It is raised to at least 1 so
  // the pen's divisions in OnStylusDown never divide by zero.
  kinds_[0]->sprites[SPairsKindPictures::kDisabled].GetSize(-1, &cellWidth_, &cellHeight_);
  cellWidth_ = std::max(1, cellWidth_);
  cellHeight_ = std::max(1, cellHeight_);

  std::string problem;
  // Levels are checked only once the kinds are known, and their problem is returned as
  // CE_E_LAYOUT.
  if (CPairsBoard::ValidateLevels(layout, &problem) != 0) return refuse(CE_E_LAYOUT, problem);
  board_.SetStores(&layout, &GetAppContext().m_Profile);

  wrongFrame_.Load(section);
  // Without a sound id in the section, 0 is passed to Load.
  wrongSound_.Load(section->GetUInt("wrong_move_sound", 0), 0);
  return 0;
}

// The level argument is unused. The cursor stays hidden until a tick with the focus shows it, and
// a wrong-pair frame still running is cut short.
int32_t CPairs_GameField::StartLevel(int32_t difficulty, int32_t) {
  board_.InitLevel(difficulty);
  board_.HideCursor();
  wrongFrame_.Stop();
  Invalidate();
  return 0;
}

int32_t CPairs_GameField::SaveState(SIniSectionInfo* section) { return board_.SaveState(section); }

int32_t CPairs_GameField::LoadState(SIniSectionInfo* section) {
  const char* problem = nullptr;
  const int32_t result = board_.LoadState(section, &problem);
  // Only CE_E_FAIL is reported here; any result is passed through, and the field is redrawn either
  // way.
  if (result == CE_E_FAIL) {
    EDebugPrintUtf8((std::string("Pairs: the saved board could not be restored (") +
                     (problem != nullptr ? problem : "unknown") + "); a new field of the same difficulty starts.")
                        .c_str());
  }
  Invalidate();
  return result;
}

void CPairs_GameField::StepCursor(int32_t dx, int32_t dy) {
  board_.MoveCursor(dx, dy);
  Invalidate();
}

int32_t CPairs_GameField::SelectAtCursor() {
  // Returns 1 whenever a card is asked to open, whether or not the board turns it.
  if (!board_.CursorShown()) return 0;
  board_.OpenCard(board_.Cursor().x, board_.Cursor().y);
  Invalidate();
  return 1;
}

int32_t CPairs_GameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  FocusGameWnd();
  // Only points with non-negative coordinates open a card.
  if (pt.x >= 0 && pt.y >= 0) board_.OpenCard(pt.x / cellWidth_, pt.y / cellHeight_);
  // The keys go on from the card the pen turned.
  board_.PutCursor(pt.x / cellWidth_, pt.y / cellHeight_);
  Invalidate();
  return CE_PEN_TAKEN;
}

// Release and drag are taken but ignored, so only a press turns a card.
int32_t CPairs_GameField::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CPairs_GameField::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

void CPairs_GameField::ListPenTargets(std::vector<SPenTarget>* out) {
  // Every cell whose card is not PAIRS_EMPTY becomes a pen target of one cell's size, counted from
  // the field's origin.
  AddCellTargets(efcPoint{0, 0}, efcSize{cellWidth_, cellHeight_}, kPairsColumns, kPairsRows,
                 [this](int32_t column, int32_t row) { return board_.Card(column, row).state != PAIRS_EMPTY; }, {}, out);
}

CPairs_GameField::CardStates CPairs_GameField::States() const {
  CardStates states{};
  for (int32_t row = 0; row < kPairsRows; ++row) {
    for (int32_t column = 0; column < kPairsColumns; ++column) {
      // Stored row by row, so a cell's index is row * kPairsColumns + column. OnTimer compares two
      // of these arrays to spot cards the tick changed.
      states[static_cast<size_t>(row * kPairsColumns + column)] = board_.Card(column, row).state;
    }
  }
  return states;
}

bool CPairs_GameField::AnyCardTurning() const {
  // A turning card's frame follows its animTicks, not a sprite tick, so the field repaints on
  // every tick while any card opens or closes.
  for (const int32_t state : States()) {
    if (state == PAIRS_OPENING || state == PAIRS_CLOSING) return true;
  }
  return false;
}

void CPairs_GameField::OnTimer(int32_t) {
  // The board shows where the keys act from its first frame, on a new field
  // and a restored one alike; the first arrow then moves the cursor.
  if (GameWndHasFocus() && !board_.CursorShown()) {
    board_.ShowCursor();
    Invalidate();
  }
  if (CursorDrawn()) {
    if (cursor_.Tick()) Invalidate();
    TickKeyRepeat();
  }
  // Every card the tick changes is drawn anew: one that settles on the tick
  // its turn ends (though nothing turns any more), a pair solved; else the
  // last picture painted stays.
  const CardStates before = States();
  const EPairsTick result = board_.Tick();
  // decidedTold_ is only ever set, so this message goes at most once.
  if (!decidedTold_ && board_.IsRunDecided()) {
    // The window ticks before this field: told now, it records the run in
    // this frame, not after the end pause.
    decidedTold_ = true;
    SendToParent(MSG_PAIRS_RUN_DECIDED, this, 0);
  }
  if (result == EPairsTick::kWrongPair) {
    wrongFrame_.Start();
    // Stopping first restarts the sound when a new wrong pair comes while it still plays.
    wrongSound_.Stop();
    wrongSound_.Play(1, kWrongSoundVolume);
  }
  // The field is redrawn while the wrong-pair frame animates or stays on show.
  if (wrongFrame_.Tick() || wrongFrame_.IsShown()) Invalidate();

  bool changed = result != EPairsTick::kNothing || States() != before;
  for (auto& kind : kinds_) {
    // Only the still pictures tick here; the opening and closing overlays are drawn at a frame
    // taken from each card's animTicks.
    for (int32_t i : {SPairsKindPictures::kClosed, SPairsKindPictures::kOpened, SPairsKindPictures::kSolved,
                      SPairsKindPictures::kDisabled}) {
      const int32_t frame = kind->sprites[i].GetCurrentFrame();
      kind->sprites[i].Tick();
      changed = changed || frame != kind->sprites[i].GetCurrentFrame();
    }
  }
  if (changed || AnyCardTurning()) Invalidate();
}

void CPairs_GameField::DrawCard(E2DSurface* surface, const SPairsCard& card, int32_t x, int32_t y) const {
  // A card whose look is outside the loaded kinds draws nothing.
  if (card.look < 0 || card.look >= static_cast<int32_t>(kinds_.size())) return;
  const SPairsKindPictures& kind = *kinds_[card.look];
  const auto draw = [&](int32_t picture) { kind.sprites[picture].Draw(surface, -1, x, y, nullptr, EFX_COLORKEY); };
  switch (card.state) {
    case PAIRS_CLOSED: draw(SPairsKindPictures::kClosed); break;
    case PAIRS_OPENED: draw(SPairsKindPictures::kOpened); break;
    case PAIRS_SOLVED: draw(SPairsKindPictures::kSolved); break;
    case PAIRS_CLOSING:
    case PAIRS_OPENING: {
      const int32_t overlay = card.state == PAIRS_OPENING ? SPairsKindPictures::kOpening : SPairsKindPictures::kClosing;
      // A turning card shows its opened picture with the opening or closing overlay on top, at the
      // frame its animTicks have reached.
      draw(SPairsKindPictures::kOpened);
      kind.sprites[overlay].Draw(surface, TurningFrame(kind.sprites[overlay], kind.anim[overlay], card.animTicks), x,
                                 y, nullptr, EFX_COLORKEY);
      break;
    }
    // Every state not listed above, PAIRS_EMPTY among them, draws the disabled picture.
    default: draw(SPairsKindPictures::kDisabled); break;
  }
}

// Cards come first, then the cursor, then the wrong-pair frame, each painted over the one before.
void CPairs_GameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr) return;
  for (int32_t row = 0; row < kPairsRows; ++row) {
    for (int32_t column = 0; column < kPairsColumns; ++column) {
      DrawCard(surface, board_.Card(column, row), x + column * cellWidth_, y + row * cellHeight_);
    }
  }
  if (CursorDrawn()) {
    const efcPoint at = board_.Cursor();
    cursor_.Draw(surface, x + at.x * cellWidth_, y + at.y * cellHeight_);
    // The focus look is reported to the parent only on paints that draw the cursor.
    ReportFocusLook(m_pParent);
  }
  wrongFrame_.Paint(surface, x, y);
}
