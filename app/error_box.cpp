// The shell's error boxes (see error_box.h).
#include "app/error_box.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/main_wnd.h"
#include "app/profiles.h"
#include "app/shell.h"
#include "foundation/checked_format.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "gui/screens/message_box.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "resources/damaged_resources.h"
#include "resources/localizer.h"

namespace {

enum ESaveFailureKind { SAVE_DISK_FULL, SAVE_NOT_ALLOWED, SAVE_OTHER, SAVE_KIND_COUNT };

ESaveFailureKind KindOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return SAVE_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
      return SAVE_NOT_ALLOWED;
    default:
      return SAVE_OTHER;
  }
}

bool g_saveFailureShown[SAVE_KIND_COUNT] = {};

// The first failure of a kind not shown yet that came while no box could
// open (the windows gone or going), kept for the end's box.
struct SUntoldSaveFailure {
  bool kept = false;
  ESaveFailureKind kind = SAVE_OTHER;
  CString text;
};
SUntoldSaveFailure g_untold;

// The player's words for a failed save of `path`; `atEnd`: the game ends,
// no later save will try again.
CString SaveFailureText(ESaveFailureKind kind, const CString& path, int error, bool atEnd) {
  const char* reason = error != 0 ? std::strerror(error) : "unknown error";
  const wchar_t* slash = std::wcsrchr(path.GetString(), L'/');
  const CString name(slash != nullptr ? slash + 1 : path.GetString());
  switch (kind) {
    case SAVE_DISK_FULL:
      return TranslateText(atEnd ? L"Your progress could not be saved as the game ends: the disk is full."
                                 : L"Your progress could not be saved: the disk is full.");
    case SAVE_NOT_ALLOWED:
      return FormatFromData(
          TranslateText(L"Your progress could not be saved: %ls may not be written (no permission, or a read-only disk).")
              .GetString(),
          {name});
    default:
      return FormatFromData(TranslateText(L"Your progress could not be saved: %ls could not be written (%ls).").GetString(),
                            {name, Utf8ToCString(reason)});
  }
}

}  // namespace

CeMessageBox* ShowShellErrorBox(int32_t id, const wchar_t* head, const CString& text, int32_t layer) {
  CUtf8String head8(head);
  CUtf8String text8(text);
  std::string line = text8.GetText();
  for (char& c : line) {
    if (c == '\n') c = ' ';
  }
  std::fprintf(stderr, "tovali: %s: %s\n", head8.GetText(), line.c_str());
  return OpenShellErrorBox(id, head, text, layer);
}

CeMessageBox* OpenShellErrorBox(int32_t id, const wchar_t* head, const CString& text, int32_t layer) {
  CUtf8String head8(head);
  CeWnd* root = GetRootWnd();
  if (root == nullptr) return nullptr;
  auto* box = new CeMessageBox;
  box->m_nLayer = layer;
  const SIniSectionInfo* section = GetShellIni().FindSection("message_box");
  int32_t result = box->LoadLayout(id, head, text, MB_OK, section);
  // Without its layout the box is drawn plainly: the player must still see
  // what happened.
  if (result == 4 || result == CE_E_LAYOUT) result = box->CreateBox(id, head, text, MB_OK);
  if (result != 0) {
    delete box;
    return nullptr;
  }
  box->m_pNotify = root;
  box->m_bAutoClose = 1;
  ETrace("box %s", head8.GetText());
  return box;
}

void PrintSaveFailure(const CString& path, int error) {
  CUtf8String path8(path);
  const char* reason = error != 0 ? std::strerror(error) : "unknown error";
  std::fprintf(stderr, "tovali: \"%s\" could not be written: %s\n", path8.GetText(), reason);
}

void ReportSaveFailure(const CString& path, int error) {
  PrintSaveFailure(path, error);
  const ESaveFailureKind kind = KindOf(error);
  if (g_saveFailureShown[kind]) return;
  // While the shell closes, its windows are going: a box would outlive them.
  IShell& shell = GetShell();
  if (!shell.HasMainWnd() || shell.IsClosing()) {
    if (!g_untold.kept) g_untold = SUntoldSaveFailure{true, kind, SaveFailureText(kind, path, error, true)};
    return;
  }
  const CString head = TranslateText(L"Progress not saved");
  if (ShowShellErrorBox(IDW_NOTICE_BOX, head.GetString(), SaveFailureText(kind, path, error, false)) != nullptr) {
    g_saveFailureShown[kind] = true;
  }
}

bool TakeUntoldSaveFailure(CString* text) {
  const SUntoldSaveFailure untold = g_untold;
  g_untold = SUntoldSaveFailure();
  if (!untold.kept || g_saveFailureShown[untold.kind]) return false;
  g_saveFailureShown[untold.kind] = true;
  if (text != nullptr) *text = untold.text;
  return true;
}

void ResetSaveFailureReports() {
  for (bool& shown : g_saveFailureShown) shown = false;
  g_untold = SUntoldSaveFailure();
}

void FocusShellBoxBelow(CeWnd* answered) {
  efcArray<CeWnd*, CeWnd*> stack;
  GetModalStack(&stack);
  for (int32_t i = stack.GetSize() - 1; i > 0; --i) {
    if (stack[i] != answered) continue;
    CeWnd* below = stack[i - 1];
    if (IsValidWnd(below) && below->m_nClassType == CE_TYPE_MESSAGEBOX && below->m_bShown) {
      // Asked while the answered box is still on top: the focus moves when
      // that box goes.
      SetFocus(&static_cast<CeMessageBox*>(below)->FirstButton());
    }
    return;
  }
}

// ---- damaged game files ----

namespace {

struct SDamagedFilesNotice {
  bool shown = false;
  CeWndRef box;
  // The notice's answer ends the program.
  bool endOnAnswer = false;
  bool savesHeld = false;
};

SDamagedFilesNotice& Notice() {
  static SDamagedFilesNotice notice;
  return notice;
}

// A text of these boxes in the player's language; without any text table
// (the damaged entry may be the table itself) the English key, which is the
// English text, is shown as it is rather than asked for and missed.
CString NoticeText(const wchar_t* key) {
  const CeKestroLocalizer* localizer = GetLocalizer(0);
  if (localizer == nullptr || localizer->GetTable().GetCount() == 0) return CString(key);
  return TranslateText(key);
}

constexpr const wchar_t* kDamagedHead = L"Damaged game files";
constexpr const wchar_t* kCannotGoOnHead = L"The game cannot go on";

}  // namespace

CString DamagedFilesText(const SDamagedEntry& entry) {
  // Said as it is: a part that was read but differs was not "unreadable",
  // and a file that is not there has no part to name.
  if (entry.wholeFile) {
    const wchar_t* text = L"The game's files are damaged: %ls cannot be read. Please reinstall the game.";
    if (entry.kind == EDamageKind::kDiffers) {
      text = L"The game's files are damaged: %ls differs from what the game was built with. Please reinstall the game.";
    } else if (entry.kind == EDamageKind::kMissing) {
      text = L"The game's files are damaged: %ls is missing. Please reinstall the game.";
    }
    return FormatFromData(NoticeText(text).GetString(), {entry.archive});
  }
  const wchar_t* text = L"The game's files are damaged: the part %ls of %ls cannot be read. Please reinstall the game.";
  if (entry.kind == EDamageKind::kDiffers) {
    text = L"The game's files are damaged: the part %ls of %ls differs from what the game was built with. Please "
           L"reinstall the game.";
  } else if (entry.kind == EDamageKind::kMissing) {
    text = L"The game's files are damaged: the part %ls of %ls is missing. Please reinstall the game.";
  }
  return FormatFromData(NoticeText(text).GetString(), {Utf8ToCString(entry.entry.c_str()), entry.archive});
}

void ShowDamagedFilesNotice() {
  SDamagedFilesNotice& notice = Notice();
  if (notice.shown) return;
  const SDamagedEntry* entry = GetFirstDamagedEntry();
  IShell& shell = GetShell();
  if (entry == nullptr || !shell.HasMainWnd() || shell.IsClosing()) return;
  notice.shown = true;
  const int32_t id = notice.endOnAnswer ? IDW_ERROR_BOX : IDW_NOTICE_BOX;
  notice.box.Set(
      ShowShellErrorBox(id, NoticeText(kDamagedHead).GetString(), DamagedFilesText(*entry), CE_LAYER_FIRST_BOX));
}

bool IsDamagedFilesNoticeUp() {
  CeWnd* box = Notice().box.Get();
  return box != nullptr && box->m_bShown;
}

bool HoldSavesForDamagedFiles() {
  if (GetFirstDamagedEntry() == nullptr) return false;
  Notice().savesHeld = true;
  if (CAppCore* app = GetAppCore()) app->SetExitStatus(1);
  return true;
}

void EndOnDamagedFiles() {
  if (!HoldSavesForDamagedFiles()) return;
  SDamagedFilesNotice& notice = Notice();
  if (notice.endOnAnswer) return;
  notice.endOnAnswer = true;
  if (!notice.shown) return;  // it opens as the end's box
  if (IsDamagedFilesNoticeUp()) {
    // The main window ends the program on the answer of a box of this id.
    notice.box.Get()->m_dwId = IDW_ERROR_BOX;
    return;
  }
  ShowShellErrorBox(IDW_ERROR_BOX, NoticeText(kCannotGoOnHead).GetString(),
                    NoticeText(L"The game cannot go on without the damaged part of its files. Please reinstall the game."));
}

bool AreSavesHeld() { return Notice().savesHeld; }

void ResetDamagedFilesNotice() { Notice() = SDamagedFilesNotice(); }

void ReportFinishedSaves() {
  SActiveUser& user = GetActiveUser();
  // The file of a new profile that could not be written: the saves of it
  // that were still on their way fail the same way, and the box the shell
  // showed for the first says all there is to say.
  std::string abandoned;
  for (std::vector<ESaveOutcome> finished = ESaver::TakeFinished(); !finished.empty();
       finished = ESaver::TakeFinished()) {
    for (const ESaveOutcome& outcome : finished) {
      const bool firstOfNewProfile = !user.firstSavePending.empty() && outcome.path == user.firstSavePending;
      // Held back with its pair's list, it is still to be written.
      if (firstOfNewProfile && outcome.code != ESAVE_HELD_BACK) user.firstSavePending.clear();
      // A save held back waited for a profile that was not written; the
      // shell saves that file again when it handles the profile.
      if (outcome.code == ESAVE_DONE || outcome.code == ESAVE_HELD_BACK) continue;
      const CString path = Utf8ToCString(outcome.path.c_str());
      if (outcome.path == abandoned) {
        PrintSaveFailure(path, outcome.error);
      } else if (firstOfNewProfile) {
        abandoned = outcome.path;
        PrintSaveFailure(path, outcome.error);
        GetShell().NewProfileNotWritten();
      } else {
        ReportSaveFailure(path, outcome.error);
      }
    }
    if (abandoned.empty()) break;
    // Its saves still waiting are dropped (and one under way finished), so
    // that none of them is told a second time in a later frame.
    ESaver::Forget(abandoned);
  }
}
