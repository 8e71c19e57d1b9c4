// Network connections of the program: ENetLink (one per connection entry of
// the framework services) and EWebRequest (one HTTP form post). A link runs
// one request at a time on libcurl's multi interface, advanced by the frame
// loop (Poll; a headless frame waits for the request's end, WaitForEnd)
// without threads of its own; what the peer sends arrives as queued events
// that the run loop delivers on the application thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ClassEdge;

// Event kinds of OnNetEvent(connId, client, kind, value, data).
enum ENetEventKind : int32_t {
  ENET_CONNECTED = 0,
  ENET_DISCONNECTED = 3,
  ENET_DATA = 4,        // value = byte count, data = pointer to the bytes
  ENET_ABOUT_TO_SEND = 255,
};

// Values of a disconnected event: whether the bytes delivered before it are
// the whole reply (the peer closed after sending it), or not: a failure, a
// timeout or the caller's own Disconnect; or a peer that did answer but
// sent more than a reply may hold (its fault, not the connection's).
enum ENetCloseValue : int32_t {
  ENET_CLOSED_CLEANLY = 0,
  ENET_CLOSED_FAILED = 1,
  ENET_CLOSED_OVERLONG = 2,
};

// Size of the reply pieces: every piece is full except the last one, which
// may be empty (a reply whose length is a multiple of it).
constexpr uint32_t ENET_PIECE_SIZE = 1024;

// The most a link accepts of one reply; a longer one fails.
constexpr uint32_t ENET_MAX_REPLY = 1u << 20;

// One queued event. For data events `bytes` holds the piece plus a
// terminating zero that is not counted in `value`.
struct ENetEvent {
  int32_t connId = 0;
  int32_t client = 0;
  int32_t kind = 0;
  int32_t value = 0;
  std::vector<uint8_t> bytes;
};

// Receiver of delivered events; `data` points into the event's bytes (null
// when it has none) and is valid only during the call.
using ENetEventHandler =
    std::function<void(int32_t connId, int32_t client, int32_t kind, int32_t value, intptr_t data)>;

class EWebRequest {
 public:
  static constexpr uint32_t kHostSize = 512;
  static constexpr uint32_t kPathSize = 512;
  static constexpr uint32_t kUserSize = 128;
  static constexpr uint32_t kPasswordSize = 128;

  // Each setter copies a UTF-8 text; 1 stored, 0 when it does not fit (the
  // request is then marked overflowed and SendPost refuses it).
  // The host may name a scheme ("https://", else plain HTTP) and a port
  // ("host:port", else the request's port, or 443 for HTTPS).
  int SetHost(const char* host);
  int SetPath(const char* path);
  int SetUser(const char* user);
  int SetPassword(const char* password);
  void SetPort(uint16_t port) { port_ = port; }
  int AddField(const char* name, const char* value);

  const std::string& Host() const { return host_; }
  const std::string& Path() const { return path_; }
  const std::string& User() const { return user_; }
  const std::string& Password() const { return password_; }
  uint16_t Port() const { return port_; }
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
  bool Overflowed() const { return overflowed_; }
  // Host non-empty without blanks or control characters; path starting with
  // '/' without blanks, CR or LF; nothing overflowed.
  bool IsValid() const;
  // The form body: name=value pairs in order, joined by '&', each part
  // form-encoded.
  std::string FormBody() const;

 private:
  int Store(std::string* field, const char* text, uint32_t size);

  std::string host_;
  std::string path_;
  std::string user_;
  std::string password_;
  uint16_t port_ = 80;
  std::vector<std::pair<std::string, std::string>> fields_;
  bool overflowed_ = false;
};

// Where a host setting leads: scheme, host name and port.
struct ENetTarget {
  bool tls = false;
  std::string host;  // without brackets for an IPv6 literal
  uint16_t port = 0;
};

// Splits a host setting ("name", "name:port", "http://name", "https://name:port",
// "[::1]:port"); `defaultPort` applies to plain HTTP without a port. False
// when the text is no host setting (a path, user information, a bad port).
bool EParseNetTarget(const std::string& setting, uint16_t defaultPort, ENetTarget* out);

// One --net-map entry "HOST=ADDR:PORT": only loopback addresses (127.0.0.0/8,
// ::1) are accepted, so a mapping can never send a request elsewhere.
struct ENetMapping {
  std::string host;
  std::string address;  // without brackets
  uint16_t port = 0;
};
bool EParseNetMapping(const std::string& text, ENetMapping* out);

class ENetLink {
 public:
  static constexpr int32_t kConnectTimeoutMs = 15000;
  static constexpr int32_t kTotalTimeoutMs = 60000;

  explicit ENetLink(int32_t connId = 0);
  ~ENetLink();
  ENetLink(const ENetLink&) = delete;
  ENetLink& operator=(const ENetLink&) = delete;

  // Mode 1 (TCP/IP client) only; idempotent. 0 ok.
  int Init(int32_t mode, ClassEdge* app);
  // Starts an HTTP/1.0 form POST, replacing a request still running (its
  // undelivered events are dropped). 0 started: the events follow in later
  // frames (about to send, connected, data pieces, disconnected; on any
  // failure disconnected without data). Nonzero refused at once, nothing
  // queued: not initialised, an invalid request, --offline, libcurl not
  // loadable (it is opened with the first request), or a host setting that
  // names no host.
  int SendPost(const EWebRequest* request);
  // Closes the link's request whatever `client` is and queues exactly one
  // disconnected event (ENET_CLOSED_FAILED) for it.
  void Disconnect(int32_t client);
  // Releases the Internet session; the next SendPost opens a new one.
  void StopServer();

  // Frame loop: advances the running request without waiting and queues
  // what it produced. Does nothing (and allocates nothing) when idle.
  void Poll();
  // Waits at most `ms` for the running request's sockets, then polls
  // (tests and tools).
  void WaitForActivity(int32_t ms);
  // Waits until the running request has ended, its reply whole or its
  // failure known (within the total timeout), and queues all it produced.
  // A headless frame does, so that a reply reaches the same frame however
  // long the peer, or this machine, takes; a window's frames never wait.
  void WaitForEnd();
  bool IsBusy() const { return transfer_ != nullptr; }
  // Tests shorten the timeouts so that a silent peer ends quickly.
  void SetTimeouts(int32_t connectMs, int32_t totalMs);

  int32_t ConnId() const { return connId_; }
  bool IsInitialised() const { return initialised_; }
  ClassEdge* App() const { return app_; }

  // Run loop side: hands every queued event to `handler` in queue order and
  // empties the queue. Events queued by the handler wait for the next call.
  void DeliverEvents(const ENetEventHandler& handler);
  bool HasEvents() const { return !queue_.empty(); }
  // Drops queued events (exit).
  void DropEvents() { queue_.clear(); }

  // The running request's libcurl state (net.cpp only).
  struct Transfer;

 private:
  friend struct Transfer;

  void Queue(int32_t kind, int32_t value, std::vector<uint8_t> bytes = {});
  void QueueFullPieces(bool finished);
  void FinishTransfer(int32_t closeValue);
  void AbortTransfer();

  int32_t connId_;
  bool initialised_ = false;
  ClassEdge* app_ = nullptr;
  int32_t connectTimeoutMs_ = kConnectTimeoutMs;
  int32_t totalTimeoutMs_ = kTotalTimeoutMs;
  void* multi_ = nullptr;  // the libcurl multi handle: the link's session
  std::unique_ptr<Transfer> transfer_;
  std::deque<ENetEvent> queue_;
};
