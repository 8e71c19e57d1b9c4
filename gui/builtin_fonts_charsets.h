// The character sets a glyph strip can be built for: every set starts with
// the 95 printable ASCII characters in code order, and some add the letters of
// one code page. The program maps strip runs to these strings, and the font
// generator in tools/fonts/ renders strips in the same order, so both read
// this one table.
#pragma once

#include <string>
#include <string_view>

namespace tovali::fonts {

inline constexpr std::u32string_view kAsciiChars =
    U" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

// Letters of Central European code page 1250.
inline constexpr std::u32string_view kCentralEuropeanExtra =
    U"\u0160\u015A\u0164\u017D\u0179\u0161\u015B\u0165\u017E\u017A\u0141\u0104"
    U"\u015E\u017B\u0105\u015F\u013D\u013E\u017C\u0154\u00C1\u00C2\u0102\u00C4"
    U"\u0139\u0106\u00C7\u010C\u00C9\u0118\u00CB\u011A\u00CD\u00CE\u010E\u0110"
    U"\u0143\u0147\u00D3\u00D4\u0150\u00D6\u00D7\u0158\u016E\u00DA\u0170\u00DC"
    U"\u00DD\u0162\u00DF\u0155\u00E1\u00E2\u0103\u00E4\u013A\u0107\u00E7\u010D"
    U"\u00E9\u0119\u00EB\u011B\u00ED\u00EE\u010F\u0111\u0144\u0148\u00F3\u00F4"
    U"\u0151\u00F6\u0159\u016F\u00FA\u0171\u00FC\u00FD\u0142";

// Russian Cyrillic, with Yo placed after Ye as the alphabet has it.
inline constexpr std::u32string_view kCyrillicExtra =
    U"\u0410\u0411\u0412\u0413\u0414\u0415\u0401\u0416\u0417\u0418\u0419\u041A"
    U"\u041B\u041C\u041D\u041E\u041F\u0420\u0421\u0422\u0423\u0424\u0425\u0426"
    U"\u0427\u0428\u0429\u042A\u042B\u042C\u042D\u042E\u042F\u0430\u0431\u0432"
    U"\u0433\u0434\u0435\u0451\u0436\u0437\u0438\u0439\u043A\u043B\u043C\u043D"
    U"\u043E\u043F\u0440\u0441\u0442\u0443\u0444\u0445\u0446\u0447\u0448\u0449"
    U"\u044A\u044B\u044C\u044D\u044E\u044F";

// Letters of Western European code page 1252.
inline constexpr std::u32string_view kWesternExtra =
    U"\u0160\u0152\u017D\u0161\u0153\u017E\u0178\u00A1\u00A2\u00A3\u00AA\u00BF"
    U"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6\u00C7\u00C8\u00C9\u00CA\u00CB"
    U"\u00CC\u00CD\u00CE\u00CF\u00D0\u00D1\u00D2\u00D3\u00D4\u00D5\u00D6\u00D7"
    U"\u00D8\u00D9\u00DA\u00DB\u00DC\u00DD\u00DE\u00DF\u00E0\u00E1\u00E2\u00E3"
    U"\u00E4\u00E5\u00E6\u00E7\u00E8\u00E9\u00EA\u00EB\u00EC\u00ED\u00EE\u00EF"
    U"\u00F0\u00F1\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8\u00F9\u00FA\u00FB\u00FC"
    U"\u00FD";

inline constexpr std::u32string_view kThaiExtra =
    U"\u0E01\u0E02\u0E03\u0E04\u0E05\u0E06\u0E07\u0E08\u0E09\u0E0A\u0E0B\u0E0C"
    U"\u0E0D\u0E0E\u0E0F\u0E10\u0E11\u0E12\u0E13\u0E14\u0E15\u0E16\u0E17\u0E18"
    U"\u0E19\u0E1A\u0E1B\u0E1C\u0E1D\u0E1E\u0E1F\u0E20\u0E21\u0E22\u0E23\u0E24"
    U"\u0E25\u0E26\u0E27\u0E28\u0E29\u0E2A\u0E2B\u0E2C\u0E2D\u0E2E\u0E2F\u0E30"
    U"\u0E32\u0E33\u0E3F\u0E40\u0E41\u0E42\u0E43\u0E44\u0E45\u0E46\u0E4F\u0E50"
    U"\u0E51\u0E52\u0E53\u0E54\u0E55\u0E56\u0E57\u0E58\u0E59\u0E5A\u0E5B";

// The letters a charset id adds after the ASCII part; ids that name no code
// page (16, the "@EN" set, and any unknown id) add none.
constexpr std::u32string_view CharsetExtra(int charsetId) {
  switch (charsetId) {
    case 32: case 96: case 208:
      return kCentralEuropeanExtra;
    case 48: case 240:
      return kCyrillicExtra;
    case 64: case 112: case 128: case 144: case 160: case 176: case 192: case 224:
      return kWesternExtra;
    case 80: case 256:
      return kThaiExtra;
    default:
      return {};
  }
}

// The whole character string of a charset id, ASCII part first.
inline std::u32string CharsetString(int charsetId) {
  std::u32string chars(kAsciiChars);
  chars += CharsetExtra(charsetId);
  return chars;
}

}  // namespace tovali::fonts
