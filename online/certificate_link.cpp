// The certificate link: see certificate_link.h. The player's name enters the
// link and its check value as 8-bit text, one byte per character, the
// character's low byte, which is what the encoder makes of every character:
// the page recomputes the check value from the bytes the link's name value
// decodes to, so both must be made of the same bytes, above U+00FF too
// (where a code page would give other bytes, or none). The scrambled GUID
// enters as its bytes. Both are carried through the encoder and the
// formatter as texts of one character per byte, so every step works on
// exactly those bytes.
#include "online/certificate_link.h"

#include <cstdio>
#include <cwctype>

#include "foundation/checked_format.h"
#include "foundation/url_encode.h"
#include "platform/codecs.h"

namespace {

CString BytesAsText(const std::string& bytes) {
  std::wstring wide;
  wide.reserve(bytes.size());
  for (unsigned char c : bytes) wide.push_back(static_cast<wchar_t>(c));
  return CString(wide.c_str());
}

std::string TextAsBytes(const CString& text) {
  std::string bytes;
  const wchar_t* p = text.GetString();
  for (int32_t i = 0; i < text.GetLength(); ++i) bytes.push_back(static_cast<char>(p[i] & 0xFF));
  return bytes;
}

bool IsFileNameCharacter(wchar_t c) {
  if (c < 0x20 || c == 0x7F) return false;
  switch (c) {
    case L'/':
    case L'\\':
    case L':':
    case L'*':
    case L'?':
    case L'"':
    case L'<':
    case L'>':
    case L'|':
      return false;
    default:
      return true;
  }
}

}  // namespace

std::string ScrambleGuid(const CString& guid, int32_t userIndex) {
  const int32_t k = userIndex >= 0 && userIndex <= 255 ? userIndex : 1;
  std::string scrambled;
  const wchar_t* p = guid.GetString();
  const int32_t length = std::min<int32_t>(guid.GetLength(), 128);
  for (int32_t i = 0; i < length; ++i) {
    auto c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(p[i])));
    unsigned low = static_cast<unsigned>(c) & 0xFF;
    if ((low >= 'A' && low <= 'Z') || (low >= '0' && low <= '9')) {
      scrambled.push_back(static_cast<char>(low ^ static_cast<unsigned>(k)));
    }
  }
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%02d", k);
  return scrambled + suffix;
}

CString CertificateFileName(int32_t num, const CString& name) {
  if (num != 1 && num != 2) return CString(L"KestroTQ.url");
  std::wstring cleaned;
  const wchar_t* p = name.GetString();
  for (int32_t i = 0; i < name.GetLength(); ++i) {
    if (IsFileNameCharacter(p[i])) cleaned.push_back(p[i]);
  }
  CString fileName;
  fileName.Format(L"KestroTQ %ls Certificate %d.url", cleaned.c_str(), num);
  return fileName;
}

bool MakeCertificateLink(const SCertificateLinkInput& input, SCertificateLink* out) {
  if (input.guid.IsEmpty() || input.page.empty() || input.checkTemplate.empty()) return false;
  CString upper = input.guid;
  const std::string scrambled = ScrambleGuid(upper, input.userIndex);
  const std::string name = TextAsBytes(input.name);

  const std::string guidValue = TextAsBytes(CURLEncode::Encode(BytesAsText(scrambled)));
  const std::string nameValue = TextAsBytes(CURLEncode::Encode(BytesAsText(name)));

  CString filled;
  FormatFromData(filled, BytesAsText(input.checkTemplate).GetString(),
                 {CFormatArg(BytesAsText(scrambled)), CFormatArg(input.num), CFormatArg(BytesAsText(name))});
  const std::string checked = TextAsBytes(filled);
  const auto flag = static_cast<int32_t>(ECrc32(checked.data(), static_cast<uint32_t>(checked.size())));

  out->fileName = CertificateFileName(input.num, input.name);
  out->content = "[InternetShortcut]\r\nURL=" + input.page + "?guid=" + guidValue +
                 "&num=" + std::to_string(input.num) + "&name=" + nameValue + "&flag=" + std::to_string(flag) +
                 "\r\n";
  return true;
}
