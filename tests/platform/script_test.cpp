// The script parser and the frame-keyed input queue.
#include "platform/script.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

// Parses under the name "s.txt" and records a test failure with the parser's own message when
// parsing fails, but still returns whatever was filled in, so callers only use it for scripts
// meant to be well formed.
std::vector<EScriptCommand> Parse(const std::string& text) {
  std::vector<EScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(EParseScript(text, "s.txt", &commands, &error)) << error;
  return commands;
}

TEST(ScriptTest, GoodLines) {
  // Separators may be spaces or tabs, a line may end in CRLF, coordinates may carry a leading '+'
  // or '-', and blanks may come before the frame number.
  auto commands = Parse(
      "# a comment\n"
      "\n"
      "   \t\n"
      "1 tap 10 20\n"
      "2 down -5 +7   # trailing comment\n"
      "3 move 32767 -32768\n"
      "4\tup 0 0\r\n"
      "5 key Left Shift\n"
      "5 key #\n"
      "6 text Hello, w\xc3\xb6rld #1 \n"
      "7 shot out/screen one.png  \n"
      "  8 quit # done");
  // Twelve lines minus the comment, the empty line and the blank-only line leave nine commands.
  ASSERT_EQ(commands.size(), 9u);
  EXPECT_EQ(commands[0].kind, EScriptCommandKind::Tap);
  EXPECT_EQ(commands[0].frame, 1u);
  EXPECT_EQ(commands[0].x, 10);
  EXPECT_EQ(commands[0].y, 20);
  EXPECT_EQ(commands[0].line, 4u);
  EXPECT_EQ(commands[1].kind, EScriptCommandKind::Down);
  EXPECT_EQ(commands[1].x, -5);
  EXPECT_EQ(commands[1].y, 7);
  // Both ends of the signed 16-bit range are accepted; the malformed cases show that one step past
  // either end is refused.
  EXPECT_EQ(commands[2].x, 32767);
  EXPECT_EQ(commands[2].y, -32768);
  EXPECT_EQ(commands[3].kind, EScriptCommandKind::Up);
  // A key name may hold a space; "Left Shift" is read as one name.
  EXPECT_EQ(commands[4].key, 16);
  // A '#' directly after "key" is the key's name, not the start of a comment.
  EXPECT_EQ(commands[5].key, 35);
  EXPECT_EQ(commands[6].kind, EScriptCommandKind::Text);
  // Text is the rest of the line, '#' and the trailing blank included.
  EXPECT_EQ(commands[6].text, U"Hello, w\u00f6rld #1 ");
  // Unlike text, a shot path loses its trailing blanks but keeps the blank inside it.
  EXPECT_EQ(commands[7].path, "out/screen one.png");
  EXPECT_EQ(commands[8].kind, EScriptCommandKind::Quit);
  // Leading blanks and a trailing comment do not change the physical line number.
  EXPECT_EQ(commands[8].line, 12u);
}

TEST(ScriptTest, LinesAreOrderedByFrameKeepingTheirOrderWithinOne) {
  // The sort by frame is stable: frame 0 comes first (D), then frame 2 in file order (B, E), then
  // frame 9 (A, C).
  auto commands = Parse("9 key A\n2 key B\n9 key C\n0 key D\n2 key E\n");
  std::string keys;
  // The key values of A to E are their letters' character codes, so a string of them shows the
  // order directly.
  for (const auto& c : commands) keys.push_back(static_cast<char>(c.key));
  EXPECT_EQ(keys, "DBEAC");
}

TEST(ScriptTest, MalformedLinesNameTheLine) {
  struct Case {
    std::string line;
    const char* reason;
  };
  // These cases fix the rules: a frame is a non-negative number no larger than 2147483647; command
  // names are case sensitive; surplus arguments are refused. Text may not be blank, may not hold a
  // tab or other control character, and must be well-formed UTF-8, so overlong forms, surrogates
  // and cut-off sequences are all rejected.
  const Case cases[] = {
      {"tap 1 2", "frame must be a number"},
      {"-1 tap 1 2", "frame must be a number"},
      {"2147483648 quit", "frame must be a number"},
      {"99999999999999999999 quit", "frame must be a number"},
      {"5", "a command must follow"},
      {"5 jump 1 2", "unknown command 'jump'"},
      {"5 TAP 1 2", "unknown command"},
      {"5 tap 1", "tap needs X and Y"},
      {"5 tap x 2", "tap needs X and Y"},
      {"5 move 1 32768", "move needs X and Y"},
      {"5 down -32769 0", "down needs X and Y"},
      {"5 up 1.5 2", "up needs X and Y"},
      {"5 tap 1 2 3", "tap takes only X and Y"},
      {"5 click 1", "click needs X and Y"},
      {"5 key", "key needs a key name"},
      {"5 key Hyper", "unknown key name"},
      {"5 text", "text needs characters"},
      {"5 text   ", "text needs characters"},
      {"5 text a\tb", "control character"},
      {"5 text \xff\xfe", "not valid UTF-8"},
      {"5 text \xc0\xaf", "not valid UTF-8"},          // overlong '/'
      {"5 text \xed\xa0\x80", "not valid UTF-8"},      // a surrogate
      {"5 text \xe2\x82", "not valid UTF-8"},          // cut short
      {"5 shot", "shot needs a file path"},
      {"5 shot a\x1b.png", "control character"},
      {"5 quit now", "quit takes no arguments"},
      {std::string("5 shot a\0b.png", 14), "zero byte"},
  };
  for (const Case& c : cases) {
    std::vector<EScriptCommand> commands;
    std::string error;
    // The good "9 quit" after the bad line shows that later valid lines do not rescue the parse.
    std::string text = "1 quit\n# fine\n" + c.line + "\n9 quit\n";
    EXPECT_FALSE(EParseScript(text, "play.txt", &commands, &error)) << c.line;
    EXPECT_TRUE(commands.empty()) << c.line;
    // rfind with start position 0 is a starts-with test: the message must begin with this exact
    // prefix.
    EXPECT_EQ(error.rfind("play.txt:3: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ScriptTest, ErrorShowsTheLineWithoutControlBytes) {
  std::vector<EScriptCommand> commands;
  std::string error;
  // The escape byte and the text after it are echoed in the error; the checks below require the
  // byte itself to be replaced by '?' while the rest of the line is kept.
  EXPECT_FALSE(EParseScript("4 shot \x1b[2Jx.png\n", "p", &commands, &error));
  EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
  EXPECT_NE(error.find("?[2Jx.png"), std::string::npos) << error;
}

TEST(ScriptTest, LoadFile) {
  std::vector<EScriptCommand> commands;
  std::string error;
  std::string path = tovali::test::WriteTempFile("play.txt", "3 tap 1 2\n4 wave\n");
  EXPECT_FALSE(ELoadScriptFile(path, &commands, &error));
  EXPECT_NE(error.find(path + ":2: "), std::string::npos) << error;

  path = tovali::test::WriteTempFile("good.txt", "3 tap 1 2\n");
  EXPECT_TRUE(ELoadScriptFile(path, &commands, &error)) << error;
  EXPECT_EQ(commands.size(), 1u);

  // A file that cannot be opened fails with "cannot read" rather than with a line number.
  EXPECT_FALSE(ELoadScriptFile(tovali::test::TempPath("missing.txt"), &commands, &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// A shot that could not be written is refused with its line when the script
// is loaded, not found at its frame after the whole run.
TEST(ScriptTest, LoadFileChecksWhereShotsGo) {
  // Names are appended straight onto this prefix, and the last case uses the prefix alone as a
  // shot path that names a folder.
  const std::string folder = tovali::test::TempPath("");
  // The file already exists, so the "written over" case loads.
  tovali::test::WriteTempFile("taken.png", "an older shot");
  struct Case {
    const char* what;
    std::string shot;
    const char* messagePart;  // null: loaded
  } cases[] = {
      {"a new file in a folder that is there", folder + "new.png", nullptr},
      {"an older shot written over", folder + "taken.png", nullptr},
      {"a folder that is not there", folder + "absent/new.png", "its folder is not there"},
      {"a folder in the shot's place", folder, "not a regular file"},
  };
  for (const Case& c : cases) {
    std::vector<EScriptCommand> commands;
    std::string error;
    const std::string path = tovali::test::WriteTempFile("shots.txt", "3 tap 1 2\n5 shot " + c.shot + "\n");
    const bool loaded = ELoadScriptFile(path, &commands, &error);
    EXPECT_EQ(loaded, c.messagePart == nullptr) << c.what << ": " << error;
    if (c.messagePart != nullptr) {
      EXPECT_NE(error.find(path + ":2: shot "), std::string::npos) << c.what << ": " << error;
      EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.what << ": " << error;
      EXPECT_TRUE(commands.empty()) << c.what;
    }
  }
}

// Turns each event into a short string. The name comes from a table indexed by the event kind, so
// the table must list the kinds in the enumeration's order. Text events add their first character
// and value, key events their value, and the first three kinds (the pen events) their coordinates.
struct Recorder : EEventSink {
  std::vector<std::string> seen;
  void Dispatch(const EInputEvent& e) override {
    static const char* const kNames[] = {"pendown", "penmove", "penup", "pointer", "wheel", "keydown",
                                         "keyup",   "text",    "min",   "restore", "display", "close"};
    std::string s = kNames[static_cast<int>(e.kind)];
    if (e.kind == EInputEventKind::Text) {
      s += ":" + std::string(1, static_cast<char>(e.text[0])) + "/" + std::to_string(e.value);
    } else if (e.kind == EInputEventKind::KeyDown || e.kind == EInputEventKind::KeyUp) {
      s += ":" + std::to_string(e.value);
    } else if (e.kind <= EInputEventKind::PenUp) {
      s += ":" + std::to_string(e.x) + "," + std::to_string(e.y);
    }
    seen.push_back(s);
  }
};

// Runs one DeliverDue at `frame`. Shots are logged into the same list as "shot:path", so their
// place among the events can be checked, and they are also collected into `shots` when one is
// passed.
std::vector<std::string> Deliver(EScriptedInput& queue, uint64_t frame,
                                 std::vector<std::string>* shots = nullptr) {
  Recorder recorder;
  queue.DeliverDue(frame, recorder, [&](const std::string& path) {
    recorder.seen.push_back("shot:" + path);
    if (shots != nullptr) shots->push_back(path);
  });
  return recorder.seen;
}

// A tap holds the pen for a frame; a click arrives as a window's mouse click
// does, the pointer's move, the press and the release all before one frame.
TEST(ScriptTest, TapReleasesOnTheNextFrameAndAClickWithinItsOwn) {
  EScriptedInput queue;
  queue.AddCommands(Parse("5 tap 3 4\n8 click 6 7 # a window's click\n"));
  // Nothing is due before frame 5.
  EXPECT_TRUE(Deliver(queue, 4).empty());
  EXPECT_EQ(Deliver(queue, 5), (std::vector<std::string>{"pendown:3,4"}));
  EXPECT_EQ(Deliver(queue, 6), (std::vector<std::string>{"penup:3,4"}));
  EXPECT_TRUE(Deliver(queue, 7).empty());
  // A click needs no later frame: pointer, press and release all come out at frame 8.
  EXPECT_EQ(Deliver(queue, 8), (std::vector<std::string>{"pointer", "pendown:6,7", "penup:6,7"}));
  EXPECT_TRUE(queue.Empty());
}

TEST(ScriptTest, TextTypesEachCharacterWithItsKey) {
  EScriptedInput queue;
  queue.AddCommands(Parse("1 text a%\n1 key Return\n"));
  // Every typed character gives keydown, text and keyup carrying the same value. A named key such
  // as Return gives only keydown and keyup, with no text event.
  EXPECT_EQ(Deliver(queue, 1),
            (std::vector<std::string>{"keydown:65", "text:a/65", "keyup:65", "keydown:4133",
                                      "text:%/4133", "keyup:4133", "keydown:13", "keyup:13"}));
}

TEST(ScriptTest, OverdueStepsRunInFrameOrderAndShotsInTheirPlace) {
  EScriptedInput queue;
  queue.AddCommands(Parse("3 quit\n1 shot a.png\n2 down 1 1\n0 up 2 2\n"));
  // LastFrame is the highest frame in the script (3), whatever the order of lines in the file.
  EXPECT_EQ(queue.LastFrame(), 3u);
  // Delivering at frame 2 also runs the overdue frames 0 and 1, in frame order, with the shot
  // between the pen events.
  EXPECT_EQ(Deliver(queue, 2),
            (std::vector<std::string>{"penup:2,2", "shot:a.png", "pendown:1,1"}));
  // Quit comes out as a close event once its frame has passed.
  EXPECT_EQ(Deliver(queue, 10), (std::vector<std::string>{"close"}));
}

TEST(ScriptTest, KillIsAStepOfItsOwnFrame) {
  EScriptedInput queue;
  queue.AddCommands(Parse("2 kill\n1 key Return\n"));
  int kills = 0;
  Recorder recorder;
  // The fourth argument is called for a kill step; the shot callback is left empty.
  queue.DeliverDue(1, recorder, {}, [&] { ++kills; });
  EXPECT_EQ(kills, 0);
  queue.DeliverDue(2, recorder, {}, [&] { ++kills; });
  EXPECT_EQ(kills, 1);
  std::vector<EScriptCommand> commands;
  std::string error;
  EXPECT_FALSE(EParseScript("1 kill now\n", "s.txt", &commands, &error));
  EXPECT_NE(error.find("kill takes no arguments"), std::string::npos);
}

// One long "text" line once cost about 800 bytes per character in the queue;
// a script now costs a small multiple of its own size, whatever it holds.
TEST(ScriptTest, AQueuedScriptCostsASmallMultipleOfItsSize) {
  // A 1 MiB text line and 20000 ten-byte tap lines (200000 bytes) are both held to at most 16
  // times their script size.
  const std::string longText = "1 text " + std::string(1 << 20, 'a') + "\n";
  std::string manyTaps;
  for (int i = 0; i < 20000; ++i) manyTaps += "0 tap 1 1\n";
  for (const std::string* script : {&longText, static_cast<const std::string*>(&manyTaps)}) {
    EScriptedInput queue;
    queue.AddCommands(Parse(*script));
    EXPECT_LE(queue.HeldBytes(), 16 * script->size());
    EXPECT_GT(queue.HeldBytes(), script->size() / 2) << "the estimate counts what is held";
  }
}

// A step added from inside a callback, even for a frame already due, is not delivered in the same
// call.
TEST(ScriptTest, StepsAddedDuringDeliveryWaitForTheNextCall) {
  EScriptedInput queue;
  queue.AddShot(1, "x");
  struct Adder : EEventSink {
    void Dispatch(const EInputEvent&) override {}
  } sink;
  queue.DeliverDue(1, sink, [&](const std::string&) {
    EInputEvent e;
    e.kind = EInputEventKind::Close;
    queue.Add(1, e);
  });
  // The one pending step is the close added during delivery.
  EXPECT_EQ(queue.Pending(), 1u);
}

}  // namespace
