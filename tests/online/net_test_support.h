// What the tests of the web clients and of the windows that drive them share:
// the application's two connections as the tests hold them, and the real
// clients attached to those with the test's installation settings.
#pragma once

#include <cstdint>
#include <string>

#include "app/web_client.h"
#include "online/install_settings.h"
#include "online/web_microblog.h"
#include "online/web_score.h"
#include "platform/net.h"

namespace tovali::test {

inline ENetLink& TestLink(int32_t index) {
  static ENetLink links[2] = {ENetLink(0), ENetLink(1)};
  return links[index];
}

// The real clients, attached to the test's connections (the shell fixture
// runs no run loop, so the application has none of its own).
template <class Client>
class TestClient : public Client {
 public:
  using Client::Client;
  int Attach(uint8_t connId, ENetLink*) override { return Client::Attach(connId, &TestLink(connId)); }
};

inline SInstallSettings g_settings;

// A whole HTTP/1.0 reply as the score and microblog servers send one.
inline std::string Reply(int32_t status, const std::string& body = "") {
  return "HTTP/1.0 " + std::to_string(status) + " X\r\nContent-Type: text/plain\r\n\r\n" + body;
}

inline IWebClient* MakeTestClient(int32_t index) {
  if (index == WEB_CLIENT_MICROBLOG) return new TestClient<CeWeb_Twitter>(g_settings);
  if (index == WEB_CLIENT_SCORES) return new TestClient<CeWeb_Kestro>(g_settings);
  return nullptr;
}

}  // namespace tovali::test
