// CR's bar and fields: see cr_windows.h.
#include "games/cr/cr_windows.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "games/common/game_tuning.h"
#include "gui/focus_look.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/res_file.h"
#include "resources/resource_set.h"

// Stays 0 by 0 until CCR_DemoField::LayoutGrid sets it from the tile, so the show field's hit
// tests and paint before a layout work with a zero cell size.
efcSize g_CRCellSize{0, 0};

namespace {

// Move results play at this volume, as in every game.
constexpr int32_t kMoveVolume = 50;
// A button that is one picture with its caption on it, transparent.
constexpr uint32_t kSingleImageButton = 0x100002;

// Read from the tuning on every call; each caller replaces a value of 0 or below with 1 so the
// done countdown still ends.
int32_t DoneShowTimer() { return GameTuning<SCRTuning>().doneShowTimer; }

// The app's frame rate, or kGameTicksPerSecond when the rate is 0 or negative, so CCR_Clock::Tick
// is never given a rate of 0 or less.
int32_t TicksPerSecond() {
  const int32_t rate = GetAppContext().m_nFrameRate;
  return rate > 0 ? rate : kGameTicksPerSecond;
}

// Acts only on a control that was made and is still a valid window, and only when its shown state
// differs; both sides are compared as bools, so a repeated call does nothing.
void ShowControl(CeWnd& wnd, bool made, int32_t shown) {
  if (made && IsValidWnd(&wnd) && (wnd.m_bShown != 0) != (shown != 0)) wnd.Show(shown);
}

constexpr const char* kCheckPictures = "CheckCRPictures()";

// For example, form 3 looks up "cr_figure_3"; the result is null when the games INI has no such
// section.
const SIniSectionInfo* FigureSection(int32_t form) {
  return GetGamesIni().FindSection(("cr_figure_" + std::to_string(form)).c_str());
}

// For example, state 2 with color 4 gives "state_2_col4_img".
std::string PictureKey(int32_t state, int32_t color) {
  return "state_" + std::to_string(state) + "_col" + std::to_string(color) + "_img";
}

CString FormatCount(const CString& format, int32_t count) {
  // The template comes from the language text: a checked format, so a
  // translation with a stray conversion cannot read past its argument.
  return FormatFromData(format.GetString(), {CFormatArg(count)});
}

}  // namespace

// ---------------------------------------------------------------------------
// The pictures of a round

int32_t CCR_GridPictures::Build(const CCR_Round& round, const CCR_FigureLibrary& figures) {
  // Clearing first releases every sprite and resets lastFrame_ to -1, so cells that are empty or
  // blank in this round keep no picture from the last one.
  Clear();
  for (int32_t cell = 0; cell < kCRCells; ++cell) {
    const CCR_FieldObject* object = round.Cell(cell);
    if (object == nullptr || object->IsBlank()) continue;
    CeGLSprite& sprite = sprites_[static_cast<size_t>(cell)];
    const int32_t id = figures.ImageId(object->m_nForm, object->m_nState, object->m_nColor);
    // The first missing picture ends the build and leaves the cells before it loaded; an id of 0
    // or below means the library names no picture for that combination.
    if (id <= 0 || sprite.LoadFromResource(static_cast<uint32_t>(id)) != 0) return CE_E_RESOURCE;
    const SCRFigure& figure = figures.Figure(object->m_nForm);
    // States count from 1, so state s reads anim[s - 1]; its four values reach SetAnimation only
    // when hasAnim marks that state.
    const int32_t* anim = figure.anim[object->m_nState - 1];
    if (figure.hasAnim[object->m_nState - 1]) sprite.SetAnimation(anim[0], anim[1], anim[2], anim[3], -1, 0);
    const int32_t frames = sprite.GetFrameCount();
    // A start frame is wrapped into the frame count: start 7 on a 5-frame sprite shows frame 2. A
    // negative start keeps the sprite's own frame.
    if (object->m_nStartFrame >= 0 && frames > 0) sprite.SetFrame(object->m_nStartFrame % frames);
    // Recording the starting frame means Tick reports a change only once the animation really
    // moves.
    lastFrame_[static_cast<size_t>(cell)] = sprite.GetCurrentFrame();
  }
  return 0;
}

void CCR_GridPictures::Clear() {
  for (CeGLSprite& sprite : sprites_) sprite.Release(1);
  lastFrame_.fill(-1);
}

bool CCR_GridPictures::Tick(const CCR_Round& round) {
  bool changed = false;
  for (int32_t cell = 0; cell < kCRCells; ++cell) {
    CeGLSprite& sprite = sprites_[static_cast<size_t>(cell)];
    // Cells with no object, or whose sprite Build never loaded, are skipped.
    if (round.Cell(cell) == nullptr || sprite.GetFrameCount() == 0) continue;
    sprite.Tick();
    const int32_t frame = sprite.GetCurrentFrame();
    // lastFrame_ follows hidden objects too, so a frame they passed while hidden is not reported
    // once they are shown.
    if (frame != lastFrame_[static_cast<size_t>(cell)]) {
      lastFrame_[static_cast<size_t>(cell)] = frame;
      // A hidden object changes nothing on the screen.
      if (!round.Cell(cell)->m_bHidden) changed = true;
    }
  }
  return changed;
}

void CCR_GridPictures::Draw(E2DSurface* surface, int32_t x, int32_t y, const CCR_Round& round,
                            int32_t cell) const {
  const CCR_FieldObject* object = round.Cell(cell);
  // An object without a place (m_nX or m_nY still -1) is not drawn; LayoutGrid gives the places,
  // which are added to x and y.
  if (object == nullptr || object->m_bHidden || object->m_nX == -1 || object->m_nY == -1) return;
  const CeGLSprite& sprite = sprites_[static_cast<size_t>(cell)];
  if (sprite.GetFrameCount() == 0) return;
  sprite.Draw(surface, -1, x + object->m_nX, y + object->m_nY, nullptr, EFX_COLORKEY);
}

const char* CheckCRPictures(const CCR_FigureLibrary& figures) {
  // When CheckComplete names something missing, the loops look for the first present form lacking
  // a picture so the refusal can name its section and key; if every gap is in a form with no
  // section, the message is returned with no refusal.
  if (const char* missing = figures.CheckComplete()) {
    // A form's section that is there but lacks a picture is the layout's
    // damage; a section that is not there has no entry to name.
    for (int32_t form = 1; form <= kCRForms; ++form) {
      for (int32_t state = 1; state <= kCRStates; ++state) {
        for (int32_t color = 1; color <= kCRColors; ++color) {
          if (figures.Figure(form).present && figures.ImageId(form, state, color) <= 0) {
            RefuseLayoutValue(kCheckPictures, FigureSection(form), PictureKey(state, color).c_str(), missing);
            return missing;
          }
        }
      }
    }
    return missing;
  }
  // Only the archive's index is asked: decoding all the pictures here cost
  // the frame that makes the game far more than it has, and a round decodes
  // the few it shows when it builds them.
  const CeResource& resources = GetAppContext().m_Resource;
  // Every form, state and color combination is looked up; LoadById answering 0 or a size smaller
  // than a picture header counts as unreadable.
  for (int32_t form = 1; form <= kCRForms; ++form) {
    for (int32_t state = 1; state <= kCRStates; ++state) {
      for (int32_t color = 1; color <= kCRColors; ++color) {
        const uint32_t id = static_cast<uint32_t>(figures.ImageId(form, state, color));
        CeResFile* archive = resources.FindArchive(id);
        uint32_t size = 0;
        if (archive == nullptr || archive->LoadById(id, nullptr, &size) == 0 || size < EBM_HEADER_SIZE) {
          // A picture no archive holds was named wrongly by the layout.
          if (!ReportDamagedEntry(archive, id, "is not a readable picture")) {
            RefuseLayoutValue(kCheckPictures, FigureSection(form), PictureKey(state, color).c_str(),
                              "no archive holds the picture");
          }
          return "a picture of a form cannot be loaded";
        }
      }
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The bottom bar

CCRGameMenuBottom::CCRGameMenuBottom() = default;

// The base bar is made first and its failure is returned unchanged; the time text and skip button
// are optional, and their made flags let later show and tab calls skip a control that does not
// exist.
int32_t CCRGameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (int32_t result = CGameBarWnd::CreateFromLayout(id, rect, parent, flags)) return result;
  CeIniParser& games = GetGamesIni();
  if (const SIniSectionInfo* text = games.FindSection("cr_time_txt")) {
    m_bTimeTextMade = m_TimeText.LoadLayout(IDW_CR_TIME_TEXT, nullptr, this, 0, text) == 0;
  }
  // A bar without its time picture section is shipped data gone wrong, but
  // the countdown text still tells the time: the picture is left out.
  if (const SIniSectionInfo* picture = games.FindSection("cr_time_picture")) {
    // An image of 0 leaves the picture out; a nonzero image that fails to load refuses the whole
    // bar.
    const uint32_t image = picture->GetUInt("image", 0);
    if (image != 0) {
      if (m_sprTime.LoadFromResource(image) != 0) {
        RefuseLayoutPicture("CCRGameMenuBottom::CreateFromLayout()", picture, "image", "the picture does not load");
        return CE_E_FAIL;
      }
      efcRect place{0, 0, 0, 0};
      // Only the top-left corner of image_rect is used, as the picture's offset within the bar;
      // without the key it stays 0,0.
      picture->GetRect("image_rect", &place);
      m_ptTime = efcPoint{place.left, place.top};
    }
  }
  if (const SIniSectionInfo* skip = games.FindSection("cr_skip_btn")) {
    m_bSkipMade = m_SkipBtn.LoadLayout(CMD_CR_SKIP, nullptr, this, kSingleImageButton, skip) == 0;
  }
  // The picture starts hidden until ShowTimePicture.
  m_bHidePicture = 1;
  return 0;
}

void CCRGameMenuBottom::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  // Nothing is drawn while hidden or when no picture was loaded.
  if (m_bHidePicture || m_sprTime.GetFrameCount() == 0) return;
  m_sprTime.Draw(surface, -1, x + m_ptTime.x, y + m_ptTime.y, nullptr, EFX_COLORKEY);
}

void CCRGameMenuBottom::UpdateTimeText() {
  if (m_pClock == nullptr) return;
  int32_t minutes = 0, seconds = 0;
  m_pClock->Remaining(&minutes, &seconds);
  // Two-digit minutes and seconds: 1 minute 5 seconds gives "01:05"; m_strTime keeps the string
  // even while the text is hidden.
  m_strTime.Format(L"%02d:%02d", minutes, seconds);
  if (m_bTimeTextMade && m_TimeText.m_bShown) m_TimeText.SetText(m_strTime);
}

void CCRGameMenuBottom::StartCountdown(int32_t seconds) {
  // Without a clock nothing changes, not even the text or the skip button.
  if (m_pClock == nullptr) return;
  m_pClock->StartCountdown(seconds);
  ShowTimeText(1);
  ShowControl(m_SkipBtn, m_bSkipMade, 1);
  m_nStylusMode = 1;
  // Last, so the text just shown holds the full time at once instead of waiting for the first
  // tick.
  UpdateTimeText();
}

void CCRGameMenuBottom::EndCountdown() {
  // Unlike StartCountdown, the controls are hidden even without a clock.
  if (m_pClock != nullptr) m_pClock->StopCountdown();
  ShowTimeText(0);
  ShowControl(m_SkipBtn, m_bSkipMade, 0);
  m_nStylusMode = 0;
  HideTimePicture();
}

void CCRGameMenuBottom::ShowTimeText(int32_t shown) { ShowControl(m_TimeText, m_bTimeTextMade, shown); }

void CCRGameMenuBottom::AddSkipToTabOrder(CeWnd* wnd) {
  // The index check keeps a second call from adding the button twice.
  if (wnd != nullptr && m_bSkipMade && wnd->IndexOfTabStop(&m_SkipBtn) < 0) wnd->AddTabStop(&m_SkipBtn);
}

void CCRGameMenuBottom::RemoveSkipFromTabOrder(CeWnd* wnd) {
  if (wnd != nullptr && m_bSkipMade) wnd->RemoveTabStop(&m_SkipBtn);
}

void CCRGameMenuBottom::OnTimer(int32_t) {
  if (m_pClock == nullptr) return;
  const int32_t before = m_pClock->m_nPlayTime;
  const bool over = m_pClock->Tick(TicksPerSecond());
  // The text is rewritten only when the play time changed during this tick, not on every timer
  // call.
  if (m_pClock->m_nPlayTime != before) UpdateTimeText();
  // The game window stops the countdown while it handles this, so it goes
  // out once per showing phase.
  if (over) SendToParent(MSG_CR_DEMO_DONE, nullptr, 0);
}

int32_t CCRGameMenuBottom::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  // Skip ends the showing only while the clock counts down, so a late tap sends nothing; every
  // command is answered as handled.
  if (n == CMD_CR_SKIP && m_pClock != nullptr && m_pClock->m_bCountdown) SendToParent(MSG_CR_DEMO_DONE, nullptr, 0);
  return CE_MSG_HANDLED;
}

// ---------------------------------------------------------------------------
// What the fields share

void CCR_MoveFeedback::Load(const SIniSectionInfo* section) {
  // m_nTime is zeroed before the section is read, replacing the constructor's 3.
  m_WrongMove.m_nTime = 0;
  m_WrongMove.Load(section);
  // A missing key gives sound id 0.
  m_GoodSound.Load(section->GetUInt("good_move_sound", 0), 0);
  m_WrongSound.Load(section->GetUInt("wrong_move_sound", 0), 0);
}

void CCR_MoveFeedback::Right() {
  // Stopping first restarts the sound from its beginning when moves come quickly.
  m_GoodSound.Stop();
  m_GoodSound.Play(0, kMoveVolume);
}

void CCR_MoveFeedback::Wrong() {
  m_WrongSound.Stop();
  m_WrongSound.Play(0, kMoveVolume);
  // Only a wrong move starts the frame, which Tick later ends.
  m_WrongMove.Start();
}

// Looked up by the subclass's SectionName on every call.
const SIniSectionInfo* CCR_FieldBase::Section() const { return GetGamesIni().FindSection(SectionName()); }

int32_t CCR_FieldBase::CreateBase(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (int32_t result = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags)) return result;
  // The draw clip defaults to the whole field; draw_clip_rect replaces it when the section exists.
  // ClipTo uses only its width and height.
  m_rcDrawClip = efcRect{0, 0, GetWidth(), GetHeight()};
  if (const SIniSectionInfo* section = Section()) section->GetRect("draw_clip_rect", &m_rcDrawClip);
  return 0;
}

void CCR_FieldBase::FocusParent() {
  // Nothing happens when the parent already has the focus or is not a valid window.
  if (m_pParent == nullptr || !IsValidWnd(m_pParent) || GetFocusWnd() == m_pParent) return;
  SetFocus(nullptr);
  SetFocus(m_pParent);
  m_pParent->m_nTabPos = -1;
}

ERect CCR_FieldBase::ClipTo(E2DSurface* surface, int32_t x, int32_t y) const {
  // Never wider than the painter's clip (the area this pass repaints): drawn
  // beyond it, the objects' soft edges darken over pixels not repainted.
  ERect found;
  surface->GetClipRect(&found);
  // Intersection of the found clip with the field's area from x,y: found 0,0,240,320, field at
  // 10,40 with a 200 by 100 clip gives 10,40,210,140.
  ERect clip{std::max(found.left, x), std::max(found.top, y),
             std::min(found.right, x + (m_rcDrawClip.right - m_rcDrawClip.left)),
             std::min(found.bottom, y + (m_rcDrawClip.bottom - m_rcDrawClip.top))};
  // An empty intersection collapses to zero size instead of an inverted rectangle.
  if (clip.right < clip.left) clip.right = clip.left;
  if (clip.bottom < clip.top) clip.bottom = clip.top;
  surface->SetClipRect(&clip);
  return found;
}

// The field takes keys, pen moves and pen ups itself, answering taken without acting on them.
int32_t CCR_FieldBase::OnKeyDown(int32_t) { return CE_KEY_TAKEN; }
int32_t CCR_FieldBase::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CCR_FieldBase::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

// ---------------------------------------------------------------------------
// The demo field

CCR_DemoField::CCR_DemoField() { m_bFocusable = 0; }

CCR_DemoField::~CCR_DemoField() = default;

int32_t CCR_DemoField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (int32_t result = CreateBase(id, rect, parent, flags)) return result;
  const SIniSectionInfo* section = Section();
  constexpr const char* where = "CCR_DemoField::CreateFromLayout()";
  // A missing key gives -1, so the field is refused like a picture that does not load.
  const int32_t tile = section->GetInt("tile_img", -1);
  if (tile <= 0 || m_sprTile.LoadFromResource(static_cast<uint32_t>(tile)) != 0) {
    RefuseLayoutPicture(where, section, "tile_img", "the picture does not load");
    return CE_E_FAIL;
  }
  int32_t width = 0, height = 0;
  m_sprTile.GetSize(-1, &width, &height);
  // The cell size comes from the tile; an empty tile would put all thirty
  // cells on one point and divide the pen's position by zero.
  if (width <= 0 || height <= 0) {
    RefuseLayoutValue(where, section, "tile_img", "the picture is empty");
    return CE_E_FAIL;
  }
  // The caption is optional; m_bCaptionMade records whether it exists.
  if (const SIniSectionInfo* caption = GetGamesIni().FindSection("cr_remember_txt")) {
    m_bCaptionMade = m_Caption.LoadLayout(IDW_CR_FIELD_TEXT, nullptr, this, 0, caption) == 0;
  }
  return 0;
}

void CCR_DemoField::LayoutGrid(E2DSurface* background) {
  // Nothing is laid out before a round, a background and a loaded tile are all there.
  if (m_pRound == nullptr || background == nullptr || m_sprTile.GetFrameCount() == 0) return;
  int32_t width = 0, height = 0;
  m_sprTile.GetSize(-1, &width, &height);
  // The show field hit-tests and paints with this size too.
  g_CRCellSize = efcSize{width, height};
  efcRect origin{5, 5, 5, 5};
  if (const SIniSectionInfo* section = Section()) section->GetRect("field_rect", &origin);
  for (int32_t row = 0; row < kCRRows; ++row) {
    for (int32_t column = 0; column < kCRColumns; ++column) {
      // Cells run row by row from the field_rect corner (5,5 without the key): with 40 by 30
      // tiles, row 1 column 2 lands at 85,35.
      const int32_t x = origin.left + column * width;
      const int32_t y = origin.top + row * height;
      m_sprTile.Draw(background, -1, x, y, nullptr, EFX_COLORKEY);
      // The objects keep these places, which CCR_GridPictures::Draw adds to the x and y of
      // whichever field paints them.
      if (CCR_FieldObject* object = m_pRound->Cell(row * kCRColumns + column)) {
        object->m_nX = x;
        object->m_nY = y;
      }
    }
  }
  Invalidate();
}

int32_t CCR_DemoField::OnStylusDown(efcPoint, const SStylusEvent*) {
  FocusParent();
  return CE_PEN_TAKEN;
}

void CCR_DemoField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (m_pRound == nullptr || m_pPictures == nullptr) return;
  // The clip found is put back after the cells are drawn so later painting is not narrowed.
  const ERect found = ClipTo(surface, x, y);
  for (int32_t cell = 0; cell < kCRCells; ++cell) m_pPictures->Draw(surface, x, y, *m_pRound, cell);
  surface->SetClipRect(&found);
}

void CCR_DemoField::OnTimer(int32_t) {
  // Repaints only when a visible object's frame changed.
  if (m_pRound != nullptr && m_pPictures != nullptr && m_pPictures->Tick(*m_pRound)) Invalidate();
}

// ---------------------------------------------------------------------------
// The show field

CCR_ShowField::CCR_ShowField() { m_bFocusable = 1; }

CCR_ShowField::~CCR_ShowField() = default;

int32_t CCR_ShowField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (int32_t result = CreateBase(id, rect, parent, flags)) return result;
  const SIniSectionInfo* section = Section();
  // Read here, but used below as the gap between the next button and the field's right edge.
  const int32_t nextOffset = section->GetInt("next_btn_y_offset", 2);
  const int32_t tile = section->GetInt("tile_img", -1);
  const int32_t selection = section->GetInt("sel_tile_img", -1);
  constexpr const char* where = "CCR_ShowField::CreateFromLayout()";
  // Both the tile and the selection ring are required; either one failing refuses the field.
  if (tile <= 0 || m_sprTile.LoadFromResource(static_cast<uint32_t>(tile)) != 0) {
    RefuseLayoutPicture(where, section, "tile_img", "the picture does not load");
    return CE_E_FAIL;
  }
  if (selection <= 0 || m_sprSelection.LoadFromResource(static_cast<uint32_t>(selection)) != 0) {
    RefuseLayoutPicture(where, section, "sel_tile_img", "the picture does not load");
    return CE_E_FAIL;
  }
  // The ring's speed comes from m_nSelectionSpeed, 1 without the key.
  m_sprSelection.SetAnimation(1, section->GetInt("m_nSelectionSpeed", 1), 1, 0, -1, 0);
  m_Feedback.Load(section);

  CeIniParser& games = GetGamesIni();
  // Index 0 is the question text, 1 the original text and 2 the tries text; m_bTextsMade uses the
  // same indices everywhere.
  CeText* texts[3] = {&m_QuestText, &m_OriginalText, &m_TriesText};
  const char* names[3] = {"cr_show_txt", "cr_original_txt", "cr_tryesleft_txt"};
  const int32_t ids[3] = {IDW_CR_FIELD_TEXT, IDW_CR_ORIGINAL_TEXT, IDW_CR_TRIES_TEXT};
  for (int i = 0; i < 3; ++i) {
    if (const SIniSectionInfo* text = games.FindSection(names[i])) {
      m_bTextsMade[i] = texts[i]->LoadLayout(ids[i], nullptr, this, 0, text) == 0;
    }
  }
  ShowControl(m_OriginalText, m_bTextsMade[1], 0);
  // The layout's own text becomes the tries template before the text is hidden, so UpdateTries
  // formats from it later.
  if (m_bTextsMade[2]) m_strTriesTemplate = m_TriesText.m_strText;
  ShowControl(m_TriesText, m_bTextsMade[2], 0);

  if (const SIniSectionInfo* next = games.FindSection("cr_next_btn")) {
    m_bNextMade = m_NextBtn.LoadLayout(CMD_CR_NEXT, nullptr, this, kSingleImageButton, next) == 0;
  }
  if (m_bNextMade) {
    m_NextBtn.Show(0);
    // Keeps the layout's top and sits nextOffset from the right edge: a 200-wide field with a
    // 60-wide button gives x 138 with the default 2.
    m_NextBtn.MoveWindow(GetWidth() - m_NextBtn.GetWidth() - nextOffset, m_NextBtn.m_rcWnd.top);
  }
  efcRect origin{5, 5, 5, 5};
  section->GetRect("field_rect", &origin);
  // Tiles, the ring and hit tests all start from this corner, 5,5 without field_rect.
  m_ptOrigin = efcPoint{origin.left, origin.top};
  return 0;
}

void CCR_ShowField::UpdateTries() {
  if (!m_bTextsMade[2]) return;
  // A negative count of tries is shown as 0.
  m_TriesText.SetText(FormatCount(m_strTriesTemplate, m_Question.m_nTriesLeft > 0 ? m_Question.m_nTriesLeft : 0));
}

void CCR_ShowField::CountMatching(const CString& questionText) {
  // Nothing starts before a round and a loaded tile are there.
  if (m_pRound == nullptr || m_sprTile.GetFrameCount() == 0) return;
  m_Question.Start(m_pRound, m_pClock);
  if (m_bTextsMade[0]) m_QuestText.SetText(questionText);
  UpdateTries();
  ShowControl(m_TriesText, m_bTextsMade[2], 1);
  // A question already done at its start still arms the done timer, so the grid is revealed.
  if (m_Question.m_bDone) m_nDoneTimer = DoneShowTimer() > 0 ? DoneShowTimer() : 1;
  Invalidate();
}

void CCR_ShowField::Pick(CCR_ShowQuestion::EPick pick) {
  // No pick makes no sound and changes nothing; any pick other than right plays the wrong
  // feedback.
  if (pick == CCR_ShowQuestion::PICK_NONE) return;
  if (pick == CCR_ShowQuestion::PICK_RIGHT) {
    m_Feedback.Right();
  } else {
    m_Feedback.Wrong();
  }
  UpdateTries();
  // A done timer below 1 would never reveal the grid; layouts are checked,
  // this keeps a question from hanging all the same.
  if (m_Question.m_bDone) m_nDoneTimer = DoneShowTimer() > 0 ? DoneShowTimer() : 1;
  Invalidate();
}

int32_t CCR_ShowField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  // Repaints even when the question is done and the tap is ignored.
  Invalidate();
  if (m_Question.m_bDone) return CE_PEN_TAKEN;
  int32_t row = 0, column = 0;
  if (CCR_ShowQuestion::CellAt(pt.x, pt.y, m_ptOrigin.x, m_ptOrigin.y, g_CRCellSize.width, g_CRCellSize.height,
                               &row, &column)) {
    // The grid keeps showing where the keys act: on the cell the pen picked.
    m_Question.PutCursor(row, column);
    // The cursor moves first, so the ring stays on the tapped cell after the pick.
    Pick(m_Question.Select(row, column));
  }
  return CE_PEN_TAKEN;
}

void CCR_ShowField::ListPenTargets(std::vector<SPenTarget>* out) {
  // Every cell is listed; the callback answers the same text for each once the question is done,
  // and null before.
  AddCellTargets(m_ptOrigin, g_CRCellSize, kCRColumns, kCRRows, {}, [this](int32_t, int32_t) -> const char* {
    return m_Question.m_bDone ? "the question is answered: the grid shows the objects" : nullptr;
  }, out);
}

int32_t CCR_ShowField::OnSetFocus() {
  // The ring shows where Return would pick before any key is pressed.
  m_Question.PlaceCursor();
  Invalidate();
  return CCR_FieldBase::OnSetFocus();
}

int32_t CCR_ShowField::OnKeyDown(int32_t code) {
  if (m_Question.m_bDone) return CE_KEY_TAKEN;
  // CursorKey decides what a key does; only arrow keys start repeating.
  Pick(m_Question.CursorKey(code));
  if (IsArrowKey(code)) m_Repeat.Press(code);
  Invalidate();
  return CE_KEY_TAKEN;
}

int32_t CCR_ShowField::OnKeyUp(int32_t) {
  // Releasing any key stops the repeat.
  m_Repeat.Cancel();
  return CE_KEY_TAKEN;
}

void CCR_ShowField::RevealAll() {
  m_Question.RevealAll();
  // m_bDoneAll makes IsFocusable answer 0 from now on.
  m_bDoneAll = true;
  m_Repeat.Cancel();
  ShowControl(m_NextBtn, m_bNextMade, 1);
  ShowControl(m_QuestText, m_bTextsMade[0], 0);
  ShowControl(m_TriesText, m_bTextsMade[2], 0);
  ShowControl(m_OriginalText, m_bTextsMade[1], 1);
  if (m_pParent != nullptr && IsValidWnd(m_pParent) && m_bNextMade) {
    // Next joins the tab order before it takes the focus, and the field leaves it only afterwards.
    m_pParent->AddTabStop(&m_NextBtn);
    // Next takes the keys from the grid; a player who has gone on to the top
    // bar meanwhile keeps them there.
    if (GetFocusWnd() == this || GetFocusWnd() == nullptr) m_pParent->FocusTabStop(&m_NextBtn, 1);
    if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(&m_NextBtn, 1);
    m_pParent->RemoveTabStop(this);
  }
  Invalidate();
}

void CCR_ShowField::RemoveNextFromTabOrder() {
  if (m_pParent != nullptr && IsValidWnd(m_pParent) && m_bNextMade) m_pParent->RemoveTabStop(&m_NextBtn);
}

void CCR_ShowField::OnTimer(int32_t) {
  if (m_pRound != nullptr && m_pPictures != nullptr && m_pPictures->Tick(*m_pRound)) Invalidate();
  // Counts down once per timer call and reveals exactly once: a timer of 3 reveals on the third
  // call after it was set.
  if (m_nDoneTimer > 0 && --m_nDoneTimer == 0) RevealAll();
  if (m_Feedback.Tick()) Invalidate();
  // The ring animates, and the field repaints each call, only while the cursor is shown and the
  // field has the focus.
  if (m_Question.m_bCursorShown && GetFocusWnd() == this) {
    m_sprSelection.Tick();
    Invalidate();
  }
  // A held key repeats only while the player is on this field.
  if (GetActiveWnd() == m_pParent && GetFocusWnd() == this) {
    if (const int32_t key = m_Repeat.Tick()) {
      Pick(m_Question.CursorKey(key));
      Invalidate();
    }
  }
}

void CCR_ShowField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (m_pRound == nullptr) return;
  const ERect found = ClipTo(surface, x, y);
  const int32_t width = g_CRCellSize.width;
  const int32_t height = g_CRCellSize.height;
  for (int32_t row = 0; row < kCRRows; ++row) {
    for (int32_t column = 0; column < kCRColumns; ++column) {
      const int32_t cell = row * kCRColumns + column;
      const CCR_FieldObject* object = m_pRound->Cell(cell);
      // Tile frame 1 marks a right cell and 2 a wrong one, right first; a tile with fewer frames
      // falls back to frame 0.
      const int32_t frame = object == nullptr ? 0 : object->m_bRight ? 1 : object->m_bWrong ? 2 : 0;
      const int32_t cx = x + m_ptOrigin.x + column * width;
      const int32_t cy = y + m_ptOrigin.y + row * height;
      m_sprTile.Draw(surface, frame < m_sprTile.GetFrameCount() ? frame : 0, cx, cy, nullptr, EFX_COLORKEY);
      // Objects are drawn at their own laid-out places plus x,y, not at cx,cy.
      if (m_pPictures != nullptr) m_pPictures->Draw(surface, x, y, *m_pRound, cell);
    }
  }
  // The ring needs the focus and a cursor row set.
  if (m_Question.m_bCursorShown && GetFocusWnd() == this && m_Question.m_nCursorRow >= 0) {
    m_sprSelection.Draw(surface, -1, x + m_ptOrigin.x + m_Question.m_nCursorCol * width,
                        y + m_ptOrigin.y + m_Question.m_nCursorRow * height, nullptr, EFX_COLORKEY);
    ReportFocusLook(this);
  }
  // Drawn last so the wrong-move frame lies over the grid.
  m_Feedback.Paint(surface, x, y);
  surface->SetClipRect(&found);
}

int32_t CCR_ShowField::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  // Any command first gives the keyboard back to the game window; Next then reports the field's id
  // in p.
  FocusParent();
  if (n == CMD_CR_NEXT) {
    SendToParent(MSG_CR_ANSWERED, reinterpret_cast<void*>(static_cast<intptr_t>(m_dwId)), 0);
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

// ---------------------------------------------------------------------------
// The how-much field

CCR_HowmuchField::CCR_HowmuchField() { m_bFocusable = 0; }

CCR_HowmuchField::~CCR_HowmuchField() = default;

int32_t CCR_HowmuchField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (int32_t result = CreateBase(id, rect, parent, flags)) return result;
  m_Feedback.Load(Section());
  CeIniParser& games = GetGamesIni();
  if (const SIniSectionInfo* text = games.FindSection("cr_howmuch_txt")) {
    m_bTextMade = m_QuestText.LoadLayout(IDW_CR_FIELD_TEXT, nullptr, this, 0, text) == 0;
  }
  // Up to four sections are read in order; buttons are packed without gaps, so with only btn2 and
  // btn4 present slots 0 and 1 get ids MSG_CR_ANSWERED + 2 and + 4.
  for (int32_t i = 1; i <= 4; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "cr_howmuch_answer_btn%d", static_cast<int>(i));
    const SIniSectionInfo* button = games.FindSection(name);
    if (button == nullptr) continue;
    CeButton& slot = m_Buttons[static_cast<size_t>(m_nButtons)];
    if (slot.LoadLayout(MSG_CR_ANSWERED + i, nullptr, this, 0, button) == 0) {
      ++m_nButtons;
    } else if (IsValidWnd(&slot)) {
      // A failed button is destroyed so the next section can reuse its slot.
      slot.Destroy(0);
    }
  }
  // The right count must be on a button: without one the question could
  // never end.
  if (m_nButtons > 0) return 0;
  return RefuseLayoutValue("CCR_HowmuchField::CreateFromLayout()", Section(), nullptr, "no answer button can be made");
}

void CCR_HowmuchField::SetQuestionText(const CString& text) {
  if (m_bTextMade) m_QuestText.SetText(text);
}

void CCR_HowmuchField::FillAnswerButtons(int32_t rightAnswer, int32_t position) {
  int32_t rightIndex = -1;
  // CRAnswerValues gives one value per made button and the index of the right one; an index of -1
  // leaves the right id at 0.
  const std::vector<int32_t> values = CRAnswerValues(rightAnswer, m_nButtons, position, &rightIndex);
  for (int32_t i = 0; i < m_nButtons; ++i) {
    CString caption;
    caption.Format(L"%d", values[static_cast<size_t>(i)]);
    m_Buttons[static_cast<size_t>(i)].SetText(caption.GetString(), -1);
  }
  m_nRightButtonId = rightIndex >= 0 ? m_Buttons[static_cast<size_t>(rightIndex)].m_dwId : 0;
}

void CCR_HowmuchField::AddButtonsToTabOrder(CeWnd* wnd) {
  if (wnd == nullptr) return;
  for (int32_t i = 0; i < m_nButtons; ++i) wnd->AddTabStop(&m_Buttons[static_cast<size_t>(i)]);
}

void CCR_HowmuchField::RemoveButtonsFromTabOrder(CeWnd* wnd) {
  if (wnd == nullptr) return;
  for (int32_t i = 0; i < m_nButtons; ++i) wnd->RemoveTabStop(&m_Buttons[static_cast<size_t>(i)]);
}

int32_t CCR_HowmuchField::OnStylusDown(efcPoint, const SStylusEvent*) {
  FocusParent();
  return CE_PEN_TAKEN;
}

void CCR_HowmuchField::OnTimer(int32_t) {
  if (m_Feedback.Tick()) Invalidate();
  // The done timer runs only after a right answer and sends MSG_CR_ANSWERED once, when it reaches
  // 0.
  if (m_nDoneTimer > 0 && --m_nDoneTimer == 0) {
    SendToParent(MSG_CR_ANSWERED, reinterpret_cast<void*>(static_cast<intptr_t>(m_dwId)), 0);
  }
}

void CCR_HowmuchField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  const ERect found = ClipTo(surface, x, y);
  // Only the feedback frame is painted here; the buttons are child windows.
  m_Feedback.Paint(surface, x, y);
  surface->SetClipRect(&found);
}

int32_t CCR_HowmuchField::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  // The chosen card holds the keys, tapped or chosen with them, so its ring
  // shows where the next key acts and the next arrow moves on from it.
  if (CeWnd* card = static_cast<CeWnd*>(p); GetFocusWnd() != card && IsValidWnd(card)) SetFocus(card);
  // After the right answer, commands only move the focus.
  if (m_bDone) return CE_MSG_HANDLED;
  if (n == m_nRightButtonId) {
    m_Feedback.Right();
    m_bDone = 1;
    m_nDoneTimer = DoneShowTimer() > 0 ? DoneShowTimer() : 1;
    if (m_pClock != nullptr) m_pClock->CountRight();
  } else {
    m_Feedback.Wrong();
    if (m_pClock != nullptr) {
      const int32_t before = m_pClock->m_nWrongAnswersCount;
      m_pClock->CountWrong();
      // Adds what the clock's count actually grew by, which may differ from 1.
      m_nWrongPicks += m_pClock->m_nWrongAnswersCount - before;
    }
    Invalidate();
  }
  return CE_MSG_HANDLED;
}
