// Who a key press belongs to, in the desktop window and in the browser page: one policy for both,
// so that F11 means the same in each and the page never holds a key the browser needs.
//
//   press                          window (SDL)  page: screen   page: control  page: own keys
//   F11, Alt+Enter (either Enter)  full screen   full screen*   full screen*   browser
//   F12                            picture       as other keys  browser        browser
//   Alt+Shift+T (by place)         program       full screen    full screen    browser
//   Alt+Shift+E (by place)         program       whole scale    whole scale    browser
//   Cmd/Windows held, composing    program       browser        browser        browser
//   a key the program takes        program       program*       browser        browser
//   `/` or `'` (no Ctrl, no Alt)   program       held*          browser        browser
//   any other key                  program       browser        browser        browser
//
// The window (display_sdl.cpp) uses the first column: it has no browser to leave keys to, so
// every press it does not keep goes to the program's key reader. The page (display_web.cpp and the
// page's keyboard listener) uses the other three, by what has the focus; once the program has
// ended, the rows marked * are the browser's too (the closing screen keeps the browser's keys),
// while the page's two buttons still answer their access keys. "Held" keeps the press from the
// browser and gives it to nobody: typing `/` or `'` opens Firefox's Quick Find, which captures
// the keys typed after it (`x/2` would give the program only `x`). Keys that move the focus on
// purpose (Tab, F6, Alt+F, Ctrl+L) and the browser's shortcuts stay the browser's. The page's own
// picture control ("Guardar imagem") writes files, so F12 stays the browser's there.
#pragma once

#include "platform/input/keymap.h"   // Required for: page_keeps
#include "platform/input/pc_keys.h"  // Required for: Key, Modifiers

namespace platform {

enum class KeyRoute {
  kFullScreen,  // the host toggles full screen (a held key's repeats do nothing)
  kPicture,     // the host keeps a picture of the screen (F12 in the window)
  kWholeScale,  // the page presses its "Escala inteira" control
  kProgram,     // the program's: the explorer on the finished plot, else the key reader
  kHeld,        // the page keeps it from the browser and gives it to nobody
  kBrowser,     // the browser's default action
};

enum class Host { kWindow, kPage };

// What has the page's keyboard focus.
enum class PageFocus {
  kScreen,   // the picture of the screen (or the page itself, or the input-method field)
  kControl,  // a control of the page reached with Tab: typing keys are its own
  kOwnKeys,  // a control that keeps every key, the page's access keys too (the picture button)
};

struct KeyPress {
  Key key = Key::kNone;  // the PC key (sdl_key, browser_key_named); kNone outside the table
  Modifiers mods;
  // The page's side; the window has none of these.
  const char* name = "";   // the KeyboardEvent's `key`
  const char* code = "";   // and its `code`, the key's place
  bool meta = false;       // Cmd or the Windows key held: the system's or the browser's shortcut
  bool composing = false;  // an input method is composing a character
  PageFocus focus = PageFocus::kScreen;
  bool ended = false;  // the program has ended and the page shows its closing screen
};

// A browser's key press, by the KeyboardEvent's `key` and `code` names, as the table reads it.
KeyPress browser_press(const char* key, const char* code, Modifiers mods, bool meta, bool composing,
                       PageFocus focus, bool ended);

namespace key_route_detail {
KeyRoute before_the_program(Host host, const KeyPress& press);
KeyRoute not_taken(const KeyPress& press);
}  // namespace key_route_detail

// Where `press` goes. `program_takes()` says whether the explorer or the program has a use for
// the codes the press gives; the page asks it only of a press the table gives the program (the
// explorer acts as it is asked), the window never.
template <typename Takes>
KeyRoute route_key(Host host, const KeyPress& press, Takes&& program_takes) {
  const KeyRoute route = key_route_detail::before_the_program(host, press);
  if (route != KeyRoute::kProgram || host == Host::kWindow) return route;
  return program_takes() ? KeyRoute::kProgram : key_route_detail::not_taken(press);
}

}  // namespace platform
