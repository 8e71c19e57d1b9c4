// tovali_fontgen: makes glyph strips from an outline font at build time.
//
//   tovali_fontgen builtin --font FILE --out FILE.cpp
//       the three built-in fonts as a C++ source of zlib streams
//   tovali_fontgen strip --font FILE --size PX --kind mask|colour --out FILE
//       [--rows N] [--mono] [--gap N] [--embolden PERCENT] [--color R,G,B]
//       [--charset ID | --chars UTF-8-TEXT]
//       one glyph strip as an eBM image ("8GA" for masks, "565" for colours)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "gui/builtin_fonts.h"
#include "gui/builtin_fonts_charsets.h"
#include "tools/fonts/glyph_render.h"
#include "tools/fonts/glyph_strip.h"

namespace {

using namespace tovali::fontgen;

int Fail(const std::string& message) {
  std::fprintf(stderr, "tovali_fontgen: %s\n", message.c_str());
  return 1;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Decodes UTF-8; false on a malformed sequence.
bool DecodeUtf8(const std::string& text, std::u32string* out) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size() + (extra == 0 ? 1 : 0)) return false;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 2) return false;
      c = (c << 6) | (next & 0x3F);
    }
    out->push_back(c);
    i += extra + 1;
  }
  return true;
}

// The built-in fonts: index 0 is the readable default font, 1 and 2 are the
// small ones. Small sizes are rendered as hinted one-bit outlines, which is
// also what drawing in one solid colour (the frame-rate text) needs.
struct BuiltinStyle {
  int pixelSize;
  int emboldenPercent;
};
constexpr BuiltinStyle kBuiltinStyles[3] = {{14, 0}, {7, 0}, {9, 0}};

int MakeBuiltin(const std::string& fontPath, const std::string& outPath) {
  std::string source =
      "// Generated at build time by tools/fonts/tovali_fontgen; do not edit.\n"
      "#include \"gui/builtin_fonts.h\"\n\nnamespace {\n";
  for (int index = 0; index < 3; ++index) {
    const SBuiltinFontFormat& format = kBuiltinFontFormats[index];
    RenderOptions options;
    options.fontPath = fontPath;
    options.pixelSize = kBuiltinStyles[index].pixelSize;
    options.glyphRows = format.height - 1;
    options.monochrome = true;
    options.letterGap = 1;
    options.emboldenPercent = kBuiltinStyles[index].emboldenPercent;
    int rows = 0;
    std::string error;
    std::vector<GlyphCell> cells = RenderCells(options, std::u32string(tovali::fonts::kAsciiChars), &rows, &error);
    if (cells.empty()) return Fail(error);
    StripImage image = LayOutStrip(cells, rows, StripKind::Colour, 0xFFFFFF, format.width);
    if (image.pixels.empty()) return Fail("built-in font " + std::to_string(index) + " does not fit its strip");
    std::vector<uint8_t> ebm = EncodeEbm565(image, 0);
    if (ebm.size() > format.bufferSize) return Fail("built-in font image larger than its buffer");
    std::vector<uint8_t> packed = Compress(ebm);
    if (packed.empty()) return Fail("cannot compress");
    source += "const unsigned char kImage" + std::to_string(index) + "[] = {";
    for (size_t i = 0; i < packed.size(); ++i) {
      source += (i % 20 == 0 ? "\n    " : " ") + std::to_string(packed[i]) + ",";
    }
    source += "\n};\n";
  }
  source += "}  // namespace\n\nconst SBuiltinFontImage g_builtinFontImages[3] = {\n";
  for (int index = 0; index < 3; ++index) {
    const std::string name = "kImage" + std::to_string(index);
    source += "    {" + name + ", sizeof " + name + ", " + std::to_string(kBuiltinFontFormats[index].bufferSize) + "u},\n";
  }
  source += "};\n";
  if (!WriteFile(outPath, source)) return Fail("cannot write " + outPath);
  return 0;
}

int MakeStrip(std::map<std::string, std::string>& args) {
  RenderOptions options;
  options.fontPath = args["--font"];
  options.pixelSize = std::atoi(args["--size"].c_str());
  options.glyphRows = args.count("--rows") ? std::atoi(args["--rows"].c_str()) : 0;
  options.monochrome = args.count("--mono") != 0;
  options.letterGap = args.count("--gap") ? std::atoi(args["--gap"].c_str()) : -1;
  options.emboldenPercent = args.count("--embolden") ? std::atoi(args["--embolden"].c_str()) : 0;
  if (options.fontPath.empty() || options.pixelSize < 4 || args["--out"].empty()) {
    return Fail("strip needs --font, --size (4 or more) and --out");
  }
  const std::string& kindName = args["--kind"];
  if (kindName != "mask" && kindName != "colour") return Fail("--kind is mask or colour");
  const StripKind kind = kindName == "mask" ? StripKind::Mask : StripKind::Colour;

  std::u32string chars;
  if (args.count("--chars")) {
    if (!DecodeUtf8(args["--chars"], &chars) || chars.empty()) return Fail("--chars is not UTF-8 text");
  } else {
    chars = tovali::fonts::CharsetString(args.count("--charset") ? std::atoi(args["--charset"].c_str()) : 16);
  }
  uint32_t ink = 0xFFFFFF;
  if (args.count("--color")) {
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(args["--color"].c_str(), "%u,%u,%u", &r, &g, &b) != 3 || r > 255 || g > 255 || b > 255) {
      return Fail("--color is R,G,B");
    }
    ink = r | (g << 8) | (b << 16);
  }

  int rows = 0;
  std::string error;
  std::vector<GlyphCell> cells = RenderCells(options, chars, &rows, &error);
  if (cells.empty()) return Fail(error);
  StripImage image = LayOutStrip(cells, rows, kind, ink);
  if (image.pixels.empty()) return Fail("cannot lay out the strip");
  if (CountClosedRuns(image) != static_cast<int>(chars.size())) return Fail("strip runs do not match the characters");
  std::vector<uint8_t> ebm = kind == StripKind::Mask ? EncodeEbmGrey(image) : EncodeEbm565(image);
  if (!WriteFile(args["--out"], std::string(ebm.begin(), ebm.end()))) return Fail("cannot write " + args["--out"]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: tovali_fontgen builtin|strip --font FILE ... --out FILE");
  const std::string command = argv[1];
  std::map<std::string, std::string> args;
  for (int i = 2; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--mono") {
      args[name] = "1";
    } else if (i + 1 < argc) {
      args[name] = argv[++i];
    } else {
      return Fail("missing value after " + name);
    }
  }
  if (command == "builtin") {
    if (args["--font"].empty() || args["--out"].empty()) return Fail("builtin needs --font and --out");
    return MakeBuiltin(args["--font"], args["--out"]);
  }
  if (command == "strip") return MakeStrip(args);
  return Fail("unknown command " + command);
}
