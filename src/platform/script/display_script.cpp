// The scripted display.
#include "platform/script/display_script.h"

#include "platform/reader/explore.h"
#include "platform/library/graphics.h"

namespace platform {

bool ScriptedDisplay::open(std::string& why) {
  if (!fail_reason_.empty()) {
    why = fail_reason_;
    return false;
  }
  open_ = true;
  ++opens_;
  return true;
}

int16_t ScriptedDisplay::read_key() {
  for (;;) {
    if (on_key) on_key();
    if (keys_.empty()) throw Ended{};
    const int32_t front = keys_.front();
    if (front >= kPress && front < kTyped) {
      // A press comes in while the program waits with nothing typed ahead, as in a window.
      const Press p = presses_[front - kPress];
      keys_.pop_front();
      ++entries_read_;
      if (explore::offer(p.key, p.mods, framebuffer())) {
        ++explored_;
        continue;  // the program still waits
      }
      const KeyCodes k = pc_press(p.key, p.mods).codes;
      for (int i = k.count - 1; i >= 0; --i) keys_.push_front(kTyped | k.code[i]);
      if (k.count == 0) continue;
    }
    break;
  }
  explore::leave();  // the key goes to the program
  const int32_t entry = keys_.front();
  keys_.pop_front();
  if (entry < kTyped) ++entries_read_;
  ++keys_read_;
  return static_cast<int16_t>(entry & 0xFFFF);
}

void ScriptedDisplay::wait(int16_t ms) {
  clock_ms_ += static_cast<uint64_t>(ms);
  ++waits_;
  if (on_wait) on_wait();
}

}  // namespace platform
