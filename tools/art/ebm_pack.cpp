// The art packer: turns the SVG pictures of res/art/ into the images the game
// reads. A sidecar "<name>.image" next to the SVG describes the picture:
//
//   [image]
//   source = panel.svg            one SVG, or one per frame in order
//   frame_size = 440 60           pixels drawn, guide line not counted
//   frames = 1                    one SVG of n frames draws them side by side
//   layout = single|strip|stacked
//   format = 32_|32a|565|8GA|png
//   slice = none|horizontal R G B|vertical R G B     (-1: no such guide)
//   edges = keep|key|compose RRGGBB|mask
//
// `edges` says what becomes of transparent and soft edges: kept as alpha
// (32a, stacked frames), turned into the colour key, laid over a known
// background colour, or turned into a grey coverage mask. It defaults to
// keep for 32a, mask for 8GA and key otherwise.
//
//   tovali_ebm_pack --rsvg PATH --work DIR --out FILE SIDECAR
//
// rsvg-convert is started directly (no shell) to render each SVG at its size.
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/art/ebm_writer.h"

// Declared here so Render can pass this process's environment on to the spawned renderer.
extern char** environ;

namespace {

using tovali::art::RgbaImage;
namespace fs = std::filesystem;

// Thrown by Fail and caught only in main, which prints the message and exits with status 1; every
// input and file error in the packer reports through it.
struct Failure {
  std::string message;
};

[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

// Strips spaces, tabs and carriage returns from both ends, so sidecars with CRLF line endings
// parse the same; a line of only blanks becomes empty.
std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Blank lines and lines starting with # or ; are skipped, and a bracketed line sets the section.
// Any other line must be key = value inside [image], or it fails with file:line. The split is at
// the first '=', and a repeated key keeps its last value.
std::map<std::string, std::string> ReadSidecar(const fs::path& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path.string());
  std::map<std::string, std::string> values;
  std::string line, section;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    size_t equals = line.find('=');
    if (section != "image" || equals == std::string::npos)
      Fail(path.string() + ":" + std::to_string(number) + ": expected key = value in [image]");
    values[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
  }
  return values;
}

// Splits on any whitespace; empty or all-blank text gives an empty vector.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The whole text must be a decimal integer within [low, high]: "12px" fails because strtol stops
// before the end, and "" fails explicitly. With low = -1, "-1" is accepted.
int Number(const std::string& text, int low, int high, const std::string& what) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || value < low || value > high) Fail("bad " + what + ": " + text);
  return static_cast<int>(value);
}

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path.string());
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The libpng simplified API converts any PNG to 8-bit RGBA. Stride 0 means packed rows, so each 4
// bytes of buffer become one Rgba in row order.
RgbaImage DecodePng(const std::vector<uint8_t>& bytes, const std::string& name) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) Fail(name + ": " + image.message);
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&image);
    Fail(name + ": " + image.message);
  }
  RgbaImage out(image.width, image.height);
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = tovali::art::Rgba(buffer[i * 4], buffer[i * 4 + 1], buffer[i * 4 + 2], buffer[i * 4 + 3]);
  return out;
}

// Runs rsvg-convert without a shell, so no file name is ever interpreted.
void Render(const std::string& rsvg, const fs::path& svg, int width, int height, const fs::path& png) {
  // The size is forced so the PNG comes out at exactly the requested pixels, and each file name is
  // one argv entry.
  std::vector<std::string> args = {rsvg, "--width", std::to_string(width), "--height", std::to_string(height),
                                   "--format", "png", "--output", png.string(), svg.string()};
  std::vector<char*> argv;
  // The pointers point into args, which must stay alive until posix_spawn has been called.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn, unlike posix_spawnp, does not search PATH, so --rsvg must be a usable path.
  if (posix_spawn(&pid, rsvg.c_str(), nullptr, nullptr, argv.data(), environ) != 0) Fail("cannot start " + rsvg);
  int status = 0;
  // Fails if waiting fails, if the renderer is killed by a signal, or if it exits non-zero.
  if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail("rsvg-convert failed on " + svg.string());
}

// Writes out + ".tmp", then renames it over out, so out is replaced in a single step rather than
// being left half written.
void WriteAtomically(const fs::path& out, const std::vector<uint8_t>& bytes) {
  fs::path temporary = out;
  temporary += ".tmp";
  {
    // The inner block closes the stream before the rename.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) Fail("cannot write " + temporary.string());
  }
  std::error_code error;
  fs::rename(temporary, out, error);
  if (error) Fail("cannot rename " + temporary.string() + ": " + error.message());
}

// Reads and checks the sidecar, renders every source, cuts or collects frames, applies the edge
// treatment and then the guides to each frame, and writes the packed image. Guides are added after
// the edges, so guide pixels never pass through keying or masking.
void Pack(const fs::path& sidecar, const std::string& rsvg, const fs::path& work, const fs::path& out) {
  std::map<std::string, std::string> v = ReadSidecar(sidecar);
  // A missing key and an empty value both give the fallback, so get never returns an empty string
  // when the fallback is non-empty.
  auto get = [&](const std::string& key, const std::string& fallback) {
    auto it = v.find(key);
    return it == v.end() || it->second.empty() ? fallback : it->second;
  };
  // The stem names the work files, e.g. panel.image renders to panel.0.png.
  const std::string name = sidecar.stem().string();
  std::vector<std::string> sources = Words(get("source", ""));
  if (sources.empty()) Fail(sidecar.string() + ": no source");
  std::vector<std::string> size = Words(get("frame_size", ""));
  if (size.size() != 2) Fail(sidecar.string() + ": frame_size needs a width and a height");
  const int width = Number(size[0], 1, 4096, "frame width");
  const int height = Number(size[1], 1, 4096, "frame height");
  const int frameCount = Number(get("frames", "1"), 1, 256, "frames");
  // Without a layout key, more than one frame means strip.
  const std::string layout = get("layout", frameCount > 1 ? "strip" : "single");
  const std::string format = get("format", "32-");
  if (layout != "single" && layout != "strip" && layout != "stacked") Fail("bad layout: " + layout);
  // "png" is accepted apart from the known tags; "56i" is refused even though it is a known tag.
  if (format != "png" && (!tovali::art::IsKnownTag(format) || format == "56i")) Fail("bad format: " + format);
  // frames = 4 with two sources fails; one source or four are accepted.
  if (sources.size() != 1 && static_cast<int>(sources.size()) != frameCount)
    Fail(sidecar.string() + ": give one source, or one per frame");
  const std::string edges =
      get("edges", format == "32a" || format == "32A" ? "keep" : format == "8GA" ? "mask" : "key");

  fs::create_directories(work);
  std::vector<RgbaImage> frames;
  for (size_t i = 0; i < sources.size(); ++i) {
    fs::path svg = sidecar.parent_path() / sources[i];
    fs::path png = work / (name + "." + std::to_string(i) + ".png");
    // One source draws every frame side by side: frame_size 440 60 with frames = 3 renders
    // 1320x60.
    int renderWidth = sources.size() == 1 ? width * frameCount : width;
    Render(rsvg, svg, renderWidth, height, png);
    std::vector<uint8_t> bytes = ReadFile(png);
    // A PNG target is the rendered file copied as is; the function returns before slice and edges
    // are read.
    if (format == "png") {
      if (frameCount != 1) Fail(sidecar.string() + ": a PNG holds one frame");
      WriteAtomically(out, bytes);
      return;
    }
    RgbaImage picture = DecodePng(bytes, png.string());
    if (sources.size() == 1) {
      // Frame f takes columns f*width to f*width+width-1, e.g. frame 2 of width 440 takes x =
      // 880..1319.
      for (int f = 0; f < frameCount; ++f) {
        RgbaImage frame(width, height);
        for (int y = 0; y < height; ++y)
          for (int x = 0; x < width; ++x) frame.At(x, y) = picture.At(f * width + x, y);
        frames.push_back(std::move(frame));
      }
    } else {
      // Per-frame sources are rendered at one frame's size and used whole.
      frames.push_back(std::move(picture));
    }
  }

  // get falls back to "none" for an empty value, so slice[0] always exists.
  std::vector<std::string> slice = Words(get("slice", "none"));
  bool sliced = slice[0] != "none";
  if (sliced && (slice.size() != 4 || (slice[0] != "horizontal" && slice[0] != "vertical")))
    Fail(sidecar.string() + ": slice is none, horizontal R G B or vertical R G B");
  std::vector<std::string> edgeWords = Words(edges);
  for (RgbaImage& frame : frames) {
    // keep leaves the pixels and alpha untouched, but only 32a or 32A can store that alpha.
    if (edgeWords[0] == "keep") {
      if (format != "32a" && format != "32A") Fail(sidecar.string() + ": edges = keep needs format 32a");
    } else if (edgeWords[0] == "key") {
      frame = tovali::art::KeyTransparent(frame);
    } else if (edgeWords[0] == "mask") {
      frame = tovali::art::AlphaToGrey(frame);
    } else if (edgeWords[0] == "compose" && edgeWords.size() == 2 && edgeWords[1].size() == 6) {
      // The six characters are read as hexadecimal; shifts by 16, 8 and 0 bits pick red, green and
      // blue, e.g. 336699 gives the colour passed to ComposeOnto.
      uint32_t rgb = static_cast<uint32_t>(std::strtoul(edgeWords[1].c_str(), nullptr, 16));
      frame = tovali::art::ComposeOnto(frame, tovali::art::Rgba(rgb >> 16, rgb >> 8, rgb));
    } else {
      Fail(sidecar.string() + ": edges is keep, key, compose RRGGBB or mask");
    }
    if (sliced) {
      // Guides index across the width for horizontal slicing and down the height for vertical, so
      // for width 440 each must lie in -1..439, where -1 means no such guide.
      int limit = slice[0] == "horizontal" ? width : height;
      // The guides are checked again for every frame, so a bad value fails on the first frame.
      tovali::art::SliceGuides guides{Number(slice[1], -1, limit - 1, "guide"), Number(slice[2], -1, limit - 1, "guide"),
                                      Number(slice[3], -1, limit - 1, "guide")};
      frame = tovali::art::AddGuides(frame, slice[0] == "horizontal", guides);
    }
  }

  // Sprites keep per-pixel alpha only for pictures they read as stacked
  // frames, so a picture that keeps its edges is always written that way.
  const bool alpha = format == "32a" || format == "32A";
  // Alpha formats always go out stacked: single becomes stacked, and strip is refused.
  std::string written = layout;
  if (alpha) {
    if (layout == "strip") Fail(sidecar.string() + ": a strip cannot keep alpha; use layout = stacked");
    written = "stacked";
  }
  std::vector<uint8_t> bytes;
  // layout = single with frames = 2 fails here.
  if (written == "single") {
    if (frames.size() != 1) Fail(sidecar.string() + ": a single picture has one frame");
    bytes = tovali::art::MakeEbm(format, frames[0]);
  } else if (written == "strip") {
    bytes = tovali::art::MakeStrip(format, frames);
  } else {
    bytes = tovali::art::MakeStacked(format, frames);
  }
  WriteAtomically(out, bytes);
}

}  // namespace

// --rsvg, --work and --out each take the next argument, and a repeat overrides the earlier value.
// The first argument not starting with '-' is the sidecar, and anything else exits with status 2.
int main(int argc, char** argv) {
  std::string rsvg, work, out, sidecar;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--rsvg" || arg == "--work" || arg == "--out") && i + 1 < argc) {
      (arg == "--rsvg" ? rsvg : arg == "--work" ? work : out) = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && sidecar.empty()) {
      sidecar = arg;
    } else {
      std::fprintf(stderr, "tovali_ebm_pack: unexpected argument %s\n", arg.c_str());
      return 2;
    }
  }
  // All four values are required, and a missing one prints the usage and exits with status 2.
  if (rsvg.empty() || work.empty() || out.empty() || sidecar.empty()) {
    std::fprintf(stderr, "usage: tovali_ebm_pack --rsvg PATH --work DIR --out FILE SIDECAR.image\n");
    return 2;
  }
  // Failures from the packer, and other standard exceptions such as filesystem errors from
  // create_directories, print a message and exit with status 1.
  try {
    Pack(sidecar, rsvg, work, out);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "tovali_ebm_pack: %s\n", failure.message.c_str());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tovali_ebm_pack: %s\n", error.what());
    return 1;
  }
  return 0;
}
