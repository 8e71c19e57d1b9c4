// The score-service client: see web_score.h.
#include "online/web_score.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/application.h"
#include "app/profiles.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "app/app_ids.h"
#include "app/shell.h"
#include "app/minigames_hook.h"
#include "app/value_units.h"
#include "foundation/narrow_string.h"
#include "platform/codecs.h"
#include "platform/net.h"
#include "resources/app_context.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "training/minigames_manager.h"

namespace {

// Empty when the game settings, their "main" section or its "guid" key is missing; the value goes
// out as the "guid" field of both requests and into the score check.
std::string GameGuid() {
  CGameSettings* settings = GetGameSettings();
  SIniSectionInfo* main = settings != nullptr ? settings->GetParser().FindSection("main") : nullptr;
  const char* guid = main != nullptr ? main->GetValue("guid") : nullptr;
  return guid != nullptr ? guid : std::string();
}

std::string Decimal(long long value) { return std::to_string(value); }

// strtol with base 10 over wide text: blanks and a sign allowed, saturating
// at the 32-bit limits, 0 without digits. `end` gets the first unread place.
int32_t ReadNumber(const wchar_t* text, const wchar_t** end) {
  // Reads as long long first so the clamp can saturate: "  -7;x" gives -7, "99999999999;" gives
  // INT32_MAX, "abc" gives 0 with `end` left at the text's start.
  long long value = std::wcstoll(text, const_cast<wchar_t**>(end), 10);
  return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The text after the first ';' of `rest`, or empty.
const wchar_t* AfterSemicolon(const wchar_t* rest) {
  const wchar_t* semicolon = std::wcschr(rest, L';');
  return semicolon != nullptr ? semicolon + 1 : L"";
}

CString CleanName(const wchar_t* start, const wchar_t* end) {
  // Gathered first and stored in one piece: a string grows by one block per
  // append.
  wchar_t kept[kMaxTopListName];
  int32_t length = 0;
  // The cut counts kept characters, so a name of 50 letters with 10 control characters among them
  // still keeps 40.
  for (const wchar_t* p = start; p < end && length < kMaxTopListName; ++p) {
    wchar_t c = *p;
    // Drops C0 controls, DEL and the C1 range 0x7F-0x9F, and U+2028/U+2029, so a name cannot break
    // the list's lines.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) continue;
    kept[length++] = c;
  }
  CString name;
  name.AppendChars(length, kept);
  return name;
}

// A list holds thousands of items: their keys and numbers are written
// without the formatter, and their values arrive in UTF-8, each converted
// once (the template's rows before the loop, a name once per entry).
void AddItem(SIniSectionInfo* section, int32_t* count, const char* type, const char* value) {
  // Items are numbered from 1 in the order added; count 3 writes "3_type" and "3_value". Ten
  // digits and "_value" with its zero need 17 bytes, well inside `key`.
  ++*count;
  char key[32];
  char* digits = std::to_chars(key, key + 16, *count).ptr;
  std::memcpy(digits, "_type", 6);
  section->SetValue(key, type != nullptr ? type : "");
  std::memcpy(digits, "_value", 7);
  section->SetValue(key, value);
}

// A number in decimal followed by `suffix`, as "%d" and the suffix would
// write it, in `out` (kept by the caller, so its room serves every entry).
const char* NumberText(int32_t number, std::string_view suffix, std::string* out) {
  char digits[16];
  // Place 12 with no suffix gives "12"; score 85 with " %" gives "85 %". The returned pointer
  // stays valid only until `out` is next written.
  out->assign(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  out->append(suffix);
  return out->c_str();
}

CString TemplateText(const SIniSectionInfo* section, const char* key, int translate) {
  CString text;
  section->GetString(key, &text, translate);
  return text;
}

// The same in UTF-8, as the list's items store it.
std::string TemplateUtf8(const SIniSectionInfo* section, const char* key, int translate) {
  return CUtf8String(TemplateText(section, key, translate)).GetText();
}

// Shows a section in the trainer's first message slot with a centred OK.
int ShowInTrainer(const SIniSectionInfo* section) {
  // -1 when there is no trainer window or the section was not found; the OK button sends
  // CMD_HELP_OK to the trainer.
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || section == nullptr) return -1;
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  box.SetMsgText(0, section, 0);
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, trainer, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
  return 1;
}

}  // namespace

// Only the place is compared; with the stable sort, entries of equal place keep the order the
// server sent.
int CompareHSItems(const SHSItem& a, const SHSItem& b) {
  if (a.place > b.place) return 1;
  return a.place < b.place ? -1 : 0;
}

bool ParseTopListBody(const CString& body, STopListReply* out) {
  *out = STopListReply();
  // Cleared first, so a caller never sees entries or an error flag from an earlier reply.
  if (body.IsEmpty()) return false;
  // "SERROR" anywhere in the body marks the whole reply as an error, whatever else it holds.
  if (body.Find(L"SERROR") >= 0) {
    out->error = true;
    return true;
  }
  // Only lines ended by CR LF count; the text after the last one is cut off.
  // Each line is read from one buffer that is used again for the next, as a
  // reply holds a thousand of them.
  std::wstring line;
  int32_t index = 0;
  int32_t start = 0;
  // `index` counts complete lines: 0 the version line, 1 skipped, 2 the caller's own id, 3 and on
  // one entry each.
  for (int32_t at = body.Find(L"\r\n"); at >= 0; at = body.Find(L"\r\n", start), ++index) {
    line.assign(body.GetString() + start, static_cast<size_t>(at - start));
    start = at + 2;
    const wchar_t* rest = line.c_str();
    if (index == 0) {
      // A wrong version line ends parsing with index still 0, which marks the error below.
      if (line.compare(0, 8, L"VER-1.0;") != 0) break;
      continue;
    }
    if (index == 1) continue;
    if (index == 2) {
      out->ownId = ReadNumber(rest, nullptr);
      // Assumes entries of about 8 characters to size the vector once, never beyond the 1000-entry
      // limit.
      out->entries.reserve(std::min<size_t>(static_cast<size_t>(body.GetLength()) / 8, kMaxTopListEntries));
      continue;
    }
    // Stops, rather than skips, at the entry limit or at the first empty line; entries read so far
    // are kept.
    if (out->entries.size() >= kMaxTopListEntries || *rest == 0) break;
    SHSItem item;
    item.place = ReadNumber(rest, nullptr);
    rest = AfterSemicolon(rest);
    // A place of -100 or lower ends the list, as does a line holding only a place.
    if (item.place <= -100 || *rest == 0) break;
    // "3;1042;2;8700;Name;" reads as place 3, id 1042, difficulty 2, score 8700 and name "Name"; a
    // missing field ends the list.
    int32_t* fields[] = {&item.id, &item.difficulty, &item.score};
    bool complete = true;
    for (int32_t* field : fields) {
      if (*rest == 0) {
        complete = false;
        break;
      }
      *field = ReadNumber(rest, nullptr);
      rest = AfterSemicolon(rest);
    }
    if (!complete || *rest == 0) break;
    const wchar_t* semicolon = std::wcschr(rest, L';');
    // The name needs a closing ';'; without one the line and everything after it are dropped.
    if (semicolon == nullptr) break;
    item.name = CleanName(rest, semicolon);
    out->entries.push_back(std::move(item));
  }
  // No line, or a first line that is not the version's.
  if (index == 0) out->error = true;
  return true;
}

int32_t FillTopListSection(STopListReply reply, const SIniSectionInfo& layoutSection, const SDownloadInfo& info,
                           SIniSectionInfo* section) {
  const SIniSectionInfo* layout = &layoutSection;
  int32_t type = info.type;
  section->Clear();

  bool week = info.down_type == 0;
  const char* headKey = nullptr;
  // The head key depends on list type (1 game, 2 and 3 others) and on down_type 0 (seven days) or
  // any other value (all time); any other type gets an empty head.
  if (type == 3) headKey = week ? "item_bt_7day_name" : "item_bt_all_name";
  if (type == 2) headKey = week ? "item_bm_7day_name" : "item_bm_all_name";
  if (type == 1) headKey = week ? "item_game_7day_name" : "item_game_all_name";
  CString head = headKey != nullptr ? TemplateText(layout, headKey, 1) : CString();

  // Sorted by place here, since the server's order is not relied on.
  std::stable_sort(reply.entries.begin(), reply.entries.end(),
                   [](const SHSItem& a, const SHSItem& b) { return CompareHSItems(a, b) < 0; });

  section->SetValue("debug_mode", "0");
  section->SetValue("word_wrap", "1");
  section->SetValue("no_loc_mode", "1");
  int32_t count = 0;
  // Items 1 and 2 are the head (translated) and the template's caption (untranslated); entries
  // start at item 3.
  AddItem(section, &count, layout->GetValue("1_type"), CUtf8String(head).GetText());
  AddItem(section, &count, layout->GetValue("2_type"), TemplateUtf8(layout, "2_value", 0).c_str());
  bool shortPoints = layout->GetBool("short_points", 0) != 0;
  // The template's rows are looked up once, not once per entry: a list may
  // hold a thousand.
  const char* separatorType = layout->GetValue("7_type");
  const std::string separator = TemplateUtf8(layout, "7_value", 0);
  const char* gapType = layout->GetValue("8_type");
  const std::string gap = TemplateUtf8(layout, "8_value", 0);
  const char* styles[2][4];
  // Rows 3 to 6 give an entry's place, name, difficulty and score styles; the "c" rows style the
  // caller's own entry.
  for (int32_t row = 3; row <= 6; ++row) {
    char key[16];
    std::snprintf(key, sizeof key, "%d_type", static_cast<int>(row));
    styles[0][row - 3] = layout->GetValue(key);
    std::snprintf(key, sizeof key, "c%d_type", static_cast<int>(row));
    styles[1][row - 3] = layout->GetValue(key);
  }
  std::map<int32_t, std::string> difficulties;
  const wchar_t* unit = GetPointsUnitText(0);
  std::string scoreSuffix;
  // Percent lists get " %"; otherwise the points unit goes on a new line, unless the template sets
  // short_points, which leaves the number bare.
  if (type == 2) {
    scoreSuffix = " %";
  } else if (!shortPoints) {
    scoreSuffix = CUtf8String(unit != nullptr ? unit : L"").GetText();
    scoreSuffix.insert(scoreSuffix.begin(), '\n');
  }
  std::string number;
  CUtf8String name;
  for (size_t i = 0; i < reply.entries.size(); ++i) {
    const SHSItem& entry = reply.entries[i];
    // Places 1, 2, 3 then 57 put a gap and a separator before 57; the 64-bit sum keeps INT32_MAX +
    // 1 from overflowing.
    if (i > 0 && entry.place != static_cast<int64_t>(reply.entries[i - 1].place) + 1) {
      AddItem(section, &count, gapType, gap.c_str());
      AddItem(section, &count, separatorType, separator.c_str());
    }
    // The own entry is the one whose id equals the id from the reply's third line.
    const char* const* style = styles[entry.id == reply.ownId ? 1 : 0];
    AddItem(section, &count, style[0], NumberText(entry.place, {}, &number));
    name.SetWide(entry.name);
    AddItem(section, &count, style[1], name.GetText());
    // Only game lists (type 1) carry a difficulty row; each "dif_<n>" text is looked up once and
    // kept in the map.
    if (type == 1) {
      auto found = difficulties.find(entry.difficulty);
      if (found == difficulties.end()) {
        char key[24];
        std::snprintf(key, sizeof key, "dif_%d", static_cast<int>(entry.difficulty));
        found = difficulties.emplace(entry.difficulty, TemplateUtf8(layout, key, 1)).first;
      }
      AddItem(section, &count, style[2], found->second.c_str());
    }
    AddItem(section, &count, style[3], NumberText(entry.score, scoreSuffix, &number));
    AddItem(section, &count, separatorType, separator.c_str());
  }
  // The count includes the head and caption items and every gap and separator.
  section->SetInt("item_count", count);
  return count;
}

CeWeb_Kestro::CeWeb_Kestro() : CeWeb_Kestro(LoadInstallSettings()) {}

CeWeb_Kestro::CeWeb_Kestro(const SInstallSettings& settings) : CeWebBase(WEB_CLIENT_SCORES), m_Settings(settings) {
  // The service's name falls back to "Kestro"; the login and password come from the installation,
  // so the player is never asked for them (valid from the start, no login).
  m_strName = Utf8ToCString(settings.scoreName.empty() ? "Kestro" : settings.scoreName.c_str());
  m_pszKey = "kestro";
  m_strLogin = Utf8ToCString(settings.scoreUser.c_str());
  m_strPassword = Utf8ToCString(settings.scorePassword.c_str());
  m_nValid = 1;
  m_bUseLogin = false;
}

void CeWeb_Kestro::StartRequest(EWebRequest* request, const char* path) const {
  request->SetHost(m_Settings.scoreHost.c_str());
  request->SetPort(80);
  request->SetPath(path);
  request->SetUser(CUtf8String(m_strLogin).GetText());
  request->SetPassword(CUtf8String(m_strPassword).GetText());
}

void CeWeb_Kestro::AddCommonFields(EWebRequest* request) const {
  // Sent after the first field of each request: "guid", then the program's version, then the
  // active profile's index.
  request->AddField("guid", GameGuid().c_str());
  CUtf8String version(GetVersionText());
  request->AddField("ver", version.GetText());
  request->AddField("profile_id", Decimal(GetActiveUser().index).c_str());
}

int CeWeb_Kestro::Publish(const wchar_t* message, const SPublishInfo* info) {
  int result = CeWebBase::Publish(message, info);
  if (result != 0) return result;
  if (m_pLink == nullptr) return -1;
  EWebRequest request;
  StartRequest(&request, "/ext/kestrotq_hs/publish/");
  AddCommonFields(&request);
  request.AddField("name", CUtf8String(GetActiveUser().name).GetText());
  // The last decimal digit of mgid goes as "mgdif", the rest as "mgid": 253 sends mgid 25 and
  // mgdif 3.
  int32_t gameId = m_PublishInfo.mgid / 10;
  request.AddField("type", Decimal(m_PublishInfo.type).c_str());
  request.AddField("mgid", Decimal(gameId).c_str());
  request.AddField("mgdif", Decimal(m_PublishInfo.mgid % 10).c_str());
  request.AddField("scores", Decimal(m_PublishInfo.score).c_str());
  request.AddField("score_id", Decimal(m_PublishInfo.id).c_str());
  request.AddField("rand", Decimal(m_nRand).c_str());
  // The check covers the guid, score, type and game id; its CRC-32 lets the service compare the
  // published values.
  std::string check =
      FormatScoreCheck(m_Settings.scoreCheckTemplate, GameGuid(), m_PublishInfo.score, m_PublishInfo.type, gameId);
  uint32_t crc = ECrc32(check.data(), static_cast<uint32_t>(check.size()));
  // Sent signed, so a CRC of 0xFFFFFFFF goes out as "-1".
  request.AddField("crc", Decimal(static_cast<int32_t>(crc)).c_str());
  return SendRequest(request);
}

int CeWeb_Kestro::RequestTop(const SDownloadInfo* info) {
  CeWebBase::RequestTop(info);
  // -1 without a download description, with a down_type other than 0 (seven days) or 1 (all time),
  // or without a connection.
  if (info == nullptr || (info->down_type != 0 && info->down_type != 1) || m_pLink == nullptr) return -1;
  EWebRequest request;
  StartRequest(&request, "/ext/kestrotq_hs/get/");
  request.AddField("top", info->down_type == 0 ? "top7" : "topAll");
  AddCommonFields(&request);
  request.AddField("type", Decimal(info->type).c_str());
  request.AddField("mgid", Decimal(info->mgid / 10).c_str());
  request.AddField("rand", Decimal(m_nRand).c_str());
  return SendRequest(request);
}

int CeWeb_Kestro::OnPublishEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) {
  // Both "taken" results count as handled; the base has already set the state and history.
  return TakePublishEvent(connId, client, kind, value, data) != 0 ? 1 : 0;
}

int CeWeb_Kestro::OnRequestEvent(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) {
  int result = ProcessNetEvent(connId, client, kind, value, data);
  if (result == 0) return 0;
  // The reply stays for the parser.
  if (result == 3 && !m_strReply.IsEmpty()) SetState(StateOfStatus());
  return 1;
}

int CeWeb_Kestro::ParseReply() {
  STopListReply reply;
  // -1 on an empty body; an error reply shows the parse-error section instead of a list.
  if (!ParseTopListBody(GetReplyText(), &reply)) return -1;
  CeIniParser& shell = GetShellIni();
  if (reply.error) return ShowInTrainer(shell.FindSection("highscores_in_parse_error"));

  int32_t type = m_DownloadInfo.type;
  // Game lists and the other list types use different templates from the shell's settings.
  SIniSectionInfo* layout =
      shell.FindSection(type == 1 ? "highscores_games_trainer_info" : "highscores_bm_bt_trainer_info");
  if (layout == nullptr || GetTrainer() == nullptr) return -1;
  // The list is written into the profile's "hs_trainer_info" section, which the trainer then
  // shows.
  SIniSectionInfo* section =
      FindOrAddProfileSection(GetShell().ProfileFile(), "hs_trainer_info");
  if (section == nullptr) return -1;
  FillTopListSection(std::move(reply), *layout, m_DownloadInfo, section);
  if (type == 1) {
    // The head names the game variant of the list.
    CMiniGames_ManagerWnd* games = GetMiniGamesManager();
    // The game is found by the full mgid, difficulty digit included, not by the value sent as
    // "mgid".
    SMiniGameDescription* game = games != nullptr ? games->FindGame(static_cast<uint32_t>(m_DownloadInfo.mgid)) : nullptr;
    CString head;
    if (game != nullptr && section->GetPlainString("1_value", &head) && head.Find(L"@GAME") >= 0) {
      head.Replace(L"@GAME", game->short_name.GetString());
      // The old key is removed before the replaced head is stored under the same name.
      section->DeleteKey("1_value");
      section->SetString("1_value", head);
    }
  }
  return ShowInTrainer(section);
}
