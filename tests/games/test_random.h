// Random sources for the game models' tests: a seeded generator for boards
// and chains in bulk, and a script of exact draws (then the generator) where
// a test needs to steer one decision.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>

namespace tovali::test {

class TestRandom {
 public:
  explicit TestRandom(uint32_t seed = 1) : state_(seed ? seed : 1) {}

  // Draws 0..32767, the script's values first.
  int32_t Next() {
    ++draws_;
    if (!script_.empty()) {
      int32_t value = script_.front();
      script_.pop_front();
      return value;
    }
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<int32_t>(state_ >> 17);
  }
  void Script(std::initializer_list<int32_t> values) { script_.insert(script_.end(), values); }
  int64_t Draws() const { return draws_; }
  // A source for a model; this object must outlive it.
  std::function<int32_t()> Source() {
    return [this] { return Next(); };
  }

 private:
  uint32_t state_;
  std::deque<int32_t> script_;
  int64_t draws_ = 0;
};

}  // namespace tovali::test
