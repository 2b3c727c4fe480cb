// curvana-render: runs the program on the scripted display and writes the screen it shows when
// its keys run out (or when it ends).
//
//   curvana-render OUT [CODE...]                 key codes in decimal
//   curvana-render --script FILE.keys OUT         a key script (tools/keyscript.h)
//   curvana-render --script FILE.keys --checkpoints PREFIX OUT
//       also writes PREFIX<LINE>.EXT for every command line of the script: the screen the
//       program shows when it asks for the first key after that line (none once it has ended),
//       and PREFIX0.EXT, the first screen, before any key
//   curvana-render --script FILE.keys --print-codes
//       prints the codes of every step, one step a line, and runs nothing
//   curvana-render --f12 ...
//       OUT, a PNG, and its 4x copy beside it (OUT's name with "-4x" before ".png") written as F12
//       writes them: the framebuffer as the program drew it, through the window's own writer
//   curvana-render --explore --script FILE.keys ...
//       exploring on, as in a window started with --som or --fala: the named keys of the script
//       are pressed as a window presses them (the explorer of the finished plot takes its own),
//       and the screens written show the explorer's cursor as the window does
//
// OUT ending in ".ppm" is written as binary RGB PPM, anything else as PNG. The last line on
// standard output says how the run stopped: "waiting" (for a key, the screen written is the one
// shown) or "ended N" (main returned N).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/reader/explore.h"
#include "platform/host/options.h"
#include "platform/picture/picture.h"
#include "support/fixture.h"
#include "support/png_image.h"
#include "tools/keyscript.h"

namespace {

bool ends_with(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

bool write_ppm(const std::string& path, const uint8_t* indices) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f, "P6\n%d %d\n255\n", platform::kWidth, platform::kHeight);
  std::vector<unsigned char> rgb(static_cast<size_t>(platform::kWidth) * platform::kHeight * 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    uint32_t c = platform::palette_rgb(indices[i]);
    rgb[3 * i] = static_cast<unsigned char>(c >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(c >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(c);
  }
  bool ok = std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
  return std::fclose(f) == 0 && ok;
}

bool write_screen(const std::string& path, const uint8_t* indices) {
  // What a window shows: with the explorer's cursor over the picture.
  static std::vector<uint8_t> shown(static_cast<size_t>(platform::kWidth) * platform::kHeight);
  indices = platform::explore::shown(indices, shown.data());
  if (ends_with(path, ".ppm")) return write_ppm(path, indices);
  return testing_support::write_indexed_png(path, indices, platform::kWidth, platform::kHeight);
}

int usage() {
  std::fprintf(stderr,
               "usage: curvana-render OUT [CODE...]\n"
               "       curvana-render --script FILE.keys [--checkpoints PREFIX] OUT\n"
               "       curvana-render --script FILE.keys --print-codes\n"
               "       curvana-render --explore --script FILE.keys [--checkpoints PREFIX] OUT\n"
               "       curvana-render --f12 [--script FILE.keys] OUT.png [CODE...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script_path, checkpoint_prefix, out;
  bool print_codes = false, explore = false, f12 = false;
  Keys codes;
  struct Entry {
    bool press;
    keyscript::Step step;
  };
  std::vector<Entry> entries;  // with --explore: the script's codes and presses in order
  struct Checkpoint {
    int line;
    size_t codes;  // codes read before it
  };
  std::vector<Checkpoint> checkpoints{{0, 0}};  // line 0: the first screen, before any key

  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    std::string opt = argv[i];
    if (opt == "--script" && i + 1 < argc) {
      script_path = argv[++i];
    } else if (opt == "--checkpoints" && i + 1 < argc) {
      checkpoint_prefix = argv[++i];
    } else if (opt == "--print-codes") {
      print_codes = true;
    } else if (opt == "--explore") {
      explore = true;
    } else if (opt == "--f12") {
      f12 = true;
    } else {
      return usage();
    }
  }

  if (!script_path.empty()) {
    std::vector<keyscript::Step> steps;
    std::string error;
    if (!keyscript::load(script_path, steps, error)) {
      std::fprintf(stderr, "curvana-render: %s\n", error.c_str());
      return 2;
    }
    size_t used = 0;  // entries of the scripted display up to this step
    for (const keyscript::Step& s : steps) {
      if (print_codes) {
        // "LINE key NAME: CODES", "LINE type TEXT: CODES" or "LINE wait-plot"
        if (s.kind == keyscript::Step::WaitPlot) {
          std::printf("%d wait-plot\n", s.line);
        } else {
          std::printf("%d %s %s:", s.line, s.kind == keyscript::Step::Type ? "type" : "key",
                      s.text.c_str());
          for (int16_t c : s.codes) std::printf(" %d", c);
          std::printf("\n");
        }
      }
      codes.insert(codes.end(), s.codes.begin(), s.codes.end());
      entries.push_back(Entry{explore && s.press, s});
      // A press is one entry of the scripted display; codes are one each.
      used += explore && s.press ? 1 : s.codes.size();
      if (!checkpoints.empty() && checkpoints.back().line == s.line)
        checkpoints.back().codes = used;
      else
        checkpoints.push_back({s.line, used});
    }
    if (print_codes) return 0;
    if (i + 1 != argc) return usage();
    out = argv[i];
  } else {
    if (i >= argc || print_codes || !checkpoint_prefix.empty()) return usage();
    out = argv[i++];
    for (; i < argc; ++i) codes.push_back(static_cast<int16_t>(std::atoi(argv[i])));
  }
  if (checkpoint_prefix.empty()) checkpoints.clear();

  platform::ScriptedDisplay screen;
  if (explore) {
    platform::options().trace = true;
    for (const Entry& e : entries) {
      if (e.press)
        screen.add_press(e.step.key, e.step.mods);
      else
        screen.add_keys(e.step.codes);
    }
  } else {
    screen.add_keys(codes);
  }
  // A checkpoint is the screen the program shows when it asks for the first key after its line.
  size_t next = 0;
  bool failed = false;
  screen.on_key = [&] {
    while (next < checkpoints.size() && checkpoints[next].codes == screen.entries_read()) {
      std::string path = checkpoint_prefix + std::to_string(checkpoints[next].line) +
                         (ends_with(out, ".ppm") ? ".ppm" : ".png");
      if (!write_screen(path, platform::framebuffer())) failed = true;
      ++next;
    }
  };
  platform::set_display(&screen);
  bool ended = false;
  int status = 0;
  try {
    status = curvana_main();
    ended = true;
  } catch (const platform::ScriptedDisplay::Ended&) {
  }
  std::string error;
  const bool written =
      f12 ? ends_with(out, ".png") &&
                platform::write_screen_png(out, platform::framebuffer(), 1, error) &&
                platform::write_screen_png(out.substr(0, out.size() - 4) + "-4x.png",
                                           platform::framebuffer(), platform::kPrintScale, error)
          : write_screen(out, platform::framebuffer());
  if (!written || failed) {
    std::fprintf(stderr, "curvana-render: cannot write the screens\n");
    return 1;
  }
  if (ended)
    std::printf("ended %d\n", status);
  else
    std::printf("waiting\n");
  return 0;
}
