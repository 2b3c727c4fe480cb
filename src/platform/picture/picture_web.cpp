// The page's pictures (platform/picture/picture_web.h): the bytes of F12's files, encoded here
// with the desktop's own writer.
#include "platform/picture/picture_web.h"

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
