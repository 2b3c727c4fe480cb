// PNG files through libpng's simplified API.
#include "support/png_image.h"

#include <png.h>

#include "platform/library/graphics.h"

namespace testing_support {

// Unpacks each pixel into three bytes, red first, so 0x123456 becomes 0x12, 0x34, 0x56.
bool write_rgb_png(const std::string& path, const std::vector<uint32_t>& rgb, int width,
                   int height) {
  std::vector<png_byte> bytes(static_cast<size_t>(width) * height * 3);
  // Both bounds matter when rgb does not hold width * height pixels: missing pixels stay zero,
  // which is black, and surplus ones are dropped.
  for (size_t i = 0; i < rgb.size() && i * 3 + 2 < bytes.size(); ++i) {
    bytes[i * 3] = (rgb[i] >> 16) & 0xFF;
    bytes[i * 3 + 1] = (rgb[i] >> 8) & 0xFF;
    bytes[i * 3 + 2] = rgb[i] & 0xFF;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 tells libpng that rows are packed without padding, as the buffer above is
  // laid out.
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// Looks every index up in the palette and leaves the file to write_rgb_png; indices must point to
// at least width * height bytes.
bool write_indexed_png(const std::string& path, const uint8_t* indices, int width, int height) {
  std::vector<uint32_t> rgb(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = platform::palette_rgb(indices[i]);
  return write_rgb_png(path, rgb, width, height);
}

bool write_palette_png(const std::string& path, const uint8_t* indices, int width, int height) {
  png_byte colours[16 * 3];
  for (int i = 0; i < 16; ++i) {
    uint32_t rgb = platform::palette_rgb(i);
    colours[3 * i] = (rgb >> 16) & 0xFF;
    colours[3 * i + 1] = (rgb >> 8) & 0xFF;
    colours[3 * i + 2] = rgb & 0xFF;
  }
  // A copy, so that the masking below leaves the caller's screen untouched.
  std::vector<png_byte> pixels(indices, indices + static_cast<size_t>(width) * height);
  for (png_byte& p : pixels) p &= 15;  // the screen holds nothing else; the colour map has 16
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, colours) != 0;
}

// Once the file has been read, width, height and indices are already changed even if an unknown
// colour then makes this return false.
bool read_palette_png(const std::string& path, std::vector<uint8_t>& indices, int& width,
                      int& height) {
  std::vector<uint32_t> rgb;
  if (!read_rgb_png(path, rgb, width, height)) return false;
  indices.resize(rgb.size());
  for (size_t i = 0; i < rgb.size(); ++i) {
    int found = -1;
    // Stops at the first match, so the lowest index wins if two entries share a colour.
    for (int c = 0; c < 16 && found < 0; ++c)
      if (platform::palette_rgb(c) == rgb[i]) found = c;
    if (found < 0) return false;
    indices[i] = static_cast<uint8_t>(found);
  }
  return true;
}

bool read_rgb_png(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Must follow the begin call, which fills in the file's own format, and precede PNG_IMAGE_SIZE,
  // which depends on it: three bytes per pixel here.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  // Releases libpng's read state on success and on failure, so neither return needs
  // png_image_free.
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  rgb.resize(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = (uint32_t{bytes[i * 3]} << 16) | (uint32_t{bytes[i * 3 + 1]} << 8) | bytes[i * 3 + 2];
  return true;
}

}  // namespace testing_support
