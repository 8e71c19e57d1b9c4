// The process entry: options, locale, the script, the back end and the run.
#include "platform/process.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_check.h"
#include "platform/frame_log.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "platform/run_loop.h"
#include "platform/script.h"
#include "platform/sdl_backend.h"

namespace {

bool IsUtf8Codeset() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// The program converts narrow text with the locale's encoding and expects
// UTF-8 there, as on the handheld. A user locale in another encoding keeps
// its other categories; only the character type moves to C.UTF-8, set in the
// environment so later setlocale calls keep it.
void PrepareLocale() {
  std::setlocale(LC_ALL, "");
  if (IsUtf8Codeset()) return;
  const char* all = std::getenv("LC_ALL");
  if (all != nullptr && *all != '\0') {
    // LC_ALL would override LC_CTYPE; hand its choice to LANG instead.
    std::string value = all;
    setenv("LANG", value.c_str(), 1);
    unsetenv("LC_ALL");
  }
  setenv("LC_CTYPE", "C.UTF-8", 1);
  std::setlocale(LC_ALL, "");
  if (!IsUtf8Codeset()) std::setlocale(LC_CTYPE, "C.UTF-8");
}

void PrintError(const std::string& text) { std::fprintf(stderr, "tovali: %s\n", text.c_str()); }

// A bad option, whichever check finds it: its line, then the options in
// short, and the start's status for it.
int RefuseOption(const std::string& text) {
  PrintError(text);
  std::fputs(EProcessOptionsUsage(), stderr);
  return 2;
}

// Runs after the frames: a script that still holds lines was cut short by
// --frames or quit, which the author should hear about.
void ReportUnrunSteps(const EScriptedInput& scripted) {
  if (!scripted.Empty()) {
    PrintError("the run ended before frame " + std::to_string(scripted.LastFrame()) + "; " +
               std::to_string(scripted.Pending()) + " scripted step(s) did not run");
  }
}

int RunHeadless(const EProcessOptions& options, const EHoldBack& holdBack, std::unique_ptr<ClassEdge> app,
                std::vector<EScriptCommand> script) {
  EHeadlessOptions headlessOptions;
  headlessOptions.loop.framesWhileMinimised = options.framesWhileMinimised;
  headlessOptions.waitForSaves = !options.asyncSaves;
  headlessOptions.holdBack = holdBack;
  EHeadless driver(std::move(app), headlessOptions);
  driver.AddScript(std::move(script));
  EFrameChecker* checker = options.check ? EGetFrameChecker() : nullptr;
  if (checker != nullptr) {
    checker->Configure(options.checkPaint, options.checkText, options.checkFocus);
    driver.SetFrameChecker(checker);
  }
  if (driver.Start() != 0) {
    driver.Finish();
    return 1;
  }
  if (!options.hasFrames) {
    PrintError("--headless without --frames runs until the application quits");
  }
  while (driver.IsRunning() && (!options.hasFrames || driver.Frame() < options.frames)) {
    driver.RunFrame();
  }
  driver.Finish();
  ReportUnrunSteps(driver.Backend().Scripted());
  for (const std::string& error : driver.Backend().ShotErrors()) PrintError(error);
  if (checker != nullptr) checker->ReportSummary();
  if (driver.Loop().ExitStatus() != 0) return driver.Loop().ExitStatus();
  if (!driver.Backend().ShotErrors().empty()) return 1;
  return checker != nullptr && checker->FaultCount() > 0 ? E_CHECK_FAULT_STATUS : 0;
}

int RunDesktop(const EProcessOptions& options, std::unique_ptr<ClassEdge> app,
               const std::vector<EScriptCommand>& script) {
  std::unique_ptr<EBackend> backend = ECreateSdlBackend(options);
  if (std::string error; !backend->CanOpenDisplay(&error)) {
    PrintError(error);
    return 1;
  }
  ERunLoopOptions loopOptions;
  loopOptions.framesWhileMinimised = options.framesWhileMinimised;
  EScriptedInput scripted;
  scripted.AddCommands(std::move(script));
  std::vector<std::string> shotErrors;
  int status = 0;
  {
    ERunLoop loop(*backend, std::move(app), loopOptions);
    if (loop.Start() != 0) {
      status = 1;
    } else if (!options.hasFrames || options.frames > 0) {
      loop.Run(options.hasFrames ? options.frames : 0, [&](uint64_t frame) {
        scripted.DeliverDue(
            frame, loop,
            [&](const std::string& path) {
              std::string error;
              if (!backend->SavePresentedPng(path, &error)) shotErrors.push_back(error);
            },
            EKillProcess);
      });
    }
    loop.Finish();
    if (status == 0) status = loop.ExitStatus();
  }
  ReportUnrunSteps(scripted);
  for (const std::string& error : shotErrors) PrintError(error);
  if (status == 0 && !shotErrors.empty()) status = 1;
  return status;
}

}  // namespace

int ERunProcessWith(int argc, char** argv, EApplicationFactory factory) {
  PrepareLocale();
  EProcessOptions& options = EGetProcessOptions();
  options = EProcessOptions{};
  std::string error;
  if (!EParseProcessOptions(argc, argv, &options, &error)) return RefuseOption(error);
  if (options.help) {
    std::fputs(EProcessOptionsUsage(), stdout);
    return 0;
  }
  if (options.check && (!options.headless || EGetFrameChecker() == nullptr)) {
    return RefuseOption(options.headless ? "this program has no check mode" : "--check needs --headless");
  }
  if (!ECheckProcessOptionPaths(options, &error)) return RefuseOption(error);
  // Folders whose names are not UTF-8 are refused by the application, in
  // the box of a start that fails (ECheckFolderNames): started from a
  // desktop, a line here would reach no one.
  EResetFolders();
  EInstallStopSignals();

  std::vector<EScriptCommand> script;
  if (!options.scriptPath.empty() && !ELoadScriptFile(options.scriptPath, &script, &error)) {
    PrintError(error);
    return 2;
  }
  // A test's switch, not a player's option: read only where a test runs.
  EHoldBack holdBack;
  const char* hold = options.headless ? std::getenv("TOVALI_HOLD_BACK") : nullptr;
  if (hold != nullptr && !EParseHoldBack(hold, &holdBack, &error)) {
    PrintError(error);
    return 2;
  }

  if (!options.frameLogPath.empty() && !EGetFrameLog().Open(options.frameLogPath, &error)) {
    return RefuseOption("--frame-log: " + error);
  }
  std::unique_ptr<ClassEdge> app(factory != nullptr ? factory() : nullptr);
  if (app == nullptr) {
    PrintError("the application could not be made");
    EGetFrameLog().Close();
    return 1;
  }
  int status = options.headless ? RunHeadless(options, holdBack, std::move(app), std::move(script))
                                : RunDesktop(options, std::move(app), std::move(script));
  EGetFrameLog().Close();
  // A log that lost frames is a run its reader cannot trust: said, and the
  // run fails as one whose shot was not written does.
  if (const std::string& lost = EGetFrameLog().WriteError(); !lost.empty()) {
    PrintError(lost);
    if (status == 0) status = 1;
  }
  return status;
}
