// Start-up cost of the resources: open every shipped archive, read its
// manifest and parse every layout file it lists, as the application's start
// does before the first screen.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/res_file_built.h"
#include "resources/resource_set.h"

namespace {

// Collects every .erc file in the folder, in whatever order the directory gives. Each byte of a
// path becomes one wide character, so only plain ASCII paths keep their meaning.
std::vector<std::wstring> ArchivePaths() {
  std::vector<std::wstring> paths;
  for (const auto& entry : std::filesystem::directory_iterator(TOVALI_BENCH_RES_DIR)) {
    if (entry.path().extension() != ".erc") continue;
    std::string path = entry.path().string();
    paths.emplace_back(path.begin(), path.end());
  }
  return paths;
}

// Loads entry id from the archive and parses it into parser as kind. Returns -1 when the load
// fails, otherwise the parser's result. The buffer is freed here only when the parse fails.
int AddEntry(CeResFile* reader, uint32_t id, CeIniParser& parser, int kind) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (!reader->LoadById(id, &buffer, &size)) return -1;
  int file = parser.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", kind);
  if (file < 0) EMemFree(buffer);
  return file;
}

// Each iteration builds a fresh resource set and parser, so every archive is opened and every
// layout parsed on every pass.
void BM_OpenArchivesAndParseLayouts(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 15000);
  std::vector<std::wstring> paths = ArchivePaths();
  int64_t sections = 0;
  for (auto _ : state) {
    CeResource set;
    CeIniParser layouts;
    for (const std::wstring& path : paths) {
      int index = set.AddArchive(path.c_str(), 0);
      CeResFile* reader = set.GetArchive(index);
      if (!reader) continue;
      uint32_t first = 0;
      uint32_t last = 0;
      reader->GetIdRange(&first, &last);
      CeIniParser manifest;
      // An archive's first id holds its manifest; an archive without a readable manifest or a
      // "main" section is skipped.
      if (AddEntry(reader, first, manifest, -1) < 0) continue;
      const SIniSectionInfo* main = manifest.FindSection("main");
      if (!main) continue;
      const char* key = nullptr;
      const char* value = nullptr;
      // EnumKeys returns the offset to resume from, or -1 after the last key.
      for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
        if (key[0] == 'i' && key[1] == 'n' && key[2] == 'o' && key[3] == 0) {
          // Each "ino" value is a decimal entry id; a value without digits gives id 0. A failed
          // load is ignored and the remaining keys are still read.
          AddEntry(reader, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)), layouts, 3);
        }
      }
      layouts.LinkParents(1);
      layouts.LinkParents(2);
    }
    // Only the last iteration's count is reported.
    sections = layouts.GetSectionCount();
    benchmark::DoNotOptimize(sections);
  }
  state.counters["sections"] = benchmark::Counter(static_cast<double>(sections));
}
BENCHMARK(BM_OpenArchivesAndParseLayouts)->Unit(benchmark::kMicrosecond);

// The check of an entry the build wrote, paid at its first unpack: a
// screen's background (480 x 800 in 16 bits) against the table. zlib's
// CRC-32 of the same bytes is the peer; ours must stay well below it.
std::vector<unsigned char> BackgroundBytes() {
  // 480 x 800 pixels at 2 bytes each gives 768000 bytes. Each byte is i*131 + (i >> 9), truncated;
  // for i = 600 that is 78601, which keeps 9.
  std::vector<unsigned char> bytes(480 * 800 * 2);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 131 + (i >> 9));
  return bytes;
}

void BuiltEntryCheck_Ours(benchmark::State& state) {
  tovali::bench::SetMaxRatio(state, 0.6);
  const std::vector<unsigned char> bytes = BackgroundBytes();
  const auto size = static_cast<uint32_t>(bytes.size());
  // The expected CRC comes from zlib over the same bytes, so the check always matches and the
  // timed path is a full pass over the data.
  const SBuiltEntry entry{1, size, static_cast<uint32_t>(crc32(0, bytes.data(), size)), "IMG_BACKGROUND"};
  for (auto _ : state) {
    const bool same = MatchesBuiltEntry(entry, bytes.data(), size);
    benchmark::DoNotOptimize(same);
  }
  // Reports throughput as bytes per second, so it can be set beside the zlib peer.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BuiltEntryCheck_Ours)->Unit(benchmark::kMicrosecond);

void BuiltEntryCheck_Peer(benchmark::State& state) {
  const std::vector<unsigned char> bytes = BackgroundBytes();
  const auto size = static_cast<uInt>(bytes.size());
  for (auto _ : state) {
    const uLong crc = crc32(0, bytes.data(), size);
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
}
BENCHMARK(BuiltEntryCheck_Peer)->Unit(benchmark::kMicrosecond);

}  // namespace
