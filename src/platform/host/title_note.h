// The desktop window's note about a picture (F12): for four seconds the title says where it went,
// or why not, and a note over the picture says it too (full screen shows no title). Its clock is
// the display's, passed in: nanoseconds of a monotonic clock.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TitleNote {
 public:
  static constexpr int64_t kShownNs = 4000000000;

  // The note `lines` goes up at `now_ns` (the title is the display's to set).
  void show(std::vector<std::string> lines, int64_t now_ns);
  bool shown() const { return until_ns_ != 0; }
  // True once, at the first look at or after the note's time is up: the display then puts its
  // title back and shows the picture without the note.
  bool expire(int64_t now_ns);
  // How long a wait for events may block before the note is due to go: milliseconds, rounded up
  // so that the wait ends after it; -1 while none is shown (wait as long as it takes).
  int wait_ms(int64_t now_ns) const;

  // What the display shows of `screen` (640x480 palette indices): the screen itself, or a copy
  // with the note drawn over it while one is shown.
  const uint8_t* over(const uint8_t* screen);

 private:
  int64_t until_ns_ = 0;
  std::vector<std::string> lines_;
  std::vector<uint8_t> composite_;  // the screen with the note drawn over it
};

}  // namespace platform
