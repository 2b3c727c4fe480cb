// Console services on top of the active display, and the terminal for the text-mode path.
#include "platform/library/console.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

#include "platform/host/display.h"
#include "platform/library/interrupt.h"
#include "platform/library/observers.h"

namespace {

// One byte from standard input; raw and without echo when it is a terminal. End of input or an
// error counts as a key, so a closed input never makes the program hang.
int16_t terminal_key() {
  std::fflush(stdout);
  unsigned char byte = 0;
  if (isatty(STDIN_FILENO)) {
    termios saved;
    if (tcgetattr(STDIN_FILENO, &saved) == 0) {
      termios raw = saved;
      raw.c_lflag &= ~(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      platform::terminal_made_raw(&saved);  // an interrupt during the wait puts it back
      tcsetattr(STDIN_FILENO, TCSANOW, &raw);
      ssize_t n = read(STDIN_FILENO, &byte, 1);
      tcsetattr(STDIN_FILENO, TCSANOW, &saved);
      platform::terminal_restored();
      return n == 1 ? byte : 27;
    }
  }
  return read(STDIN_FILENO, &byte, 1) == 1 ? byte : 27;
}

}  // namespace

int16_t getch() {
  platform::Display& d = platform::display();
  if (d.is_open()) {
    platform::notify_key_wanted();  // the screen as it stands is what a screen reader reads
    return d.read_key();
  }
  return terminal_key();
}

void delay(int16_t ms) {
  if (ms <= 0) return;
  platform::notify_waited(ms);  // and the points drawn since the last wait are one plot step
  platform::display().wait(ms);
}

void clrscr() {
  if (isatty(STDOUT_FILENO)) {
    std::fputs("\x1b[H\x1b[2J", stdout);
    std::fflush(stdout);
  }
}

namespace platform {

int16_t atoi(const char* p) {
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint32_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) value = value * 10u + static_cast<uint32_t>(*p - '0');
  if (negative) value = 0u - value;
  return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

int16_t neg16(int16_t v) {
  return static_cast<int16_t>(static_cast<uint16_t>(0u - static_cast<uint16_t>(v)));
}

}  // namespace platform
