// The page's pictures (platform/picture/picture_web.h): the bytes of F12's files, encoded here
// with the desktop's own writer.
#include "platform/picture/picture_web.h"

#include <emscripten.h>

#include "platform/library/graphics.h"

namespace platform {

namespace {

std::array<PictureFile, 2>& pictures() {
  static std::array<PictureFile, 2> pair;
  return pair;
}

}  // namespace

void take_page_pictures() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  pictures() = picture_files(framebuffer(), local);
}

const PictureFile& page_picture(int which) {
  return pictures()[which == 1 ? 1 : 0];
}

}  // namespace platform

// The page's exports of the pictures.
extern "C" {

// Takes the pair of the screen as it stands.
EMSCRIPTEN_KEEPALIVE void curvana_picture_take() {
  platform::take_page_pictures();
}
// File `which` of it (0 the exact picture, 1 the 4x copy): its name (ASCII, NUL-terminated), its
// PNG bytes and their count.
EMSCRIPTEN_KEEPALIVE const char* curvana_picture_name(int which) {
  return platform::page_picture(which).name.c_str();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* curvana_picture_bytes(int which) {
  return platform::page_picture(which).bytes.data();
}
EMSCRIPTEN_KEEPALIVE int curvana_picture_size(int which) {
  return static_cast<int>(platform::page_picture(which).bytes.size());
}
}
