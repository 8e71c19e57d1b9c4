// The web clients against the loopback stand-in server, through the real
// transport: what each request carries, how a reply's status becomes the
// client's state, the top list's reading and display, the settings kept in
// the profile (and the password kept out of it), and the main window's
// slots and event route.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "app/web_client.h"
#include "online/web_microblog.h"
#include "online/web_score.h"
#include "platform/codecs.h"
#include "platform/credentials.h"
#include "platform/net.h"
#include "platform/options.h"
#include "resources/app_context.h"
#include "tests/gui/window_probe.h"
#include "tests/online/net_test_support.h"
#include "tests/online/online_test_support.h"
#include "tests/support/http_stand_in.h"

namespace tovali::test {
namespace {

// Settings text for MakeOnlineMain. The top-list reading copies item types and texts from
// highscores_games_trainer_info: level 0 reads as dif_0 "Easy" and level 1 as dif_1 "Hard". The
// row of the player's own id takes c3_type to c6_type (13 to 16) in place of 3 to 6.
// highscores_in_parse_error supplies the single item used when a reply cannot be read.
constexpr const char* kListTemplate = R"(
[highscores_games_trainer_info]
1_type = 1 1 0 0 -1 40 0 0
2_type = 2 1 0 0 -1 20 0 0
2_value = Place Name Level Score
3_type = 3
4_type = 4
5_type = 5
6_type = 6
c3_type = 13
c4_type = 14
c5_type = 15
c6_type = 16
7_type = 7
7_value = -
8_type = 8
8_value = ...
item_game_7day_name = Week of @GAME
item_game_all_name = All of @GAME
dif_0 = Easy
dif_1 = Hard
[highscores_bm_bt_trainer_info]
1_type = 1
2_type = 2
2_value = Place Name Score
3_type = 3
4_type = 4
6_type = 6
c3_type = 13
c4_type = 14
c6_type = 16
7_type = 7
7_value = -
8_type = 8
8_value = ...
short_points = 0
item_bm_7day_name = Marks this week
[highscores_in_parse_error]
item_count = 1
1_type = 1
1_value = The list could not be read
)";

// EBase64Encode writes into a 512-byte buffer, and a non-positive count yields an empty string, so
// this helper suits only short texts such as the logins and passwords it encodes here.
std::string Base64Of(const std::string& text) {
  char out[512];
  int n = EBase64Encode(out, sizeof out, text.data(), static_cast<uint32_t>(text.size()));
  return n > 0 ? std::string(out, static_cast<size_t>(n)) : std::string();
}

// Each test gets a running loopback server, install settings pointing both clients at it, and
// profile 1 loaded for a player named with a non-ASCII letter.
class WebClientsTest : public OnlineShellTest {
 protected:
  void SetUp() override {
    OnlineShellTest::SetUp();
    // Credentials are kept in process memory, so ALegacyPasswordMovesToTheCredentialStore looks up
    // and deletes only what this run stored.
    ECredentialUseMemoryOnly(true);
    // Settings are reset before they are filled in, so a host changed by an earlier test
    // (FailuresReadAsCannotConnect sets it empty or to a refused port) does not carry over.
    g_settings = SInstallSettings();
    g_settings.scoreHost = server_.HostSetting();
    g_settings.scorePassword = "s3cret";
    // With this template the check value for SPublishInfo{1, 113, 980, ...} is "guid|980|1|11",
    // the string whose crc32 ScoreRequestsCarry... expects in the crc field.
    g_settings.scoreCheckTemplate = "%s|%d|%d|%d";
    g_settings.microblogHost = server_.HostSetting();
    g_settings.productPage = "https://tovali.example/";
    // Installed before MakeOnlineMain and LoadUserSettings, so every client they create comes from
    // MakeTestClient; TearDown removes it again.
    SetWebClientMaker(&MakeTestClient);
    MakeOnlineMain(kListTemplate);
    // Sent as the UTF-8 bytes C3 AB in the publish request's name field.
    GetActiveUser().name = L"Zo\u00EB";
    // Loads or creates profile 1 for this name; a negative result stops the test before any client
    // is used.
    ASSERT_GE(main_->LoadUserSettings(1, 1), 0);
  }
  void TearDown() override {
    // Cleared so clients made after this fixture do not come from its maker.
    SetWebClientMaker(nullptr);
    OnlineShellTest::TearDown();
  }
  // Null when the client at this index is not a CeWebBase.
  CeWebBase* Client(int32_t index) { return dynamic_cast<CeWebBase*>(main_->GetWebClient(index)); }

  // Passes the connection's events to the client as a progress window
  // does, until the client has a result.
  void Run(IWebClient* client, bool publication) {
    // Events are delivered on this thread, to OnPublishEvent after Publish or to OnRequestEvent
    // after RequestTop, until the state leaves WEB_SENT or 10 seconds pass, waiting at most 100 ms
    // per round. If the state already left WEB_SENT, the loop does not run. DropEvents then
    // discards leftovers so they cannot reach the next request on the same link.
    ENetLink& link = TestLink(client->GetConnId());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (client->GetState() == WEB_SENT && std::chrono::steady_clock::now() < deadline) {
      link.WaitForActivity(100);
      link.DeliverEvents([&](int32_t connId, int32_t c, int32_t kind, int32_t value, intptr_t data) {
        if (publication) {
          client->OnPublishEvent(connId, c, kind, value, data);
        } else {
          client->OnRequestEvent(connId, c, kind, value, data);
        }
      });
    }
    link.DropEvents();
  }

  // Reads the installation's guid from the settings parser, which is the value the score requests
  // carry and the check string starts with.
  std::string GameGuid() {
    return GetAppContext().m_pSettingsParser->FindSection("main")->GetValue("guid");
  }

  // Status of the default reply; tests change it between requests while the server's callback
  // reads it.
  std::atomic<int32_t> status_{200};
  std::vector<std::string> writes_;  // when set, the whole scripted reply
  // A non-empty writes_ is sent as its separate pieces, which lets a test split a reply anywhere
  // (the top-list test splits inside a UTF-8 letter). Otherwise one piece with the current status
  // and body "OK" is sent.
  HttpStandIn server_{[this](const StandInRequest&) {
    if (!writes_.empty()) return StandInReply::Raw(writes_, 5);
    return StandInReply::Raw({Reply(status_, "OK")});
  }};
};

TEST_F(WebClientsTest, ScoreRequestsCarryTheirFieldsInOrderWithTheServiceAccount) {
  IWebClient* scores = main_->GetWebClient(WEB_CLIENT_SCORES);
  ASSERT_NE(scores, nullptr);
  // Game 113 is sent as mgid 11 and mgdif 3, and the check string uses 980, the type 1 and the 11.
  SPublishInfo result{1, 113, 980, 110000042};
  ASSERT_EQ(scores->Publish(L"unused", &result), 1);
  Run(scores, true);
  EXPECT_EQ(scores->GetState(), WEB_OK);
  // As the expected fields show, this asks for "topAll" with type 2 and mgid 0.
  SDownloadInfo list{1, 2, 0};
  ASSERT_EQ(scores->RequestTop(&list), 1);
  Run(scores, false);

  std::vector<StandInRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 2u);
  std::string guid = GameGuid();
  // zlib's crc32 starts from 0 and is cast to int32_t, so a value of 2^31 or more is expected as a
  // negative decimal in the crc field.
  std::string check = guid + "|980|1|11";
  int32_t crc = static_cast<int32_t>(crc32(0, reinterpret_cast<const Bytef*>(check.data()),
                                           static_cast<uInt>(check.size())));
  using Fields = std::vector<std::pair<std::string, std::string>>;
  struct Expected {
    const char* path;
    Fields fields;
  } expected[] = {
      {"/ext/kestrotq_hs/publish/",
       {{"guid", guid}, {"ver", "Ver:2.1.0(3644)"}, {"profile_id", "1"}, {"name", "Zo\xC3\xAB"}, {"type", "1"},
        {"mgid", "11"}, {"mgdif", "3"}, {"scores", "980"}, {"score_id", "110000042"}, {"rand", "0"},
        {"crc", std::to_string(crc)}}},
      {"/ext/kestrotq_hs/get/",
       {{"top", "topAll"}, {"guid", guid}, {"ver", "Ver:2.1.0(3644)"}, {"profile_id", "1"}, {"type", "2"},
        {"mgid", "0"}, {"rand", "0"}}},
  };
  // Both requests authenticate as the fixed service user with g_settings.scorePassword, not with
  // anything from the player's profile.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(requests[i].method, "POST");
    EXPECT_EQ(requests[i].target, expected[i].path);
    EXPECT_EQ(requests[i].Form(), expected[i].fields);
    std::string user, password;
    ASSERT_TRUE(requests[i].BasicCredentials(&user, &password));
    EXPECT_EQ(user, "KestroTQ2");
    EXPECT_EQ(password, "s3cret");
  }
}

TEST_F(WebClientsTest, TheReplyStatusDecidesTheState) {
  struct Case {
    const char* what;
    int32_t client;
    bool topList;
    int32_t status;
    int32_t state;
  } cases[] = {
      {"publication accepted", WEB_CLIENT_SCORES, false, 200, WEB_OK},
      {"publication, wrong account", WEB_CLIENT_SCORES, false, 401, WEB_INVALID_LOGIN},
      {"publication, bad check value", WEB_CLIENT_SCORES, false, 403, WEB_INVALID_LOGIN},
      // Not a login fault: the service itself failed.
      {"publication, server error", WEB_CLIENT_SCORES, false, 500, WEB_SERVER_ERROR},
      {"publication, service down", WEB_CLIENT_SCORES, false, 503, WEB_SERVER_ERROR},
      // A redirect is not followed: the result did not reach the service.
      {"publication, redirected", WEB_CLIENT_SCORES, false, 302, WEB_INVALID_LOGIN},
      {"top list", WEB_CLIENT_SCORES, true, 200, WEB_OK},
      {"top list, wrong account", WEB_CLIENT_SCORES, true, 401, WEB_INVALID_LOGIN},
      {"top list, service down", WEB_CLIENT_SCORES, true, 503, WEB_SERVER_ERROR},
      {"post accepted", WEB_CLIENT_MICROBLOG, false, 200, WEB_OK},
      {"post, wrong login", WEB_CLIENT_MICROBLOG, false, 403, WEB_INVALID_LOGIN},
      {"post, bad gateway", WEB_CLIENT_MICROBLOG, false, 502, WEB_SERVER_ERROR},
  };
  // Each publication gets its own score id. After a 200, a result is marked published, and
  // publishing the same result again sends nothing (see AlreadyPublishedSendsNothing...), so a
  // repeated id would skip the next row.
  int32_t id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    status_ = c.status;
    IWebClient* client = main_->GetWebClient(c.client);
    SPublishInfo result{1, 110, 5, id++};
    // Used only by the top-list rows; publication rows use result.
    SDownloadInfo list{0, 1, 110};
    ASSERT_EQ(c.topList ? client->RequestTop(&list) : client->Publish(L"Hi", &result), 1);
    Run(client, !c.topList);
    EXPECT_EQ(client->GetState(), c.state);
    if (!c.topList) {
      // Only a WEB_OK publication marks the result as published; every error state leaves it
      // unmarked, so it can be sent again.
      EXPECT_EQ(dynamic_cast<CeWebBase*>(client)->IsPublished(&result), c.state == WEB_OK);
    }
  }
  // A reply of exactly one piece is judged when the peer closes.
  writes_ = {Reply(200, std::string(1024 - Reply(200).size(), 'x'))};
  // Id 99 lies outside the 1 to 12 used by the table, so this publication is really sent.
  SPublishInfo result{1, 110, 5, 99};
  IWebClient* scores = main_->GetWebClient(WEB_CLIENT_SCORES);
  ASSERT_EQ(scores->Publish(L"Hi", &result), 1);
  Run(scores, true);
  EXPECT_EQ(scores->GetState(), WEB_OK);
}

// Only a connection that never happened is "cannot connect": a peer that
// answered badly has answered.
TEST_F(WebClientsTest, ServerFaultsAreNotConnectionFaults) {
  // 600 bytes from a fixed formula, identical on every run.
  std::string bytes;
  for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) % 256));
  // The state turns on whether a status line was read. Without one the reply counts as
  // WEB_INVALID_LOGIN. With a status line and then a broken or oversized reply, it counts as
  // WEB_SERVER_ERROR. Neither is WEB_CANT_CONNECT.
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    int32_t state;
  } cases[] = {
      {"random bytes", {bytes}, WEB_INVALID_LOGIN},
      {"a body without a status line", {"VER-1.0;\r\nOK\r\n7\r\n"}, WEB_INVALID_LOGIN},
      {"an informational status only", {"HTTP/1.0 100 Continue\r\n\r\n"}, WEB_INVALID_LOGIN},
      // The transfer library ends it as malformed after the status line.
      {"a length the library calls malformed", {"HTTP/1.0 503 Busy\r\nContent-Length: -5\r\n\r\n"},
       WEB_SERVER_ERROR},
      {"a reply over the size a reply may have", {Reply(200, std::string(CeWebBase::kMaxReply + 10, 'x'))},
       WEB_SERVER_ERROR},
  };
  IWebClient* scores = main_->GetWebClient(WEB_CLIENT_SCORES);
  // Ids start at 200 so none matches a result published earlier in this test's client.
  int32_t id = 200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writes_ = c.writes;
    SPublishInfo result{1, 110, 5, id++};
    ASSERT_EQ(scores->Publish(L"Hi", &result), 1);
    Run(scores, true);
    EXPECT_EQ(scores->GetState(), c.state);
    EXPECT_FALSE(dynamic_cast<CeWebBase*>(scores)->IsPublished(&result));
  }
}

TEST_F(WebClientsTest, FailuresReadAsCannotConnect) {
  SPublishInfo result{1, 110, 5, 7};
  struct Case {
    const char* what;
    std::string host;
    bool offline;
  } cases[] = {
      {"refused port", "127.0.0.1:" + std::to_string(RefusedLoopbackPort()), false},
      {"no host configured", "", false},
      {"offline", server_.HostSetting(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_settings.scoreHost = c.host;
    EGetProcessOptions().offline = c.offline;
    // Built directly from g_settings, so the host and offline option set just above apply to this
    // client and not to the main window's.
    TestClient<CeWeb_Kestro> client(g_settings);
    ASSERT_EQ(client.Attach(WEB_CLIENT_SCORES, nullptr), 1);
    // The result is not asserted. Whether the failure is known at once or only after events, Run
    // then finds WEB_CANT_CONNECT.
    client.Publish(L"Hi", &result);
    Run(&client, true);
    EXPECT_EQ(client.GetState(), WEB_CANT_CONNECT);
    EXPECT_FALSE(client.IsPublished(&result));
  }
  // The offline option is process-wide, so it is turned off again before later tests run.
  EGetProcessOptions().offline = false;
  // Not even the offline case, which names the real server, reached it.
  EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(WebClientsTest, AlreadyPublishedSendsNothingAndReportsAClosedConnectionAtOnce) {
  ProbeWnd publish("publish", nullptr);
  std::vector<std::string> log;
  ProbeWnd watcher("watcher", &log);
  publish.Open(main_.get(), {0, 0, 10, 10});
  watcher.Open(main_.get(), {0, 0, 10, 10});
  // The unlogged publish window and the watcher both receive connection events; only the watcher
  // records them.
  main_->SetPublishWnd(&publish);
  IWebClient* scores = main_->GetWebClient(WEB_CLIENT_SCORES);
  SPublishInfo result{1, 110, 5, 42};
  // MarkPublished returns 1 both times; a second mark of the same result does not fail.
  ASSERT_EQ(dynamic_cast<CeWebBase*>(scores)->MarkPublished(&result), 1);
  ASSERT_EQ(dynamic_cast<CeWebBase*>(scores)->MarkPublished(&result), 1) << "marking again changes nothing";
  // A null message is refused with -1 before anything starts, so the state stays WEB_IDLE.
  EXPECT_EQ(scores->Publish(nullptr, &result), -1) << "no message";
  EXPECT_EQ(scores->GetState(), WEB_IDLE);
  // Publishing an already-published result returns 1 without sending. It sets
  // WEB_ALREADY_PUBLISHED and posts exactly one closed event synchronously.
  EXPECT_EQ(scores->Publish(L"Hi", &result), 1);
  EXPECT_EQ(scores->GetState(), WEB_ALREADY_PUBLISHED);
  EXPECT_EQ(log, std::vector<std::string>{"watcher:event"}) << "one closed event, before Publish returned";
  EXPECT_TRUE(server_.Requests().empty());
  // Each window sees a connection event once, the publish window included;
  // the publish window's own controls have no use for it.
  std::vector<std::string> all;
  // publish2, its child and sibling all log into all. The earlier watcher logs into log, so it
  // does not appear here.
  ProbeWnd publish2("publish", &all), child("child", &all);
  publish2.Open(main_.get(), {0, 0, 10, 10});
  child.Open(&publish2, {0, 0, 5, 5});
  ProbeWnd sibling("sibling", &all);
  sibling.Open(main_.get(), {0, 0, 10, 10});
  main_->SetPublishWnd(&publish2);
  main_->HandleEvent(1, 0, ENET_DISCONNECTED, 0, 0);
  // Sorted because only which windows got the event is checked, not the order.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"publish:event", "sibling:event"}));
}

TEST_F(WebClientsTest, TopListIsReadIntoTheTrainersList) {
  // Ann's and Zoë's lines; the ë is split between two writes and two pieces.
  std::string body = "VER-1.0;\r\nOK\r\n7\r\n1;5;0;980;Ann;\r\n2;7;1;955;Zo\xC3\xAB;\r\n\r\n";
  std::string whole = Reply(200, body);
  // Splits right after the 0xC3 byte, so the two-byte ë arrives in two writes.
  size_t split = whole.find("\xC3") + 1;
  writes_ = {whole.substr(0, split), whole.substr(split)};
  IWebClient* scores = main_->GetWebClient(WEB_CLIENT_SCORES);
  SDownloadInfo list{0, 1, 113};
  ASSERT_EQ(scores->RequestTop(&list), 1);
  Run(scores, false);
  ASSERT_EQ(scores->GetState(), WEB_OK);
  ASSERT_EQ(scores->ParseReply(), 1);
  SIniSectionInfo* items = GetAppContext().m_Profile.FindSection("hs_trainer_info");
  ASSERT_NE(items, nullptr);
  // 12 items: item 1, the header item 2, then five items per row (place, name, level, score,
  // separator) for two rows.
  EXPECT_EQ(items->GetInt("item_count", 0), 12);
  struct Item {
    int32_t n;
    const char* type;
    const wchar_t* value;
  } expected[] = {
      {1, "1 1 0 0 -1 40 0 0", L"Week of @GAME"}, {3, "3", L"1"},   {4, "4", L"Ann"},
      {5, "5", L"Easy"},  {7, "7", L"-"},  {8, "13", L"2"},  {9, "14", L"Zo\u00EB"}, {10, "15", L"Hard"},
      {11, "16", nullptr}, {12, "7", L"-"},
  };
  for (const Item& item : expected) {
    SCOPED_TRACE(item.n);
    char key[16];
    std::snprintf(key, sizeof key, "%d_type", item.n);
    EXPECT_STREQ(items->GetValue(key), item.type);
    std::snprintf(key, sizeof key, "%d_value", item.n);
    CString value;
    items->GetPlainString(key, &value);
    if (item.value != nullptr) {
      EXPECT_EQ(std::wstring(value.GetString()), item.value);
    }
  }
  CString score;
  items->GetPlainString("6_value", &score);
  // Score 980 followed by a line break and a unit word, as item 6's value shows.
  EXPECT_EQ(std::wstring(score.GetString()).rfind(L"980\n", 0), 0u) << "score, line break, unit word";
  EXPECT_TRUE(Box().IsShown());

  // An unreadable reply shows the error text and keeps the list.
  writes_ = {Reply(200, "SERROR\r\n")};
  // A reply containing SERROR still parses (1): the parse-error text is shown and the previous 12
  // items stay.
  ASSERT_EQ(scores->RequestTop(&list), 1);
  Run(scores, false);
  EXPECT_EQ(scores->ParseReply(), 1);
  EXPECT_EQ(GetAppContext().m_Profile.FindSection("hs_trainer_info")->GetInt("item_count", 0), 12);
  writes_ = {Reply(200)};
  ASSERT_EQ(scores->RequestTop(&list), 1);
  Run(scores, false);
  // An empty body makes ParseReply return -1 and leaves the display alone.
  EXPECT_EQ(scores->ParseReply(), -1) << "no body, nothing shown";
}

TEST_F(WebClientsTest, ANameThatIsNoUtf8CostsOnlyItsOwnCharacters) {
  std::string body = "VER-1.0;\r\nOK\r\n7\r\n";
  for (int place = 1; place <= 14; ++place) {
    // Place 8's name begins with two bytes that are not valid UTF-8.
    std::string name = place == 8 ? "\xFF\xFEZed" : "P" + std::to_string(place);
    body += std::to_string(place) + ";" + std::to_string(place) + ";0;" + std::to_string(1000 - place) + ";" +
            name + ";\r\n";
  }
  writes_ = {Reply(200, body)};
  IWebClient* scores = main_->GetWebClient(WEB_CLIENT_SCORES);
  SDownloadInfo list{0, 1, 113};
  ASSERT_EQ(scores->RequestTop(&list), 1);
  Run(scores, false);
  ASSERT_EQ(scores->GetState(), WEB_OK);
  STopListReply reply;
  ASSERT_TRUE(ParseTopListBody(dynamic_cast<CeWebBase*>(scores)->GetReplyText(), &reply));
  ASSERT_EQ(reply.entries.size(), 14u);
  // entries[7] is place 8: each bad byte becomes one U+FFFD and "Zed" is kept. entries[13] shows
  // the rest of the list is still read.
  EXPECT_EQ(std::wstring(reply.entries[7].name.GetString()), L"\uFFFD\uFFFDZed");
  EXPECT_EQ(std::wstring(reply.entries[13].name.GetString()), L"P14");
}

TEST(TopListBody, Grammar) {
  struct Case {
    const char* what;
    const wchar_t* body;
    bool error;
    std::vector<int32_t> places;
    int32_t ownId;
  } cases[] = {
      {"two entries", L"VER-1.0;\r\nOK\r\n7\r\n1;5;0;980;Ann;\r\n2;7;1;955;Bob;\r\n\r\n", false, {1, 2}, 7},
      {"place -100 ends the list", L"VER-1.0;\r\nOK\r\n7\r\n-99;5;0;1;A;\r\n-100;5;0;1;B;\r\n3;1;1;1;C;\r\n", false,
       {-99}, 7},
      {"a name without ';' ends it", L"VER-1.0;\r\nOK\r\n7\r\n1;5;0;1;A;\r\n2;5;0;1;B\r\n3;5;0;1;C;\r\n", false, {1},
       7},
      {"the last line needs its CR LF", L"VER-1.0;\r\nOK\r\n7\r\n1;5;0;1;A;\r\n2;5;0;1;B;", false, {1}, 7},
      {"a missing field ends it", L"VER-1.0;\r\nOK\r\n7\r\n1;5;0\r\n", false, {}, 7},
      {"an empty line ends it", L"VER-1.0;\r\nOK\r\n7\r\n1;5;0;1;A;\r\n\r\n2;5;0;1;B;\r\n", false, {1}, 7},
      {"SERROR anywhere", L"VER-1.0;\r\nOK\r\n7\r\n1;5;0;1;SERROR;\r\n", true, {}, 0},
      {"no version line", L"VER-2.0;\r\nOK\r\n", true, {}, 0},
      {"the version marker not at the line's start", L"x VER-1.0;\r\nOK\r\n7\r\n1;5;0;1;A;\r\n", true, {}, 0},
      {"no line at all", L"VER-1.0;", true, {}, 0},
      {"numbers saturate", L"VER-1.0;\r\nOK\r\n99999999999\r\n 5x;1;1;1;A;\r\n", false, {5}, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    STopListReply reply;
    ASSERT_TRUE(ParseTopListBody(CString(c.body), &reply));
    EXPECT_EQ(reply.error, c.error);
    std::vector<int32_t> places;
    for (const SHSItem& item : reply.entries) places.push_back(item.place);
    EXPECT_EQ(places, c.places);
    EXPECT_EQ(reply.ownId, c.ownId);
  }
  STopListReply reply;
  // An empty body fails outright, unlike SERROR or a bad version line, which parse with error set.
  EXPECT_FALSE(ParseTopListBody(CString(), &reply));
  // Names from the network: control characters gone, length capped.
  std::wstring longName(200, L'n');
  std::wstring body = L"VER-1.0;\r\nOK\r\n1\r\n1;1;1;1;A\x1B[2J\x07" L"b;\r\n2;1;1;1;" + longName + L";\r\n";
  ASSERT_TRUE(ParseTopListBody(CString(body.c_str()), &reply));
  ASSERT_EQ(reply.entries.size(), 2u);
  // The ESC and BEL characters are removed, while the printable "[2J" between them stays.
  EXPECT_EQ(std::wstring(reply.entries[0].name.GetString()), L"A[2Jb");
  // The 200-character name is cut to kMaxTopListName.
  EXPECT_EQ(reply.entries[1].name.GetLength(), kMaxTopListName);
}

TEST(MicroblogPath, TheMessageIsEscapedAndEncoded) {
  // This prefix is 44 bytes. It is the base the size checks below add to.
  const std::string prefix = "/statuses/update.xml?source=KestroTQ&status=";
  struct Case {
    const char* what;
    const wchar_t* message;
    std::string status;
  } cases[] = {
      {"backslash-n is a line break", L"a\\nb", "a%0Ab"},
      {"@URL twice", L"@URL and @URL", "(https%3A%2F%2Fp.example%2F+)+and+(https%3A%2F%2Fp.example%2F+)"},
      {"blank, ampersand, a letter in UTF-8", L"A & \u00E9", "A+%26+%C3%A9"},
      {"unchanged otherwise", L"plain", "plain"},
  };
  for (const Case& c : cases) {
    // Each @URL becomes "(" + url + " )", and blanks are encoded as "+".
    EXPECT_EQ(MicroblogStatusPath(c.message, "https://p.example/"), prefix + c.status) << c.what;
  }
  // The path holds 511 bytes with its terminating zero: 466 encoded bytes
  // fit, one more does not.
  EXPECT_EQ(MicroblogStatusPath(std::wstring(466, L'a').c_str(), "").size(), 510u);
  // 44 + 467 = 511 bytes would need 512 with the terminating zero, so the path comes back empty.
  EXPECT_EQ(MicroblogStatusPath(std::wstring(467, L'a').c_str(), ""), "");
  // Each '&' encodes as "%26": 156 × 3 = 468 bytes do not fit, while 155 × 3 = 465 give 44 + 465 =
  // 509.
  EXPECT_EQ(MicroblogStatusPath(std::wstring(156, L'&').c_str(), ""), "") << "468 encoded bytes";
  EXPECT_EQ(MicroblogStatusPath(std::wstring(155, L'&').c_str(), "").size(), 44u + 465u);
}

TEST_F(WebClientsTest, APostUsesThePlayersLoginAndIsSentOnce) {
  IWebClient* microblog = main_->GetWebClient(WEB_CLIENT_MICROBLOG);
  ASSERT_NE(microblog, nullptr);
  ASSERT_TRUE(microblog->SetLogin(L"zo\u00EB"));
  ASSERT_TRUE(microblog->SetPassword(L"pw"));
  EXPECT_FALSE(microblog->SetLogin(CString(std::wstring(128, L'x').c_str()))) << "refused, never cut";
  // 64 é are 128 UTF-8 bytes; like 128 ASCII x's they are refused, and the earlier login and
  // password stay.
  EXPECT_FALSE(microblog->SetPassword(CString(std::wstring(64, L'\u00E9').c_str()))) << "128 bytes of UTF-8";
  SPublishInfo result{2, 0, 57, 3};
  ASSERT_EQ(microblog->Publish(L"I got 57 @URL", &result), 1);
  Run(microblog, true);
  EXPECT_EQ(microblog->GetState(), WEB_OK);
  // After a successful post, GetValid reads 0 here, while the legacy profile below loads with 1.
  EXPECT_EQ(microblog->GetValid(), 0);
  // The same result again: WEB_ALREADY_PUBLISHED, and the server still has one request.
  EXPECT_EQ(microblog->Publish(L"I got 57 @URL", &result), 1);
  EXPECT_EQ(microblog->GetState(), WEB_ALREADY_PUBLISHED);
  std::vector<StandInRequest> requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Path(), "/statuses/update.xml");
  // The message travels in the query, with @URL replaced by g_settings.productPage; the body stays
  // empty.
  EXPECT_EQ(requests[0].QueryValue("status"), "I got 57 (https://tovali.example/ )");
  EXPECT_EQ(requests[0].body, "");
  std::string user, password;
  ASSERT_TRUE(requests[0].BasicCredentials(&user, &password));
  EXPECT_EQ(user, "zo\xC3\xAB");
  EXPECT_EQ(password, "pw");
}

TEST_F(WebClientsTest, ALegacyPasswordMovesToTheCredentialStore) {
  // A profile from before the store: login "ann", password "pa55" in "par".
  main_->DeleteWebClients();
  SIniSectionInfo* section = FindOrAddProfileSection(main_->GetProfileFileIndex(), "eweb_twitter");
  ASSERT_NE(section, nullptr);
  section->Clear();
  section->SetValue("enabled", "yes");
  section->SetValue("valid", "1");
  section->SetValue("im", Base64Of("ann").c_str());
  section->SetValue("par", Base64Of("pa55").c_str());
  std::string guid = GetAppContext().m_Profile.FindSection("main")->GetValue("guid");
  ASSERT_EQ(main_->CloseUser(), 0);

  // Reloading with 0 reads the section written above.
  ASSERT_GE(main_->LoadUserSettings(1, 0), 0);
  CeWebBase* microblog = Client(WEB_CLIENT_MICROBLOG);
  ASSERT_NE(microblog, nullptr);
  EXPECT_EQ(std::wstring(microblog->GetLogin().GetString()), L"ann");
  EXPECT_EQ(std::wstring(microblog->GetPassword().GetString()), L"pa55");
  EXPECT_TRUE(microblog->IsEnabled());
  EXPECT_EQ(microblog->GetValid(), 1);
  // This close writes the profile again, now in the current form.
  ASSERT_EQ(main_->CloseUser(), 0);

  CeIniParser written;
  // The profile file is read with scrambling on, as the written files are read throughout this
  // file.
  written.SetScramble(1);
  ASSERT_GE(written.LoadFile(UserProfilePath(1), -1), 0);
  SIniSectionInfo* saved = written.FindSection("eweb_twitter");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetValue("par"), nullptr);
  EXPECT_STREQ(saved->GetValue("im"), Base64Of("ann").c_str());
  EXPECT_STREQ(saved->GetValue("enabled"), "1");
  // Every key of every section is checked for the password, both plain and in Base64.
  for (int32_t i = 0; i < written.GetSectionCount(); ++i) {
    const char* key = nullptr;
    const char* value = nullptr;
    SIniSectionInfo* any = written.GetSection(i);
    // EnumKeys starts at offset 0 and returns the next offset; a non-positive value ends the walk.
    for (int offset = any->EnumKeys(&key, &value, 0); offset > 0; offset = any->EnumKeys(&key, &value, offset)) {
      std::string text = value != nullptr ? value : "";
      EXPECT_EQ(text.find("pa55"), std::string::npos) << key;
      EXPECT_EQ(text.find(Base64Of("pa55")), std::string::npos) << key;
    }
  }
  std::string stored;
  // The password is now found under the profile's guid and the name "twitter".
  ASSERT_TRUE(ECredentialLookup(guid, "twitter", &stored));
  EXPECT_EQ(stored, "pa55");
  // The score client keeps only "enabled": its account is the installation's.
  ASSERT_NE(written.FindSection("eweb_kestro"), nullptr);
  EXPECT_EQ(written.FindSection("eweb_kestro")->GetValue("im"), nullptr);

  // Deleting the profile forgets its password.
  ASSERT_EQ(main_->DeleteUserProfile(1, 0), 0);
  EXPECT_FALSE(ECredentialLookup(guid, "twitter", &stored));
}

TEST_F(WebClientsTest, ClientsSaveIntoTheProfileTheyWereLoadedFrom) {
  // Both changes belong to profile 1's clients. CloseUser runs only once Bob is loaded, yet
  // profile 1's file must end with these values.
  ASSERT_TRUE(main_->GetWebClient(WEB_CLIENT_MICROBLOG)->SetLogin(L"first"));
  main_->GetWebClient(WEB_CLIENT_SCORES)->SetEnabled(false);
  GetActiveUser().name = L"Bob";
  ASSERT_GE(main_->LoadUserSettings(2, 1), 0);
  // Profile 2 gets fresh clients: an empty login, and scores enabled again.
  EXPECT_TRUE(main_->GetWebClient(WEB_CLIENT_MICROBLOG)->GetLogin().IsEmpty()) << "the new player's own clients";
  EXPECT_TRUE(main_->GetWebClient(WEB_CLIENT_SCORES)->IsEnabled());
  ASSERT_EQ(main_->CloseUser(), 0);
  for (int32_t index : {1, 2}) {
    SCOPED_TRACE(index);
    CeIniParser written;
    written.SetScramble(1);
    ASSERT_GE(written.LoadFile(UserProfilePath(index), -1), 0);
    SIniSectionInfo* microblog = written.FindSection("eweb_twitter");
    SIniSectionInfo* scores = written.FindSection("eweb_kestro");
    ASSERT_NE(microblog, nullptr);
    ASSERT_NE(scores, nullptr);
    // Profile 1 keeps enabled "0" and login "first"; profile 2 has neither change.
    EXPECT_STREQ(scores->GetValue("enabled"), index == 1 ? "0" : "1");
    if (index == 1) {
      EXPECT_STREQ(microblog->GetValue("im"), Base64Of("first").c_str());
    } else {
      EXPECT_EQ(microblog->GetValue("im"), nullptr);
    }
  }
}

}  // namespace
}  // namespace tovali::test
