// Network connections of the program: ENetLink (one per connection entry of
// the framework services) and EWebRequest (one HTTP form post). For now the
// links connect nowhere: SendPost refuses and Disconnect reports the closed
// connection, so every caller's failure path runs to its end. Events are
// queued and delivered by the run loop on the application thread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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

// Size of the reply pieces: a shorter piece ends the reply.
constexpr uint32_t ENET_PIECE_SIZE = 1024;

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

class ENetLink {
 public:
  explicit ENetLink(int32_t connId = 0);
  ~ENetLink();
  ENetLink(const ENetLink&) = delete;
  ENetLink& operator=(const ENetLink&) = delete;

  // Mode 1 (TCP/IP client) only; idempotent. 0 ok.
  int Init(int32_t mode, ClassEdge* app);
  // 0 started; nonzero refused at once (nothing connects). Refuses every
  // request for now.
  int SendPost(const EWebRequest* request);
  // Closes the link's request whatever `client` is and queues exactly one
  // disconnected event for it.
  void Disconnect(int32_t client);
  // Releases the Internet session; the next SendPost asks again.
  void StopServer();

  int32_t ConnId() const { return connId_; }
  bool IsInitialised() const { return initialised_; }
  ClassEdge* App() const { return app_; }

  // Run loop side: hands every queued event to `handler` in queue order and
  // empties the queue. Events queued by the handler wait for the next call.
  void DeliverEvents(const ENetEventHandler& handler);
  bool HasEvents() const { return !queue_.empty(); }
  // Drops queued events (exit).
  void DropEvents() { queue_.clear(); }

 private:
  void Queue(int32_t kind, int32_t value, std::vector<uint8_t> bytes = {});

  int32_t connId_;
  bool initialised_ = false;
  ClassEdge* app_ = nullptr;
  std::deque<ENetEvent> queue_;
};
