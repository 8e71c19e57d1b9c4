// Fixture helpers of the resources tests: record images, archives and
// language texts are built with the pipeline's writer library, so every test
// shows its input as text.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/memory.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/record_image.h"

namespace tovali::test {

// Ini text -> record image (plain, no header unless asked).
inline std::string RecordImage(const std::string& text, bool header = false, bool scramble = false) {
  respack::IniDocument document;
  std::string error;
  if (!respack::ParseIniText(text, nullptr, &document, &error)) return "PARSE ERROR " + error;
  respack::RecordImageOptions options;
  options.header = header;
  options.scramble = scramble;
  std::string image;
  respack::BuildRecordImage(document, options, &image, &error);
  return image;
}

// A block from the program's allocator, as archives hand out (two zero bytes
// behind the data).
inline uint8_t* OwnedCopy(const std::string& bytes) {
  auto* block = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(bytes.size() + 2)));
  std::memcpy(block, bytes.data(), bytes.size());
  block[bytes.size()] = 0;
  block[bytes.size() + 1] = 0;
  return block;
}

inline std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The printf conversions of a text in order ("%d", "%ls", ...); "%%" is none.
// A shipped text used as a format must take what the code hands it.
inline std::vector<std::string> Conversions(const std::string& text) {
  std::vector<std::string> found;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < text.size() && std::strchr("0123456789.-+ #l", text[end]) != nullptr) ++end;
    found.push_back(text.substr(i, end + 1 - i));
    i = end;
  }
  return found;
}

inline std::string Archive(const std::vector<respack::ArchiveEntryPlan>& entries, bool checked = true) {
  respack::ArchivePlan plan;
  plan.typeTag = "TEST";
  plan.title = "fixture";
  plan.entries = entries;
  plan.checked = checked;
  std::string bytes;
  std::string error;
  respack::BuildArchive(plan, &bytes, &error);
  return bytes;
}

}  // namespace tovali::test

#include <ostream>

#include "foundation/narrow_string.h"

// Lets failing expectations show CString values as text.
inline void PrintTo(const CString& text, std::ostream* out) {
  CUtf8String utf8(text);
  *out << '"' << utf8.GetText() << '"';
}

namespace tovali::test {

// `archive` with the stored bytes of its entry `name` flipped in the middle,
// as a bad disk or a cut download leaves them: a packed entry then fails to
// unpack. Unchanged when there is no such entry.
inline std::string DamageEntry(std::string archive, const std::string& name) {
  std::vector<respack::ArchiveListing> entries;
  std::string error;
  if (!respack::ReadArchiveIndex(archive, &entries, &error)) return archive;
  for (const respack::ArchiveListing& entry : entries) {
    if (entry.name != name || entry.stored == 0) continue;
    const size_t middle = entry.offset + entry.stored / 2;
    for (size_t i = 0; i < 8 && middle + i < entry.offset + entry.stored; ++i) archive[middle + i] ^= 0x5A;
  }
  return archive;
}

// A layout's record image with one value changed, as an edit or a damage
// that still parses leaves it: `key` of `section` takes `value`, added when
// the section lacks it (null: the key goes). Empty when the image does not
// read, or holds no such section (no such key to remove), so a test cannot
// damage nothing unawares.
inline std::string ChangeRecordValue(const std::string& image, const std::string& section, const std::string& key,
                                     const char* value) {
  std::string text;
  std::string error;
  respack::IniDocument document;
  if (!respack::DumpRecordImage(image, &text, &error) || !respack::ParseIniText(text, nullptr, &document, &error)) {
    return {};
  }
  bool changed = false;
  for (respack::IniSection& found : document.sections) {
    if (found.name != section || changed) continue;
    for (auto at = found.keys.begin(); at != found.keys.end(); ++at) {
      if (at->key != key) continue;
      if (value != nullptr) {
        at->value = value;
      } else {
        found.keys.erase(at);
      }
      changed = true;
      break;
    }
    if (!changed && value != nullptr) {
      found.keys.push_back({key, value, 0});
      changed = true;
    }
  }
  std::string changedImage;
  if (!changed || !respack::BuildRecordImage(document, {}, &changedImage, &error)) return {};
  return changedImage;
}

// A layout's record image with the section `section` renamed `newName`, as
// a damaged header leaves it; empty when the image does not read or holds
// no such section.
inline std::string RenameRecordSection(const std::string& image, const std::string& section,
                                       const std::string& newName) {
  std::string text;
  std::string error;
  respack::IniDocument document;
  if (!respack::DumpRecordImage(image, &text, &error) || !respack::ParseIniText(text, nullptr, &document, &error)) {
    return {};
  }
  bool renamed = false;
  for (respack::IniSection& found : document.sections) {
    if (found.name != section || renamed) continue;
    found.name = newName;
    renamed = true;
  }
  std::string renamedImage;
  if (!renamed || !respack::BuildRecordImage(document, {}, &renamedImage, &error)) return {};
  return renamedImage;
}

// `archive` with one value of its layout entry `name` changed as
// ChangeRecordValue changes it (a null `key`: the section renamed `value`,
// as RenameRecordSection renames it); empty when there is nothing to change.
// The archive is stamped as another build of the pipeline stamps it (an edit
// packed again): the program does not hold it to what its own build wrote,
// so only the layout's readers can find the value at fault.
inline std::string ChangeLayoutValue(const std::string& archive, const std::string& name, const std::string& section,
                                     const char* key, const char* value) {
  std::vector<respack::ArchiveListing> entries;
  std::string error;
  if (!respack::ReadArchiveIndex(archive, &entries, &error)) return {};
  respack::ArchivePlan plan;
  plan.typeTag = "TEST";
  plan.title = "changed layout";
  plan.buildStamp = 0xED17ED17u;
  bool changed = false;
  for (const respack::ArchiveListing& entry : entries) {
    std::string data;
    if (!respack::ExtractArchiveEntry(archive, entry, &data, &error)) return {};
    if (entry.name == name) {
      data = key != nullptr ? ChangeRecordValue(data, section, key, value)
                            : RenameRecordSection(data, section, value != nullptr ? value : "");
      if (data.empty()) return {};
      changed = true;
    }
    plan.entries.push_back({entry.id, data, entry.tag, entry.name, entry.packing != 0, 0});
  }
  std::string bytes;
  if (!changed || !respack::BuildArchive(plan, &bytes, &error)) return {};
  return bytes;
}

// `archive` written again from its entries as the writer writes them, each
// first handed to `edit` with its name and unpacked bytes: `edit` may change
// the bytes, or answer false to leave the entry out. Empty when the archive
// does not read. Bytes so changed sit under a valid zlib stream, and a left
// out entry leaves no trace in the index: only what the build wrote can
// tell either.
inline std::string RewriteArchive(const std::string& archive,
                                  const std::function<bool(const std::string& name, std::string* data)>& edit) {
  std::vector<respack::ArchiveListing> entries;
  std::string error;
  if (!respack::ReadArchiveIndex(archive, &entries, &error)) return {};
  respack::ArchivePlan plan;
  plan.typeTag = "TEST";
  plan.title = "rewritten";
  for (const respack::ArchiveListing& entry : entries) {
    std::string data;
    if (!respack::ExtractArchiveEntry(archive, entry, &data, &error)) return {};
    if (!edit(entry.name, &data)) continue;
    plan.entries.push_back({entry.id, data, entry.tag, entry.name, entry.packing != 0, 0});
  }
  std::string bytes;
  if (!respack::BuildArchive(plan, &bytes, &error)) return {};
  return bytes;
}

// `archive` without its entry `name`; empty when it holds none.
inline std::string RemoveEntry(const std::string& archive, const std::string& name) {
  bool found = false;
  std::string bytes = RewriteArchive(archive, [&](const std::string& entry, std::string*) {
    found = found || entry == name;
    return entry != name;
  });
  return found ? bytes : std::string();
}

// `archive` with one byte in the middle of entry `name`'s unpacked bytes
// changed, packed again as it was; empty when it holds no such entry.
inline std::string ChangeEntryBytes(const std::string& archive, const std::string& name) {
  bool found = false;
  std::string bytes = RewriteArchive(archive, [&](const std::string& entry, std::string* data) {
    if (entry == name && !data->empty()) {
      (*data)[data->size() / 2] ^= 0x01;
      found = true;
    }
    return true;
  });
  return found ? bytes : std::string();
}

}  // namespace tovali::test
