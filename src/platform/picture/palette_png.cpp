// Palette PNG bytes (platform/picture/palette_png.h).
//
// The deflate step is stb_image_write's (Debian's libstb-dev: one header, compiled here). The
// page cannot have zlib or libpng: the packaged emscripten offers them only as ports it would
// download. One compressor compiled into both builds gives both the very same bytes, where zlib
// on the desktop and the browser's CompressionStream in the page would give two different files
// of the same picture. Its deflate has fixed Huffman codes only, so the files are larger than
// zlib's would be, though small still: the plot of the tests' picture script comes to 5.4 kB and
// 35 kB, where zlib's default level gives 3.9 kB and 17 kB.
#include "platform/picture/palette_png.h"

#include <cstdlib>
#include <cstring>

#include "platform/library/graphics.h"

// Only the compressor and the CRC of the PNG writer are used; its file functions are left out.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

namespace {

// stb's own setting for its PNG writer: hash chains of 16 places.
constexpr int kQuality = 8;

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// A chunk: its length, type and data, and the CRC of type and data.
void chunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, size_t length) {
  put32(out, static_cast<uint32_t>(length));
  const size_t from = out.size();
  out.insert(out.end(), type, type + 4);
  if (length) out.insert(out.end(), data, data + length);
  put32(out, stbiw__crc32(out.data() + from, static_cast<int>(length + 4)));
}

}  // namespace

std::vector<uint8_t> palette_png(const uint8_t* pixels, int source_width, int source_height,
                                 int stride, int scale) {
  const uint32_t width = static_cast<uint32_t>(source_width * scale);
  const uint32_t height = static_cast<uint32_t>(source_height * scale);
  // Each row: filter type 0 (none, as for any palette picture: its indices are no quantities to
  // predict), then two pixels a byte, the left one in the high half.
  const size_t row_bytes = 1 + (width + 1) / 2;
  std::vector<uint8_t> raw(row_bytes * height, 0);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = raw.data() + y * row_bytes + 1;
    const uint8_t* source = pixels + static_cast<size_t>(y / scale) * stride;
    for (uint32_t x = 0; x < width; ++x)
      row[x / 2] |= static_cast<uint8_t>((source[x / scale] & 15) << (x % 2 ? 0 : 4));
  }
  int packed_length = 0;
  unsigned char* packed =
      stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &packed_length, kQuality);
  if (!packed) return {};  // out of memory

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32(header, width);
  put32(header, height);
  // 4 bits a pixel, palette colours, deflate, adaptive filtering, not interlaced.
  header.insert(header.end(), {4, 3, 0, 0, 0});
  chunk(out, "IHDR", header.data(), header.size());
  uint8_t colours[16 * 3];
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = palette_rgb(i);
    colours[3 * i] = static_cast<uint8_t>(rgb >> 16);
    colours[3 * i + 1] = static_cast<uint8_t>(rgb >> 8);
    colours[3 * i + 2] = static_cast<uint8_t>(rgb);
  }
  chunk(out, "PLTE", colours, sizeof colours);
  chunk(out, "IDAT", packed, static_cast<size_t>(packed_length));
  std::free(packed);
  chunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace platform
