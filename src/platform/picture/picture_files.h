// The picture of the screen as files: their names and their bytes, the same on the desktop (F12)
// and in the page ("Guardar imagem").
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// The 4x copy beside the exact one: square blocks of 4x4 pixels, large enough to print sharp.
constexpr int kPrintScale = 4;

// The two file names for a picture taken at `when` (local time), in `folder` (none: "").
// curvana-2026-12-22-134501.png and curvana-2026-12-22-134501-4x.png. When either exists
// already (two pictures within a second), "-2", "-3"... follows the time.
struct PicturePaths {
  std::string exact, print;
};
PicturePaths picture_paths(const std::string& folder, const std::tm& when,
                           const std::function<bool(const std::string&)>& exists);

// One file of the picture: its name and its PNG bytes.
struct PictureFile {
  std::string name;
  std::vector<uint8_t> bytes;
};

// The pair for the 640x480 screen of palette indices `screen` taken at `when`, as the page saves
// it: the exact picture and the 4x copy, named as picture_paths() names them with no folder.
std::array<PictureFile, 2> picture_files(const uint8_t* screen, const std::tm& when);

}  // namespace platform
