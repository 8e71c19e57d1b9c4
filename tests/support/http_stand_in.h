// An HTTP/1.0 stand-in server for tests: it listens on 127.0.0.1 on a port of
// the system's choosing, answers one connection at a time on its own thread,
// records every request and serves what the test's handler scripts (a reply
// written in several parts with pauses, a close without a reply, or no
// answer at all). The program under test stays single-threaded.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tovali::test {

struct StandInRequest {
  std::string method;
  std::string target;   // path and query as sent
  std::string version;  // "HTTP/1.0"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (any case), or empty.
  std::string Header(const std::string& name) const;
  // The path without its query, and one decoded query or form value.
  std::string Path() const;
  std::string QueryValue(const std::string& name) const;
  // The form body decoded ('+' and %XX), fields in order.
  std::vector<std::pair<std::string, std::string>> Form() const;
  std::string FormValue(const std::string& name) const;
  // Basic authorization decoded; false without one.
  bool BasicCredentials(std::string* user, std::string* password) const;
};

struct StandInReply {
  enum class Ending { kReply, kCloseWithoutReply, kNeverAnswer };
  Ending ending = Ending::kReply;
  std::vector<std::string> writes;  // sent one after another, then closed
  int32_t pauseMs = 0;              // between two writes

  // "HTTP/1.0 <status> <reason>", a content type, an empty line and the
  // body, as one write.
  static StandInReply Status(int32_t status, const std::string& body = std::string());
  static StandInReply Raw(std::vector<std::string> writes, int32_t pauseMs = 0);
  static StandInReply CloseWithoutReply();
  static StandInReply NeverAnswer();
};

// Percent and '+' decoding of one form or query value.
std::string FormDecode(const std::string& text);

class HttpStandIn {
 public:
  using Handler = std::function<StandInReply(const StandInRequest&)>;

  explicit HttpStandIn(Handler handler);
  ~HttpStandIn();
  HttpStandIn(const HttpStandIn&) = delete;
  HttpStandIn& operator=(const HttpStandIn&) = delete;

  bool IsListening() const { return listenFd_ >= 0; }
  uint16_t Port() const { return port_; }
  // "127.0.0.1:<port>", a host setting that reaches this server.
  std::string HostSetting() const;
  std::vector<StandInRequest> Requests() const;

 private:
  void Serve();
  void Answer(int fd);
  // Waits until fd is readable or the server stops; false on stop.
  bool WaitReadable(int fd, int32_t timeoutMs) const;

  Handler handler_;
  int listenFd_ = -1;
  int stopPipe_[2] = {-1, -1};
  uint16_t port_ = 0;
  mutable std::mutex mutex_;
  std::vector<StandInRequest> requests_;
  std::thread thread_;
};

// A loopback port on which nothing listens: connecting is refused at once.
uint16_t RefusedLoopbackPort();

}  // namespace tovali::test
