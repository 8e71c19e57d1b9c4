// Whose text a key press types: SDL's, or the program's input method's.
#include "platform/typed_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedTextTest, EachPressTypesOnceWhateverTellsIt) {
  struct Case {
    const char32_t* methodText;
    ESdlKeyReport sdl;
    ETypedTextChoice choice;
    const char* why;
  };
  // By these cases, empty method text or a control character leaves the text to SDL, and printable
  // text gives MethodWithKey when the report's first flag is true and MethodAlone when it is
  // false.
  const Case cases[] = {
      {U"a", {true, true}, ETypedTextChoice::MethodWithKey, "plain ASCII key: one text, never two"},
      {U"\u00e9", {true, true}, ETypedTextChoice::MethodWithKey, "Latin-1 key: the same text, once"},
      {U"\u010d", {true, false}, ETypedTextChoice::MethodWithKey, "beyond Latin-1, SDL without text"},
      {U"\u010d", {false, true}, ETypedTextChoice::MethodAlone, "a key code SDL has no key for"},
      {U"\u00e9", {false, false}, ETypedTextChoice::MethodAlone, "finished compose sequence: no key from SDL"},
      {U"", {true, false}, ETypedTextChoice::Sdl, "dead key or a sequence's middle: nothing typed"},
      {U"", {true, true}, ETypedTextChoice::Sdl, "the input method read nothing: SDL's text stays"},
      {U"\r", {true, false}, ETypedTextChoice::Sdl, "Return: a key, not text"},
      {U"\u0085", {true, false}, ETypedTextChoice::Sdl, "a C1 control from a Latin-1 keysym"},
  };
  for (const Case& c : cases) {
    // The why string names the failing case, since the table shares one loop.
    EXPECT_EQ(EChooseTypedText(c.methodText, c.sdl), c.choice) << c.why;
  }
}

TEST(TypedTextTest, ControlCharactersNeverBecomeText) {
  // Tab, DEL, the C1 control and backspace are dropped, while the Latin-1 letter and the
  // supplementary emoji survive as one code point each.
  EXPECT_EQ(EPrintableText(U"\ta\x7f\u0090\u00e9\U0001F600\b"), U"a\u00e9\U0001F600");
}

}  // namespace
