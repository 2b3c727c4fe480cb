// The one small interface behind which a display shows the framebuffer and delivers keys.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class Display {
 public:
  virtual ~Display() = default;

  // Opens the screen. On failure returns false with a short English reason in `why`.
  virtual bool open(std::string& why) = 0;
  // Back to text mode; the display may be opened again.
  virtual void close() = 0;
  virtual bool is_open() const = 0;

  // Shows the latest frame, then blocks until a key code (0 to 255) is available.
  virtual int16_t read_key() = 0;
  // Waits `ms` milliseconds on the display's clock, keeping the screen and the window alive.
  virtual void wait(int16_t ms) = 0;
};

// The display the program talks to. Until one is installed, the build's default is used: the
// desktop window, or the browser canvas in the web build.
Display& display();
void set_display(Display* d);
Display& default_display();

}  // namespace platform
