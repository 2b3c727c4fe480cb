// The listener list of the graphics library and the console services
// (platform/library/observers.h).
#include "platform/library/observers.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

struct Entry {
  ScreenListener* listener;
  ListenerRank rank;
};

// Kept sorted by rank, stable within a rank. A function's static, so that a listener may add
// itself before main (the benchmark's probe does).
std::vector<Entry>& entries() {
  static std::vector<Entry> list;
  return list;
}

template <class Call>
void each(Call&& call) {
  for (const Entry& e : entries()) call(*e.listener);
}

}  // namespace

void add_listener(ScreenListener* listener, ListenerRank rank) {
  std::vector<Entry>& list = entries();
  if (!listener ||
      std::any_of(list.begin(), list.end(), [&](const Entry& e) { return e.listener == listener; }))
    return;
  auto after = std::upper_bound(list.begin(), list.end(), rank,
                                [](ListenerRank r, const Entry& e) { return r < e.rank; });
  list.insert(after, Entry{listener, rank});
}

void remove_listener(ScreenListener* listener) {
  std::vector<Entry>& list = entries();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Entry& e) { return e.listener == listener; }),
             list.end());
}

void notify_cleared() {
  each([](ScreenListener& l) { l.cleared(); });
}
void notify_filled(int left, int top, int right, int bottom) {
  each([&](ScreenListener& l) { l.filled(left, top, right, bottom); });
}
void notify_line_point(int x, int y) {
  each([&](ScreenListener& l) { l.line_point(x, y); });
}
void notify_text(int16_t x, int16_t y, int16_t colour, const char* text) {
  each([&](ScreenListener& l) { l.text(x, y, colour, text); });
}
void notify_pixel(int16_t x, int16_t y, int16_t colour) {
  each([&](ScreenListener& l) { l.pixel(x, y, colour); });
}
void notify_key_wanted() {
  each([](ScreenListener& l) { l.key_wanted(); });
}
void notify_waited(int16_t ms) {
  each([&](ScreenListener& l) { l.waited(ms); });
}

}  // namespace platform
