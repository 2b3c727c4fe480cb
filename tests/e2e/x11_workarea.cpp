// x11-workarea X Y WIDTH HEIGHT: sets the root window's _NET_WORKAREA, the usable part of the
// screen a window manager or a panel announces; without a window manager the tests change it to
// stand for a screen that became smaller (the display comes from $DISPLAY).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: x11-workarea X Y WIDTH HEIGHT\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11-workarea: cannot open display\n");
    return 1;
  }
  long area[4];
  for (int i = 0; i < 4; ++i) area[i] = std::strtol(argv[i + 1], nullptr, 10);
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(area), 4);
  XSync(d, False);
  XCloseDisplay(d);
  return 0;
}
