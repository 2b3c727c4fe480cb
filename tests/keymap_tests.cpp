// The key tables of the two interactive displays: the browser page must give the codes the
// desktop window gives for the same key.
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keymap.h"

namespace {

using platform::KeyCodes;
using platform::Modifiers;

std::vector<int> codes(const KeyCodes& k) {
  return std::vector<int>(k.code, k.code + k.count);
}

std::vector<int> text_codes(const char* utf8) {
  std::vector<int> out;
  platform::cp850_from_utf8(utf8, [&](uint8_t b) { out.push_back(b); });
  return out;
}

Modifiers mods(bool ctrl, bool alt) {
  Modifiers m;
  m.ctrl = ctrl;
  m.alt = alt;
  m.num_lock = true;
  return m;
}

struct NamedKey {
  const char* browser_key;
  const char* browser_code;
  int32_t sdl;
  std::vector<int> expected;
};

TEST(KeyTables, BrowserNamedKeysGiveTheDesktopCodes) {
  const NamedKey table[] = {
      {"Enter", "Enter", SDLK_RETURN, {13}},
      {"Enter", "NumpadEnter", SDLK_KP_ENTER, {13}},
      {"Escape", "Escape", SDLK_ESCAPE, {27}},
      {"Backspace", "Backspace", SDLK_BACKSPACE, {8}},
      {"Tab", "Tab", SDLK_TAB, {9}},
      {"ArrowUp", "ArrowUp", SDLK_UP, {0, 72}},
      {"ArrowDown", "ArrowDown", SDLK_DOWN, {0, 80}},
      {"ArrowLeft", "ArrowLeft", SDLK_LEFT, {0, 75}},
      {"ArrowRight", "ArrowRight", SDLK_RIGHT, {0, 77}},
      {"Home", "Home", SDLK_HOME, {0, 71}},
      {"End", "End", SDLK_END, {0, 79}},
      {"PageUp", "PageUp", SDLK_PAGEUP, {0, 73}},
      {"PageDown", "PageDown", SDLK_PAGEDOWN, {0, 81}},
      {"Insert", "Insert", SDLK_INSERT, {0, 82}},
      {"Delete", "Delete", SDLK_DELETE, {0, 83}},
      {"F1", "F1", SDLK_F1, {0, 59}},
      {"F2", "F2", SDLK_F2, {0, 60}},
      {"F6", "F6", SDLK_F6, {0, 64}},
      {"F10", "F10", SDLK_F10, {0, 68}},
      {"F12", "F12", SDLK_F12, {0, 134}},
  };
  for (const NamedKey& k : table) {
    for (bool ctrl : {false, true}) {
      SCOPED_TRACE(std::string(k.browser_key) + (ctrl ? " with Ctrl" : ""));
      EXPECT_EQ(codes(platform::map_browser_key(k.browser_key, k.browser_code, mods(ctrl, false))),
                k.expected);
      EXPECT_EQ(codes(platform::map_sdl_key(k.sdl, mods(ctrl, false))), k.expected);
    }
  }
}

TEST(KeyTables, CtrlLettersAndCtrl2MatchTheDesktop) {
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string key(1, letter), upper(1, static_cast<char>(letter - 'a' + 'A'));
    const std::string code = "Key" + upper;
    const std::vector<int> expected = {letter - 'a' + 1};
    EXPECT_EQ(codes(platform::map_sdl_key(SDLK_a + (letter - 'a'), mods(true, false))), expected);
    EXPECT_EQ(codes(platform::map_browser_key(key.c_str(), code.c_str(), mods(true, false))),
              expected);
    // Shift held: the browser names the capital letter.
    EXPECT_EQ(codes(platform::map_browser_key(upper.c_str(), code.c_str(), mods(true, false))),
              expected);
  }
  // A layout without Latin letters: the key's position decides.
  EXPECT_EQ(codes(platform::map_browser_key("\xD1\x81", "KeyC", mods(true, false))),
            std::vector<int>{3});
  EXPECT_EQ(codes(platform::map_sdl_key(SDLK_2, mods(true, false))), (std::vector<int>{0, 3}));
  EXPECT_EQ(codes(platform::map_browser_key("2", "Digit2", mods(true, false))),
            (std::vector<int>{0, 3}));
  // Other Ctrl combinations are the browser's shortcuts and give nothing.
  EXPECT_EQ(codes(platform::map_browser_key("+", "Equal", mods(true, false))), std::vector<int>{});
}

TEST(KeyTables, BrowserCharactersAreTheDesktopTextBytes) {
  // The desktop takes characters from text input, the browser from the key event's name; AltGr
  // (Ctrl+Alt on some systems) still types its character.
  for (const char* text :
       {"x", "X", "2", "<", "@", "+", "(", " ", "\xC3\xA7", "\xC3\xA3", "\xC2\xB2", "\xC3\x89"}) {
    SCOPED_TRACE(text);
    std::vector<int> desktop = text_codes(text);
    ASSERT_EQ(desktop.size(), 1u);
    EXPECT_EQ(codes(platform::map_browser_key(text, "", mods(false, false))), desktop);
    EXPECT_EQ(codes(platform::map_browser_key(text, "", mods(true, true))), desktop);
  }
  // No code page 850 byte, or no character at all: nothing.
  for (const char* key : {"\xE2\x82\xAC", "Shift", "Dead", "F11", "F13", "", "ab"})
    EXPECT_EQ(codes(platform::map_browser_key(key, "", mods(false, false))), std::vector<int>{})
        << key;
}

}  // namespace
