// The choice between SDL's text and the input method's; see typed_text.h.
#include "platform/typed_text.h"

std::u32string EPrintableText(std::u32string_view text) {
  std::u32string printable;
  for (char32_t c : text) {
    // C1 controls too: the input method decodes them from Latin-1 keysyms.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    printable.push_back(c);
  }
  return printable;
}

ETypedTextChoice EChooseTypedText(std::u32string_view methodText, ESdlKeyReport sdl) {
  // Where both tell they agree, SDL's own text having come from the same
  // lookup through its input context; one source for every key keeps a
  // press from typing twice.
  if (EPrintableText(methodText).empty()) return ETypedTextChoice::Sdl;
  return sdl.keyDown ? ETypedTextChoice::MethodWithKey : ETypedTextChoice::MethodAlone;
}
