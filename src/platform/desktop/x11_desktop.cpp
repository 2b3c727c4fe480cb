// The desktop window's requests to the X server (platform/desktop/x11_desktop.h).
#include "platform/desktop/x11_desktop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace platform::x11 {

namespace {

bool x11_of(SDL_Window* window, Display** display, Window* xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  *display = info.info.x11.display;
  *xwindow = info.info.x11.window;
  return true;
}

// The window a 32-bit window property of `on` names, or None.
Window window_property(Display* d, Window on, Atom name) {
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  Window found = None;
  if (XGetWindowProperty(d, on, name, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                         &data) == Success &&
      data && format == 32 && count == 1)
    found = static_cast<Window>(reinterpret_cast<unsigned long*>(data)[0]);
  if (data) XFree(data);
  return found;
}

}  // namespace

bool has_window_manager(SDL_Window* window) {
  Display* d;
  Window w;
  if (!x11_of(window, &d, &w)) return true;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return true;
  const Window root = RootWindowOfScreen(a.screen);
  // The check window names itself; a property left behind by a window manager that has gone
  // does not (its window no longer exists, or names nothing).
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const Window child = window_property(d, root, check);
  if (child != None && window_property(d, child, check) == child) return true;
  // A window manager without the extended hints still owns the selection of its screen.
  const std::string selection = "WM_S" + std::to_string(XScreenNumberOfScreen(a.screen));
  return XGetSelectionOwner(d, XInternAtom(d, selection.c_str(), False)) != None;
}

bool set_icons(SDL_Window* window, const std::vector<Icon>& icons) {
  Display* d;
  Window w;
  if (!x11_of(window, &d, &w)) return false;
  // Format 32 properties are longs on the client side, whatever their width.
  std::vector<long> data;
  for (const Icon& icon : icons) {
    data.push_back(icon.size);
    data.push_back(icon.size);
    for (uint32_t p : icon.argb) data.push_back(static_cast<long>(p));
  }
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(d);
  return true;
}

void set_startup_id(SDL_Window* window, const std::string& id) {
  Display* d;
  Window w;
  if (id.empty() || !x11_of(window, &d, &w)) return;
  XChangeProperty(d, w, XInternAtom(d, "_NET_STARTUP_ID", False),
                  XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));
  XFlush(d);
}

void startup_complete(SDL_Window* window, const std::string& id) {
  Display* d;
  Window w;
  if (id.empty() || !x11_of(window, &d, &w)) return;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return;
  const Window root = RootWindowOfScreen(a.screen);
  // The message goes to the root window in pieces of 20 bytes, the first of type
  // _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, ending in a zero byte.
  std::string message = "remove: ID=";
  for (char c : id) {
    if (c == ' ' || c == '"' || c == '\\') message += '\\';
    message += c;
  }
  message += '\0';
  const Atom begin = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
  const Atom more = XInternAtom(d, "_NET_STARTUP_INFO", False);
  for (size_t at = 0; at < message.size(); at += 20) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = at == 0 ? begin : more;
    e.xclient.format = 8;
    std::memcpy(e.xclient.data.b, message.data() + at, std::min<size_t>(20, message.size() - at));
    XSendEvent(d, root, False, PropertyChangeMask, &e);
  }
  XFlush(d);
}

}  // namespace platform::x11
