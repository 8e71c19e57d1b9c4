// The settings store: "Game.ino" in the user-data folder, always saved
// scrambled. It keeps the installation id, a start counter per program
// version, the options and sections that other parts keep there (users, best
// lists, network requests). Changes stay in memory until Save.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "resources/ini_parser.h"

class CGameSettings {
 public:
  CGameSettings();
  ~CGameSettings();
  CGameSettings(const CGameSettings&) = delete;
  CGameSettings& operator=(const CGameSettings&) = delete;

  // Reads or creates folder + "Game.ino"; a file that exists but cannot be
  // read is kept as "Game_error.err" before a new one is written. 1 or 0.
  int Load(const CString& folder, CString* installationId);
  int Save();
  void Reset();

  int32_t GetInt(const char* section, const char* key, int32_t defaultValue) const;
  uint32_t GetUInt(const char* section, const char* key, uint32_t defaultValue) const;
  // Rewrites the key (signed decimal) when its value differs.
  int SetInt(const char* section, const char* key, int32_t value);
  // Rewrites the key (unsigned decimal) when its unsigned value differs.
  int SetIntIfChanged(const char* section, const char* key, uint32_t value);
  int SetString(const char* section, const char* key, const CString& text);
  CString GetString(const char* section, const char* key, const wchar_t* defaultValue) const;
  // Null key: clears the whole section.
  int DeleteKey(const char* section, const char* key);

  CeIniParser& GetParser() { return parser_; }
  int GetFileIndex() const { return fileIndex_; }
  const CString& GetPath() const { return path_; }

  // "Version 2.1 (3644)": the version counter's key in section "version".
  static const char* VersionKey();

 private:
  SIniSectionInfo* FindOrAddSection(const char* section);

  int fileIndex_ = -1;
  CString path_;
  CeIniParser parser_;
};
