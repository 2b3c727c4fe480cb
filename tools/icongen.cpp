// Build tool: writes the program's icon (platform/present/icon.h) as PNG files at the usual icon
// sizes. Usage: icongen OUTPUT-FOLDER SIZE...   (writes OUTPUT-FOLDER/curvana-SIZE.png)
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/library/graphics.h"
#include "platform/present/icon.h"
#include "platform/picture/picture.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: icongen OUTPUT-FOLDER SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > platform::kHeight) {
      std::fprintf(stderr, "icongen: size %s is not between 16 and %d\n", argv[i],
                   platform::kHeight);
      return 2;
    }
    const std::vector<uint8_t> pixels = platform::icon_pixels(size);
    const std::string path = std::string(argv[1]) + "/curvana-" + argv[i] + ".png";
    std::string error;
    if (!platform::write_indexed_png(path, pixels.data(), size, size, size, 1, error)) {
      std::fprintf(stderr, "icongen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
