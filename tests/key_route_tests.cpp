// Who a key press belongs to, in the window and on the page: the table of key_route.h row by row,
// with the page's presses named as browsers name them.
#include <gtest/gtest.h>

#include "platform/input/key_route.h"
#include "platform/input/keymap.h"

namespace {

using platform::Host;
using platform::KeyRoute;
using platform::PageFocus;

// Turns a route into a word so that the string comparisons below report readable names on failure
// instead of bare enumerator numbers. The switch has no default, which lets a compiler that checks
// enum switches point out a route added without a name here.
const char* name(KeyRoute r) {
  switch (r) {
    case KeyRoute::kFullScreen:
      return "full screen";
    case KeyRoute::kPicture:
      return "picture";
    case KeyRoute::kWholeScale:
      return "whole scale";
    case KeyRoute::kProgram:
      return "program";
    case KeyRoute::kHeld:
      return "held";
    case KeyRoute::kBrowser:
      return "browser";
  }
  // Reached only by a value that matches no case; it keeps the function returning a valid string.
  return "?";
}

// Short names keep each row of the table readable; the check on how often the program is asked
// uses them too.
constexpr KeyRoute kFull = KeyRoute::kFullScreen, kPicture = KeyRoute::kPicture,
                   kWhole = KeyRoute::kWholeScale, kProgram = KeyRoute::kProgram,
                   kHeld = KeyRoute::kHeld, kBrowser = KeyRoute::kBrowser;

// Each row is routed five times: once as a window press, then once for each of the four page
// situations. Besides the route, the test checks how often the `takes` callback runs, since asking
// can itself carry out the key's action.
TEST(KeyRoute, follows_the_table_in_the_window_and_for_each_focus_of_the_page) {
  const struct {
    const char* what;
    // Both are needed because layouts differ: the Dvorak row has key "Y" but code "KeyT" and still
    // expects full screen on the page, while "/" typed as Shift+7 has code "Digit7" and is still
    // held.
    const char* key;  // KeyboardEvent key and code
    const char* code;
    // Written as 0 or 1 in the rows, in this order; `meta` is the Cmd key of the row names.
    bool ctrl, alt, shift, meta, composing;
    // This decides between rows that otherwise look alike: "/" on the page's screen is held when
    // it is false, and goes to the program when it is true.
    bool takes;  // the explorer or the program has a use for the press
    // The expected routes: the window first, then the page's columns in the order of `columns`
    // below.
    KeyRoute window, screen, control, own, ended;
  } cases[] = {
      {"F11", "F11", "F11", 0, 0, 0, 0, 0, false, kFull, kFull, kFull, kBrowser, kBrowser},
      {"Shift+F11", "F11", "F11", 0, 0, 1, 0, 0, false, kFull, kFull, kFull, kBrowser, kBrowser},
      {"F11 with Cmd", "F11", "F11", 0, 0, 0, 1, 0, false, kFull, kFull, kFull, kBrowser, kBrowser},
      {"Alt+Enter", "Enter", "Enter", 0, 1, 0, 0, 0, true, kFull, kFull, kFull, kBrowser, kBrowser},
      {"Alt+keypad Enter", "Enter", "NumpadEnter", 0, 1, 0, 0, 0, true, kFull, kFull, kFull,
       kBrowser, kBrowser},
      {"Ctrl+Alt+Enter", "Enter", "Enter", 1, 1, 0, 0, 0, true, kFull, kFull, kFull, kBrowser,
       kBrowser},
      {"Enter", "Enter", "Enter", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser,
       kBrowser},
      {"Ctrl+Enter", "Enter", "Enter", 1, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser,
       kBrowser},
      {"F12", "F12", "F12", 0, 0, 0, 0, 0, false, kPicture, kBrowser, kBrowser, kBrowser, kBrowser},
      {"Shift+F12", "F12", "F12", 0, 0, 1, 0, 0, false, kPicture, kBrowser, kBrowser, kBrowser,
       kBrowser},
      {"Alt+Shift+T", "T", "KeyT", 0, 1, 1, 0, 0, true, kProgram, kFull, kFull, kBrowser, kFull},
      {"Alt+Shift+E", "E", "KeyE", 0, 1, 1, 0, 0, true, kProgram, kWhole, kWhole, kBrowser, kWhole},
      {"Alt+Shift on T's place of a Dvorak layout", "Y", "KeyT", 0, 1, 1, 0, 0, true, kProgram,
       kFull, kFull, kBrowser, kFull},
      {"Alt+Shift+E composing", "E", "KeyE", 0, 1, 1, 0, 1, true, kProgram, kWhole, kWhole,
       kBrowser, kWhole},
      {"Ctrl+Alt+Shift+T", "T", "KeyT", 1, 1, 1, 0, 0, false, kProgram, kBrowser, kBrowser,
       kBrowser, kBrowser},
      {"Cmd+Alt+Shift+E", "E", "KeyE", 0, 1, 1, 1, 0, true, kProgram, kBrowser, kBrowser, kBrowser,
       kBrowser},
      {"Alt+T", "t", "KeyT", 0, 1, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser, kBrowser},
      {"F10", "F10", "F10", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser, kBrowser},
      {"Escape", "Escape", "Escape", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser,
       kBrowser},
      {"a letter", "x", "KeyX", 0, 0, 0, 0, 0, true, kProgram, kProgram, kBrowser, kBrowser,
       kBrowser},
      {"Cmd+C", "c", "KeyC", 0, 0, 0, 1, 0, true, kProgram, kBrowser, kBrowser, kBrowser, kBrowser},
      {"a key composing a character", "Process", "KeyA", 0, 0, 0, 0, 1, true, kProgram, kBrowser,
       kBrowser, kBrowser, kBrowser},
      {"/", "/", "Slash", 0, 0, 0, 0, 0, false, kProgram, kHeld, kBrowser, kBrowser, kBrowser},
      {"/ as Shift+7", "/", "Digit7", 0, 0, 1, 0, 0, false, kProgram, kHeld, kBrowser, kBrowser,
       kBrowser},
      {"'", "'", "Quote", 0, 0, 0, 0, 0, false, kProgram, kHeld, kBrowser, kBrowser, kBrowser},
      {"/ the program takes", "/", "NumpadDivide", 0, 0, 0, 0, 0, true, kProgram, kProgram,
       kBrowser, kBrowser, kBrowser},
      {"Ctrl+/", "/", "Slash", 1, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser,
       kBrowser},
      {"Tab", "Tab", "Tab", 0, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser, kBrowser},
      {"F6", "F6", "F6", 0, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser, kBrowser},
      {"Alt+F", "f", "KeyF", 0, 1, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser,
       kBrowser},
      {"Ctrl+L", "l", "KeyL", 1, 0, 0, 0, 0, false, kProgram, kBrowser, kBrowser, kBrowser,
       kBrowser},
  };
  for (const auto& c : cases) {
    platform::Modifiers mods;
    mods.ctrl = c.ctrl, mods.alt = c.alt, mods.shift = c.shift;
    int asked = 0;
    // Stands in for the explorer or program: it counts the question and gives the row's answer.
    auto takes = [&] {
      ++asked;
      return c.takes;
    };
    // The window sees neither Cmd nor composition as the page does: the press as SDL names it.
    const platform::KeyPress window_press{platform::browser_key_named(c.key, c.code), mods};
    // With neither flag passed on, Cmd+C arrives here as a plain "c" and goes to the program,
    // though the page leaves it to the browser.
    EXPECT_STREQ(name(platform::route_key(Host::kWindow, window_press, takes)), name(c.window))
        << c.what << " in the window";
    // The window's route must follow from the key and modifiers alone, so even one call fails.
    EXPECT_EQ(asked, 0) << c.what << ": the window asked whether the program takes it";
    // The last column keeps the screen's focus and changes only `ended`, so a difference from the
    // first comes from the program having ended: F10 goes from the program to the browser, while
    // Alt+Shift+T stays full screen.
    const struct {
      PageFocus focus;
      bool ended;
      KeyRoute expected;
      const char* where;
    } columns[] = {{PageFocus::kScreen, false, c.screen, "on the page's screen"},
                   {PageFocus::kControl, false, c.control, "on a page control"},
                   {PageFocus::kOwnKeys, false, c.own, "on a control keeping its keys"},
                   {PageFocus::kScreen, true, c.ended, "after the program ended"}};
    for (const auto& column : columns) {
      const platform::KeyPress press = platform::browser_press(
          c.key, c.code, mods, c.meta, c.composing, column.focus, column.ended);
      // The count is per column; a question asked for the screen would otherwise be charged to the
      // control after it.
      asked = 0;
      const KeyRoute got = platform::route_key(Host::kPage, press, takes);
      // Compared as text by content, so a mismatch prints both route names.
      EXPECT_STREQ(name(got), name(column.expected)) << c.what << " " << column.where;
      // The explorer acts when asked: only a press the table gives the program asks it, once.
      const bool asks = got == kProgram || got == kHeld ||
                        (got == kBrowser && column.focus == PageFocus::kScreen && !column.ended &&
                         !c.meta && !c.composing);
      // An upper bound, not an exact count: a browser route on the live screen may come from
      // asking and being refused, or be settled without asking. Full screen and whole scale allow
      // no question at all, even where `takes` is true, as for Alt+Enter.
      EXPECT_LE(asked, asks ? 1 : 0) << c.what << " " << column.where;
    }
  }
}

}  // namespace
