// The network seam: requests are checked, refused, and every disconnect is
// reported once.
#include "platform/net.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
  int32_t connId, client, kind, value;
};

TEST(NetLink, RefusesEveryRequestForNow) {
  ENetLink link(1);
  EWebRequest request;
  ASSERT_EQ(request.SetHost("scores.example"), 1);
  ASSERT_EQ(request.SetPath("/submit"), 1);
  ASSERT_TRUE(request.IsValid());
  EXPECT_NE(link.SendPost(&request), 0) << "not initialised";
  EXPECT_NE(link.Init(2, nullptr), 0) << "only TCP/IP clients";
  ASSERT_EQ(link.Init(1, nullptr), 0);
  ASSERT_EQ(link.Init(1, nullptr), 0) << "idempotent";
  EXPECT_NE(link.SendPost(&request), 0);
  EXPECT_NE(link.SendPost(nullptr), 0);
  EXPECT_FALSE(link.HasEvents()) << "a refusal queues nothing by itself";
}

TEST(NetLink, DisconnectQueuesOneClosedEventPerCall) {
  ENetLink link(1);
  link.Disconnect(1);
  link.Disconnect(0);
  std::vector<Seen> seen;
  link.DeliverEvents([&](int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data) {
    seen.push_back({connId, client, kind, value});
    EXPECT_EQ(data, 0);
    if (seen.size() == 1) link.Disconnect(0);  // from inside a handler
  });
  ASSERT_EQ(seen.size(), 2u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.connId, 1);
    EXPECT_EQ(s.client, 0);
    EXPECT_EQ(s.kind, ENET_DISCONNECTED);
    EXPECT_EQ(s.value, 0);
  }
  // The event queued by the handler waits for the next delivery.
  EXPECT_TRUE(link.HasEvents());
  seen.clear();
  link.DeliverEvents([&](int32_t c, int32_t cl, int32_t k, int32_t v, intptr_t) { seen.push_back({c, cl, k, v}); });
  EXPECT_EQ(seen.size(), 1u);
  link.Disconnect(0);
  link.DropEvents();
  EXPECT_FALSE(link.HasEvents());
}

TEST(WebRequest, ChecksLimitsAndShape) {
  std::string longest(511, 'h');
  std::string tooLong(512, 'h');
  std::string password(127, 'p');
  EWebRequest request;
  EXPECT_EQ(request.SetHost(longest.c_str()), 1);
  EXPECT_EQ(request.SetPassword(password.c_str()), 1);
  EXPECT_EQ(request.SetPath("/a"), 1);
  EXPECT_EQ(request.AddField("name", "value with blanks"), 1);
  EXPECT_TRUE(request.IsValid());
  EXPECT_EQ(request.SetPassword((password + "p").c_str()), 0);
  EXPECT_EQ(request.Password(), password) << "a refused value leaves the old one";
  EXPECT_FALSE(request.IsValid()) << "an overflowed request is never sent";
  EXPECT_EQ(EWebRequest().SetHost(tooLong.c_str()), 0);
  EXPECT_EQ(EWebRequest().AddField("", "x"), 0);

  struct Case {
    const char* host;
    const char* path;
    bool valid;
  } cases[] = {
      {"host", "/", true},           {"host:8080", "/p?q=1", true}, {"", "/", false},
      {"ho st", "/", false},         {"host\r\n", "/", false},      {"host", "", false},
      {"host", "p", false},          {"host", "/a b", false},       {"host", "/a\r\nX: y", false},
  };
  for (const Case& c : cases) {
    EWebRequest r;
    r.SetHost(c.host);
    r.SetPath(c.path);
    EXPECT_EQ(r.IsValid(), c.valid) << c.host << " " << c.path;
  }
}

}  // namespace
