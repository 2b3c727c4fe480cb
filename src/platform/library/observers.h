// The one list through which the graphics library and the console services tell whoever watches
// them what was drawn and what was waited on. The library names no watcher: the screen's text
// model, the plot log, the screen reader, the audio trace and the benchmark's timing probe add
// themselves from above it (platform/host/screen_listeners.h, bench/probe.cpp).
#pragma once
#include <cstdint>

namespace platform {

// Every hook is called after the operation has drawn, so a listener may read the framebuffer;
// coordinates are as the program gave them unless said otherwise.
class ScreenListener {
 public:
  virtual ~ScreenListener() = default;
  // The whole screen was cleared (cleardevice, initgraph, reset_graphics).
  virtual void cleared() {}
  // A bar, clipped to the screen, corners inclusive.
  virtual void filled(int left, int top, int right, int bottom) {
    (void)left, (void)top, (void)right, (void)bottom;
  }
  // One point of a line, on the screen, as soon as it is drawn (before the line's next point).
  virtual void line_point(int x, int y) { (void)x, (void)y; }
  // outtextxy: `text` is the very pointer the program passed.
  virtual void text(int16_t x, int16_t y, int16_t colour, const char* text) {
    (void)x, (void)y, (void)colour, (void)text;
  }
  // putpixel, with the colour as asked.
  virtual void pixel(int16_t x, int16_t y, int16_t colour) { (void)x, (void)y, (void)colour; }

  // getch with a screen open, before the key is read: the screen as it stands is the one the
  // user reads.
  virtual void key_wanted() {}
  // delay(ms) with ms > 0, before it waits.
  virtual void waited(int16_t ms) { (void)ms; }
};

// Where a listener stands in the list: every notification goes to the screen's models first
// (they follow the drawing), then to their readers (they read the models on a wait), then to the
// timing probes (they time the display's wait itself); in the order added within each.
enum class ListenerRank : uint8_t { kModel, kReader, kTiming };

// Adding a listener twice, or removing one that was never added, changes nothing.
void add_listener(ScreenListener* listener, ListenerRank rank);
void remove_listener(ScreenListener* listener);

// The notifications, from graphics.cpp and console.cpp.
void notify_cleared();
void notify_filled(int left, int top, int right, int bottom);
void notify_line_point(int x, int y);
void notify_text(int16_t x, int16_t y, int16_t colour, const char* text);
void notify_pixel(int16_t x, int16_t y, int16_t colour);
void notify_key_wanted();
void notify_waited(int16_t ms);

}  // namespace platform
