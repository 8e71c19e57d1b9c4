// Little-endian byte helpers of the resource pipeline. Tests use them too, to
// patch a built fixture into a deliberately malformed one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovali::respack {

inline void PutU16(std::string& bytes, size_t offset, uint16_t value) {
  if (bytes.size() < offset + 2) bytes.resize(offset + 2, '\0');
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>(value >> 8);
}

inline void PutU32(std::string& bytes, size_t offset, uint32_t value) {
  if (bytes.size() < offset + 4) bytes.resize(offset + 4, '\0');
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void AppendU16(std::string& bytes, uint16_t value) { PutU16(bytes, bytes.size(), value); }
inline void AppendU32(std::string& bytes, uint32_t value) { PutU32(bytes, bytes.size(), value); }

// 0 when the bytes are not there, so a reader never runs off the end.
inline uint16_t GetU16(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 2) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

inline uint32_t GetU32(std::string_view bytes, size_t offset) {
  if (offset > bytes.size() || bytes.size() - offset < 4) return 0;
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

// Reads a whole regular file; false when it cannot be read or is no
// regular file (a folder, a FIFO, a device).
bool ReadWholeFile(const std::string& path, std::string* bytes);
// Writes through a temporary file and a rename, so a failed build never leaves
// half an archive where the program looks for archives.
bool WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace tovali::respack
