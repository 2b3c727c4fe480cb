// Build tool: turns a PSF version 1 console font of 256 glyphs, 8 pixels high, into a C++ table.
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fontgen FONT.psf OUT.cpp\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "fontgen: cannot read %s (Debian package console-data)\n", argv[1]);
    return 1;
  }
  std::vector<unsigned char> data;
  for (int ch; (ch = std::fgetc(in)) != EOF;) data.push_back(static_cast<unsigned char>(ch));
  std::fclose(in);
  // PSF1 header: magic 0x36 0x04, mode, bytes per glyph. Mode bit 0 would mean 512 glyphs.
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04 || (data[2] & 1) != 0 || data[3] != 8 ||
      data.size() < 4 + 256 * 8) {
    std::fprintf(stderr, "fontgen: %s is not a 256-glyph 8x8 PSF1 font\n", argv[1]);
    return 1;
  }
  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) return 1;
  std::fprintf(out,
               "// Generated from the code page 850 8x8 console font; do not edit.\n"
               "#include \"platform/library/font.h\"\n\n"
               "namespace platform {\nconst unsigned char font8x8[256][8] = {\n");
  for (int g = 0; g < 256; ++g) {
    std::fprintf(out, "    {");
    for (int row = 0; row < 8; ++row)
      std::fprintf(out, "0x%02X%s", data[4 + g * 8 + row], row < 7 ? ", " : "");
    std::fprintf(out, "},\n");
  }
  std::fprintf(out, "};\n}  // namespace platform\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
