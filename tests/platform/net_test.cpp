// The network transport against the loopback stand-in server: what goes on
// the wire, the order and grouping of the events, and every way a request
// can fail or be refused without anyone waiting for long.
#include "platform/net.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/options.h"
#include "tests/support/http_stand_in.h"

namespace {

using tovali::test::HttpStandIn;
using tovali::test::StandInReply;
using tovali::test::StandInRequest;

// One delivered event; bytes is filled only for data events.
struct Seen {
  int32_t kind, value;
  std::string bytes;
};

// Runs the link until its request has closed (or a generous deadline that
// only a broken transport reaches).
std::vector<Seen> Pump(ENetLink& link) {
  std::vector<Seen> seen;
  // Ten seconds is far beyond any case's timeouts, so only a transport that never closes reaches
  // it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool closed = false;
  while (!closed && std::chrono::steady_clock::now() < deadline) {
    link.WaitForActivity(100);
    // The data pointer is read inside the callback and its value bytes are copied, so the list
    // holds the bytes after delivery returns.
    link.DeliverEvents([&](int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) {
      EXPECT_EQ(connId, link.ConnId());
      EXPECT_EQ(client, 0);
      Seen s{kind, value, {}};
      if (kind == ENET_DATA) s.bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(value));
      // The loop stops at the closed event; events after it in the same delivery are still
      // recorded.
      if (kind == ENET_DISCONNECTED) closed = true;
      seen.push_back(s);
    });
  }
  EXPECT_TRUE(closed) << "the request never closed";
  return seen;
}

std::vector<int32_t> Kinds(const std::vector<Seen>& seen) {
  std::vector<int32_t> kinds;
  for (const Seen& s : seen) kinds.push_back(s.kind);
  return kinds;
}

// Builds a request from a host setting and a path, defaulting to /submit.
EWebRequest Request(const std::string& host, const char* path = "/submit") {
  EWebRequest request;
  request.SetHost(host.c_str());
  request.SetPath(path);
  return request;
}

class NetTest : public ::testing::Test {
 protected:
  // Init with client kind 1 must succeed here; kind 2 is refused further down.
  void SetUp() override { ASSERT_EQ(link_.Init(1, nullptr), 0); }
  ENetLink link_{1};
};

TEST_F(NetTest, PostsTheFormWithBasicAuthenticationAndFollowsNoRedirect) {
  // The server answers every request with a redirect, which must reach the caller untouched.
  HttpStandIn server([](const StandInRequest&) {
    return StandInReply::Raw({"HTTP/1.0 302 Found\r\nLocation: /elsewhere\r\n\r\n"});
  });
  ASSERT_TRUE(server.IsListening());
  EWebRequest request = Request(server.HostSetting(), "/ext/get/?a=1");
  request.SetUser("K\xC3\xA4stro");
  request.SetPassword("p:w d");
  request.AddField("top", "top7");
  request.AddField("guid", "{1A2B}");
  request.AddField("name", "Ann & B\xC3\xB6");
  // The form must go out as one url-encoded POST: braces become %7B and %7D, a space becomes +, an
  // ampersand %26, and each byte outside ASCII is percent-encoded, as the expected body shows.
  ASSERT_EQ(link_.SendPost(&request), 0);
  std::vector<Seen> seen = Pump(link_);

  std::vector<StandInRequest> requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u) << "the redirect is not followed";
  const StandInRequest& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/ext/get/?a=1");
  EXPECT_EQ(r.version, "HTTP/1.0");
  EXPECT_EQ(r.Header("Host"), server.HostSetting());
  EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_FALSE(r.Header("User-Agent").empty());
  EXPECT_EQ(r.body, "top=top7&guid=%7B1A2B%7D&name=Ann+%26+B%C3%B6");
  EXPECT_EQ(r.Header("Content-Length"), std::to_string(r.body.size()));
  std::string user, password;
  // The password holds a colon and a space, and both must come back whole from the basic
  // credentials.
  ASSERT_TRUE(r.BasicCredentials(&user, &password));
  EXPECT_EQ(user, "K\xC3\xA4stro");
  EXPECT_EQ(password, "p:w d");

  // The redirect reaches the caller as the reply it is.
  std::string reply;
  for (const Seen& s : seen) reply += s.bytes;
  // The joined data must begin with the 302 status line, so a redirect is passed on as an ordinary
  // reply.
  EXPECT_EQ(reply.rfind("HTTP/1.0 302 Found\r\n", 0), 0u) << reply;
}

// Data reaches the caller in 1024-byte pieces however the server splits its writes: 700+700+100 =
// 1500 bytes give 1024 and then 476 at close, and a reply that is an exact multiple, such as 1024,
// ends with an extra empty piece.
TEST_F(NetTest, RegroupsTheReplyIntoFullPiecesUntilThePeerCloses) {
  const std::string head = "HTTP/1.0 200 OK\r\n\r\n";
  struct Case {
    const char* what;
    size_t total;
    std::vector<size_t> writes;  // sizes the server writes, paused apart
    std::vector<int32_t> pieces;
  } cases[] = {
      {"short reply", 40, {40}, {40}},
      {"exactly one piece: an empty piece ends it", 1024, {1024}, {1024, 0}},
      {"one and a half pieces in odd writes", 1500, {700, 700, 100}, {1024, 476}},
      {"two pieces written in halves", 2048, {512, 1024, 512}, {1024, 1024, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The head counts toward total, so whole is exactly c.total bytes, head included.
    std::string whole = head + std::string(c.total - head.size(), 'x');
    // Two bytes outside ASCII sit just after the head; they must arrive unchanged among the
    // pieces.
    whole[head.size()] = '\xC3';  // a two-byte character split by the write below
    whole[head.size() + 1] = '\xA9';
    std::vector<std::string> writes;
    size_t at = 0;
    for (size_t size : c.writes) {
      writes.push_back(whole.substr(at, size));
      at += size;
    }
    // The server sends the writes one by one with a pause of 5 between them, so the transport sees
    // them arrive apart.
    HttpStandIn server([&](const StandInRequest&) { return StandInReply::Raw(writes, 5); });
    EWebRequest request = Request(server.HostSetting());
    ASSERT_EQ(link_.SendPost(&request), 0);
    std::vector<Seen> seen = Pump(link_);
    // At least about-to-send, connected and disconnected must appear, so the index checks below
    // stay inside the list.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().kind, ENET_ABOUT_TO_SEND);
    EXPECT_EQ(seen[1].kind, ENET_CONNECTED);
    EXPECT_EQ(seen.back().kind, ENET_DISCONNECTED);
    EXPECT_EQ(seen.back().value, ENET_CLOSED_CLEANLY);
    std::vector<int32_t> pieces;
    std::string received;
    // Every event between connected and the last must be data; the head travels inside the data
    // pieces.
    for (size_t i = 2; i + 1 < seen.size(); ++i) {
      EXPECT_EQ(seen[i].kind, ENET_DATA);
      pieces.push_back(seen[i].value);
      received += seen[i].bytes;
    }
    EXPECT_EQ(pieces, c.pieces);
    EXPECT_EQ(received, whole);
  }
}

TEST_F(NetTest, EveryFailureEndsInOneClosedEventWithoutData) {
  HttpStandIn silentClose([](const StandInRequest&) { return StandInReply::CloseWithoutReply(); });
  HttpStandIn silent([](const StandInRequest&) { return StandInReply::NeverAnswer(); });
  HttpStandIn cutShort([](const StandInRequest&) {
    return StandInReply::Raw({"HTTP/1.0 200 OK\r\nContent-Length: 5000\r\n\r\n" + std::string(2000, 'x')});
  });
  // Shortened timeouts let the never-answering server end the request well inside the five-second
  // bound checked below.
  link_.SetTimeouts(2000, 300);
  struct Case {
    const char* what;
    std::string host;
    std::vector<int32_t> kinds;
  } cases[] = {
      {"refused connection", "127.0.0.1:" + std::to_string(tovali::test::RefusedLoopbackPort()),
       {ENET_ABOUT_TO_SEND, ENET_DISCONNECTED}},
      {"closed without a reply", silentClose.HostSetting(),
       {ENET_ABOUT_TO_SEND, ENET_CONNECTED, ENET_DISCONNECTED}},
      {"never answered: the timeout ends it", silent.HostSetting(),
       {ENET_ABOUT_TO_SEND, ENET_CONNECTED, ENET_DISCONNECTED}},
      {"cut short: the full pieces came, the rest is not a reply", cutShort.HostSetting(),
       {ENET_ABOUT_TO_SEND, ENET_CONNECTED, ENET_DATA, ENET_DISCONNECTED}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EWebRequest request = Request(c.host);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(link_.SendPost(&request), 0);
    std::vector<Seen> seen = Pump(link_);
    // Each failure must end promptly, not after the ten-second pump deadline.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(Kinds(seen), c.kinds);
    // Every case closes as failed, the cut-short one too, even though it delivered data.
    EXPECT_EQ(seen.back().value, ENET_CLOSED_FAILED);
  }
}

// A peer that answered is told apart from one that never did: its bytes go
// to the caller even without a status line, and a reply too long to keep
// ends with its own value.
TEST_F(NetTest, AnAnswerThatIsNoHttpStillReachesTheCaller) {
  HttpStandIn noStatus([](const StandInRequest&) { return StandInReply::Raw({"VER-1.0;\r\nOK\r\n"}); });
  HttpStandIn informational(
      [](const StandInRequest&) { return StandInReply::Raw({"HTTP/1.0 100 Continue\r\n\r\n"}); });
  // The transfer library ends this reply as malformed once it reads the
  // length, after the status line has come.
  HttpStandIn badLength([](const StandInRequest&) {
    // Only the status line of this reply reaches the caller, as the expected bytes below show.
    return StandInReply::Raw({"HTTP/1.0 503 Busy\r\nContent-Length: -5\r\n\r\nlater"});
  });
  HttpStandIn overlong([](const StandInRequest&) {
    // A body ten bytes past ENET_MAX_REPLY must end with the overlong close value, and its bytes
    // are not compared.
    return StandInReply::Status(200, std::string(ENET_MAX_REPLY + 10, 'x'));
  });
  struct Case {
    const char* what;
    std::string host;
    int32_t closed;
    std::string bytes;
  } cases[] = {
      {"no status line", noStatus.HostSetting(), ENET_CLOSED_CLEANLY, "VER-1.0;\r\nOK\r\n"},
      {"an informational status only", informational.HostSetting(), ENET_CLOSED_CLEANLY,
       "HTTP/1.0 100 Continue\r\n\r\n"},
      {"a length the library calls malformed", badLength.HostSetting(), ENET_CLOSED_CLEANLY,
       "HTTP/1.0 503 Busy\r\n"},
      {"over the most a reply may hold", overlong.HostSetting(), ENET_CLOSED_OVERLONG, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EWebRequest request = Request(c.host);
    ASSERT_EQ(link_.SendPost(&request), 0);
    std::vector<Seen> seen = Pump(link_);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().value, c.closed);
    // Bytes are compared only for replies that closed cleanly.
    if (c.closed != ENET_CLOSED_CLEANLY) continue;
    std::string received;
    for (const Seen& s : seen) received += s.bytes;
    EXPECT_EQ(received, c.bytes);
  }
}

// Each refusal must return non-zero at once, queue no event and leave the link idle.
TEST_F(NetTest, RefusesAtOnceWhatCannotBeSent) {
  EWebRequest good = Request("scores.example");
  struct Case {
    const char* what;
    EWebRequest request;
    bool offline;
  } cases[] = {
      {"offline", good, true},
      {"a host setting with a path", Request("scores.example/x"), false},
      {"user information in the host", Request("user@scores.example"), false},
      {"a bad port", Request("scores.example:99999"), false},
      {"an unknown scheme", Request("ftp://scores.example"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Offline is a process-wide option and is cleared after the loop, so later tests can send.
    EGetProcessOptions().offline = c.offline;
    EXPECT_NE(link_.SendPost(&c.request), 0);
    EXPECT_FALSE(link_.HasEvents());
    EXPECT_FALSE(link_.IsBusy());
  }
  EGetProcessOptions().offline = false;
  // A link that was never initialised refuses to send.
  ENetLink uninitialised(0);
  EXPECT_NE(uninitialised.SendPost(&good), 0);
  EXPECT_NE(link_.SendPost(nullptr), 0);
  EXPECT_NE(ENetLink(0).Init(2, nullptr), 0) << "only TCP/IP clients";
}

TEST_F(NetTest, NetMapSendsAServiceHostToTheLoopbackServer) {
  HttpStandIn server([](const StandInRequest&) { return StandInReply::Status(200, "OK"); });
  // A mapping whose host differs only in letter case still applies; the other mapping points
  // elsewhere and must not be chosen.
  EGetProcessOptions().netMap = {"other.example=127.0.0.1:1",
                                 "Scores.Example=127.0.0.1:" + std::to_string(server.Port())};
  EWebRequest request = Request("http://scores.example");
  ASSERT_EQ(link_.SendPost(&request), 0);
  std::vector<Seen> seen = Pump(link_);
  EXPECT_EQ(seen.back().value, ENET_CLOSED_CLEANLY);
  ASSERT_EQ(server.Requests().size(), 1u);
  // Only the connection is redirected; the Host header keeps the requested name.
  EXPECT_EQ(server.Requests()[0].Header("Host"), "scores.example") << "the service still sees its own name";
}

// Port 80 is passed as the default; an https scheme switches it to 443 unless a port is given.
// Scheme letter case and a trailing slash are accepted, IPv6 brackets are stripped, and ports 0,
// 65536 or an empty port are refused.
TEST(NetSettings, HostSettingsAndMappings) {
  struct Target {
    const char* setting;
    bool ok, tls;
    const char* host;
    uint16_t port;
  } targets[] = {
      {"scores.example", true, false, "scores.example", 80},
      {"scores.example:8080", true, false, "scores.example", 8080},
      {"https://scores.example", true, true, "scores.example", 443},
      {"HTTPS://scores.example:8443/", true, true, "scores.example", 8443},
      {"http://[::1]:81", true, false, "::1", 81},
      {"scores.example:65535", true, false, "scores.example", 65535},
      {"scores.example:0", false, false, "", 0},
      {"scores.example:65536", false, false, "", 0},
      {"scores.example:", false, false, "", 0},
      {"a b", false, false, "", 0},
      {"https://", false, false, "", 0},
  };
  for (const Target& t : targets) {
    ENetTarget target;
    ASSERT_EQ(EParseNetTarget(t.setting, 80, &target), t.ok) << t.setting;
    if (!t.ok) continue;
    EXPECT_EQ(target.tls, t.tls) << t.setting;
    EXPECT_EQ(target.host, t.host) << t.setting;
    EXPECT_EQ(target.port, t.port) << t.setting;
  }
  // A mapping is accepted only onto a loopback address, 127.x.x.x or ::1 with or without brackets,
  // and always with a port; private addresses, host names, a missing port or an empty host are
  // refused.
  struct Mapping {
    const char* text;
    bool ok;
  } mappings[] = {
      {"scores.example=127.0.0.1:8080", true}, {"scores.example=127.8.9.10:1", true},
      {"scores.example=[::1]:8080", true},     {"scores.example=::1:8080", true},
      {"scores.example=127.0.0.1:65536", false},
      {"scores.example=10.0.0.1:80", false},   {"scores.example=192.168.1.1:80", false},
      {"scores.example=example.org:80", false}, {"scores.example=127.0.0.1", false},
      {"=127.0.0.1:80", false},                {"scores.example=[::2]:80", false},
  };
  for (const Mapping& m : mappings) {
    ENetMapping mapping;
    EXPECT_EQ(EParseNetMapping(m.text, &mapping), m.ok) << m.text;
  }
}

// Waiting for a request's end leaves it ended and every event it made
// queued, its reply whole however late the peer sends it; a peer that never
// answers ends within the timeout.
TEST_F(NetTest, WaitingForTheEndQueuesTheWholeRequest) {
  // The server sends the head, then waits 150 before sending the rest.
  HttpStandIn late([](const StandInRequest&) { return StandInReply::Raw({"HTTP/1.0 200 OK\r\n\r\n", "late"}, 150); });
  HttpStandIn silent([](const StandInRequest&) { return StandInReply::NeverAnswer(); });
  link_.SetTimeouts(2000, 300);
  struct Case {
    const char* what;
    std::string host;
    std::vector<int32_t> kinds;
    int32_t closed;
    std::string bytes;
  } cases[] = {
      {"a late reply", late.HostSetting(), {ENET_ABOUT_TO_SEND, ENET_CONNECTED, ENET_DATA, ENET_DISCONNECTED},
       ENET_CLOSED_CLEANLY, "HTTP/1.0 200 OK\r\n\r\nlate"},
      {"no answer", silent.HostSetting(), {ENET_ABOUT_TO_SEND, ENET_CONNECTED, ENET_DISCONNECTED}, ENET_CLOSED_FAILED,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EWebRequest request = Request(c.host);
    ASSERT_EQ(link_.SendPost(&request), 0);
    // WaitForEnd blocks until the request has ended, so one delivery afterwards holds every event,
    // the late bytes included.
    link_.WaitForEnd();
    EXPECT_FALSE(link_.IsBusy());
    std::vector<Seen> seen;
    link_.DeliverEvents([&](int32_t, int32_t, int32_t kind, int32_t value, intptr_t data) {
      Seen s{kind, value, {}};
      if (kind == ENET_DATA) s.bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(value));
      seen.push_back(s);
    });
    EXPECT_EQ(Kinds(seen), c.kinds);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().value, c.closed);
    std::string bytes;
    for (const Seen& s : seen) bytes += s.bytes;
    EXPECT_EQ(bytes, c.bytes);
  }
}

TEST_F(NetTest, DisconnectEndsARunningRequestWithExactlyOneClosedEvent) {
  HttpStandIn server([](const StandInRequest&) { return StandInReply::NeverAnswer(); });
  EWebRequest request = Request(server.HostSetting());
  ASSERT_EQ(link_.SendPost(&request), 0);
  // Disconnect ends the running request at once: the link is idle before any event is delivered.
  link_.Disconnect(1);
  EXPECT_FALSE(link_.IsBusy());
  std::vector<Seen> seen = Pump(link_);
  EXPECT_EQ(Kinds(seen), std::vector<int32_t>{ENET_DISCONNECTED});
  EXPECT_EQ(seen[0].value, ENET_CLOSED_FAILED);
  // Two calls, two events; one queued from a handler waits for the next
  // delivery.
  link_.Disconnect(0);
  link_.Disconnect(0);
  int delivered = 0;
  link_.DeliverEvents([&](int32_t, int32_t, int32_t, int32_t, intptr_t) {
    // The third Disconnect, queued from inside the handler, is not delivered in this same call, so
    // two are counted and one is still pending.
    if (++delivered == 1) link_.Disconnect(0);
  });
  EXPECT_EQ(delivered, 2);
  EXPECT_TRUE(link_.HasEvents());
  link_.DropEvents();
  EXPECT_FALSE(link_.HasEvents());
  // Stops the link's server side before the fixture is torn down.
  link_.StopServer();
}

TEST(WebRequest, ChecksLimitsAndShape) {
  std::string longest(511, 'h');
  std::string tooLong(512, 'h');
  std::string password(127, 'p');
  EWebRequest request;
  // A host of 511 bytes is accepted and 512 refused; a password of 127 bytes is accepted and 128
  // refused.
  EXPECT_EQ(request.SetHost(longest.c_str()), 1);
  EXPECT_EQ(request.SetPassword(password.c_str()), 1);
  EXPECT_EQ(request.SetPath("/a"), 1);
  EXPECT_EQ(request.AddField("name", "value with blanks"), 1);
  EXPECT_TRUE(request.IsValid());
  EXPECT_EQ(request.SetPassword((password + "p").c_str()), 0);
  EXPECT_EQ(request.Password(), password) << "a refused value leaves the old one";
  // Even though the old password is kept, the refused set leaves the request invalid.
  EXPECT_FALSE(request.IsValid()) << "an overflowed request is never sent";
  EXPECT_EQ(EWebRequest().SetHost(tooLong.c_str()), 0);
  // A field needs a non-empty name.
  EXPECT_EQ(EWebRequest().AddField("", "x"), 0);

  struct Case {
    const char* host;
    const char* path;
    bool valid;
  } cases[] = {
      {"host", "/", true},           {"host:8080", "/p?q=1", true}, {"", "/", false},
      {"ho st", "/", false},         {"host\r\n", "/", false},      {"host", "", false},
      {"host", "p", false},          {"host", "/a b", false},       {"host", "/a\r\nX:y", false},
      // Without a space: the space alone is refused, so it would hide the
      // line end's own check.
      {"host", "/a\nX:y", false},     {"host", "/a\rb", false},
  };
  // A valid request needs a non-empty host without blanks or line ends, and a path that starts
  // with a slash and holds neither a blank nor a line end.
  for (const Case& c : cases) {
    EWebRequest r;
    r.SetHost(c.host);
    r.SetPath(c.path);
    EXPECT_EQ(r.IsValid(), c.valid) << c.host << " " << c.path;
  }
}

}  // namespace
