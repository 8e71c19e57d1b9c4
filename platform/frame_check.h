// The check mode of a headless run (--check): after every frame the program
// ran, a checker looks at what the frame left on the screen, and a run whose
// checker found a fault ends with a status of its own. This layer owns only
// the switch and the moments; what is checked (the windows' painting, their
// texts and the focus) lives with the windows, installed here by the
// composition root.
#pragma once

#include <cstdint>

class E2DSurface;

// Exit status of a run that otherwise succeeded but whose check found a fault.
constexpr int E_CHECK_FAULT_STATUS = 3;

class EFrameChecker {
 public:
  virtual ~EFrameChecker() = default;
  // The parts the run asked for; called once, before the first frame.
  virtual void Configure(bool paint, bool text, bool focus) = 0;
  // A key went down: the focus part starts with the first one.
  virtual void KeyPressed() = 0;
  // The frame numbered `frame` as scripts number it has been painted into
  // `screen`. Faults are reported on standard error as they are found.
  virtual void AfterFrame(const E2DSurface& screen, uint64_t frame) = 0;
  // Faults found so far, and a closing line for standard error (empty when
  // there were none).
  virtual uint64_t FaultCount() const = 0;
  virtual void ReportSummary() = 0;
};

// The checker a --check run uses; null (the default) checks nothing, and a
// --check run without one is refused.
void ESetFrameChecker(EFrameChecker* checker);
EFrameChecker* EGetFrameChecker();
