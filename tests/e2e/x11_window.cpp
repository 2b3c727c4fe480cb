// x11-window WINDOW maximise|unmaximise|geometry|wm|announced|repeat-on|repeat-off: asks the
// window manager to maximise an X window or to give back its size (an _NET_WM_STATE request, what
// a title bar's button sends), prints where the window is, or (with any WINDOW) succeeds once a
// window manager handles the windows mapped from now on (wm) or has taken the screen (announced),
// or turns the server's key auto-repeat on or off. Geometry:
// "x y width height" of its client area on the root window, then its frame extents "left right
// top bottom" and whether it is maximised and full screen (the display comes from $DISPLAY).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The 32-bit items of a window property, or 0 of them.
unsigned long property(Display* d, Window w, const char* name, Atom type, long* out, int most) {
  Atom got_type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, most, False, type, &got_type,
                         &format, &count, &after, &data) != Success ||
      !data || format != 32) {
    if (data) XFree(data);
    return 0;
  }
  for (unsigned long i = 0; i < count; ++i) out[i] = reinterpret_cast<long*>(data)[i];
  XFree(data);
  return count;
}

// A window manager has taken the screen: it owns the screen's WM_S0 selection and has set the
// root's _NET_SUPPORTING_WM_CHECK.
bool announced(Display* d, Window root) {
  long check = 0;
  return XGetSelectionOwner(d, XInternAtom(d, "WM_S0", False)) != None &&
         property(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) == 1;
}

bool listed(Display* d, Window root, Window w) {
  long clients[1024];
  const unsigned long n = property(d, root, "_NET_CLIENT_LIST", XA_WINDOW, clients, 1024);
  for (unsigned long i = 0; i < n; ++i)
    if (static_cast<Window>(clients[i]) == w) return true;
  return false;
}

// The window manager handles a window mapped now, within `seconds`: a probe window ("x11-window
// probe") is mapped, which the manager redirects and maps itself, then destroyed, which takes it
// off the manager's client list.
//
// Having taken the screen is not yet handling windows: openbox takes it early in its start-up,
// and a map request that reaches it before its event loop runs is read during the start-up but
// handled only once some later event comes. On a server with nothing else on it none comes: the
// window stays unmapped for good, and a program that waits for its window to be mapped (SDL does)
// waits with it. The probe is mapped only by the manager's event loop; while it waits, a root
// property (which every window manager watches) is changed every 50 ms, the later event that
// lets a probe's map read during the start-up be handled once the loop runs.
bool handles_windows(Display* d, Window root, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  const Atom nudge = XInternAtom(d, "_X11_WINDOW_PROBE", False);
  long count = 0;
  // Waits for an event on the probe until `done` says so, changing the root property meanwhile.
  auto wait = [&](Window probe, auto done) {
    while (Clock::now() < deadline) {
      XChangeProperty(d, root, nudge, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&count), 1);
      ++count;
      XFlush(d);
      pollfd connection{ConnectionNumber(d), POLLIN, 0};
      if (!XPending(d)) poll(&connection, 1, 50);
      while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.xany.window == probe && done(e)) return true;
      }
      if (done(XEvent{})) return true;
    }
    return false;
  };
  XSetWindowAttributes attributes{};
  attributes.event_mask = StructureNotifyMask;
  const Window probe = XCreateWindow(d, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWEventMask, &attributes);
  XStoreName(d, probe, "x11-window probe");
  XMapWindow(d, probe);
  const bool mapped = wait(probe, [](const XEvent& e) { return e.type == MapNotify; });
  XDestroyWindow(d, probe);
  const bool gone = wait(probe, [&](const XEvent&) { return !listed(d, root, probe); });
  XDeleteProperty(d, root, nudge);
  XSync(d, False);
  return mapped && gone;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: x11-window WINDOW "
                 "maximise|unmaximise|geometry|wm|announced|repeat-on|repeat-off\n");
    return 2;
  }
  Window window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11-window: cannot open display\n");
    return 1;
  }
  Window root = DefaultRootWindow(d);
  if (std::strcmp(argv[2], "wm") == 0 || std::strcmp(argv[2], "announced") == 0) {
    const bool running = announced(d, root) &&
                         (std::strcmp(argv[2], "announced") == 0 || handles_windows(d, root, 10));
    XCloseDisplay(d);
    return running ? 0 : 1;
  }
  if (std::strcmp(argv[2], "repeat-on") == 0 || std::strcmp(argv[2], "repeat-off") == 0) {
    if (std::strcmp(argv[2], "repeat-on") == 0)
      XAutoRepeatOn(d);
    else
      XAutoRepeatOff(d);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
  }
  const bool maximise = std::strcmp(argv[2], "maximise") == 0;
  if (maximise || std::strcmp(argv[2], "unmaximise") == 0) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = maximise ? 1 : 0;  // add or remove
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
  }
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, window, &a)) return 1;
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(d, window, root, 0, 0, &x, &y, &child);
  long extents[4] = {0, 0, 0, 0};
  property(d, window, "_NET_FRAME_EXTENTS", XA_CARDINAL, extents, 4);
  long states[16];
  unsigned long n = property(d, window, "_NET_WM_STATE", XA_ATOM, states, 16);
  bool maximised = false, full = false;
  for (unsigned long i = 0; i < n; ++i) {
    char* name = XGetAtomName(d, static_cast<Atom>(states[i]));
    if (std::strcmp(name, "_NET_WM_STATE_MAXIMIZED_VERT") == 0) maximised = true;
    if (std::strcmp(name, "_NET_WM_STATE_FULLSCREEN") == 0) full = true;
    XFree(name);
  }
  std::printf("%d %d %d %d %ld %ld %ld %ld %d %d\n", x, y, a.width, a.height, extents[0],
              extents[1], extents[2], extents[3], maximised ? 1 : 0, full ? 1 : 0);
  XCloseDisplay(d);
  return 0;
}
