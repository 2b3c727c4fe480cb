// curvana-render OUT.png [CODE...]: runs the program on the scripted display with the given key
// codes (decimal) and writes the screen it shows when the codes run out (or when it ends).
#include <cstdio>
#include <cstdlib>

#include "support/fixture.h"
#include "support/png_image.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: curvana-render OUT.png [CODE...]\n");
    return 2;
  }
  platform::ScriptedDisplay screen;
  Keys codes;
  for (int i = 2; i < argc; ++i) codes.push_back(static_cast<int16_t>(std::atoi(argv[i])));
  screen.add_keys(codes);
  platform::set_display(&screen);
  try {
    curvana_main();
  } catch (const platform::ScriptedDisplay::Ended&) {
  }
  if (!testing_support::write_indexed_png(argv[1], platform::framebuffer(), platform::kWidth,
                                          platform::kHeight))
    return 1;
  return 0;
}
