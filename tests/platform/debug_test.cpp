// Debug output and its capture.
#include "platform/debug.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugOutput, CapturesLinesAsUtf8) {
  EDebugSetEcho(false);
  EDebugClearCapture();
  // UTF-16 text is captured as UTF-8, é becoming C3 A9, and a null pointer gives an empty line.
  EDebugPrint(u"Not enough memory \u00E9");
  EDebugPrintUtf8("second");
  EDebugPrint(nullptr);
  EXPECT_EQ(EDebugCapturedLines(), (std::vector<std::string>{"Not enough memory \xC3\xA9", "second", ""}));
  EXPECT_EQ(EDebugCaptured(), "Not enough memory \xC3\xA9\nsecond\n\n");
  EDebugClearCapture();
  EXPECT_TRUE(EDebugCapturedLines().empty());
}

TEST(DebugOutput, BrokenSurrogatesDoNotLoseTheLine) {
  EDebugSetEcho(false);
  std::u16string text = u"a";
  // Each unpaired surrogate becomes U+FFFD (EF BF BD), while the valid pair for U+1F600 between
  // them encodes as four bytes.
  text += u'\xD800';
  text += u"b\U0001F600";
  text += u'\xDC00';
  EDebugPrint(text.c_str());
  EXPECT_EQ(EDebugCapturedLines().back(), "a\xEF\xBF\xBD" "b\xF0\x9F\x98\x80\xEF\xBF\xBD");
}

TEST(DebugOutput, CaptureKeepsTheNewestLinesWithinItsBound) {
  EDebugSetEcho(false);
  std::string line(1000, 'x');
  // Lines of a thousand bytes overflow the capture; only the count kept is bracketed, but the
  // newest must come last.
  for (int i = 0; i < 400; ++i) EDebugPrintUtf8((std::to_string(i) + line).c_str());
  std::vector<std::string> lines = EDebugCapturedLines();
  EXPECT_LT(lines.size(), 400u);
  EXPECT_GT(lines.size(), 200u);
  EXPECT_EQ(lines.back(), "399" + line);
}

}  // namespace
