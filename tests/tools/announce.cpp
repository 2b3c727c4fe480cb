// curvana-announce: runs the program on the scripted display with a stand-in speech sink and
// prints what it announces, one batch a line as JSON ({"text": ..., "assertive": ...} objects),
// for the same keys as a browser test plays into the page.
//
//   curvana-announce [CODE | press:KEY ...]   key codes in decimal, and key presses by their
//                                             script names (press:Right, press:shift+Prior)
//
// Exploring is on, as in the page: the explorer of the finished plot takes its presses there
// and its words are printed with the rest.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/reader/announce.h"
#include "platform/host/options.h"
#include "support/fixture.h"
#include "tools/keyscript.h"

namespace {

class Printer final : public platform::SpeechSink {
 public:
  void say(const std::vector<platform::Announcement>& batch) override {
    // The JSON of a view with nothing in it but the batch; only its "said" part is printed.
    std::string json = platform::to_json(platform::ScreenView{}, batch);
    size_t from = json.find("\"said\":") + 7;
    std::printf("%s\n", json.substr(from, json.size() - 1 - from).c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  platform::ScriptedDisplay screen;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    platform::Key key;
    platform::Modifiers mods;
    if (arg.starts_with("press:")) {
      if (!keyscript::press_of_key(arg.substr(6), key, mods)) {
        std::fprintf(stderr, "curvana-announce: unknown key %s\n", arg.c_str());
        return 2;
      }
      screen.add_press(key, mods);
    } else {
      screen.add_keys({static_cast<int16_t>(std::atoi(argv[i]))});
    }
  }
  platform::options().screen_copy = true;
  // The last key is followed by none: the batch told before the program waits for it is the
  // last one printed.
  reset_program_state();
  platform::announcer().reset();
  Printer printer;
  platform::set_speech_sink(&printer);
  platform::set_display(&screen);
  try {
    curvana_main();
  } catch (const platform::ScriptedDisplay::Ended&) {
  }
  std::fflush(stdout);
  return 0;
}
