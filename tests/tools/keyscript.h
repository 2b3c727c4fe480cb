// Key scripts: the scenario files that the scripted renderer and the end-to-end tests share.
//
// One command per line; `#` starts a comment that runs to the end of the line.
//   key NAME...   key presses by xdotool key name (Down, Return, F2, ctrl+c, less, P, ...)
//   type TEXT     literal printable ASCII text, one key press per character
//   wait-plot     wait until plotting has finished (the real window shows the hint and stops
//                 changing); on the scripted display this is only a checkpoint
// Each key name becomes exactly the console codes that the desktop keymap delivers for it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/pc_keys.h"

namespace keyscript {

struct Step {
  enum Kind { Key, Type, WaitPlot };
  Kind kind = Key;
  std::string text;            // the key name, or the typed text
  std::vector<int16_t> codes;  // what getch delivers for it, in order
  int line = 0;                // line number in the file, from 1
  // A named key that is not a character (Right, shift+Prior, Return): the press itself, which a
  // window may keep from the program (the explorer of the finished plot takes some).
  bool press = false;
  platform::Key key = platform::Key::kNone;
  platform::Modifiers mods;
};

// The press of a key name that is not a character; false for any other name.
bool press_of_key(std::string_view name, platform::Key& key, platform::Modifiers& mods);

// The console codes of one key name, as the desktop window delivers them. False when the name is
// not one the scripts may use.
bool codes_of_key(std::string_view name, std::vector<int16_t>& out);

// Parses a whole script. On an error returns false with "line N: what" in `error`.
bool parse(std::string_view script, std::vector<Step>& steps, std::string& error);

// Reads and parses a script file.
bool load(const std::string& path, std::vector<Step>& steps, std::string& error);

}  // namespace keyscript
