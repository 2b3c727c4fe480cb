// The key names of the scripts give exactly the codes the desktop keymap delivers.
#include <gtest/gtest.h>

#include <SDL2/SDL_keycode.h>  // Required for: the SDLK_ key symbols

#include "platform/keymap.h"
#include "tools/keyscript.h"

namespace {

std::vector<int16_t> codes(const char* name) {
  std::vector<int16_t> out;
  EXPECT_TRUE(keyscript::codes_of_key(name, out)) << name;
  return out;
}

std::vector<int16_t> desktop(int32_t sym, bool ctrl = false) {
  platform::Modifiers mods;
  mods.ctrl = ctrl;
  platform::KeyCodes k = platform::map_sdl_key(sym, mods);
  return std::vector<int16_t>(k.code, k.code + k.count);
}

TEST(keyscript, special_key_names_match_the_desktop_keymap) {
  const struct {
    const char* name;
    int32_t sym;
    bool ctrl;
  } cases[] = {
      {"Return", SDLK_RETURN, false},
      {"Escape", SDLK_ESCAPE, false},
      {"BackSpace", SDLK_BACKSPACE, false},
      {"Tab", SDLK_TAB, false},
      {"Up", SDLK_UP, false},
      {"Down", SDLK_DOWN, false},
      {"Left", SDLK_LEFT, false},
      {"Right", SDLK_RIGHT, false},
      {"Home", SDLK_HOME, false},
      {"End", SDLK_END, false},
      {"Prior", SDLK_PAGEUP, false},
      {"Next", SDLK_PAGEDOWN, false},
      {"Insert", SDLK_INSERT, false},
      {"Delete", SDLK_DELETE, false},
      {"F1", SDLK_F1, false},
      {"F2", SDLK_F2, false},
      {"F6", SDLK_F6, false},
      {"F10", SDLK_F10, false},
      {"F12", SDLK_F12, false},
      {"ctrl+a", SDLK_a, true},
      {"ctrl+c", SDLK_c, true},
      {"ctrl+m", SDLK_m, true},
      {"ctrl+z", SDLK_z, true},
      {"ctrl+2", SDLK_2, true},
  };
  for (const auto& c : cases) EXPECT_EQ(codes(c.name), desktop(c.sym, c.ctrl)) << c.name;
}

TEST(keyscript, printable_key_names_give_their_character) {
  const struct {
    const char* name;
    int16_t code;
  } cases[] = {{"x", 'x'},         {"P", 'P'},          {"7", '7'},     {"less", '<'},
               {"at", '@'},        {"plus", '+'},       {"minus", '-'}, {"equal", '='},
               {"parenleft", '('}, {"parenright", ')'}, {"space", ' '}, {"asciitilde", '~'}};
  for (const auto& c : cases) EXPECT_EQ(codes(c.name), std::vector<int16_t>{c.code}) << c.name;
}

TEST(keyscript, unknown_key_names_are_refused) {
  std::vector<int16_t> out;
  for (const char* name : {"", "F11", "KP_Enter", "ctrl+", "ctrl+1", "shift+x", "xy", "return"})
    EXPECT_FALSE(keyscript::codes_of_key(name, out)) << name;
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
  ASSERT_EQ(steps.size(), 4u);
  EXPECT_EQ(steps[0].codes, (std::vector<int16_t>{0, 80}));
  EXPECT_EQ(steps[1].codes, (std::vector<int16_t>{13}));
  EXPECT_EQ(steps[2].kind, keyscript::Step::Type);
  EXPECT_EQ(steps[2].codes, (std::vector<int16_t>{'x', '<', '-', '4', '=', '0'}));
  EXPECT_EQ(steps[2].line, 4);
  EXPECT_EQ(steps[3].kind, keyscript::Step::WaitPlot);
  EXPECT_TRUE(steps[3].codes.empty());

  const struct {
    const char* script;
    const char* error;
  } bad[] = {{"key Down\nkey Sideways\n", "line 2: unknown key name 'Sideways'"},
             {"press Return\n", "line 1: unknown command 'press'"},
             {"key\n", "line 1: key needs at least one key name"},
             {"wait-plot now\n", "line 1: wait-plot takes nothing after it"},
             {"type x\xFD\n", "line 1: type takes printable ASCII only"}};
  for (const auto& b : bad) {
    steps.clear();
    EXPECT_FALSE(keyscript::parse(b.script, steps, error)) << b.script;
    EXPECT_EQ(error, b.error);
  }
}

}  // namespace
