// The judges the crawls share (see crawl_judges.h).
#include "crawl_judges.h"

#include <algorithm>
#include <iterator>

#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "crawl_walk.h"
#include "foundation/narrow_string.h"
#include "gui/controls/button.h"
#include "gui/screens/message_box.h"
#include "gui/window.h"

CrawlChecker g_checker;

void CrawlChecker::AfterFrame(const E2DSurface& screen, uint64_t frame) {
  if (!active_ || GetRootWnd() == nullptr) return;
  for (const SFrameFault& fault : GetFrameCheck().Inspect(GetRootWnd(), screen)) {
    if (seen_.insert(std::to_string(fault.part) + fault.what).second) {
      faults_.push_back(Fault{fault.part, fault.what, frame});
    }
  }
}

std::vector<CrawlChecker::Fault> CrawlChecker::Take() {
  std::vector<Fault> taken;
  taken.swap(faults_);
  return taken;
}

void ReportFrameFaults(const Walk& walk, const std::string& there) {
  for (const CrawlChecker::Fault& fault : g_checker.Take()) {
    static const Finding kByPart[SFrameFault::kPartCount] = {kPaint, kText, kFocus, kContrast, kFit, kCovered};
    Report(kByPart[fault.part], walk,
           "frame " + std::to_string(fault.frame) + ": " + fault.what + " (then in " + there + ")", fault.what);
  }
}

void ReportSlowSettle(const Settled& settled, const Walk& walk, const std::string& here, const std::string& input) {
  if (!settled.stillChanging) return;
  Report(kSlowSettle, walk,
         "the state still changed after " + std::to_string(settled.frames) + " frames (last to " + settled.lastChange +
             ", from " + here + ")",
         PlaceOf(here) + input);
}

bool ForwardCaption(const std::string& caption, bool twoButtons) {
  static const char* const kForward[] = {"Yes", "Next", "Delete", "Remove", "Reset", "Erase", "Overwrite", "Start"};
  for (const char* word : kForward) {
    if (caption == word) return true;
  }
  return twoButtons && caption == "OK";
}

std::vector<std::string> Answers() {
  std::vector<std::string> answers;
  auto add = [&answers](CeButton* button) {
    if (button == nullptr || !IsValidWnd(button) || !button->IsShownRecursively()) return;
    CString caption;
    button->GetText(caption);
    answers.push_back(CUtf8String(caption).GetText());
  };
  CeWnd* box = OpenBox();
  if (auto* message = dynamic_cast<CeMessageBox*>(box)) {
    add(&message->FirstButton());
    if (message->GetKind() != MB_OK) add(&message->SecondButton());
  } else if (auto* trainer = dynamic_cast<CTrainerMsgBox*>(box)) {
    add(trainer->GetLeftButton());
    add(trainer->GetRightButton());
  }
  return answers;
}

std::string CaptionOf(CeWnd* wnd) {
  auto* button = dynamic_cast<CeButton*>(wnd);
  if (button == nullptr) return {};
  CString caption;
  button->GetText(caption);
  return CUtf8String(caption).GetText();
}

// The controls of a screen that lead back: a button captioned Back (or
// "Back to ..."), Cancel, No, Close or Resume, and the top bar's play button
// while a game is paused (it resumes; it has a picture, no caption). The
// framework keeps no role for a button, so the captions (the shipped
// English texts) tell. A lone OK backs out of a box (escape-stays judges
// boxes); on a screen it goes on (the first start's name entry has no way
// back), so it is no way back here.
std::vector<std::string> WaysBack(const std::vector<CeWnd*>& controls) {
  static const char* const kBack[] = {"Back", "Cancel", "No", "Close", "Resume"};
  std::vector<std::string> ways;
  for (CeWnd* control : controls) {
    if (dynamic_cast<CeButton*>(control) == nullptr) continue;
    const std::string caption = CaptionOf(control);
    // "Back to <screen>" names where Back goes.
    const bool back = std::any_of(std::begin(kBack), std::end(kBack), [&caption](const char* word) { return caption == word; }) ||
                      caption.rfind("Back to ", 0) == 0;
    if (back) ways.push_back(Describe(control) + " \"" + caption + "\"");
  }
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr && IsValidWnd(trainer) && trainer->TopWnd().IsPaused()) {
    CeButton* pause = trainer->TopWnd().GetPlayButton();
    if (pause != nullptr && std::find(controls.begin(), controls.end(), pause) != controls.end()) {
      ways.push_back(Describe(pause) + " (resumes the paused game)");
    }
  }
  return ways;
}

std::string JoinedPlain(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "\"" : ", \"") + word + "\"";
  return text;
}
