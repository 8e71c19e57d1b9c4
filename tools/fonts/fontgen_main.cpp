// tovali_fontgen: makes glyph strips from an outline font at build time.
//
//   tovali_fontgen builtin --font FILE --out FILE.cpp
//       the three built-in fonts as a C++ source of zlib streams
//   tovali_fontgen font SIDECAR.font --font-dir DIR --out FILE.ebm
//       one glyph strip described by a sidecar's [font] section (see the
//       README's "Resources"): face, pixel_size, charset, kind, colour,
//       format, and optionally mono, letter_gap, rows, embolden
//   tovali_fontgen strip --font FILE --size PX --kind mask|colour --out FILE
//       [--rows N] [--mono] [--gap N] [--embolden PERCENT] [--color R,G,B]
//       [--charset ID | --chars UTF-8-TEXT]
//       the same from arguments
// Strips are eBM images: "8GA" coverage for masks, "565" for colours.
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
#include "tools/fonts/pixel_glyphs.h"
#include "tools/fonts/sidecar.h"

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
// small ones. They are rendered as hinted one-bit outlines, which is also
// what drawing in one solid colour (the frame-rate text) needs; index 1 is
// too small for outlines and is drawn by hand (pixel_glyphs.h). Index 3, the
// box font, is a mask: its coverage blends as the layouts' mask fonts do.
struct BuiltinStyle {
  int pixelSize;
  int emboldenPercent;
};
constexpr BuiltinStyle kBuiltinStyles[kBuiltinFontCount] = {{14, 0}, {7, 0}, {9, 0}, {22, 0}};

// Cells of the hand-drawn glyphs, each followed by one blank column.
std::vector<GlyphCell> PixelCells(int rows) {
  std::vector<GlyphCell> cells;
  for (int c = 0; c < 95; ++c) {
    const std::string first = kPixelGlyphs[c][0];
    const int ink = static_cast<int>(first.size());
    GlyphCell cell;
    cell.width = c == 0 ? ink : ink + 1;
    cell.coverage.assign(static_cast<size_t>(cell.width) * rows, 0);
    for (int row = 0; row < 7 && row < rows; ++row) {
      for (int x = 0; x < ink; ++x) {
        if (kPixelGlyphs[c][row][x] == '#') cell.coverage[static_cast<size_t>(row) * cell.width + x] = 255;
      }
    }
    cells.push_back(std::move(cell));
  }
  return cells;
}

int MakeBuiltin(const std::string& fontPath, const std::string& outPath) {
  std::string source =
      "// Generated at build time by tools/fonts/tovali_fontgen; do not edit.\n"
      "#include \"gui/builtin_fonts.h\"\n\nnamespace {\n";
  for (int index = 0; index < kBuiltinFontCount; ++index) {
    const SBuiltinFontFormat& format = kBuiltinFontFormats[index];
    RenderOptions options;
    options.fontPath = fontPath;
    options.pixelSize = kBuiltinStyles[index].pixelSize;
    options.glyphRows = format.height - 1;
    options.monochrome = !format.mask;
    options.letterGap = 1;
    options.emboldenPercent = kBuiltinStyles[index].emboldenPercent;
    int rows = 0;
    std::string error;
    std::vector<GlyphCell> cells;
    if (index == 1) {
      rows = options.glyphRows;
      cells = PixelCells(rows);
    } else {
      cells = RenderCells(options, std::u32string(tovali::fonts::kAsciiChars), &rows, &error);
    }
    if (cells.empty()) return Fail(error);
    StripImage image =
        LayOutStrip(cells, rows, format.mask ? StripKind::Mask : StripKind::Colour, 0xFFFFFF, format.width);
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
  source += "}  // namespace\n\nconst SBuiltinFontImage g_builtinFontImages[kBuiltinFontCount] = {\n";
  for (int index = 0; index < kBuiltinFontCount; ++index) {
    const std::string name = "kImage" + std::to_string(index);
    source += "    {" + name + ", sizeof " + name + ", " + std::to_string(kBuiltinFontFormats[index].bufferSize) + "u},\n";
  }
  source += "};\n";
  if (!WriteFile(outPath, source)) return Fail("cannot write " + outPath);
  return 0;
}

struct StripRequest {
  RenderOptions render;
  StripKind kind = StripKind::Mask;
  std::u32string chars;
  uint32_t ink = 0xFFFFFF;
  bool grey = true;  // "8GA" rather than "565"
  std::string out;
};

int WriteStrip(const StripRequest& request) {
  int rows = 0;
  std::string error;
  std::vector<GlyphCell> cells = RenderCells(request.render, request.chars, &rows, &error);
  if (cells.empty()) return Fail(error);
  StripImage image = LayOutStrip(cells, rows, request.kind, request.ink);
  if (image.pixels.empty()) return Fail("cannot lay out the strip");
  if (CountClosedRuns(image) != static_cast<int>(request.chars.size())) {
    return Fail("strip runs do not match the characters");
  }
  std::vector<uint8_t> ebm = request.grey ? EncodeEbmGrey(image) : EncodeEbm565(image);
  if (!WriteFile(request.out, std::string(ebm.begin(), ebm.end()))) return Fail("cannot write " + request.out);
  return 0;
}

// "@EN", "@CP1250" ... name the built-in sets; any other text is the list.
bool CharsFromName(const std::string& name, std::u32string* chars) {
  static const std::map<std::string, int> kNamed = {
      {"@EN", 16}, {"@CP1250", 32}, {"@CP1251", 48}, {"@CP1252", 64}, {"@CP874", 80}};
  auto named = kNamed.find(name);
  if (named != kNamed.end()) {
    *chars = tovali::fonts::CharsetString(named->second);
    return true;
  }
  return DecodeUtf8(name, chars) && !chars->empty();
}

int MakeStripFromSidecar(const std::string& sidecar, std::map<std::string, std::string>& args) {
  std::map<std::string, std::string> keys;
  std::string error;
  if (!ReadSidecar(sidecar, "font", &keys, &error)) return Fail(error);
  StripRequest request;
  request.out = args["--out"];
  if (request.out.empty() || args["--font-dir"].empty()) return Fail("font needs --font-dir and --out");
  if (keys["face"].empty() || keys["face"].find('/') != std::string::npos) {
    return Fail(sidecar + ": face is a font file name in the font folder");
  }
  request.render.fontPath = args["--font-dir"] + "/" + keys["face"];
  request.render.pixelSize = std::atoi(keys["pixel_size"].c_str());
  if (request.render.pixelSize < 4 || request.render.pixelSize > 200) return Fail(sidecar + ": pixel_size 4..200");
  const std::string kind = keys.count("kind") ? keys["kind"] : "mask";
  if (kind != "mask" && kind != "colour") return Fail(sidecar + ": kind is mask or colour");
  request.kind = kind == "mask" ? StripKind::Mask : StripKind::Colour;
  if (!CharsFromName(keys.count("charset") ? keys["charset"] : "@EN", &request.chars)) {
    return Fail(sidecar + ": charset is not UTF-8 text");
  }
  if (keys.count("colour")) {
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(keys["colour"].c_str(), "%u %u %u", &r, &g, &b) != 3 || r > 255 || g > 255 || b > 255) {
      return Fail(sidecar + ": colour is r g b a");
    }
    request.ink = r | (g << 8) | (b << 16);
  }
  const std::string format = keys.count("format") ? keys["format"] : (request.kind == StripKind::Mask ? "8GA" : "565");
  if (format != "8GA" && format != "565") return Fail(sidecar + ": format is 565 or 8GA");
  request.grey = format == "8GA";
  // Colour strips are drawn with a colour key, which cannot blend an edge.
  request.render.monochrome = keys.count("mono") ? keys["mono"] == "1" : request.kind == StripKind::Colour;
  request.render.letterGap = keys.count("letter_gap") ? std::atoi(keys["letter_gap"].c_str()) : -1;
  request.render.glyphRows = keys.count("rows") ? std::atoi(keys["rows"].c_str()) : 0;
  request.render.emboldenPercent = keys.count("embolden") ? std::atoi(keys["embolden"].c_str()) : 0;
  return WriteStrip(request);
}

int MakeStrip(std::map<std::string, std::string>& args) {
  StripRequest request;
  request.render.fontPath = args["--font"];
  request.render.pixelSize = std::atoi(args["--size"].c_str());
  request.render.glyphRows = args.count("--rows") ? std::atoi(args["--rows"].c_str()) : 0;
  request.render.monochrome = args.count("--mono") != 0;
  request.render.letterGap = args.count("--gap") ? std::atoi(args["--gap"].c_str()) : -1;
  request.render.emboldenPercent = args.count("--embolden") ? std::atoi(args["--embolden"].c_str()) : 0;
  request.out = args["--out"];
  if (request.render.fontPath.empty() || request.render.pixelSize < 4 || request.out.empty()) {
    return Fail("strip needs --font, --size (4 or more) and --out");
  }
  const std::string& kindName = args["--kind"];
  if (kindName != "mask" && kindName != "colour") return Fail("--kind is mask or colour");
  request.kind = kindName == "mask" ? StripKind::Mask : StripKind::Colour;
  request.grey = request.kind == StripKind::Mask;
  if (args.count("--chars")) {
    if (!DecodeUtf8(args["--chars"], &request.chars) || request.chars.empty()) {
      return Fail("--chars is not UTF-8 text");
    }
  } else {
    request.chars =
        tovali::fonts::CharsetString(args.count("--charset") ? std::atoi(args["--charset"].c_str()) : 16);
  }
  if (args.count("--color")) {
    unsigned r = 0, g = 0, b = 0;
    if (std::sscanf(args["--color"].c_str(), "%u,%u,%u", &r, &g, &b) != 3 || r > 255 || g > 255 || b > 255) {
      return Fail("--color is R,G,B");
    }
    request.ink = r | (g << 8) | (b << 16);
  }
  return WriteStrip(request);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: tovali_fontgen builtin|strip --font FILE ... --out FILE");
  const std::string command = argv[1];
  std::string sidecar;
  int first = 2;
  if (command == "font") {
    if (argc < 3) return Fail("font needs a sidecar file");
    sidecar = argv[2];
    first = 3;
  }
  std::map<std::string, std::string> args;
  for (int i = first; i < argc; ++i) {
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
  if (command == "font") return MakeStripFromSidecar(sidecar, args);
  return Fail("unknown command " + command);
}
