// What both back ends share: the monotonic clock, the kept presented frame
// and PNG screenshots.
#include "platform/backend.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/memory.h"

uint64_t EBackend::NowUs() { return EGetTickUs(); }

void EPresentedFrame::FreeWords::operator()(uint32_t* words) const noexcept { EMemFree(words); }

void EPresentedFrame::Resize(uint32_t width, uint32_t height) {
  words_.reset();
  width_ = 0;
  height_ = 0;
  const uint64_t bytes = uint64_t{width} * height * sizeof(uint32_t);
  if (bytes == 0 || bytes > UINT32_MAX) return;
  // A whole screen, taken before the first picture: from the big blocks
  // (big_blocks.h), which spare a fresh one a trap per page at its first
  // write, which cost the window's opening more than all its other work of
  // ours.
  auto* words = static_cast<uint32_t*>(EMemAlloc(static_cast<uint32_t>(bytes)));
  if (words == nullptr) return;
  std::memset(words, 0, static_cast<size_t>(bytes));
  words_.reset(words);
  width_ = width;
  height_ = height;
}

void EPresentedFrame::Update(const E2DSurface& backBuffer, const ERect& area) {
  if (backBuffer.GetWidth() != width_ || backBuffer.GetHeight() != height_) {
    Resize(backBuffer.GetWidth(), backBuffer.GetHeight());
  }
  int32_t left = std::max<int32_t>(area.left, 0);
  int32_t top = std::max<int32_t>(area.top, 0);
  int32_t right = std::min<int32_t>(area.right, static_cast<int32_t>(width_));
  int32_t bottom = std::min<int32_t>(area.bottom, static_cast<int32_t>(height_));
  if (left >= right || top >= bottom) return;
  const int32_t format = backBuffer.GetFormat();
  const int32_t bytes = EBytesPerPixel(format);
  const size_t count = static_cast<size_t>(right - left);
  for (int32_t y = top; y < bottom; ++y) {
    const uint8_t* row = backBuffer.Row(static_cast<uint32_t>(y)) + static_cast<size_t>(left) * bytes;
    uint32_t* out = words_.get() + static_cast<size_t>(y) * width_ + left;
    if (format == E_PIXELFORMAT_XBGR || format == E_PIXELFORMAT_XRGB) {
      // The row copied whole, then two pixels a step: every frame presents
      // a whole screen or most of one, and an instrumented build checks
      // each access.
      std::memcpy(out, row, count * 4);
      const bool swap = format == E_PIXELFORMAT_XRGB;
      size_t x = 0;
      for (; x + 2 <= count; x += 2) {
        uint64_t two;
        std::memcpy(&two, out + x, 8);
        two = swap ? ((two & 0x0000FF000000FF00u) | ((two & 0x000000FF000000FFu) << 16) |
                      ((two >> 16) & 0x000000FF000000FFu))
                   : two & 0x00FFFFFF00FFFFFFu;
        std::memcpy(out + x, &two, 8);
      }
      if (x < count) out[x] = (swap ? surface_pixels::SwapRedBlue(out[x]) : out[x]) & 0x00FFFFFF;
      continue;
    }
    for (size_t x = 0; x < count; ++x) {
      uint32_t pixel = 0;
      const uint8_t* p = row + x * bytes;
      if (bytes == 1) {
        pixel = p[0];
      } else if (bytes == 2) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        pixel = v;
      }
      out[x] = EPixelToColor(pixel, format) & 0x00FFFFFF;
    }
  }
}

ECOLOR EPresentedFrame::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= width_ || static_cast<uint32_t>(y) >= height_) {
    return 0;
  }
  return words_[static_cast<size_t>(y) * width_ + static_cast<uint32_t>(x)];
}

bool EPresentedFrame::SavePng(const std::string& path, std::string* error) const {
  if (words_ == nullptr) {
    if (error != nullptr) *error = "nothing has been presented yet";
    return false;
  }
  return EWritePngFile(path, words_.get(), width_, height_, error);
}

namespace {

struct PngWriteState {
  std::string message;
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngWriteState*>(png_get_error_ptr(png));
  if (state != nullptr) state->message = message != nullptr ? message : "libpng error";
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp, so nothing with a destructor may live in
// the frame that calls setjmp: the rows are written from a plain buffer.
bool WritePngStream(FILE* file, const uint32_t* words, uint32_t width, uint32_t height,
                    uint8_t* rowBuffer, PngWriteState* state) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, state, OnPngError, OnPngWarning);
  if (png == nullptr) {
    state->message = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    state->message = "out of memory";
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t* in = words + static_cast<size_t>(y) * width;
    for (uint32_t x = 0; x < width; ++x) {
      rowBuffer[x * 3 + 0] = static_cast<uint8_t>(in[x] & 0xFF);
      rowBuffer[x * 3 + 1] = static_cast<uint8_t>((in[x] >> 8) & 0xFF);
      rowBuffer[x * 3 + 2] = static_cast<uint8_t>((in[x] >> 16) & 0xFF);
    }
    png_write_row(png, rowBuffer);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool EWritePngFile(const std::string& path, const uint32_t* words, uint32_t width,
                   uint32_t height, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error != nullptr) *error = "cannot write " + path + ": " + message;
    return false;
  };
  if (path.empty()) return fail("empty path");
  if (words == nullptr || width == 0 || height == 0) return fail("empty picture");
  // A screenshot replaces an older screenshot, never a device, a folder or
  // a link to somewhere else.
  struct stat existing;
  if (lstat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    return fail("it is not a regular file");
  }

  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return fail(std::strerror(errno));
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    int saved = errno;
    close(fd);
    unlink(temp.c_str());
    return fail(std::strerror(saved));
  }
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  PngWriteState state;
  bool written = WritePngStream(file, words, width, height, row.data(), &state);
  if (written && (std::fflush(file) != 0 || fsync(fileno(file)) != 0)) {
    state.message = std::strerror(errno);
    written = false;
  }
  if (std::fclose(file) != 0 && written) {
    state.message = std::strerror(errno);
    written = false;
  }
  if (!written) {
    unlink(temp.c_str());
    return fail(state.message);
  }
  // mkstemp makes the file 0600; a screenshot is an ordinary file.
  mode_t mask = umask(0);
  umask(mask);
  chmod(temp.c_str(), 0666 & ~mask);
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int saved = errno;
    unlink(temp.c_str());
    return fail(std::strerror(saved));
  }
  return true;
}
