// The scripted display.
#include "platform/display_script.h"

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
  // Runs before the queue is checked, so a key the hook queues can still satisfy this read.
  if (on_key) on_key();
  if (keys_.empty()) throw Ended{};
  int16_t code = keys_.front();
  keys_.pop_front();
  ++keys_read_;
  return code;
}

void ScriptedDisplay::wait(int16_t ms) {
  clock_ms_ += static_cast<uint64_t>(ms);
  ++waits_;
  // Runs last, so the clock and the count already include this wait.
  if (on_wait) on_wait();
}

}  // namespace platform
