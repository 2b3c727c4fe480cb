// The key names of the scripts give exactly the codes the desktop keymap delivers.
#include <gtest/gtest.h>

#include <SDL2/SDL_keyboard.h>  // Required for: the SDLK_ key symbols, scancodes, KMOD_

#include "platform/input/keymap.h"
#include "tools/keyscript.h"

namespace {

// Looks up one key name as a script would and returns its codes, so a test can compare them in a
// single expression with a literal list or with what desktop() gets from the window's keymap. A
// refused name is recorded as a failure under that name, but the test goes on, since gtest's
// ASSERT macros cannot be used in a function that returns a value.
std::vector<int16_t> codes(const char* name) {
  std::vector<int16_t> out;
  EXPECT_TRUE(keyscript::codes_of_key(name, out)) << name;
  return out;
}

// What the desktop window delivers for a press of the SDL key with the given modifiers, and the
// text SDL sends with it.
std::vector<int16_t> desktop(int32_t sym, int scancode, uint16_t mod = KMOD_NONE,
                             const char* text = "") {
  // A new reader for each call, so nothing held from an earlier press can affect this one.
  platform::DesktopKeys reader;
  std::vector<int16_t> out;
  // Appends k.count codes, and serves both the key press and the text after it, so the result
  // keeps the order of delivery.
  auto take = [&](const platform::KeyCodes& k) { out.insert(out.end(), k.code, k.code + k.count); };
  take(reader.key_down(platform::sdl_key(sym, scancode), platform::sdl_modifiers(mod), false));
  // SDL reports text separately from the key press. Cases with an empty string stand for presses
  // that send none, such as ctrl+a; alt+x sends both.
  if (text[0]) reader.text(text, take);
  return out;
}

TEST(keyscript, special_key_names_match_the_desktop_keymap) {
  const struct {
    const char* name;
    int32_t sym;
    int scancode;
    uint16_t mod;
    const char* text;
  } cases[] = {
      {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, ""},
      {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, ""},
      {"BackSpace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, ""},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, ""},
      {"shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, ""},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, ""},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, ""},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, ""},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, ""},
      {"ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_LCTRL, ""},
      {"ctrl+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LCTRL, ""},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, ""},
      {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, ""},
      {"Prior", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, ""},
      {"Next", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, ""},
      {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, ""},
      {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, ""},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, ""},
      {"F2", SDLK_F2, SDL_SCANCODE_F2, KMOD_NONE, ""},
      {"F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_NONE, ""},
      {"ctrl+F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_LCTRL, ""},
      {"shift+F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_LSHIFT, ""},
      {"alt+F6", SDLK_F6, SDL_SCANCODE_F6, KMOD_LALT, ""},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, ""},
      {"ctrl+a", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, ""},
      {"ctrl+c", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, ""},
      {"ctrl+m", SDLK_m, SDL_SCANCODE_M, KMOD_LCTRL, ""},
      {"ctrl+z", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, ""},
      {"ctrl+2", SDLK_2, SDL_SCANCODE_2, KMOD_LCTRL, ""},
      {"ctrl+bracketleft", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, ""},
      {"ctrl+Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, ""},
      {"ctrl+BackSpace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_LCTRL, ""},
      {"alt+x", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, "x"},
      {"alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, "1"},
      {"alt+minus", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LALT, "-"},
      {"shift+x", SDLK_x, SDL_SCANCODE_X, KMOD_LSHIFT, "X"},
  };
  for (const auto& c : cases) {
    const std::vector<int16_t> expected = desktop(c.sym, c.scancode, c.mod, c.text);
    // Two empty lists compare equal, so a press that delivers nothing must be caught separately.
    EXPECT_FALSE(expected.empty()) << c.name;
    EXPECT_EQ(codes(c.name), expected) << c.name;
  }
}

TEST(keyscript, printable_key_names_give_their_character) {
  const struct {
    const char* name;
    int16_t code;
  } cases[] = {{"x", 'x'},         {"P", 'P'},          {"7", '7'},     {"less", '<'},
               {"at", '@'},        {"plus", '+'},       {"minus", '-'}, {"equal", '='},
               {"parenleft", '('}, {"parenright", ')'}, {"space", ' '}, {"asciitilde", '~'}};
  // The braces make a list of one element; with parentheses, 'x' (120) would give 120 zeros.
  // Comparing whole lists also rules out an extra code after the character.
  for (const auto& c : cases) EXPECT_EQ(codes(c.name), std::vector<int16_t>{c.code}) << c.name;
}

// Names are case-sensitive: "return" is refused here while "Return" is accepted above, and
// likewise "shift+X" against "shift+x".
TEST(keyscript, unknown_key_names_are_refused) {
  std::vector<int16_t> out;
  // F11 and F12 are the window's own, Ctrl+1 and Alt+[ give nothing, Shift with a sign depends
  // on the layout.
  for (const char* name : {"", "F11", "F12", "KP_Enter", "ctrl+", "ctrl+1", "alt+bracketleft",
                           "shift+2", "shift+X", "ctrl+less", "super+x", "xy", "return"})
    EXPECT_FALSE(keyscript::codes_of_key(name, out)) << name;
  // The list is shared by all the refused names, so a code left behind by any of them, even by a
  // prefix such as "ctrl+", shows here.
  EXPECT_TRUE(out.empty());
}

TEST(keyscript, parses_commands_comments_and_reports_bad_lines) {
  std::vector<keyscript::Step> steps;
  std::string error;
  ASSERT_TRUE(
      keyscript::parse("# a comment\n\nkey Down Return  # two keys\ntype x<-4=0\r\n"
                       "wait-plot\n",
                       steps, error))
      << error;
  // Down and Return on one key line become two steps, then come type and wait-plot; the comment
  // and the blank line add none. Stops the test on another count, because the indexing below
  // relies on four.
  ASSERT_EQ(steps.size(), 4u);
  // Down is one step with two codes, 0 and then 80.
  EXPECT_EQ(steps[0].codes, (std::vector<int16_t>{0, 80}));
  EXPECT_EQ(steps[1].codes, (std::vector<int16_t>{13}));
  EXPECT_EQ(steps[2].kind, keyscript::Step::Type);
  // The carriage return before the line feed is not part of the typed text.
  EXPECT_EQ(steps[2].codes, (std::vector<int16_t>{'x', '<', '-', '4', '=', '0'}));
  EXPECT_EQ(steps[2].line, 4);
  EXPECT_EQ(steps[3].kind, keyscript::Step::WaitPlot);
  EXPECT_TRUE(steps[3].codes.empty());

  // Messages are compared whole, line number included; the first script has a valid line before
  // the bad one to show that the number advances.
  const struct {
    const char* script;
    const char* error;
  } bad[] = {{"key Down\nkey Sideways\n", "line 2: unknown key name 'Sideways'"},
             {"press Return\n", "line 1: unknown command 'press'"},
             {"key\n", "line 1: key needs at least one key name"},
             {"wait-plot now\n", "line 1: wait-plot takes nothing after it"},
             {"type x\xFD\n", "line 1: type takes printable ASCII only"}};
  for (const auto& b : bad) {
    // Drops the steps of the valid script or the previous row. The error string needs no reset:
    // the five messages differ, so a stale one fails the comparison.
    steps.clear();
    EXPECT_FALSE(keyscript::parse(b.script, steps, error)) << b.script;
    EXPECT_EQ(error, b.error);
  }
}

}  // namespace
