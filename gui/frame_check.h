// The check mode's look at every frame of a headless run (the platform's
// frame_check.h asks for it; the composition root installs it). The window
// tree is painted whole into a second surface of the screen's size and
// layout, and:
// - paint: that picture must equal the screen the frame's repainting of its
//   dirty rectangles left; a difference names the rectangle around the
//   differing pixels and the windows painted there;
// - text: every text drawn in it must be filled in: no "@NAME" placeholder
//   its substitutions should have replaced, no language key shown for want
//   of its text;
// - focus: once a key was used, it must show exactly one focus look
//   (focus_look.h), on the window the next key reaches (GetKeyTarget); and
//   none while the keys are ignored there (a window with its keys off holds
//   it, as a screen playing an animation with the input off);
// - contrast (with the text part): every text drawn must stand out from
//   what lies behind its glyphs by 4.5:1 (relative luminance, as the web's
//   accessibility rules measure it), 3:1 for a large text, whatever
//   surface it is drawn into and whenever;
// - fit (with the text part): every text shown fits its place, as the judge
//   the composition root installs holds it (SetShownTextFitJudge);
// - covered (with the text part): no later drawing of the same screen
//   changes a text's glyphs (cover_check.h).
// Faults go to standard error, one line each, the first time they are seen;
// a fault that stays on screen is not repeated frame after frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/frame_check.h"
#include "platform/surface.h"
#include "platform/types.h"

class CeWnd;

struct SFrameFault {
  enum Part { kPaint, kText, kFocus, kContrast, kFit, kCovered, kPartCount };
  Part part;
  std::string what;
};

class CeFrameCheck : public EFrameChecker {
 public:
  CeFrameCheck();
  ~CeFrameCheck() override;
  CeFrameCheck(const CeFrameCheck&) = delete;
  CeFrameCheck& operator=(const CeFrameCheck&) = delete;

  void Configure(bool paint, bool text, bool focus) override;
  void KeyPressed() override { keyUsed_ = true; }
  void AfterFrame(const E2DSurface& screen, uint64_t frame) override;
  uint64_t FaultCount() const override { return faultyFrames_; }
  void ReportSummary() override;

  // The faults of the tree under `root` against `screen`, without reporting
  // them (tests, and AfterFrame).
  std::vector<SFrameFault> Inspect(CeWnd* root, const E2DSurface& screen);
  // The whole repaint of the last Inspect.
  const E2DSurface& WholeRepaint() const { return whole_; }

 private:
  void Report(uint64_t frame, const std::vector<SFrameFault>& faults);

  bool paint_ = true;
  bool text_ = true;
  bool focus_ = true;
  bool keyUsed_ = false;
  E2DSurface whole_;
  uint64_t faultyFrames_ = 0;
  uint64_t firstFaultyFrame_ = 0;
  uint64_t byPart_[SFrameFault::kPartCount] = {};
  size_t distinct_[SFrameFault::kPartCount] = {};
  // Each fault's words and how many frames showed it.
  std::map<std::string, uint64_t> seen_;
};

// The contrast of two colours (1 .. 21): the lighter's relative luminance
// plus 0.05 over the darker's.
double ContrastRatio(ECOLOR a, ECOLOR b);
// The least contrast a text of `lineHeight` rows must keep.
double LeastContrast(int32_t lineHeight);

// The fit of the texts shown under a root: each fault with the window it
// names. The controls hold the judge; the composition root installs it.
using ShownTextFitJudge = void (*)(CeWnd* root, std::vector<std::pair<const CeWnd*, std::string>>* faults);
void SetShownTextFitJudge(ShownTextFitJudge judge);

// The process's check, which the composition root hands to the platform.
CeFrameCheck& GetFrameCheck();
