// The network transport: HTTP/1.0 form posts on libcurl's multi interface,
// advanced from the frame loop, their raw replies regrouped into the fixed
// pieces that callers count on. Only this file touches sockets.
#include "platform/net.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/codecs.h"
#include "platform/options.h"

// ---------------------------------------------------------------------------
// Requests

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

namespace {

std::string FormEncode(const std::string& text) {
  std::string out(text.size() * 3 + 1, '\0');
  int n = EUrlEncode(out.data(), static_cast<uint32_t>(out.size()), text.c_str());
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool ParsePort(const std::string& text, uint16_t* port) {
  if (text.empty() || text.size() > 5) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  *port = static_cast<uint16_t>(value);
  return true;
}

bool IsHostName(const std::string& host, bool literal) {
  if (host.empty() || host.size() > 253) return false;
  for (unsigned char c : host) {
    bool ok = literal ? (std::isxdigit(c) || c == ':' || c == '.') : (std::isalnum(c) || c == '.' || c == '-');
    if (!ok) return false;
  }
  return true;
}

// "[literal]:port", "[literal]", "name:port" or "name".
bool SplitHostPort(const std::string& text, std::string* host, std::string* port, bool* literal) {
  port->clear();
  *literal = false;
  if (!text.empty() && text[0] == '[') {
    size_t close = text.find(']');
    if (close == std::string::npos) return false;
    *host = text.substr(1, close - 1);
    *literal = true;
    std::string after = text.substr(close + 1);
    if (after.empty()) return true;
    if (after[0] != ':' || after.size() == 1) return false;
    *port = after.substr(1);
    return true;
  }
  size_t colon = text.find(':');
  if (colon == std::string::npos) {
    *host = text;
    return true;
  }
  *host = text.substr(0, colon);
  *port = text.substr(colon + 1);
  return !port->empty();
}

}  // namespace

std::string EWebRequest::FormBody() const {
  std::string body;
  for (const auto& [name, value] : fields_) {
    if (!body.empty()) body += '&';
    body += FormEncode(name);
    body += '=';
    body += FormEncode(value);
  }
  return body;
}

bool EParseNetTarget(const std::string& setting, uint16_t defaultPort, ENetTarget* out) {
  ENetTarget target;
  std::string rest = setting;
  if (StartsWithNoCase(rest, "https://")) {
    target.tls = true;
    rest.erase(0, 8);
  } else if (StartsWithNoCase(rest, "http://")) {
    rest.erase(0, 7);
  }
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  std::string portText;
  bool literal = false;
  if (!SplitHostPort(rest, &target.host, &portText, &literal)) return false;
  if (!IsHostName(target.host, literal)) return false;
  if (!portText.empty()) {
    if (!ParsePort(portText, &target.port)) return false;
  } else {
    target.port = target.tls ? 443 : defaultPort;
    if (target.port == 0) return false;
  }
  *out = target;
  return true;
}

bool EParseNetMapping(const std::string& text, ENetMapping* out) {
  size_t equals = text.find('=');
  if (equals == std::string::npos) return false;
  ENetMapping mapping;
  mapping.host = text.substr(0, equals);
  if (!IsHostName(mapping.host, false)) return false;
  std::string rest = text.substr(equals + 1);
  std::string portText;
  bool literal = false;
  if (!rest.empty() && rest[0] == '[') {
    if (!SplitHostPort(rest, &mapping.address, &portText, &literal)) return false;
  } else {
    size_t colon = rest.rfind(':');
    if (colon == std::string::npos) return false;
    mapping.address = rest.substr(0, colon);
    portText = rest.substr(colon + 1);
  }
  if (!ParsePort(portText, &mapping.port)) return false;
  // The mapping exists for tests and scenarios: only this machine may be
  // named, so a stray option can never hand credentials to another host.
  unsigned char bytes[16];
  if (inet_pton(AF_INET, mapping.address.c_str(), bytes) == 1) {
    if (bytes[0] != 127) return false;
  } else if (inet_pton(AF_INET6, mapping.address.c_str(), bytes) == 1) {
    static const unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (std::memcmp(bytes, kLoopback, 16) != 0) return false;
  } else {
    return false;
  }
  *out = mapping;
  return true;
}

// ---------------------------------------------------------------------------
// Links

struct ENetLink::Transfer {
  ENetLink* link = nullptr;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* connectTo = nullptr;
  std::vector<uint8_t> pending;  // bytes not yet queued as a full piece
  size_t total = 0;
  bool overlong = false;

  void Connected() { link->Queue(ENET_CONNECTED, 0); }

  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
    curl_slist_free_all(connectTo);
  }
};

namespace {

std::once_flag g_curlOnce;
bool g_curlReady = false;

// Status line, headers and body all go into one stream: callers read the
// reply as the peer sent it.
size_t OnReplyBytes(char* bytes, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<ENetLink::Transfer*>(user);
  size_t n = size * count;
  if (transfer->total + n > ENET_MAX_REPLY) {
    transfer->overlong = true;
    return 0;  // ends the transfer as failed
  }
  transfer->pending.insert(transfer->pending.end(), bytes, bytes + n);
  transfer->total += n;
  return n;
}

int OnConnected(void* user, char*, char*, int, int) {
  auto* transfer = static_cast<ENetLink::Transfer*>(user);
  transfer->Connected();
  return CURL_PREREQFUNC_OK;
}

// Warned once per process: an installation may choose plain HTTP, but its
// owner should know that the password travels readable.
void WarnPlainPassword(const std::string& host) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  std::fprintf(stderr,
               "tovali: sending a password to %s over plain HTTP; name the host with https:// in the "
               "installation settings to protect it\n",
               host.c_str());
}

bool FindMapping(const std::string& host, ENetMapping* out) {
  for (const std::string& entry : EGetProcessOptions().netMap) {
    ENetMapping mapping;
    if (!EParseNetMapping(entry, &mapping)) {
      static bool warned = false;
      if (!warned) {
        warned = true;
        std::fprintf(stderr, "tovali: --net-map %s ignored: it must name a loopback address and a port\n",
                     entry.c_str());
      }
      continue;
    }
    if (mapping.host.size() == host.size() &&
        std::equal(host.begin(), host.end(), mapping.host.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                               std::tolower(static_cast<unsigned char>(b)); })) {
      *out = mapping;
      return true;
    }
  }
  return false;
}

std::string UrlHost(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

ENetLink::ENetLink(int32_t connId) : connId_(connId) {}

ENetLink::~ENetLink() { StopServer(); }

int ENetLink::Init(int32_t mode, ClassEdge* app) {
  if (mode != 1) return -1;
  initialised_ = true;
  app_ = app;
  return 0;
}

void ENetLink::SetTimeouts(int32_t connectMs, int32_t totalMs) {
  connectTimeoutMs_ = std::max<int32_t>(connectMs, 1);
  totalTimeoutMs_ = std::max<int32_t>(totalMs, 1);
}

int ENetLink::SendPost(const EWebRequest* request) {
  if (!initialised_ || request == nullptr || !request->IsValid()) return -1;
  if (EGetProcessOptions().offline) return -2;
  // libcurl is opened with the first request, not when a profile's clients
  // attach: loading it is tens of milliseconds that a start or a new
  // player's first frame would pay for a request most runs never make.
  std::call_once(g_curlOnce, [] { g_curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  if (!g_curlReady) return -2;
  ENetTarget target;
  if (!EParseNetTarget(request->Host(), request->Port(), &target)) return -3;
  ENetMapping mapping;
  bool mapped = FindMapping(target.host, &mapping);

  if (multi_ == nullptr) multi_ = curl_multi_init();
  if (multi_ == nullptr) return -4;
  auto transfer = std::make_unique<Transfer>();
  transfer->link = this;
  transfer->easy = curl_easy_init();
  if (transfer->easy == nullptr) return -4;
  CURL* easy = transfer->easy;

  std::string url = (target.tls ? "https://" : "http://") + UrlHost(target.host) + ":" +
                    std::to_string(target.port) + request->Path();
  std::string body = request->FormBody();
  transfer->headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  if (mapped) {
    std::string rule = UrlHost(target.host) + ":" + std::to_string(target.port) + ":" +
                       UrlHost(mapping.address) + ":" + std::to_string(mapping.port);
    transfer->connectTo = curl_slist_append(nullptr, rule.c_str());
  }
  bool ok = transfer->headers != nullptr && (!mapped || transfer->connectTo != nullptr);
  auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(easy, option, value) == CURLE_OK; };
  set(CURLOPT_URL, url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
  // A peer that answers without a status line has still answered: its bytes
  // go to the client, which counts such a reply as refused, not as a
  // connection that never happened.
  set(CURLOPT_HTTP09_ALLOWED, 1L);
  set(CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
  set(CURLOPT_COPYPOSTFIELDS, body.c_str());
  set(CURLOPT_HTTPHEADER, transfer->headers);
  set(CURLOPT_USERAGENT, "Tovali/2.1.0");
  // Redirects are not followed: the reply is the caller's, and credentials
  // must never travel to a host the installation did not name.
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs_));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(totalTimeoutMs_));
  set(CURLOPT_HEADERFUNCTION, &OnReplyBytes);
  set(CURLOPT_HEADERDATA, transfer.get());
  set(CURLOPT_WRITEFUNCTION, &OnReplyBytes);
  set(CURLOPT_WRITEDATA, transfer.get());
  set(CURLOPT_PREREQFUNCTION, &OnConnected);
  set(CURLOPT_PREREQDATA, transfer.get());
  if (!request->User().empty() || !request->Password().empty()) {
    set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    set(CURLOPT_USERNAME, request->User().c_str());
    set(CURLOPT_PASSWORD, request->Password().c_str());
  }
  if (mapped) {
    set(CURLOPT_CONNECT_TO, transfer->connectTo);
    // A proxy from the environment would carry a loopback request away.
    set(CURLOPT_PROXY, "");
  }
  if (!ok) return -4;

  AbortTransfer();
  // Events of a replaced request would be read as this one's.
  queue_.clear();
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) return -4;
  if (!target.tls && !request->Password().empty() && !mapped) WarnPlainPassword(target.host);
  transfer_ = std::move(transfer);
  Queue(ENET_ABOUT_TO_SEND, 0);
  return 0;
}

void ENetLink::Poll() {
  if (transfer_ == nullptr) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  QueueFullPieces(false);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
    if (message->msg != CURLMSG_DONE || transfer_ == nullptr || message->easy_handle != transfer_->easy) continue;
    CURLcode result = message->data.result;
    // A peer that sent something and closed has answered, however badly (an
    // informational status and nothing after it, say): the caller judges
    // those bytes. Only a connection that brought nothing has failed.
    bool answered = result == CURLE_OK ||
                    ((result == CURLE_GOT_NOTHING || result == CURLE_WEIRD_SERVER_REPLY) && transfer_->total > 0);
    FinishTransfer(transfer_->overlong ? ENET_CLOSED_OVERLONG : answered ? ENET_CLOSED_CLEANLY : ENET_CLOSED_FAILED);
    break;
  }
}

void ENetLink::WaitForActivity(int32_t ms) {
  if (transfer_ == nullptr) return;
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max<int32_t>(ms, 0), nullptr);
  Poll();
}

void ENetLink::WaitForEnd() {
  // libcurl ends every request within its total time limit; the margin
  // only guards against one it never reports done.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(totalTimeoutMs_ + 1000);
  while (transfer_ != nullptr) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      FinishTransfer(ENET_CLOSED_FAILED);
      return;
    }
    WaitForActivity(static_cast<int32_t>(std::min<int64_t>(left, 1000)));
  }
}

void ENetLink::QueueFullPieces(bool finished) {
  if (transfer_ == nullptr) return;
  std::vector<uint8_t>& pending = transfer_->pending;
  size_t used = 0;
  while (pending.size() - used >= ENET_PIECE_SIZE) {
    Queue(ENET_DATA, ENET_PIECE_SIZE,
          std::vector<uint8_t>(pending.begin() + static_cast<ptrdiff_t>(used),
                               pending.begin() + static_cast<ptrdiff_t>(used + ENET_PIECE_SIZE)));
    used += ENET_PIECE_SIZE;
  }
  if (finished) {
    // The short (possibly empty) last piece marks the end for callers that
    // count pieces.
    Queue(ENET_DATA, static_cast<int32_t>(pending.size() - used),
          std::vector<uint8_t>(pending.begin() + static_cast<ptrdiff_t>(used), pending.end()));
    used = pending.size();
  }
  pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(used));
}

void ENetLink::FinishTransfer(int32_t closeValue) {
  if (closeValue == ENET_CLOSED_CLEANLY) QueueFullPieces(true);
  AbortTransfer();
  Queue(ENET_DISCONNECTED, closeValue);
}

void ENetLink::AbortTransfer() {
  if (transfer_ == nullptr) return;
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer_->easy);
  transfer_.reset();
}

void ENetLink::Disconnect(int32_t /*client*/) {
  // The request's own closing event is never queued once it is aborted, and
  // its undelivered pieces go with it: the caller sees exactly this one.
  if (transfer_ != nullptr) {
    AbortTransfer();
    queue_.clear();
  }
  Queue(ENET_DISCONNECTED, ENET_CLOSED_FAILED);
}

void ENetLink::StopServer() {
  AbortTransfer();
  if (multi_ != nullptr) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  multi_ = nullptr;
}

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
