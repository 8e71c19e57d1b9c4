// The set of open resource archives: a resource id selects the first archive,
// in the order added, whose id range holds it. Archives of one installation
// therefore use disjoint id blocks (see res/archives.resources).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/cstring.h"
#include "resources/res_file.h"

struct SResource {
  uint32_t firstId = 0;
  uint32_t lastId = 0;
  CString fileName;
  CeResFile reader;
};

class CeResource {
 public:
  CeResource();
  virtual ~CeResource();
  CeResource(const CeResource&) = delete;
  CeResource& operator=(const CeResource&) = delete;

  // Index of the new archive, or -2 when it cannot be opened.
  int AddArchive(const wchar_t* path, uint32_t flags);
  CeResFile* GetArchive(int index) const;
  int GetCount() const { return static_cast<int>(archives_.size()); }
  // First archive whose [first, last] holds the id; it need not hold the id.
  CeResFile* FindArchive(uint32_t id) const;
  int GetResourceData(uint32_t id, void** buffer, uint32_t* size) const;
  int RemoveAll();
  int RemoveArchive(int index);

 private:
  std::vector<std::unique_ptr<SResource>> archives_;
};
