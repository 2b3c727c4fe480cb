// The picture's files (platform/picture/picture_files.h).
#include "platform/picture/picture_files.h"

#include "platform/library/graphics.h"
#include "platform/picture/palette_png.h"

namespace platform {

// Builds a timestamped base name and tries numbered variants until both files of a pair are free.
// picture_files() takes its names from here with no folder, then encodes the same screen twice, at
// scale 1 and at kPrintScale.
PicturePaths picture_paths(const std::string& folder, const std::tm& when,
                           const std::function<bool(const std::string&)>& exists) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &when);
  std::string base = folder;
  // An empty folder gets no slash, which would turn the name into a path at the root.
  if (!base.empty() && base.back() != '/') base += '/';
  base += std::string("curvana-") + stamp;
  // There is no upper bound: the loop ends only when `exists` denies both names.
  for (int n = 1;; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    PicturePaths paths{name + ".png", name + "-4x.png"};
    if (!exists(paths.exact) && !exists(paths.print)) return paths;
  }
}

std::array<PictureFile, 2> picture_files(const uint8_t* screen, const std::tm& when) {
  // A page's downloads never meet a file of the same name: the browser renames its own.
  const PicturePaths names = picture_paths("", when, [](const std::string&) { return false; });
  return {PictureFile{names.exact, palette_png(screen, kWidth, kHeight, kWidth, 1)},
          PictureFile{names.print, palette_png(screen, kWidth, kHeight, kWidth, kPrintScale)}};
}

}  // namespace platform
