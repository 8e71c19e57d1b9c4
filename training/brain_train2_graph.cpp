// The Vizaz Izaze index graph at the top of the second training form (see
// brain_train2_wnd.h): the last trainings' values over a grid with scale
// labels, drawn once into a private copy of the graph's picture that the
// column shows, with a button over it that offers to publish the latest
// value when publishing is in the build.
#include <algorithm>
#include <cstring>

#include "app/application.h"
#include "app/trainer_host.h"
#include "app/trainer_msgbox.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/font.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/brain_train2_wnd.h"
#include "training/graph_drawing.h"

namespace {

constexpr uint32_t kGraphButtonFlags = 0x1100002;
constexpr int32_t kMaxIndexValue = 20000;

}  // namespace

std::vector<int32_t> IndexGraphValues(const SIniSectionInfo* history) {
  std::vector<int32_t> values{0};
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = history ? history->EnumKeys(&key, &value, 0) : -1; offset > 0;
       offset = history->EnumKeys(&key, &value, offset)) {
    if (key[0] != 'd') continue;
    // A first-form record has only the date and the count: no value. The
    // curve is worked out in fixed point, which holds values up to 21474; a
    // damaged record must not push the scale's rounding past the integers.
    int32_t record[3] = {0, 0, 0};
    ReadIntegers(value, record, 3);
    values.push_back(std::clamp(record[2], 0, kMaxIndexValue));
  }
  return values;
}

int32_t CBrainTrain2MenuWnd::DrawIndexGraph(const char* sectionName) {
  CeIniParser& shell = GetShellIni();
  const SIniSectionInfo* section = sectionName ? shell.FindSection(sectionName) : nullptr;
  if (section == nullptr) return 0;
  int32_t back[4] = {0, 0, 0, 0};
  section->GetInt4("back_img", back);
  if (back[0] == 0) return 1;
  CeGLSprite sprite;
  if (!LoadPrivateSprite(&sprite, static_cast<uint32_t>(back[0]))) return 0;
  E2DSurface* surface = sprite.GetFrame(sprite.GetCurrentFrame());
  if (surface == nullptr) return 0;
  int32_t width = 0;
  int32_t height = 0;
  sprite.GetSize(sprite.GetCurrentFrame(), &width, &height);

  SColumnGraphInput input;
  input.values = IndexGraphValues(GetAppContext().m_Profile.FindSection("bt_history"));
  ReadColumnGraphLayout(section, &input);
  CeGLFont* labelFont = GetFont(section->GetUInt("y_axis_text_font", 0));
  input.withLabels = labelFont != nullptr;
  SIndexGraphView view;
  view.graph = BuildColumnGraph(input);
  view.history = input.values.size() > 1;
  const SColumnGraph& graph = view.graph;

  efcRect area{};
  section->GetRect("out_rect", &area);
  int32_t ends[4] = {2, area.bottom - area.top - 2, 0, 0};
  section->GetInt4("mash_max_min_out_y", ends);

  if (view.history) DrawColumnGraphLabels(surface, *section, graph, labelFont, 0, 0);
  if (view.history) {
    section->GetString("index_text", &view.text, 1);
    CString latest;
    latest.Format(L"%d", graph.shown.back());
    // A placeholder, never a format: the text comes from the layout.
    view.text.Replace(L"@VALUE", latest.GetString());
  } else {
    section->GetString("index_text_na", &view.text, 1);
  }
  efcRect textRect{};
  if (CeGLFont* font = GetFont(section->GetUInt("index_text_font_id", 0));
      font && section->GetRect("index_text_rect", &textRect)) {
    DrawText(surface, (textRect.left + textRect.right) / 2, textRect.top, view.text.GetString(),
             font, CE_TEXT_CENTER, 0, 0);
  }

  int32_t margin[4] = {0, 0, 0, 0};
  section->GetInt4("mash_rect", margin);
  int32_t steps = static_cast<int32_t>(graph.shown.size()) - 1 - (graph.scrolling ? 1 : 0);
  if (steps < 1) steps = 2;
  view.dx = (area.right - area.left - 2 * margin[0]) / steps;
  // While scrolling the oldest value lies one step left of the area.
  view.x0 = area.left + margin[0] - (graph.scrolling ? view.dx : 0);
  DrawColumnGraphBody(surface, *section, graph, area, view.x0, view.dx, ends[0], ends[1],
                      view.history && !graph.shown.empty() && graph.top != graph.bottom);
  m_IndexGraph = view;

  efcRect place{};
  section->GetRect("rect", &place);
  auto* image = new CeImage;
  image->CreateFromSprite(IDC_BT_INDEX_IMAGE,
                          efcRect{place.left, place.top, place.left + width, place.top + height},
                          &m_Scroller, 0, sprite);
  m_Scroller.AddItem(image, 0, nullptr);
  m_nItemsY += image->m_rcWnd.bottom;
  // Publishing needs its panel; without it the graph is only a picture.
  if (HasTrainerPanel(TP_PUBLISH)) {
    auto* button = new CeButton;
    if (button->LoadLayoutByName(IDC_BT_INDEX_GRAPH, &image->m_rcWnd, &m_Scroller,
                                 kGraphButtonFlags, "b_train_graphic_press_btn", &shell) == 0) {
      m_Scroller.AddItem(button, 0, nullptr);
    } else {
      delete button;
    }
  }
  return 1;
}
