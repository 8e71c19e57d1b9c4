// The floating score text and the vanishing-cell painter: see score_text.h.
#include "games/common/score_text.h"

#include <algorithm>
#include <cwchar>

#include "gui/controls/control_support.h"
#include "gui/display.h"
#include "gui/font.h"
#include "platform/screen_device.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// DrawText's blit flag that draws every glyph in the value's colour.
constexpr uint32_t kDrawInColor = 2;

}  // namespace

void CFloatingScoreText::Load(const SIniSectionInfo* section) {
  if (section == nullptr) return;
  m_bInc = section->LoadSprite(&m_sprInc, "inc_scores_tile", 0) == 1 && m_sprInc.SetSliceMode(1) == 0;
  m_bDec = section->LoadSprite(&m_sprDec, "dec_scores_tile", 0) == 1 && m_sprDec.SetSliceMode(1) == 0;
  // Its fourth value is the fade's step: a step of 0 would keep the text
  // for ever, so such a text goes at once, and the layout is damaged.
  if (section->GetInt4("scores_show_param", m_ShowParam) && m_ShowParam[3] == 0) {
    RefuseLayoutValue("CFloatingScoreText::Load()", section, "scores_show_param", "a step of 0");
  }
  section->GetInt4("scores_text_param", m_TextParam);
}

void CFloatingScoreText::Hide() {
  m_bShown = false;
  m_nOpacity = m_ShowParam[0];
  m_nStep = m_ShowParam[3];
}

void CFloatingScoreText::Show(CeWnd* wnd, int32_t x, int32_t y, int32_t points, int32_t fieldWidth,
                              int32_t fieldHeight) {
  Hide();
  wchar_t text[24];
  std::swprintf(text, sizeof text / sizeof text[0], points >= 1 ? L"+%d" : L"%d", static_cast<int>(points));
  CeGLFont* font = ControlFont(wnd, static_cast<uint32_t>(m_TextParam[3]));
  if (font == nullptr) return;
  int32_t textWidth = 0;
  font->GetTextWidth(text, &textWidth);
  m_bLoss = points < 0;
  const CeGLSprite& tile = m_bLoss ? m_sprDec : m_sprInc;
  int32_t width = textWidth + m_TextParam[0];
  int32_t height = 1;
  SSpriteSlices slices{};
  const bool tiled = (m_bLoss ? m_bDec : m_bInc) && tile.CalcSlices(&width, &height, &slices) == 0;
  if (!tiled) height = FontHeight(font);
  EScreenDevice* display = GetDisplay();
  if (display == nullptr || width <= 0 || height <= 0 ||
      display->CreateSurface(&m_surfText, static_cast<uint32_t>(width), static_cast<uint32_t>(height)) != 0)
    return;
  if (tiled) tile.DrawStretched(&m_surfText, 0, 0, 0, width, height);
  // A light ring around the glyphs keeps the digits readable while the
  // text is still faint and the cells show through it.
  const int32_t textX = m_TextParam[1] + width / 2;
  {
    // The ring is no text to read; the digits are judged against it.
    const CeTextInkUnwatched ring;
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        DrawTextExplicit(&m_surfText, textX + dx, m_TextParam[2] + dy, text, font, CE_TEXT_CENTER, kDrawInColor,
                         kScoreOutlineColor);
      }
    }
  }
  DrawTextExplicit(&m_surfText, textX, m_TextParam[2], text, font, CE_TEXT_CENTER, 0, 0);

  efcRect place{x - width / 2, y - height / 2, x + width / 2 + width % 2, y + height / 2 + height % 2};
  const auto keepInside = [](int32_t& low, int32_t& high, int32_t limit) {
    if (low < 0) {
      high -= low;
      low = 0;
    } else if (high > limit) {
      low -= high - limit;
      high = limit;
    }
  };
  keepInside(place.left, place.right, fieldWidth);
  keepInside(place.top, place.bottom, fieldHeight);
  m_rcPlace = place;
  m_bShown = true;
}

bool CFloatingScoreText::Tick() {
  if (!m_bShown) return false;
  m_nOpacity += m_nStep;
  if (m_nStep > 0) {
    if (m_nOpacity >= m_ShowParam[1]) {
      m_nOpacity = m_ShowParam[1];
      m_nStep = -m_nStep;
    }
  } else if (m_nOpacity <= m_ShowParam[2] || m_nStep == 0) {
    // A step of 0 would keep the text for ever: it goes.
    Hide();
    return true;
  }
  return true;
}

void CFloatingScoreText::Paint(E2DSurface* surface, int32_t x0, int32_t y0) const {
  if (!m_bShown || surface == nullptr || m_surfText.GetWidth() == 0) return;
  // Solid for as long as it shows: a see-through score shows what lies
  // beneath through its digits (a vanishing 8 turns "+300" into "+3800",
  // the next target digit blinking in the cursor's cell "+300" into
  // "+3005") and loses its contrast over a busy board. The opacity ramp
  // only times it.
  surface->Blit(x0 + m_rcPlace.left, y0 + m_rcPlace.top, &m_surfText, nullptr, EFX_COLORKEY);
}

int32_t VanishingOpacity(int32_t level, int32_t frameWidth) {
  const int32_t half = std::max(frameWidth / 2, 1);
  return 255 - std::clamp(level * 255 / half, 0, 255);
}

bool PaintVanishingCell(E2DSurface* surface, const CeGLSprite& sprite, int32_t frame, int32_t x, int32_t y,
                        int32_t level) {
  int32_t width = 0;
  int32_t height = 0;
  sprite.GetSize(frame, &width, &height);
  const ERect shrunk{x + level, y + level, x + width - level, y + height - level};
  if (surface == nullptr || shrunk.right <= shrunk.left || shrunk.bottom <= shrunk.top) return false;
  sprite.DrawScaled(surface, frame, &shrunk, nullptr, EFX_COLORKEY | EFX_OPACITY,
                    static_cast<uint32_t>(VanishingOpacity(level, width)));
  return true;
}
