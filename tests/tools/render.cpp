// curvana-render: runs the program on the scripted display and writes the screen it shows when
// its keys run out (or when it ends).
//
//   curvana-render OUT [CODE...]                 key codes in decimal
//   curvana-render --script FILE.keys OUT         a key script (tools/keyscript.h)
//   curvana-render --script FILE.keys --checkpoints PREFIX OUT
//       also writes PREFIX1.EXT, PREFIX2.EXT, ... : the screen at each wait-plot of the script
//   curvana-render --script FILE.keys --print-codes
//       prints the codes of every step, one step a line, and runs nothing
//
// OUT ending in ".ppm" is written as binary RGB PPM, anything else as PNG. The last line on
// standard output says how the run stopped: "waiting" (for a key, the screen written is the one
// shown) or "ended N" (main returned N).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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
  if (ends_with(path, ".ppm")) return write_ppm(path, indices);
  return testing_support::write_indexed_png(path, indices, platform::kWidth, platform::kHeight);
}

int usage() {
  std::fprintf(stderr,
               "usage: curvana-render OUT [CODE...]\n"
               "       curvana-render --script FILE.keys [--checkpoints PREFIX] OUT\n"
               "       curvana-render --script FILE.keys --print-codes\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string script_path, checkpoint_prefix, out;
  bool print_codes = false;
  Keys codes;
  std::vector<size_t> checkpoints;  // number of codes read before each wait-plot

  int i = 1;
  for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
    std::string opt = argv[i];
    if (opt == "--script" && i + 1 < argc) {
      script_path = argv[++i];
    } else if (opt == "--checkpoints" && i + 1 < argc) {
      checkpoint_prefix = argv[++i];
    } else if (opt == "--print-codes") {
      print_codes = true;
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
      if (s.kind == keyscript::Step::WaitPlot) checkpoints.push_back(codes.size());
      codes.insert(codes.end(), s.codes.begin(), s.codes.end());
    }
    if (print_codes) return 0;
    if (i + 1 != argc) return usage();
    out = argv[i];
  } else {
    if (i >= argc || print_codes || !checkpoint_prefix.empty()) return usage();
    out = argv[i++];
    for (; i < argc; ++i) codes.push_back(static_cast<int16_t>(std::atoi(argv[i])));
  }

  platform::ScriptedDisplay screen;
  screen.add_keys(codes);
  // A checkpoint is the screen the program shows when it asks for the first key after it.
  size_t next = 0;
  bool failed = false;
  auto take_checkpoints = [&] {
    while (next < checkpoints.size() && checkpoints[next] == screen.keys_read()) {
      ++next;
      std::string ext = ends_with(out, ".ppm") ? ".ppm" : ".png";
      std::string path = checkpoint_prefix + std::to_string(next) + ext;
      if (!checkpoint_prefix.empty() && !write_screen(path, platform::framebuffer())) failed = true;
    }
  };
  screen.on_key = take_checkpoints;
  platform::set_display(&screen);
  const char* result = "waiting";
  int status = 0;
  try {
    status = curvana_main();
    result = "ended";
  } catch (const platform::ScriptedDisplay::Ended&) {
  }
  if (next < checkpoints.size()) {
    std::fprintf(stderr, "curvana-render: the program read no key after wait-plot %zu\n", next + 1);
    failed = true;
  }
  if (!write_screen(out, platform::framebuffer()) || failed) return 1;
  if (std::strcmp(result, "ended") == 0)
    std::printf("ended %d\n", status);
  else
    std::printf("waiting\n");
  return 0;
}
