// The judges the crawls share: the check mode's faults of the frames a step
// showed (paint, text, focus), and what the answers of a box and the ways
// back of a screen are, for the key crawl's Escape judges.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "crawl_report.h"
#include "gui/frame_check.h"
#include "platform/frame_check.h"

class CeWnd;

// Collects the check mode's faults of the frames since the last take,
// each once.
class CrawlChecker : public EFrameChecker {
 public:
  void Configure(bool paint, bool text, bool focus) override { GetFrameCheck().Configure(paint, text, focus); }
  void KeyPressed() override { GetFrameCheck().KeyPressed(); }
  void AfterFrame(const E2DSurface& screen, uint64_t frame) override;
  uint64_t FaultCount() const override { return 0; }
  void ReportSummary() override {}

  struct Fault {
    SFrameFault::Part part;
    std::string what;
    uint64_t frame;
  };
  void SetActive(bool active) { active_ = active; }
  std::vector<Fault> Take();

 private:
  bool active_ = false;
  // Faults already shown on the way here are not found again further on.
  std::set<std::string> seen_;
  std::vector<Fault> faults_;
};

extern CrawlChecker g_checker;

// Reports the faults the check mode saw in the step's frames; `there` is the
// state the step reached.
void ReportFrameFaults(const Walk& walk, const std::string& there);

struct Settled;
// Reports a step from `here` by `input` whose state still changed when its
// settle ran out.
void ReportSlowSettle(const Settled& settled, const Walk& walk, const std::string& here, const std::string& input);

// Words of an answer that must never be Escape's: going on, agreeing, or
// destroying something (an OK too, beside a second answer).
bool ForwardCaption(const std::string& caption, bool twoButtons);
// The captions of the open box's answers.
std::vector<std::string> Answers();
// A button's caption, empty for any other window.
std::string CaptionOf(CeWnd* wnd);
// The controls among `controls` that lead back (see crawl_judges.cpp).
std::vector<std::string> WaysBack(const std::vector<CeWnd*>& controls);

std::string JoinedPlain(const std::vector<std::string>& words);
// Each word quoted.
std::string Joined(const std::vector<std::string>& words);
