// The type-ahead buffer shared by the interactive displays.
#pragma once
#include <cstdint>

#include "platform/keymap.h"  // Required for: KeyCodes

namespace platform {

// Key strokes waiting to be read, oldest first. Like a PC keyboard buffer it holds a fixed number
// of strokes (an extended key is one stroke of two codes); strokes typed while it is full are
// dropped, so a key held down during a long plot cannot pile up without bound.
class KeyQueue {
 public:
  static constexpr int kStrokes = 15;

  // A plain key: one code. Returns false when the buffer was full and the stroke was dropped.
  bool push(uint8_t code);
  // An extended key: 0 and then the scan code.
  bool push_extended(uint8_t scan);
  // The stroke of one key press, plain or extended; a press that gives no code queues nothing.
  bool push(const KeyCodes& k) {
    return (k.count == 1 && push(k.code[0])) || (k.count == 2 && push_extended(k.code[1]));
  }
  bool empty() const { return count_ == 0; }
  int size() const { return count_; }  // codes waiting
  // The next code; only valid when not empty.
  uint8_t pop();
  void clear() { head_ = count_ = strokes_ = 0; }

 private:
  bool push_codes(const uint8_t* codes, int n);
  uint8_t codes_[2 * kStrokes] = {};
  bool starts_stroke_[2 * kStrokes] = {};
  int head_ = 0;
  int count_ = 0;
  int strokes_ = 0;
};

}  // namespace platform
