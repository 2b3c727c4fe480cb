// The scripted display for tests: keys from a list, a virtual clock, a readable framebuffer.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/host/display.h"
#include "platform/input/pc_keys.h"

namespace platform {

class ScriptedDisplay : public Display {
 public:
  // Thrown by read_key when the script has no key left, ending the run where it stands.
  struct Ended {};

  ScriptedDisplay() = default;
  explicit ScriptedDisplay(const std::vector<int16_t>& keys) { add_keys(keys); }

  void add_keys(const std::vector<int16_t>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  // A key press, as a window delivers it: the explorer of the finished plot may take it
  // (platform/reader/explore.h); otherwise its codes are typed.
  void add_press(Key key, Modifiers mods = {}) {
    keys_.push_back(kPress + static_cast<int32_t>(presses_.size()));
    presses_.push_back(Press{key, mods});
  }
  size_t keys_left() const { return keys_.size(); }
  uint64_t explored() const { return explored_; }  // presses the explorer took
  // Entries of the script used up: each code added, and each press (taken, or typed as its codes).
  uint64_t entries_read() const { return entries_read_; }

  // Makes open() fail with this reason, to exercise the start-up failure path.
  void fail_open(std::string why) { fail_reason_ = std::move(why); }

  bool open(std::string& why) override;
  void close() override { open_ = false; }
  bool is_open() const override { return open_; }
  int16_t read_key() override;
  void wait(int16_t ms) override;

  uint64_t clock_ms() const { return clock_ms_; }  // virtual time spent in delay
  uint64_t waits() const { return waits_; }        // number of delay calls
  uint64_t keys_read() const { return keys_read_; }
  int opens() const { return opens_; }

  // Called after every delay and before every key is read; tests watch a run through them.
  std::function<void()> on_wait;
  std::function<void()> on_key;

 private:
  struct Press {
    Key key;
    Modifiers mods;
  };
  static constexpr int32_t kPress = 0x1000;    // key entries from here on are presses
  static constexpr int32_t kTyped = 0x100000;  // a code typed for a press, not an entry itself
  std::deque<int32_t> keys_;
  std::vector<Press> presses_;
  uint64_t explored_ = 0;
  uint64_t entries_read_ = 0;
  std::string fail_reason_;
  bool open_ = false;
  int opens_ = 0;
  uint64_t clock_ms_ = 0;
  uint64_t waits_ = 0;
  uint64_t keys_read_ = 0;
};

}  // namespace platform
