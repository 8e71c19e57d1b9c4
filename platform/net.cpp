// The network seam: requests are checked and stored, but nothing connects
// yet, so every caller sees a refused request and a closed connection.
#include "platform/net.h"

#include <cstring>

int EWebRequest::Store(std::string* field, const char* text, uint32_t size) {
  size_t n = text != nullptr ? std::strlen(text) : 0;
  if (n + 1 > size) {
    // A cut host, path or password would only fail later in a way that is
    // harder to see; remember it so SendPost refuses the request.
    overflowed_ = true;
    return 0;
  }
  field->assign(text != nullptr ? text : "", n);
  return 1;
}

int EWebRequest::SetHost(const char* host) { return Store(&host_, host, kHostSize); }
int EWebRequest::SetPath(const char* path) { return Store(&path_, path, kPathSize); }
int EWebRequest::SetUser(const char* user) { return Store(&user_, user, kUserSize); }
int EWebRequest::SetPassword(const char* password) { return Store(&password_, password, kPasswordSize); }

int EWebRequest::AddField(const char* name, const char* value) {
  if (name == nullptr || *name == '\0') {
    overflowed_ = true;
    return 0;
  }
  fields_.emplace_back(name, value != nullptr ? value : "");
  return 1;
}

bool EWebRequest::IsValid() const {
  if (overflowed_ || host_.empty() || path_.empty() || path_[0] != '/') return false;
  for (unsigned char c : host_) {
    if (c <= ' ' || c == 0x7F) return false;
  }
  for (unsigned char c : path_) {
    if (c == ' ' || c == '\r' || c == '\n' || c == 0) return false;
  }
  return true;
}

ENetLink::ENetLink(int32_t connId) : connId_(connId) {}

ENetLink::~ENetLink() = default;

int ENetLink::Init(int32_t mode, ClassEdge* app) {
  if (mode != 1) return -1;
  initialised_ = true;
  app_ = app;
  return 0;
}

int ENetLink::SendPost(const EWebRequest* request) {
  if (!initialised_ || request == nullptr || !request->IsValid()) return -1;
  // No transport yet: refuse at once, as for a refused Internet connection.
  return -2;
}

void ENetLink::Disconnect(int32_t /*client*/) {
  // No request ever runs, so none has queued its own closing event: this
  // one is always the only one.
  Queue(ENET_DISCONNECTED, 0);
}

void ENetLink::StopServer() {}

void ENetLink::Queue(int32_t kind, int32_t value, std::vector<uint8_t> bytes) {
  ENetEvent event;
  event.connId = connId_;
  event.client = 0;
  event.kind = kind;
  event.value = value;
  event.bytes = std::move(bytes);
  if (kind == ENET_DATA) event.bytes.push_back(0);
  queue_.push_back(std::move(event));
}

void ENetLink::DeliverEvents(const ENetEventHandler& handler) {
  // Called every frame: an idle frame must not allocate, and even an empty
  // deque does.
  if (queue_.empty()) return;
  // Take the queue first: a handler may call Disconnect or SendPost, whose
  // events belong to the next delivery.
  std::deque<ENetEvent> pending;
  pending.swap(queue_);
  for (ENetEvent& event : pending) {
    intptr_t data = 0;
    if (event.kind == ENET_DATA) data = reinterpret_cast<intptr_t>(event.bytes.data());
    if (handler) handler(event.connId, event.client, event.kind, event.value, data);
  }
}
