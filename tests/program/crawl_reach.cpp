// The key crawl's look for controls out of the keys' reach (see
// crawl_reach.h).
#include "crawl_reach.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "crawl_judges.h"
#include "crawl_walk.h"
#include "gui/controls/button.h"
#include "gui/window.h"
#include "platform/headless.h"
#include "platform/input.h"

namespace {

bool HoldsButton(const CeWnd* wnd) {
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) {
    const CeWnd* child = wnd->GetChild(i);
    if (dynamic_cast<const CeButton*>(child) != nullptr || HoldsButton(child)) return true;
  }
  return false;
}

// A control the keys are meant to reach. Not: a bar that holds buttons (its
// buttons are the controls; behind a box they take no focus), a list's
// scroll bar (the list's arrows scroll it) and the on-screen keyboard (the
// pen's only: the keys type on the real keyboard).
bool KeysControl(CeWnd* wnd) {
  if (wnd->IsFocusable() == 0 || !wnd->IsShownRecursively() || HoldsButton(wnd)) return false;
  const std::string name = ClassName(wnd);
  return name != "CeScrollBar" && name != "CeKeyboard";
}

void CollectControls(CeWnd* wnd, std::vector<CeWnd*>* out) {
  if (!IsValidWnd(wnd) || wnd->m_bShown == 0 || wnd->m_bCreated == 0) return;
  if (KeysControl(wnd) && std::find(out->begin(), out->end(), wnd) == out->end()) {
    out->push_back(wnd);
  }
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) CollectControls(wnd->GetChild(i), out);
}

const char* const kAreaKeys[] = {"Tab", "Shift+Tab", "Up", "Down", "Left", "Right"};

// True the first time `wnd` is reached in the place being looked at. The
// processes of one look fork from one state, so a window has the same
// address in each of them.
bool NewlyReached(const CeWnd* wnd) {
  const uint64_t address = reinterpret_cast<uintptr_t>(wnd);
  for (uint32_t i = 0; i < g_shared->reachedCount; ++i) {
    if (g_shared->reached[i] == address) return false;
  }
  if (g_shared->reachedCount >= std::size(g_shared->reached)) return false;
  g_shared->reached[g_shared->reachedCount++] = address;
  return true;
}

// In a process whose focus is on a control newly reached: each area key
// and arrow in a child of its own, which walks on from a control that no
// process reached before. Keys are pressed as a player presses them, from
// the focus they reached it by, since a list or a board keeps where its
// arrows go on from.
void ReachFrom(EHeadless& driver, const std::string& place) {
  static const int32_t select = EDeviceKeyFromName("Return");
  for (const char* name : kAreaKeys) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      driver.Key(EDeviceKeyFromName(name));
      for (int i = 0; i < 3 && driver.IsRunning(); ++i) driver.RunFrame();
      TakeTrace();
      // A key that leaves the place (a list's arrow that opens a row's
      // message, a board's move that ends the game, a screen that moves on
      // by itself) leaves the look without an answer.
      if (!driver.IsRunning() || PlaceOf(CurrentState(driver).key) != place) {
        g_shared->reachLeftPlace = 1;
        _exit(0);
      }
      CeWnd* to = GetKeyTarget(select);
      if (to != nullptr && NewlyReached(to)) ReachFrom(driver, place);
      std::fflush(nullptr);
      _exit(0);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
  }
}

}  // namespace

std::vector<CeWnd*> ControlsOnTop() {
  std::vector<CeWnd*> controls;
  CeWnd* holder = GetActiveWnd();
  if (holder == nullptr) holder = GetModalTop();
  if (!IsValidWnd(holder) || !holder->IsShownRecursively()) return controls;
  for (int32_t i = 0; i < holder->GetChildCount(); ++i) CollectControls(holder->GetChild(i), &controls);
  efcArray<CeWnd*, CeWnd*> stops;
  for (int32_t i = 0; i < holder->GetTabStops(&stops); ++i) {
    if (stops[i]->IsShownRecursively()) CollectControls(stops[i], &controls);
  }
  return controls;
}

std::vector<std::string> UnreachableControls(EHeadless& driver, const std::string& place) {
  static const int32_t select = EDeviceKeyFromName("Return");
  const std::vector<CeWnd*> controls = ControlsOnTop();
  CeWnd* first = GetKeyTarget(select);
  if (controls.size() < 2 || first == nullptr) return {};
  g_checker.SetActive(false);
  g_shared->reachedCount = 0;
  g_shared->reachLeftPlace = 0;
  NewlyReached(first);
  ReachFrom(driver, place);
  if (g_shared->reachLeftPlace != 0) return {};
  std::vector<CeWnd*> reached;
  for (uint32_t i = 0; i < g_shared->reachedCount; ++i) {
    reached.push_back(reinterpret_cast<CeWnd*>(static_cast<uintptr_t>(g_shared->reached[i])));
  }
  std::vector<std::string> missed;
  for (CeWnd* control : controls) {
    // A list is reached with its rows, and a board with the game window
    // that takes its keys; a button is reached only itself (a game's answer
    // inside its game window is no part of the board).
    const bool button = dynamic_cast<CeButton*>(control) != nullptr;
    const bool met = std::any_of(reached.begin(), reached.end(), [control, button](CeWnd* target) {
      return IsValidWnd(target) &&
             (target == control || IsWithinWnd(target, control) || (!button && IsWithinWnd(control, target)));
    });
    if (!met) {
      const std::string caption = CaptionOf(control);
      missed.push_back(Describe(control) + (caption.empty() ? std::string() : " \"" + caption + "\""));
    }
  }
  return missed;
}
