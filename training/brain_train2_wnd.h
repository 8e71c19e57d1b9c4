// CBrainTrain2MenuWnd: the daily training screen in its second form (menu
// IDM_BRAIN_TRAIN when the shell layout has "b_train2_wnd"). One scrolling
// column: the player's Vizaz Izaze index graph (a tap offers to publish the
// latest value), then one card per game (icon, difficulty, level bar, done
// mark, medal or lock) under a transparent button that starts the game. A
// completed day leads through the day-complete message, the level changes
// and the next interesting fact to the training diploma when it is due,
// else to a fresh screen.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/controls/scroll_bar.h"
#include "training/brain_train_base.h"
#include "training/graph_scale.h"

class CeGLSprite;

constexpr int32_t IDC_BT_SCROLL_BAR = 20153;
constexpr int32_t IDC_BT_INDEX_GRAPH = 20156;
constexpr int32_t CMD_BT_FACT_OK = 20171;
// The graph's picture in the column, and the cards: 4000 + their position.
constexpr int32_t IDC_BT_INDEX_IMAGE = 1101;
constexpr int32_t IDC_BT_FIRST_CARD = 4000;

// Loads a picture to draw on: its frames are this sprite's own, out of the
// shared image cache, so later loads of the id start from a clean copy.
bool LoadPrivateSprite(CeGLSprite* sprite, uint32_t id);

// The values of the index graph: a leading 0, then the Vizaz Izaze of every
// training in "bt_history" in record order (0 for a record without one),
// kept within 0..20000.
std::vector<int32_t> IndexGraphValues(const SIniSectionInfo* history);

// What the index graph showed when it was last drawn (tests and the
// benchmark look at it).
struct SIndexGraphView {
  SColumnGraph graph;
  bool history = false;
  int32_t x0 = 0;  // x of the first shown value
  int32_t dx = 0;  // between two values
  CString text;    // "index_text" with the latest value, or "index_text_na"
};

class CBrainTrain2MenuWnd : public CBrainTrainBaseWnd {
 public:
  CBrainTrain2MenuWnd();
  ~CBrainTrain2MenuWnd() override;

  // CE_E_FAIL without "b_train2_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // 1 when the index names a record; scrolls its card into view.
  int32_t SelectGameItem(int32_t index, int32_t focus) override;
  int32_t UpdateTrainingProgress() override;

  const SIndexGraphView& GetIndexGraph() const { return m_IndexGraph; }
  CeScrollBar& ScrollBar() { return m_ScrollBar; }

 private:
  int32_t PrepareBackground() override;
  const char* HelpSection() const override;
  void FillColumn(CeScrollWnd& list);
  int32_t AddGameItem(int32_t index, int32_t position, SListGameItem* item, int32_t count);
  int32_t CreateGameCard(int32_t position, const SListGameItem& item, int32_t count, efcRect* out);
  void DrawCardLevel(const SListGameItem& item, E2DSurface* card);
  int32_t DrawIndexGraph(const char* sectionName);
  void ShowNewPlanMessage() override;
  void ShowDayComplete();
  // Writes the publish request of a Vizaz Izaze; 1 when its text was stored.
  int32_t StorePublishRequest(int32_t brainPower, int32_t trainingNumber);
  void PublishLatest();
  void StartOrAsk() override;
  void StartSelectedGame();
  void AfterCompletion(int32_t step);
  void OpenNextInterestingFact();

  CeScrollBar m_ScrollBar;
  int32_t m_nItemsY = 0;
  int32_t m_nItemGap = 0;
  int32_t m_BrainPowerParam[4] = {0, 0, 0, 0};
  SIndexGraphView m_IndexGraph;
};
