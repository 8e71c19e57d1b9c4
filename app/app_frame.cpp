// Every frame and input event of the run: fixed 33 ms ticks with the rest
// carried to the next frame, painting only the dirty parts of the window
// tree, presenting only frames that were repainted (or forced), routing input
// to the root window, acting on the root's result code, and the exit path.
#include <algorithm>
#include <cstdio>
#include <span>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/start_failure_wnd.h"
#include "foundation/result_codes.h"
#include "gui/display.h"
#include "gui/font.h"
#include "gui/window.h"
#include "platform/files.h"
#include "platform/net.h"
#include "platform/surface.h"
#include "resources/app_context.h"
#include "resources/localizer.h"
#include "resources/sound.h"

// ---- core: ticks and presenting ----

int32_t CAppCore::ProcessTicks(EScreenDevice* display, uint32_t ms) {
  int32_t keyCode = 0;
  int32_t character = GetInput()->GetNextChar(&keyCode);
  // Typed characters are never echoed anywhere: one of them may belong to a
  // password.
  if (character != 0) HandleChar(character, keyCode);
  uint32_t carry = m_nCarryMs + ms;
  while (carry >= m_nTickMs && m_nTickMs > 0) {
    carry -= m_nTickMs;
    if (Tick(m_nTickMs) != 0) return CE_E_FAIL;
  }
  m_nCarryMs = carry;
  if (display && display->GetBackSurface()) display->GetBackSurface()->SetClipRect(nullptr);
  return 0;
}

void CAppCore::SetDirtyRects(const efcRect* rects, int32_t count) {
  if (!rects || count <= 0) return;
  const int32_t kept = count > kMaxDirtyRects ? kMaxDirtyRects : count;
  for (int32_t i = 0; i < kept; ++i) m_rcDirty[i] = rects[i];
  // Every dirty rectangle is repainted, so the last slot takes in the ones
  // beyond it: nothing repainted is left unshown.
  efcRect& last = m_rcDirty[kept - 1];
  for (int32_t i = kept; i < count; ++i) {
    const efcRect& r = rects[i];
    if (r.left >= r.right || r.top >= r.bottom) continue;
    if (last.left >= last.right || last.top >= last.bottom) {
      last = r;
      continue;
    }
    last = efcRect{std::min(last.left, r.left), std::min(last.top, r.top), std::max(last.right, r.right),
                   std::max(last.bottom, r.bottom)};
  }
  m_nLastDirty = kept - 1;
}

int32_t CAppCore::UpdateDisplayRegion(EScreenDevice* display) {
  if (!display) return 0;
  if (E2DSurface* back = display->GetBackSurface()) back->SetClipRect(nullptr);
  if (m_nUpdateMode == 0) {
    display->SetUpdateRect(nullptr);
    return 0;
  }
  bool forced = false;
  if (m_nForcedPresent >= 0) {
    forced = true;
    --m_nForcedPresent;
  }
  if (m_nLastDirty >= 0 && !forced && !m_bPresentWhole) {
    // Only what was repainted reaches the screen.
    ERect areas[kMaxDirtyRects];
    for (int32_t i = 0; i <= m_nLastDirty; ++i) {
      areas[i] = ERect{m_rcDirty[i].left, m_rcDirty[i].top, m_rcDirty[i].right, m_rcDirty[i].bottom};
    }
    display->SetUpdateRects(std::span<const ERect>(areas, static_cast<size_t>(m_nLastDirty + 1)));
    m_nLastDirty = -1;
    display->Present();
  } else if (m_nLastDirty >= 0 || forced) {
    m_nLastDirty = -1;
    display->SetUpdateRect(nullptr);
    display->Present();
  }
  return 0;
}

// ---- CMyApp: frames ----

int32_t CMyApp::HandleWindowResult(int32_t code) {
  switch (code) {
    case RESULT_QUIT:
    case RESULT_EXIT:
      EndTellingFailedSaves();
      return 1;
    case RESULT_MINIMIZE:
      Minimize();
      return 1;
    case RESULT_PREVIOUS_STATE:
      ReturnToPreviousState();
      return 1;
    case RESULT_SAVE_SETTINGS:
      SaveGameSettings();
      return 1;
    default:
      return 0;
  }
}

void CMyApp::HandleCurrentResult() {
  CeWnd* current = m_pCurrentWnd;
  // Asked after every tick, paint and input: almost always nothing is asked for.
  if (current == nullptr || !IsValidWnd(current) || current->m_nResult == 0) return;
  if (HandleWindowResult(current->m_nResult) && m_pCurrentWnd && IsValidWnd(m_pCurrentWnd)) {
    m_pCurrentWnd->m_nResult = 0;
  }
}

int32_t CMyApp::Tick(uint32_t tickMs) {
  if (!m_pCurrentWnd) return 0;
  m_pCurrentWnd->FrameTick(static_cast<int32_t>(tickMs));
  HandleCurrentResult();
  return 0;
}

void CMyApp::HandleChar(int32_t character, int32_t keyCode) {
  if (!m_pCurrentWnd) return;
  m_pCurrentWnd->RouteChar(character, keyCode);
  HandleCurrentResult();
}

void CMyApp::DrawFpsText(E2DSurface* surface) {
  CeGLFont* font = GetBuiltinFont0();
  if (!font || !surface) return;
  int32_t whole = 0;
  int32_t hundredths = 0;
  GetFps(&whole, &hundredths);
  m_strFps.Format(L"%d.%d fps", whole, hundredths);
  // 0x00FFFF is the colour word of yellow (red in the low byte).
  DrawTextExplicit(surface, m_rcScreen.right / 2, m_rcScreen.bottom - font->GetGlyphHeight(),
                   m_strFps, font, CE_TEXT_RIGHT, 2, ERgb(255, 255, 0));
}

int32_t CMyApp::OnNextFrame(EScreenDevice* display, uint32_t ms) {
  OpenSpeakerWhenShown();
  // A save that failed on the saver's thread is told as one that failed in
  // the frame would have been, at the first frame that learns of it.
  ReportFinishedSaves();
  if (ProcessTicks(display, ms) != 0) return CE_E_FAIL;
  E2DSurface* back = display ? display->GetBackSurface() : nullptr;
  if (m_pCurrentWnd && back) {
    if (m_nUpdateMode == 2) {
      const efcRect* rects = nullptr;
      int32_t count = m_pCurrentWnd->GetDirtyRects(&rects);
      SetDirtyRects(rects, count);
    }
    if (m_pCurrentWnd->PaintDirty(back, 0, 0, &m_rcScreen, 0) != 0) {
      Quit();
    } else {
      HandleCurrentResult();
    }
    back->SetClipRect(nullptr);
    // The frame-rate line is drawn on every frame, wherever the dirty areas lie.
    m_bPresentWhole = s_bShowFps;
    if (s_bShowFps) DrawFpsText(back);
  }
  return UpdateDisplayRegion(display);
}

// ---- input ----

int32_t FoldPenCoordinate(int32_t value) { return value > 32767 ? value - 65536 : value; }

namespace {

// A key whose press also types a character (a letter, a digit, a space, a
// sign): the arrows share codes with "%&'(" and those signs have codes of
// their own.
bool TypesCharacter(int32_t key) {
  if (key >= EKEY_PERCENT && key <= EKEY_LEFT_PAREN) return true;
  if (key >= EKEY_UP && key <= EKEY_DOWN) return false;
  return key >= EKEY_SPACE && key <= '~';
}

// While a text field has the focus its letters are text: Z (the handheld's
// next-area key), X and C must type, not move on or act. The character
// itself follows as text; Tab stays the next-area key there.
bool TypedIntoTextField(int32_t key) {
  CeWnd* focus = GetFocusWnd();
  return TypesCharacter(key) && focus != nullptr && IsValidWnd(focus) && focus->m_nClassType == CE_TYPE_EDITBOX;
}

}  // namespace

void CMyApp::OnKeyDown(int32_t key, EKeyAssignments* keys) {
  if (!m_pCurrentWnd) return;
  // The characters typed before this key reach their window first. The
  // queue hands out one a frame, and a Tab or Return pressed right behind
  // the last letters would otherwise act before them: a name accepted
  // short, its last letters typed into nothing.
  int32_t keyCode = 0;
  for (int32_t character; m_pCurrentWnd && (character = GetInput()->GetNextChar(&keyCode)) != 0;) {
    HandleChar(character, keyCode);
  }
  if (!m_pCurrentWnd) return;
  if (TypedIntoTextField(key)) return;
  if (keys && keys->key[kKeyEntryQuit] != 0 && key == keys->key[kKeyEntryQuit]) {
    if (HandleWindowResult(RESULT_EXIT) && m_pCurrentWnd) m_pCurrentWnd->m_nResult = 0;
    return;
  }
  // Escape backs out where the pen's Back, Cancel or Resume would (the
  // framework's way back of whatever is on top); elsewhere it goes its usual
  // way.
  if (key == EKEY_ESCAPE && PressWayBack(key)) {
    HandleCurrentResult();
    return;
  }
  m_pCurrentWnd->RouteKeyDown(key);
  HandleCurrentResult();
}

void CMyApp::OnKeyUp(int32_t key, EKeyAssignments*) {
  if (!m_pCurrentWnd) return;
  // Always handed on: a release reaches only the window that took its press.
  m_pCurrentWnd->RouteKeyUp(key);
  HandleCurrentResult();
}

void CMyApp::OnWheel(int32_t delta) {
  if (!m_pCurrentWnd) return;
  int32_t x = 0;
  int32_t y = 0;
  GetInput()->GetPointerPos(0, &x, &y);
  efcPoint point{FoldPenCoordinate(x), FoldPenCoordinate(y)};
  SStylusEvent event{point.x, point.y};
  m_pCurrentWnd->RouteWheel(point, &event, 0, delta);
  HandleCurrentResult();
}

void CMyApp::OnStylusDown(int32_t x, int32_t y) {
  if (!m_pCurrentWnd) return;
  efcPoint point{FoldPenCoordinate(x), FoldPenCoordinate(y)};
  SStylusEvent event{point.x, point.y};
  m_pCurrentWnd->RouteStylusDown(point, &event);
  HandleCurrentResult();
}

void CMyApp::OnStylusUp(int32_t x, int32_t y) {
  if (!m_pCurrentWnd) return;
  efcPoint point{FoldPenCoordinate(x), FoldPenCoordinate(y)};
  SStylusEvent event{point.x, point.y};
  m_pCurrentWnd->RouteStylusUp(point, &event);
  HandleCurrentResult();
}

void CMyApp::OnStylusMove(int32_t x, int32_t y) {
  if (!m_pCurrentWnd) return;
  efcPoint point{FoldPenCoordinate(x), FoldPenCoordinate(y)};
  SStylusEvent event{point.x, point.y};
  m_pCurrentWnd->RouteStylusMove(point, &event);
  HandleCurrentResult();
}

void CMyApp::OnStylusDoubleClick(int32_t x, int32_t y) {
  if (!m_pCurrentWnd) return;
  efcPoint point{FoldPenCoordinate(x), FoldPenCoordinate(y)};
  SStylusEvent event{point.x, point.y};
  m_pCurrentWnd->RouteStylusDouble(point, &event);
  HandleCurrentResult();
}

int32_t CMyApp::OnNativeEvent(void* event) { return CAppCore::OnNativeEvent(event); }

void CMyApp::OnNetEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) {
  if (!m_pCurrentWnd) return;
  m_pCurrentWnd->HandleEvent(connId, client, kind, value, data);
  HandleCurrentResult();
}

void CMyApp::OnDisplayChange(EScreenDevice* display) {
  if (display) {
    GetAppContext().m_pDisplay = display;
    SetDisplay(display);
    m_pDisplay = display;
  }
  if (m_bInDisplayChange || !m_pCurrentWnd) return;
  m_bInDisplayChange = true;
  m_nForcedPresent = 30;
  m_pCurrentWnd->Invalidate(nullptr);
  HandleCurrentResult();
  m_bInDisplayChange = false;
}

// ---- exit ----

void CAppCore::OnExit() {
  m_Settings.Reset();
  // The speaker dies with the application: sounds must not keep reaching it.
  FreeSoundCaches();
  SetSoundSpeaker(nullptr);
  SetSoundResources(nullptr);
  m_Speaker.Close();
  FreeBuiltinFonts();
}

void CMyApp::OnClose() { EndTellingFailedSaves(); }

void CMyApp::CloseWindowsAndSave() {
  FlushDestroyQueue();
  if (m_pCurrentWnd && IsValidWnd(m_pCurrentWnd)) {
    if (m_pMainWnd != m_pCurrentWnd && m_pMainWnd && IsValidWnd(m_pMainWnd)) delete m_pMainWnd;
    delete m_pCurrentWnd;
  }
  m_pMainWnd = nullptr;
  m_pCurrentWnd = nullptr;
  FlushDestroyQueue();
  // A start that failed has read and changed things only in memory (the
  // version counter): the files stay as they were. An end that showed its
  // box comes here again: the list was saved already.
  if (m_bStarted && !m_bEndSaved) SaveGameSettings();
  m_bEndSaved = true;
  // The program ends with its files written (or each failure said).
  ESaver::WaitAll();
}

void CMyApp::EndTellingFailedSaves() {
  // Without a game on screen (a start that failed, the end's own box) or a
  // display there is nobody to tell more than standard error does.
  if (!m_bStarted || m_bEndSaved || !m_pMainWnd || m_pDisplay == nullptr) {
    SetAppState(APP_STATE_QUITTING);
    return;
  }
  // The player waits: a full disk must not hold the end a second per file.
  ESaver::SkipRetryPauses(true);
  CloseWindowsAndSave();
  ReportFinishedSaves();
  // The windows are gone, so the failure is said over an empty screen, and
  // the program ends on the box's answer (EndTellingFailedSaves again).
  CString failure;
  if (TakeUntoldSaveFailure(&failure)) {
    auto* window = new CStartFailureWnd;
    if (window->Open(m_rcScreen, TranslateText(L"Progress not saved"), failure) == 0) {
      m_pCurrentWnd = window;
      return;
    }
    window->DeleteWnd();
    FlushDestroyQueue();
  }
  SetAppState(APP_STATE_QUITTING);
}

void CMyApp::OnExit() {
  // Ended by a signal, the closing session waits for these saves as a
  // player would: no pause a file either. Turned back off once they are
  // done, for whatever the process runs next.
  ESaver::SkipRetryPauses(true);
  CloseWindowsAndSave();
  ReportFinishedSaves();
  ESaver::SkipRetryPauses(false);
  GetShellIni().FreeAll();
  GetGamesIni().FreeAll();
  GetSoundIni().FreeAll();
  ShutdownFramework();
  for (int i = 0; i < 2; ++i) {
    if (ENetLink* link = Net(i)) link->Disconnect(0);
    DestroyNetLink(i);
  }
  CAppCore::OnExit();
}
