// The picture's note in the window's title and over the picture (platform/host/title_note.h).
#include "platform/host/title_note.h"

#include <utility>

#include "platform/library/graphics.h"  // Required for: kWidth, kHeight
#include "platform/present/note.h"

namespace platform {

void TitleNote::show(std::vector<std::string> lines, int64_t now_ns) {
  lines_ = std::move(lines);
  until_ns_ = now_ns + kShownNs;
}

bool TitleNote::expire(int64_t now_ns) {
  if (until_ns_ == 0 || now_ns < until_ns_) return false;
  until_ns_ = 0;
  lines_.clear();
  return true;
}

int TitleNote::wait_ms(int64_t now_ns) const {
  if (until_ns_ == 0) return -1;
  return now_ns < until_ns_ ? static_cast<int>((until_ns_ - now_ns) / 1000000 + 1) : 0;
}

const uint8_t* TitleNote::over(const uint8_t* screen) {
  if (lines_.empty()) return screen;
  composite_.assign(screen, screen + kWidth * kHeight);
  draw_note(composite_.data(), lines_);
  return composite_.data();
}

}  // namespace platform
