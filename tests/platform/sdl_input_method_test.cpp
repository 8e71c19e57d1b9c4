// Typing into a real X window: once the first picture is up, the input
// method the back end opens gives the text of a key beyond Latin-1, a dead
// key and a compose sequence, and a Latin-1 key types itself once, in the
// program's UTF-8 locale (where SDL without an input context used to get
// UTF-8 for Latin-1 and read past its buffer). Runs where ctest found
// xvfb-run, xdotool and xmodmap (it then sets TOVALI_X_TYPING on a private
// server); skipped elsewhere.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/run_loop.h"
#include "platform/sdl_backend.h"

extern char** environ;

namespace {

class Typist : public ClassEdge {
 public:
  std::u16string typed;
  int32_t OnNextFrame(EScreenDevice* display, uint32_t) override {
    display->Present();
    int32_t key = 0;
    for (int32_t c; (c = GetInput()->GetNextChar(&key)) != 0;) typed.push_back(static_cast<char16_t>(c));
    return 0;
  }
};

TEST(SdlInputMethodTest, KeysTypeWhatTheKeyboardSaysInARealWindow) {
  if (std::getenv("TOVALI_X_TYPING") == nullptr || std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "needs a private X server with xdotool and xmodmap (the platform_x_typing test)";
  }
  // The program's start: a UTF-8 character type, and the video started
  // while this is the only thread.
  std::setlocale(LC_ALL, "C.UTF-8");
  unsetenv("SDL_VIDEODRIVER");
  EProcessOptions options;
  std::unique_ptr<EBackend> backend = ECreateSdlBackend(options);
  auto owned = std::make_unique<Typist>();
  Typist* app = owned.get();
  ERunLoop loop(*backend, std::move(owned));
  ASSERT_EQ(loop.Start(), 0);
  loop.Run(3);

  // A compose key, a dead key and a Czech letter on spare and letter keys;
  // é is on no key, so xdotool lends it one SDL has no key name for.
  const std::string script =
      "xmodmap -e 'keycode 135 = Multi_key' -e 'keycode 134 = dead_acute' -e 'keycode 24 = ccaron Ccaron' &&"
      " w=$(xdotool search --sync --onlyvisible --pid " +
      std::to_string(getpid()) +
      " | head -n 1) && xdotool windowfocus \"$w\" && sleep 0.3 &&"
      " xdotool key --delay 60 a eacute Multi_key apostrophe e ccaron dead_acute a b";
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  pid_t typist = 0;
  ASSERT_EQ(posix_spawn(&typist, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (waitpid(typist, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(typist, SIGKILL);
      waitpid(typist, &status, 0);
      FAIL() << "xdotool did not finish";
    }
    loop.Run(1);
  }
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the typing script failed";
  // The last keys' events may still be on their way.
  for (int i = 0; i < 20 && app->typed.size() < 7; ++i) loop.Run(1);
  // The application goes with the loop.
  const std::u16string typed = app->typed;
  loop.Finish();
  EXPECT_EQ(typed, u"a\u00e9\u00e9\u010d\u00e1b");
}

}  // namespace
