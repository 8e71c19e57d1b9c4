// The floating score text and the vanishing cell: see floating_score.h.
#include "games/common/floating_score.h"

#include <algorithm>

#include "foundation/checked_format.h"
#include "gui/display.h"
#include "gui/font.h"
#include "gui/window_services.h"
#include "platform/screen_device.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"

void CFloatingScoreText::Load(const SIniSectionInfo* section) {
  if (section == nullptr) return;
  // The slice mode is set only when LoadSprite returns 1; a tile without frames is skipped by
  // Show.
  if (section->LoadSprite(&m_sprGain, "inc_scores_tile", 0) == 1) m_sprGain.SetSliceMode(1);
  if (section->LoadSprite(&m_sprLoss, "dec_scores_tile", 0) == 1) m_sprLoss.SetSliceMode(1);
  section->GetInt4("scores_show_param", m_ShowParam);
  section->GetInt4("scores_text_param", m_TextParam);
}

void CFloatingScoreText::Show(int32_t x, int32_t y, int32_t points, int32_t fieldWidth, int32_t fieldHeight) {
  // Cleared first so that any early return leaves nothing shown, including an earlier text.
  m_bShown = false;
  CeGLFont* font = GetFrameworkFont(static_cast<uint32_t>(m_TextParam[3]));
  if (font == nullptr) return;
  // Only points of 1 or more get a plus sign: 5 gives "+5", 0 gives "0", -3 gives "-3".
  m_strText = FormatFromData(points >= 1 ? L"+%d" : L"%d", {points});
  m_bLoss = points < 0;
  const CeGLSprite& tile = m_bLoss ? m_sprLoss : m_sprGain;
  int32_t textWidth = 0;
  font->GetTextWidth(m_strText.GetString(), &textWidth);
  int32_t width = textWidth + m_TextParam[0];
  // Stays 1 when the tile has no frames, since only CalcSlices can set it.
  int32_t height = 1;
  SSpriteSlices slices{};
  if (tile.GetFrameCount() > 0) tile.CalcSlices(&width, &height, &slices);
  if (width < 1 || height < 1) return;
  EScreenDevice* display = GetDisplay();
  if (display == nullptr || display->CreateSurface(&m_surfText, static_cast<uint32_t>(width),
                                                   static_cast<uint32_t>(height)) != 0) {
    return;
  }
  if (tile.GetFrameCount() > 0) tile.DrawStretched(&m_surfText, 0, 0, 0, width, height);
  DrawText(&m_surfText, m_TextParam[1] + width / 2, m_TextParam[2], m_strText.GetString(), font, CE_TEXT_CENTER, 0, 0);

  // Centred on (x, y), with an odd extra pixel at the right or bottom: width 5 at x 10 gives 8 to
  // 13.
  efcRect place{x - width / 2, y - height / 2, x + width / 2 + width % 2, y + height / 2 + height % 2};
  // Kept inside the field: moved, never cut.
  const auto shift = [](int32_t& low, int32_t& high, int32_t limit) {
    // Left -4 and right 16 become 0 and 20, keeping the width.
    if (low < 0) {
      high -= low;
      low = 0;
    } else if (high > limit) {
      low -= high - limit;
      high = limit;
    }
  };
  shift(place.left, place.right, fieldWidth);
  shift(place.top, place.bottom, fieldHeight);
  m_rcPlace = place;
  m_nOpacity = m_ShowParam[0];
  m_nStep = m_ShowParam[3];
  m_bShown = true;
}

bool CFloatingScoreText::Tick() {
  if (!m_bShown) return false;
  m_nOpacity += m_nStep;
  if (m_nStep > 0 && m_nOpacity >= m_ShowParam[1]) {
    m_nOpacity = m_ShowParam[1];
    m_nStep = -m_nStep;
  } else if (m_nStep <= 0 && m_nOpacity <= m_ShowParam[2]) {
    // A step of 0 would hold the text for ever: it ends here too.
    m_bShown = false;
    m_nOpacity = m_ShowParam[0];
    m_nStep = m_ShowParam[3];
  }
  // Also true on the tick that hides the text, so the caller repaints once more and erases it.
  return true;
}

void CFloatingScoreText::Paint(E2DSurface* surface, int32_t x, int32_t y) const {
  if (!m_bShown || surface == nullptr || m_surfText.GetWidth() == 0) return;
  surface->Blit(x + m_rcPlace.left, y + m_rcPlace.top, &m_surfText, nullptr, EFX_OPACITY | EFX_COLORKEY,
                static_cast<uint32_t>(std::clamp(m_nOpacity, 0, 255)));
}

bool PaintVanishingCell(E2DSurface* surface, const CeGLSprite& sprite, int32_t frame, int32_t x, int32_t y,
                        int32_t level) {
  int32_t width = 0;
  int32_t height = 0;
  sprite.GetSize(frame, &width, &height);
  // Width 40 at level 10 leaves 20 pixels and opacity 255 - 2550/20 = 128; at level 20 the
  // rectangle is empty and the cell has vanished.
  const ERect shrunk{x + level, y + level, x + width - level, y + height - level};
  if (shrunk.right <= shrunk.left || shrunk.bottom <= shrunk.top) return false;
  const int32_t halfWidth = std::max(1, width / 2);
  const int32_t opacity = 255 - std::clamp(level * 255 / halfWidth, 0, 255);
  // A null surface still gets the answer, so a caller can test for the end without drawing.
  if (surface != nullptr) sprite.DrawScaled(surface, frame, &shrunk, nullptr, EFX_OPACITY | EFX_COLORKEY, static_cast<uint32_t>(opacity));
  return true;
}
