// The bounded type-ahead buffer.
#include "platform/library/keyqueue.h"

namespace platform {

bool KeyQueue::push_codes(const uint8_t* codes, int n) {
  if (strokes_ >= kStrokes) return false;
  for (int i = 0; i < n; ++i) {
    int at = (head_ + count_) % (2 * kStrokes);
    codes_[at] = codes[i];
    starts_stroke_[at] = i == 0;
    ++count_;
  }
  ++strokes_;
  return true;
}

bool KeyQueue::push(uint8_t code) {
  return push_codes(&code, 1);
}

bool KeyQueue::push_extended(uint8_t scan) {
  const uint8_t codes[2] = {0, scan};
  return push_codes(codes, 2);
}

uint8_t KeyQueue::pop() {
  uint8_t code = codes_[head_];
  head_ = (head_ + 1) % (2 * kStrokes);
  --count_;
  // A stroke leaves the buffer when its last code has been read.
  if (count_ == 0 || starts_stroke_[head_]) --strokes_;
  return code;
}

KeyFeed& start_keys() {
  static KeyFeed feed;
  return feed;
}

}  // namespace platform
