// Who a key press belongs to, in the window and on the page: the table of key_route.h row by row,
// with the page's presses named as browsers name them.
#include <gtest/gtest.h>

#include "platform/input/key_route.h"
#include "platform/input/keymap.h"

namespace {

using platform::Host;
using platform::KeyRoute;
using platform::PageFocus;

const char* name(KeyRoute r) {
  switch (r) {
    case KeyRoute::kFullScreen:
      return "full screen";
    case KeyRoute::kPicture:
      return "picture";
    case KeyRoute::kProgram:
      return "program";
    case KeyRoute::kHeld:
      return "held";
    case KeyRoute::kBrowser:
      return "browser";
  }
  return "?";
}

constexpr KeyRoute kFull = KeyRoute::kFullScreen, kPicture = KeyRoute::kPicture,
                   kProgram = KeyRoute::kProgram, kHeld = KeyRoute::kHeld,
                   kBrowser = KeyRoute::kBrowser;

TEST(KeyRoute, follows_the_table_in_the_window_and_for_each_focus_of_the_page) {
  const struct {
    const char* what;
    const char* key;  // KeyboardEvent key and code
    const char* code;
    bool ctrl, alt, shift, meta, composing;
    bool takes;  // the explorer or the program has a use for the press
    KeyRoute window, screen, control, own;
  } cases[] = {
      {"F11", "F11", "F11", 0, 0, 0, 0, 0, false, kFull, kFull, kFull, kBrowser},
      {"Shift+F11", "F11", "F11", 0, 0, 1, 0, 0, false, kFull, kFull, kFull, kBrowser},
      {"F11 with Cmd", "F11", "F11", 0, 0, 0, 1, 0, false, kFull, kFull, kFull, kBrowser},
      {"Alt+Enter", "Enter", "Enter", 0, 1, 0, 0, 0, true, kFull, kFull, kFull, kBrowser},
      {"Alt+keypad Enter", "Enter", "NumpadEnter", 0, 1, 0, 0, 0, true, kFull, kFull, kFull,
       kBrowser},
      {"Ctrl+Alt+Enter", "Enter", "Enter", 1, 1, 0, 0, 0, true, kFull, kFull, kFull, kBrowser},
      {"Enter", "Enter", "Enter", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser},
      {"Ctrl+Enter", "Enter", "Enter", 1, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser,
       kBrowser},
      {"F12", "F12", "F12", 0, 0, 0, 0, 0, false, kPicture, kBrowser, kBrowser, kBrowser},
      {"Shift+F12", "F12", "F12", 0, 0, 1, 0, 0, false, kPicture, kBrowser, kBrowser, kBrowser},
      {"F10", "F10", "F10", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser},
      {"Escape", "Escape", "Escape", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser},
      {"a letter", "x", "KeyX", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser},
      {"Cmd+C", "c", "KeyC", 0, 0, 0, 1, 0, true, kProgram, kBrowser, kBrowser, kBrowser},
      {"a key composing a character", "Process", "KeyA", 0, 0, 0, 0, 1, true, kProgram, kBrowser,
       kBrowser, kBrowser},
      {"/", "/", "Slash", 0, 0, 0, 0, 0, false, kProgram, kHeld, kBrowser, kBrowser},
      {"/ as Shift+7", "/", "Digit7", 0, 0, 1, 0, 0, false, kProgram, kHeld, kBrowser, kBrowser},
      {"'", "'", "Quote", 0, 0, 0, 0, 0, false, kProgram, kHeld, kBrowser, kBrowser},
      {"/ the program takes", "/", "NumpadDivide", 0, 0, 0, 0, 0, true, kProgram, kProgram,
       kBrowser, kBrowser},
      {"Ctrl+/", "/", "Slash", 1, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser},
      {"Tab", "Tab", "Tab", 0, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser},
      {"F6", "F6", "F6", 0, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser},
      {"Alt+F", "f", "KeyF", 0, 1, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser},
      {"Ctrl+L", "l", "KeyL", 1, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser},
  };
  for (const auto& c : cases) {
    platform::KeyPress press;
    press.key = platform::browser_key_named(c.key, c.code);
    press.mods.ctrl = c.ctrl, press.mods.alt = c.alt, press.mods.shift = c.shift;
    press.name = c.key;
    int asked = 0;
    auto takes = [&] {
      ++asked;
      return c.takes;
    };
    // The window sees neither Cmd nor composition as the page does: the press as SDL names it.
    platform::KeyPress window_press;
    window_press.key = press.key, window_press.mods = press.mods;
    EXPECT_STREQ(name(platform::route_key(Host::kWindow, window_press, takes)), name(c.window))
        << c.what << " in the window";
    EXPECT_EQ(asked, 0) << c.what << ": the window asked whether the program takes it";
    press.meta = c.meta, press.composing = c.composing;
    const struct {
      PageFocus focus;
      KeyRoute expected;
      const char* where;
    } columns[] = {{PageFocus::kScreen, c.screen, "on the page's screen"},
                   {PageFocus::kControl, c.control, "on a page control"},
                   {PageFocus::kOwnKeys, c.own, "on a control keeping its keys"}};
    for (const auto& column : columns) {
      press.focus = column.focus;
      asked = 0;
      const KeyRoute got = platform::route_key(Host::kPage, press, takes);
      EXPECT_STREQ(name(got), name(column.expected)) << c.what << " " << column.where;
      // The explorer acts when asked: only a press that would be the program's asks it.
      const bool may_ask =
          got == kProgram || got == kHeld ||
          (got == kBrowser && column.focus == PageFocus::kScreen && !c.meta && !c.composing);
      EXPECT_LE(asked, may_ask ? 1 : 0) << c.what << " " << column.where;
    }
  }
}

}  // namespace
