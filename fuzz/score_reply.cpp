// A score service's top-list reply, as the client reads its body: decoded
// from UTF-8, then split into entries and written as list items.
#include <cstddef>
#include <cstdint>

#include "foundation/narrow_string.h"
#include "online/web_score.h"
#include "resources/ini_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  CString body = Utf8ToCString(reinterpret_cast<const char*>(data), static_cast<int32_t>(size));
  STopListReply reply;
  if (!ParseTopListBody(body, &reply) || reply.error) return 0;
  CeIniParser store;
  int file = store.NewFile(0, -1);
  int layout = store.AddSection(file, "layout", 256);
  int items = store.AddSection(file, "items", 256);
  if (layout < 0 || items < 0) return 0;
  store.GetSection(layout)->SetValue("3_type", "3");
  SDownloadInfo info{0, 1, 110};
  FillTopListSection(reply, *store.GetSection(layout), info, store.GetSection(items));
  return 0;
}
