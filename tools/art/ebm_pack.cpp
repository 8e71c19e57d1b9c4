// The art packer: turns PNG pictures rendered from the SVG sources in res/art/
// into "eBM" images in the layout the sprites read (one picture, a strip of
// frames side by side, or frames stacked), with three-slice guides and the
// chosen treatment of transparent edges.
//
//   tovali_ebm_pack --out FILE [--tag 32-|32_|32a|32A|565|8GA|16A]
//                   [--layout single|strip|stacked] [--frames N]
//                   [--edges keep|key|compose:RRGGBB|mask]
//                   [--guides h|v:R,G,B] INPUT.png...
//
// Several inputs are the frames in order; one input with --frames N is cut
// into N frames of equal width. Guide positions count with the guide line,
// the way the sprite reads them.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/art/ebm_writer.h"

namespace {

using tovali::art::RgbaImage;

bool ReadPng(const std::string& path, RgbaImage* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    *error = path + ": " + image.message;
    return false;
  }
  // RGBA bytes in memory are the colour word with alpha on a little-endian
  // machine; we read them byte by byte to stay independent of that.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  *out = RgbaImage(image.width, image.height);
  for (size_t i = 0; i < out->pixels.size(); ++i)
    out->pixels[i] = tovali::art::Rgba(buffer[i * 4], buffer[i * 4 + 1], buffer[i * 4 + 2], buffer[i * 4 + 3]);
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "tovali_ebm_pack: %s\n", message.c_str());
  return 1;
}

bool ParseGuides(const std::string& text, bool* horizontal, tovali::art::SliceGuides* guides) {
  if (text.size() < 3 || (text[0] != 'h' && text[0] != 'v') || text[1] != ':') return false;
  *horizontal = text[0] == 'h';
  int values[3] = {-1, -1, -1};
  size_t position = 2;
  for (int i = 0; i < 3; ++i) {
    size_t end = text.find(',', position);
    std::string field = text.substr(position, end == std::string::npos ? std::string::npos : end - position);
    char* stop = nullptr;
    long v = std::strtol(field.c_str(), &stop, 10);
    if (field.empty() || *stop != 0 || v < -1 || v > 16384) return false;
    values[i] = static_cast<int>(v);
    if (end == std::string::npos) {
      if (i != 2) return false;
      break;
    }
    position = end + 1;
  }
  *guides = {values[0], values[1], values[2]};
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, tag = "32-", layout = "single", edges = "key", guidesText;
  unsigned frameCount = 0;
  std::vector<std::string> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&](std::string* target) {
      if (i + 1 >= argc) return false;
      *target = argv[++i];
      return true;
    };
    std::string number;
    if (arg == "--out") {
      if (!value(&out)) return Fail("--out needs a path");
    } else if (arg == "--tag") {
      if (!value(&tag) || !tovali::art::IsKnownTag(tag) || tag == "56i") return Fail("unknown --tag");
    } else if (arg == "--layout") {
      if (!value(&layout) || (layout != "single" && layout != "strip" && layout != "stacked"))
        return Fail("--layout is single, strip or stacked");
    } else if (arg == "--frames") {
      if (!value(&number)) return Fail("--frames needs a count");
      frameCount = static_cast<unsigned>(std::strtoul(number.c_str(), nullptr, 10));
      if (frameCount == 0 || frameCount > 1024) return Fail("--frames needs a count of 1..1024");
    } else if (arg == "--edges") {
      if (!value(&edges)) return Fail("--edges needs a value");
    } else if (arg == "--guides") {
      if (!value(&guidesText)) return Fail("--guides needs h|v:R,G,B");
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown option " + arg);
    } else {
      inputs.push_back(arg);
    }
  }
  if (out.empty() || inputs.empty()) return Fail("usage: --out FILE [options] INPUT.png...");

  std::vector<RgbaImage> frames;
  for (const std::string& path : inputs) {
    RgbaImage image;
    std::string error;
    if (!ReadPng(path, &image, &error)) return Fail(error);
    frames.push_back(std::move(image));
  }
  if (frameCount > 1) {
    if (frames.size() != 1) return Fail("--frames cuts exactly one input");
    if (frames[0].width % frameCount != 0) return Fail(inputs[0] + ": width is not a multiple of --frames");
    RgbaImage whole = frames[0];
    uint32_t fw = whole.width / frameCount;
    frames.clear();
    for (unsigned f = 0; f < frameCount; ++f) {
      RgbaImage frame(fw, whole.height);
      for (uint32_t y = 0; y < whole.height; ++y)
        for (uint32_t x = 0; x < fw; ++x) frame.At(x, y) = whole.At(f * fw + x, y);
      frames.push_back(std::move(frame));
    }
  }
  for (const RgbaImage& f : frames)
    if (f.width != frames[0].width || f.height != frames[0].height) return Fail("frames differ in size");
  if (layout == "single" && frames.size() != 1) return Fail("a single picture takes one frame");

  for (RgbaImage& f : frames) {
    if (edges == "keep") {
      // Alpha stays: only frames in a 32-bit alpha tag keep it.
    } else if (edges == "key") {
      f = tovali::art::KeyTransparent(f);
    } else if (edges == "mask") {
      f = tovali::art::AlphaToGrey(f);
    } else if (edges.rfind("compose:", 0) == 0 && edges.size() == 14) {
      uint32_t rgb = static_cast<uint32_t>(std::strtoul(edges.c_str() + 8, nullptr, 16));
      f = tovali::art::ComposeOnto(f, tovali::art::Rgba(rgb >> 16, rgb >> 8, rgb));
    } else {
      return Fail("--edges is keep, key, compose:RRGGBB or mask");
    }
    if (!guidesText.empty()) {
      bool horizontal = true;
      tovali::art::SliceGuides guides;
      if (!ParseGuides(guidesText, &horizontal, &guides)) return Fail("--guides needs h|v:R,G,B (-1 = none)");
      f = tovali::art::AddGuides(f, horizontal, guides);
    }
  }
  // A sprite keeps per-pixel alpha only for a picture it reads as stacked
  // frames, so a picture that keeps its edges is written that way.
  bool alphaTag = tag == "32a" || tag == "32A" || tag == "16A";
  if (edges == "keep" && !alphaTag) return Fail("--edges keep needs an alpha tag (32a, 32A or 16A)");
  if (alphaTag && layout == "strip") return Fail("strips cannot keep alpha: use --layout stacked");
  if (alphaTag && layout == "single") layout = "stacked";

  std::vector<uint8_t> bytes;
  if (layout == "single")
    bytes = tovali::art::MakeEbm(tag, frames[0]);
  else if (layout == "strip")
    bytes = tovali::art::MakeStrip(tag, frames);
  else
    bytes = tovali::art::MakeStacked(tag, frames);

  std::string temporary = out + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return Fail("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), out.c_str()) != 0) return Fail("cannot rename " + temporary + " to " + out);
  return 0;
}
