// The application class's services; the callbacks are the program's.
#include "platform/application.h"

#include "platform/math_tables.h"
#include "platform/net.h"
#include "platform/options.h"
#include "platform/run_loop.h"
#include "platform/text_encoding.h"

ClassEdge::ClassEdge() : math_(std::make_unique<EMathTables>()) {
  services_[E_SERVICE_MATH] = math_.get();
}

ClassEdge::~ClassEdge() = default;

void ClassEdge::Quit() { quitRequested_ = true; }

void ClassEdge::Minimize() {
  if (loop_ != nullptr) loop_->RequestMinimize();
}

void ClassEdge::GetFps(int32_t* whole, int32_t* hundredths) const {
  if (loop_ != nullptr) {
    loop_->GetFps(whole, hundredths);
    return;
  }
  if (whole != nullptr) *whole = 30;
  if (hundredths != nullptr) *hundredths = 0;
}

void ClassEdge::SetKeepDisplayOn(bool on) {
  keepDisplayOn_ = on;
  if (loop_ != nullptr) loop_->SetKeepDisplayOn(on);
}

ENetLink* ClassEdge::Net(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= links_.size()) return nullptr;
  return links_[static_cast<size_t>(index)].get();
}

void ClassEdge::DestroyNetLink(int index) {
  if (index < 0 || static_cast<size_t>(index) >= links_.size()) return;
  auto& link = links_[static_cast<size_t>(index)];
  if (link == nullptr) return;
  services_[E_SERVICE_NET_FIRST + index] = nullptr;
  // The loop may be delivering this link's events right now; it frees the
  // object once that is over.
  retiredLinks_.push_back(std::move(link));
  if (loop_ == nullptr) retiredLinks_.clear();
}

const EChar16* ClassEdge::GetProgramFolder() {
  std::string folder = EGetProgramFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!EUtf8ToUtf16(folder, &programFolder_)) {
    // A folder name that is not UTF-8 still yields a path of the right
    // shape; its odd bytes show as U+FFFD.
    programFolder_.clear();
    for (char c : folder) {
      auto byte = static_cast<unsigned char>(c);
      programFolder_.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'\uFFFD');
    }
  }
  return programFolder_.c_str();
}
