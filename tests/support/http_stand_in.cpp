// The HTTP/1.0 stand-in server: see http_stand_in.h.
#include "tests/support/http_stand_in.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstring>

namespace tovali::test {

namespace {

// A request whose received bytes pass 64 KiB is dropped: Answer returns without recording or
// replying, and Serve closes the connection.
constexpr size_t kMaxRequest = 64 * 1024;

// The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values, which
// would be undefined behaviour.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Returns -1 for anything that is not a hex digit; FormDecode checks for that before it combines
// two digits.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Written here rather than taken from the program, so that a fault in the
// program's encoder cannot hide in its own check.
bool DecodeBase64(const std::string& text, std::string* out) {
  // For example, "TWE=": after T(19) and W(22) the bits hold 1238 with count 12, so (1238 >> 4) &
  // 0xFF = 77 ('M') goes out and 4 bits are left; E(4) makes 79236 with count 10, so (79236 >> 2)
  // & 0xFF = 97 ('a') goes out; then '=' ends the loop with "Ma".
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out->clear();
  // The length must be a whole number of four-character groups, padding included; characters after
  // the first '=' are not examined.
  if (text.size() % 4 != 0) return false;
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    size_t v = kAlphabet.find(c);
    if (v == std::string::npos) return false;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // count stays below 14, so only the low bits of bits matter; the unsigned left shift
      // discards the high ones.
      out->push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return true;
}

// Splits at each '&', then at the first '=' of each part, and decodes key and value separately, so
// an encoded "%26" never splits a field. "a=1&b&" gives ("a","1") and ("b",""); the trailing '&'
// adds nothing, and "&&" adds an empty pair.
std::vector<std::pair<std::string, std::string>> DecodePairs(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(start, end - start);
    size_t equals = part.find('=');
    if (equals == std::string::npos) {
      pairs.emplace_back(FormDecode(part), std::string());
    } else {
      pairs.emplace_back(FormDecode(part.substr(0, equals)), FormDecode(part.substr(equals + 1)));
    }
    start = end + 1;
  }
  return pairs;
}

// Loops over short sends. MSG_NOSIGNAL makes a closed peer return an error instead of raising
// SIGPIPE; a zero or negative send gives false.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Codes not listed get "Status", so the status line still has three parts.
const char* Reason(int32_t status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

}  // namespace

// '+' becomes a space and '%' with two hex digits becomes that byte; a '%' without two hex digits
// after it is kept as is. For example, "a%2Bb+c" gives "a+b c".
std::string FormDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Both names are lowered on every comparison, and an absent header reads the same as one with an
// empty value.
std::string StandInRequest::Header(const std::string& name) const {
  std::string wanted = Lower(name);
  for (const auto& [key, value] : headers) {
    if (Lower(key) == wanted) return value;
  }
  return std::string();
}

// find returns npos when there is no '?', and substr then keeps the whole target.
std::string StandInRequest::Path() const { return target.substr(0, target.find('?')); }

// Compares the decoded keys and returns the value of the first match.
std::string StandInRequest::QueryValue(const std::string& name) const {
  size_t question = target.find('?');
  if (question == std::string::npos) return std::string();
  for (const auto& [key, value] : DecodePairs(target.substr(question + 1))) {
    if (key == name) return value;
  }
  return std::string();
}

// Decodes the body as a form whatever the request's Content-Type.
std::vector<std::pair<std::string, std::string>> StandInRequest::Form() const { return DecodePairs(body); }

std::string StandInRequest::FormValue(const std::string& name) const {
  for (const auto& [key, value] : Form()) {
    if (key == name) return value;
  }
  return std::string();
}

bool StandInRequest::BasicCredentials(std::string* user, std::string* password) const {
  std::string value = Header("Authorization");
  // The "Basic " prefix must start the value and match case exactly.
  if (value.rfind("Basic ", 0) != 0) return false;
  std::string decoded;
  if (!DecodeBase64(value.substr(6), &decoded)) return false;
  size_t colon = decoded.find(':');
  // Splits at the first colon, so the password may contain colons but the user may not.
  if (colon == std::string::npos) return false;
  *user = decoded.substr(0, colon);
  *password = decoded.substr(colon + 1);
  return true;
}

// Sends no Content-Length: under HTTP/1.0 the body ends when Answer shuts down the write side.
StandInReply StandInReply::Status(int32_t status, const std::string& body) {
  StandInReply reply;
  reply.writes.push_back("HTTP/1.0 " + std::to_string(status) + " " + Reason(status) +
                         "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body);
  return reply;
}

// The writes go out byte for byte, so a test can script malformed or partial responses.
StandInReply StandInReply::Raw(std::vector<std::string> writes, int32_t pauseMs) {
  StandInReply reply;
  reply.writes = std::move(writes);
  reply.pauseMs = pauseMs;
  return reply;
}

StandInReply StandInReply::CloseWithoutReply() {
  StandInReply reply;
  reply.ending = Ending::kCloseWithoutReply;
  return reply;
}

StandInReply StandInReply::NeverAnswer() {
  StandInReply reply;
  reply.ending = Ending::kNeverAnswer;
  return reply;
}

// If any step fails, listenFd_ stays -1, IsListening is false and no thread starts. Port 0 lets
// the system pick a free port, which getsockname then reads back.
HttpStandIn::HttpStandIn(Handler handler) : handler_(std::move(handler)) {
  if (pipe(stopPipe_) != 0) return;
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t size = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    close(fd);
    return;
  }
  listenFd_ = fd;
  port_ = ntohs(address.sin_port);
  // The thread starts last, after listenFd_ and port_ are set, so Serve never sees them half set.
  thread_ = std::thread([this] { Serve(); });
}

// The byte written to the stop pipe is never read, so its read end stays readable and every
// WaitReadable after it returns false. That wakes the server thread wherever it waits. The join
// comes before any close, so the thread never touches a closed descriptor.
HttpStandIn::~HttpStandIn() {
  if (stopPipe_[1] >= 0) {
    char byte = 1;
    (void)!write(stopPipe_[1], &byte, 1);
  }
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) close(listenFd_);
  for (int fd : stopPipe_) {
    if (fd >= 0) close(fd);
  }
}

std::string HttpStandIn::HostSetting() const { return "127.0.0.1:" + std::to_string(port_); }

// Returns a copy taken under the lock, because the server thread appends to requests_ at any time.
std::vector<StandInRequest> HttpStandIn::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// The stop pipe is checked first, so a stop wins even when fd is also readable. With -1 a poll
// error returns false; with a timeout of 0 or more, the result is true even when the time runs
// out.
bool HttpStandIn::WaitReadable(int fd, int32_t timeoutMs) const {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
  int n = poll(fds, 2, timeoutMs);
  if (fds[1].revents != 0) return false;
  return n > 0 || timeoutMs >= 0;
}

// Handles one connection at a time. A failed accept just waits again, and every accepted
// connection is closed after Answer, whatever Answer did.
void HttpStandIn::Serve() {
  while (true) {
    if (!WaitReadable(listenFd_, -1)) return;
    int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Answer(fd);
    close(fd);
  }
}

// Reads until the blank line after the headers is seen and the body is complete. wanted is fixed
// once, when the header end is found. For example, with "\r\n\r\n" at 40 and Content-Length 5,
// wanted is 40 + 4 + 5 = 49; bytes after that are ignored.
void HttpStandIn::Answer(int fd) {
  std::string data;
  size_t headerEnd = std::string::npos;
  size_t wanted = 0;
  char buffer[4096];
  while (true) {
    if (headerEnd != std::string::npos && data.size() >= wanted) break;
    if (!WaitReadable(fd, -1)) return;
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    data.append(buffer, static_cast<size_t>(n));
    if (data.size() > kMaxRequest) return;
    if (headerEnd == std::string::npos) {
      headerEnd = data.find("\r\n\r\n");
      if (headerEnd == std::string::npos) continue;
      std::string lower = Lower(data.substr(0, headerEnd));
      size_t length = 0;
      size_t at = lower.find("\r\ncontent-length:");
      // "\r\ncontent-length:" is 17 characters, so the pointer lands on the value, and strtoul
      // skips the spaces before it. Without the header the body is empty.
      if (at != std::string::npos) length = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
      wanted = headerEnd + 4 + length;
    }
  }

  StandInRequest request;
  std::string head = data.substr(0, headerEnd);
  request.body = data.substr(headerEnd + 4, wanted - headerEnd - 4);
  size_t lineEnd = head.find("\r\n");
  std::string first = head.substr(0, lineEnd);
  // Splits the request line at its first and last spaces: "GET /a?b=1 HTTP/1.0" gives GET,
  // "/a?b=1" and HTTP/1.0. With fewer than two spaces all three stay empty, but the request is
  // still recorded and handled.
  size_t a = first.find(' ');
  size_t b = first.rfind(' ');
  if (a != std::string::npos && b > a) {
    request.method = first.substr(0, a);
    request.target = first.substr(a + 1, b - a - 1);
    request.version = first.substr(b + 1);
  }
  // The last header line has no "\r\n" after it within head, so it runs to the end and lineEnd
  // becomes npos. Lines without a colon are skipped, names keep their case, and only leading
  // spaces are trimmed from values.
  while (lineEnd != std::string::npos) {
    size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t valueStart = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(line.substr(0, colon),
                                 valueStart == std::string::npos ? std::string() : line.substr(valueStart));
  }
  {
    // The request is recorded before the handler runs, so Requests() shows it even when the reply
    // never comes or the connection is closed.
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.push_back(request);
  }

  // With no handler, every request gets a 404 with an empty body.
  StandInReply reply = handler_ ? handler_(request) : StandInReply::Status(404);
  switch (reply.ending) {
    case StandInReply::Ending::kCloseWithoutReply:
      return;
    case StandInReply::Ending::kNeverAnswer:
      // Until the client gives up and closes, or the server stops.
      while (WaitReadable(fd, -1)) {
        if (recv(fd, buffer, sizeof buffer, 0) <= 0) return;
      }
      return;
    case StandInReply::Ending::kReply:
      break;
  }
  for (size_t i = 0; i < reply.writes.size(); ++i) {
    // The pause comes only between writes. It waits on the stop pipe, so stopping the server cuts
    // the pause short and abandons the rest of the reply.
    if (i > 0 && reply.pauseMs > 0) {
      pollfd stop = {stopPipe_[0], POLLIN, 0};
      if (poll(&stop, 1, reply.pauseMs) > 0) return;
    }
    if (!WriteAll(fd, reply.writes[i])) return;
  }
  // Shutting down the write side gives the client end-of-file, which ends an HTTP/1.0 body; Serve
  // then closes the socket.
  shutdown(fd, SHUT_WR);
}

uint16_t RefusedLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // Returns 0 when no socket can be made or the bind fails.
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  uint16_t port = 0;
  // Bound but never listening: the port stays ours while the socket is
  // open, and a connection to it is refused.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  // The sockets are never closed, so for the rest of the process no other socket can take the port
  // handed out.
  static std::vector<int> kept;
  kept.push_back(fd);
  return port;
}

}  // namespace tovali::test
