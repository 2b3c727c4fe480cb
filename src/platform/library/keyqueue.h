// The type-ahead buffer shared by the interactive displays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/input/keymap.h"  // Required for: KeyCodes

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
  int strokes() const { return strokes_; }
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

// Strokes typed on the user's behalf before any of theirs: a set of equations given on the command
// line or in the page's link. They go into the type-ahead buffer as the program reads, a buffer's
// worth at a time, so a long set never overruns it; a display tops the buffer up before it looks
// for a key. The buffer is empty only once every stroke has been read, and the displays take the
// user's keys only when it is empty (or while the program waits in delay, which entering
// equations never does), so every given stroke comes before the user's first.
class KeyFeed {
 public:
  KeyFeed() = default;
  explicit KeyFeed(std::vector<KeyCodes> strokes) : strokes_(std::move(strokes)) {}
  // Moves waiting strokes into `queue` until it is full or none is left.
  void top_up(KeyQueue& queue) {
    while (next_ < strokes_.size() && queue.push(strokes_[next_])) ++next_;
  }
  bool done() const { return next_ == strokes_.size(); }

 private:
  std::vector<KeyCodes> strokes_;
  std::size_t next_ = 0;
};

// The strokes the program starts with: the desktop's start-up and the page set them before the
// program's first key.
KeyFeed& start_keys();

}  // namespace platform
