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
  // Where both tell, SDL's is dropped: it matches ours for ASCII and is
  // mangled beyond it.
  if (EPrintableText(methodText).empty()) return ETypedTextChoice::Sdl;
  return sdl.keyDown ? ETypedTextChoice::MethodWithKey : ETypedTextChoice::MethodAlone;
}
