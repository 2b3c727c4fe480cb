// Pictures of the screen: the PNG files are exactly the framebuffer, their names and their folder.
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cerrno>
#include <iterator>
#include <set>

#include "platform/picture/palette_png.h"
#include "platform/picture/picture.h"
#include "support/fixture.h"

namespace {

// A PNG read without any conversion: its header, palette and one index per pixel.
struct PaletteImage {
  // The colour type starts at -1, which is no PNG colour type, so a header that was not read
  // cannot pass for a valid one.
  int width = 0, height = 0, colour_type = -1, bit_depth = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  // Row after row without padding, so pixel (x, y) is at y * width + x.
  std::vector<uint8_t> indices;
};

// Returns false when the file does not open, when libpng reports an error, or when a row does not
// come to one byte a pixel. The palette is appended to, so the caller must pass a fresh image.
bool read_palette_png(const std::string& path, PaletteImage& image) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Declared ahead of setjmp, so that a jump back from libpng does not skip the vector's
  // destructor.
  std::vector<png_bytep> rows;
  // A local changed after setjmp has an indeterminate value after longjmp unless it is volatile.
  volatile bool ok = false;
  // setjmp gives 0 on the first pass. An error inside libpng jumps back here with another value,
  // which skips the block and goes on to the clean-up with ok still false.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.colour_type = png_get_color_type(png, info);
    image.bit_depth = png_get_bit_depth(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    // Red goes to the top byte and blue to the lowest, as in palette_rgb: red 1, green 2, blue 3
    // become 0x010203.
    if (png_get_PLTE(png, info, &colours, &count))
      for (int i = 0; i < count; ++i)
        image.palette.push_back(uint32_t{colours[i].red} << 16 | uint32_t{colours[i].green} << 8 |
                                colours[i].blue);
    // Spreads pixels of 1, 2 or 4 bits to one byte each and leaves the index values as they are.
    // It has to be requested before png_read_update_info, which works out the row size used below.
    if (image.bit_depth < 8) png_set_packing(png);
    png_read_update_info(png, info);
    // This guards the buffer: a true-colour row would take three bytes a pixel and run past the
    // width reserved for it.
    if (png_get_rowbytes(png, info) == static_cast<size_t>(image.width)) {
      // Sized once before the row pointers are taken, since a later resize could move the storage
      // and leave them dangling.
      image.indices.resize(static_cast<size_t>(image.width) * image.height);
      for (int y = 0; y < image.height; ++y)
        rows.push_back(image.indices.data() + static_cast<size_t>(y) * image.width);
      png_read_image(png, rows.data());
      ok = true;
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return ok;
}

// The process id in the folder name keeps test programs running at the same time out of each
// other's files. The folder is made here, the named file is not.
std::string scratch(const std::string& name) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("curvana-picture-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

class Picture : public CurvanaTest {
 protected:
  // A screen with every colour, single pixels and text: any slip of a row, a column or an index
  // shows.
  void draw_screen() {
    int16_t driver = DETECT, mode = 0;
    initgraph(&driver, &mode, "");
    // Sixteen bars of 40 columns fill the width exactly: colour 15 covers columns 600 to 639.
    for (int c = 0; c < 16; ++c) {
      setfillstyle(1, static_cast<int16_t>(c));
      bar(static_cast<int16_t>(c * 40), 0, static_cast<int16_t>(c * 40 + 39), 479);
    }
    setcolor(15);
    // The text is in code page 850, where A0 is á and FD is ². The literal is split because the f
    // after \xA0 would otherwise be read as another hex digit of the escape.
    outtextxy(3, 5,
              "Gr\xA0"
              "ficos x\xFD");
    // These come after the bars, which would paint over them. Each differs from the bar under it,
    // and they sit at the edges, where a flipped or shifted picture would misplace them.
    putpixel(0, 0, 14);
    putpixel(639, 479, 1);
    putpixel(1, 479, 12);
    // Falls by a single row over the full width, so both rows hold part of it.
    line(0, 200, 639, 201);
  }
};

TEST_F(Picture, the_exact_file_is_the_framebuffer_in_its_palette) {
  draw_screen();
  const std::string path = scratch("exact.png");
  std::string error;
  ASSERT_TRUE(platform::write_screen_png(path, platform::framebuffer(), 1, error)) << error;
  PaletteImage image;
  ASSERT_TRUE(read_palette_png(path, image));
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_EQ(image.colour_type, PNG_COLOR_TYPE_PALETTE);
  ASSERT_EQ(image.palette.size(), 16u);
  // Entry i must be colour i, otherwise equal indices could still show as different colours.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(image.palette[i], platform::palette_rgb(i)) << i;
  EXPECT_EQ(compare_screens(snapshot(), image.indices, "picture_exact"), "");
  std::filesystem::remove(path);
}

TEST_F(Picture, the_print_copy_is_four_by_four_blocks_of_the_same_pixels) {
  draw_screen();
  const std::string path = scratch("print.png");
  std::string error;
  ASSERT_TRUE(
      platform::write_screen_png(path, platform::framebuffer(), platform::kPrintScale, error))
      << error;
  PaletteImage image;
  ASSERT_TRUE(read_palette_png(path, image));
  // 640 * 4 by 480 * 4. Both sizes are asserted, not just expected, because the loop below indexes
  // by them.
  ASSERT_EQ(image.width, 2560);
  ASSERT_EQ(image.height, 1920);
  ASSERT_EQ(image.palette.size(), 16u);
  const std::vector<uint8_t> screen = snapshot();
  // Mismatches are counted and checked once, so a bad file gives one failure and not one for each
  // of its 4,915,200 pixels.
  int wrong = 0;
  // Dividing by 4 finds the source pixel: (5, 9) in the copy comes from (1, 2) on the screen,
  // index 2 * 640 + 1 = 1281.
  for (int y = 0; y < 1920; ++y)
    for (int x = 0; x < 2560; ++x)
      if (image.indices[static_cast<size_t>(y) * 2560 + x] != screen[(y / 4) * 640 + x / 4])
        ++wrong;
  EXPECT_EQ(wrong, 0);
  std::filesystem::remove(path);
}

TEST_F(Picture, a_file_that_cannot_be_written_is_reported_and_nothing_is_left_behind) {
  draw_screen();
  std::string error;
  // scratch makes only its own folder, so the one named here does not exist and the file cannot be
  // created.
  const std::string missing = scratch("no-such-folder/exact.png");
  EXPECT_FALSE(platform::write_screen_png(missing, platform::framebuffer(), 1, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(missing));
  // A folder where the file would go: written in full, then refused; the folder stays as it was
  // and no partial file remains beside it.
  const std::string taken = scratch("taken.png");
  // The folder has something in it, so it can neither be replaced by a file nor removed as an
  // empty folder without the check below noticing.
  std::filesystem::create_directories(taken + "/inside");
  // Cleared so that the message from the first failure cannot satisfy the check on the second.
  error.clear();
  EXPECT_FALSE(platform::write_screen_png(taken, platform::framebuffer(), 1, error));
  EXPECT_NE(error.find(taken), std::string::npos) << error;
  EXPECT_TRUE(std::filesystem::is_directory(taken + "/inside"));
  EXPECT_FALSE(std::filesystem::exists(taken + ".part"));
  std::filesystem::remove_all(taken);
}

TEST(PictureNames, carry_the_date_and_time_and_never_replace_a_picture) {
  std::tm when{};
  // tm counts years from 1900 and months from 0, so this is 5 January 2026.
  when.tm_year = 2026 - 1900, when.tm_mon = 0, when.tm_mday = 5;
  when.tm_hour = 9, when.tm_min = 4, when.tm_sec = 3;
  struct Case {
    const char* folder;
    // The files that are in the way. Only the lookup passed to picture_paths sees them; the disk
    // is not touched.
    std::set<std::string> existing;
    const char* exact;
    const char* print;
  } cases[] = {
      {"/home/ana/Imagens",
       {},
       "/home/ana/Imagens/curvana-2026-01-05-090403.png",
       "/home/ana/Imagens/curvana-2026-01-05-090403-4x.png"},
      {"/home/ana/",
       {},
       "/home/ana/curvana-2026-01-05-090403.png",
       "/home/ana/curvana-2026-01-05-090403-4x.png"},
      {"/p",
       {"/p/curvana-2026-01-05-090403.png"},
       "/p/curvana-2026-01-05-090403-2.png",
       "/p/curvana-2026-01-05-090403-2-4x.png"},
      // Only the copy is left from before: the pair still moves on together.
      {"/p",
       {"/p/curvana-2026-01-05-090403-4x.png"},
       "/p/curvana-2026-01-05-090403-2.png",
       "/p/curvana-2026-01-05-090403-2-4x.png"},
      {"/p",
       {"/p/curvana-2026-01-05-090403.png", "/p/curvana-2026-01-05-090403-2-4x.png"},
       "/p/curvana-2026-01-05-090403-3.png",
       "/p/curvana-2026-01-05-090403-3-4x.png"},
  };
  // In the last case the plain exact name is taken, and so is the copy's name with -2. One taken
  // name rules out its whole pair, so both names move on to -3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const platform::PicturePaths paths = platform::picture_paths(
        c.folder, when, [&](const std::string& p) { return c.existing.count(p) > 0; });
    EXPECT_EQ(paths.exact, c.exact);
    EXPECT_EQ(paths.print, c.print);
  }
}

TEST(PictureFolder, is_the_pictures_folder_else_home_else_here) {
  // The folders that exist in this test. C3 A3 is ã in UTF-8; no split is needed after it, as o is
  // not a hex digit.
  const std::set<std::string> folders = {"/home/ana", "/home/ana/Imagens", "/home/jo\xC3\xA3o"};
  auto is_folder = [&](const std::string& p) { return folders.count(p) > 0; };
  struct Case {
    const char* xdg_output;
    const char* home;
    const char* folder;
  } cases[] = {
      {"/home/ana/Imagens\n", "/home/ana", "/home/ana/Imagens"},
      {"/home/ana/Imagens", "/home/ana", "/home/ana/Imagens"},
      {"/home/ana\n", "/home/ana", "/home/ana"},           // no pictures folder set up
      {"/home/ana/Pictures\n", "/home/ana", "/home/ana"},  // named but never made
      {"", "/home/ana", "/home/ana"},                      // xdg-user-dir missing
      {"Imagens\n", "/home/ana", "/home/ana"},             // not an absolute path
      {"", "/home/jo\xC3\xA3o", "/home/jo\xC3\xA3o"},
      {"", "", "."},
      {"", "/nowhere", "."},
  };
  // The table takes the choices in turn: the named folder, with or without its line end, if it is
  // an absolute path that exists; then home if that exists; then the current folder.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("xdg-user-dir: '") + c.xdg_output + "', HOME=" + c.home);
    EXPECT_EQ(platform::pictures_folder(c.xdg_output, c.home, is_folder), c.folder);
  }
}

TEST(PictureTitle, names_the_file_in_characters_the_title_can_show) {
  // A path in plain ASCII is shown whole.
  EXPECT_EQ(platform::picture_title(true, "/home/ana/Imagens/curvana-2026-01-05-090403.png"),
            "Curvana - imagem guardada: /home/ana/Imagens/curvana-2026-01-05-090403.png");
  // The ã in the folder makes the title fall back to the file name alone.
  EXPECT_EQ(platform::picture_title(true, "/home/jo\xC3\xA3o/curvana-2026-01-05-090403.png"),
            "Curvana - imagem guardada: curvana-2026-01-05-090403.png");
  // After a failure the title carries no path at all.
  EXPECT_EQ(platform::picture_title(false, "/x/curvana-2026-01-05-090403.png"),
            "Curvana - erro ao guardar a imagem");
}

// The F12 pair through a stand-in file system: where it goes, the fallback, and a pair that is
// whole or not there at all, each with the note the window shows and speech says.
TEST(PicturePair, goes_home_when_the_folder_refuses_and_is_whole_or_not_there) {
  struct Case {
    const char* name;
    bool folder_writable;
    // A failing exact picture stands for trouble at the start. A failing copy comes when the first
    // file is already there and has to be taken back.
    int exact_fails, print_fails;  // the error number each write gives (0: written)
    bool saved;
    const char* folder;
    std::vector<std::string> left;  // the files there afterwards
    std::vector<std::string> note;
    const char* said;
  } cases[] = {
      {"written",
       true,
       0,
       0,
       true,
       "/home/ana/Imagens",
       {"/home/ana/Imagens/curvana-2026-01-05-090403.png",
        "/home/ana/Imagens/curvana-2026-01-05-090403-4x.png"},
       {"Imagem guardada: curvana-2026-01-05-090403.png",
        "e a cópia 4 vezes maior: curvana-2026-01-05-090403-4x.png", "Pasta: /home/ana/Imagens"},
       "Imagem guardada na pasta Imagens."},
      {"the pictures folder cannot be written: the home folder",
       false,
       0,
       0,
       true,
       "/home/ana",
       {"/home/ana/curvana-2026-01-05-090403.png", "/home/ana/curvana-2026-01-05-090403-4x.png"},
       {"Sem permissão na pasta /home/ana/Imagens;",
        "imagem guardada na pasta pessoal: curvana-2026-01-05-090403.png",
        "e a cópia 4 vezes maior: curvana-2026-01-05-090403-4x.png", "Pasta: /home/ana"},
       "Sem permissão na pasta Imagens; imagem guardada na pasta pessoal."},
      {"a full disk after the first file: neither is kept",
       true,
       0,
       ENOSPC,
       false,
       "/home/ana/Imagens",
       {},
       {"Imagem NÃO guardada: disco cheio.", "Pasta: /home/ana/Imagens"},
       "Imagem não guardada: disco cheio. Pasta Imagens."},
      {"no permission at all",
       true,
       EACCES,
       0,
       false,
       "/home/ana/Imagens",
       {},
       {"Imagem NÃO guardada: sem permissão de escrita.", "Pasta: /home/ana/Imagens"},
       "Imagem não guardada: sem permissão de escrita. Pasta Imagens."},
      {"a read-only disk",
       true,
       EROFS,
       0,
       false,
       "/home/ana/Imagens",
       {},
       {"Imagem NÃO guardada: disco só de leitura.", "Pasta: /home/ana/Imagens"},
       "Imagem não guardada: disco só de leitura. Pasta Imagens."},
  };
  std::tm when{};
  // The same moment as in the names test: 126 is 2026 - 1900.
  when.tm_year = 126, when.tm_mon = 0, when.tm_mday = 5, when.tm_hour = 9, when.tm_min = 4,
  when.tm_sec = 3;
  for (const Case& c : cases) {
    // A new empty disk for each case, so no name is taken and none gets a number.
    std::set<std::string> files;
    platform::PictureFileSystem fs;
    fs.exists = [&](const std::string& p) { return files.count(p) > 0; };
    // Only the pictures folder can refuse; the home folder accepts every time, which lets the
    // fallback succeed.
    fs.writable = [&](const std::string& f) {
      return f != "/home/ana/Imagens" || c.folder_writable;
    };
    // Scale 1 marks the exact picture and any other scale the copy. A file appears only when its
    // write returns 0, so a failed write leaves nothing of its own.
    fs.write = [&](const std::string& p, int scale) {
      const int failure = scale == 1 ? c.exact_fails : c.print_fails;
      if (failure == 0) files.insert(p);
      return failure;
    };
    // The full-disk case depends on this: the exact picture was stored, and save_picture_pair must
    // remove it once the copy fails.
    fs.remove = [&](const std::string& p) { files.erase(p); };
    const platform::PictureResult r =
        platform::save_picture_pair("/home/ana/Imagens", "/home/ana", when, fs);
    EXPECT_EQ(r.saved, c.saved) << c.name;
    EXPECT_EQ(r.folder, c.folder) << c.name;
    // The set lists its names sorted, and "-4x.png" comes before ".png" because '-' sorts before
    // '.'. The expected list is written exact first, so a sorted copy of it is compared.
    EXPECT_EQ(std::vector<std::string>(files.begin(), files.end()), [&] {
      std::vector<std::string> v = c.left;
      std::sort(v.begin(), v.end());
      return v;
    }()) << c.name;
    EXPECT_EQ(platform::picture_note(r), c.note) << c.name;
    EXPECT_EQ(platform::picture_speech(r), c.said) << c.name;
  }
}

TEST(PictureNote, a_long_folder_keeps_its_end_within_the_screens_columns) {
  platform::PictureResult r;
  r.saved = true;
  // 10 + 80 + 18 = 108 characters, too long for one line of the note even before "Pasta: " is
  // added.
  r.folder = "/home/ana/" + std::string(80, 'x') + "/Imagens da escola";
  r.exact = r.folder + "/curvana-2026-01-05-090403.png";
  r.print = r.folder + "/curvana-2026-01-05-090403-4x.png";
  const std::vector<std::string> note = platform::picture_note(r);
  // Asserted because the lines below index note[2].
  ASSERT_EQ(note.size(), 3u);
  EXPECT_TRUE(note[2].starts_with("Pasta: ...")) << note[2];
  EXPECT_TRUE(note[2].ends_with("/Imagens da escola")) << note[2];
  // "Pasta: ..." takes 10 of the 76 places, which leaves 66 for the end of the folder: 48 of the
  // x's and the 18 characters of "/Imagens da escola".
  EXPECT_EQ(note[2].size(), 76u);
}

}  // namespace

namespace {

// PNG stores its numbers with the highest byte first: 0, 0, 2, 128 is 640. Each byte is widened
// before its shift, since 0x80 shifted by 24 would overflow an int. The caller makes sure that
// four bytes are there.
uint32_t big_endian(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// A file that cannot be opened gives an empty vector, not an error. Binary mode keeps the bytes
// from being translated.
std::vector<uint8_t> file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The chunks as zlib checks them, independently of the writer: the signature, IHDR of four bits
// a palette pixel, the 16 colours, the image data inflating to filtered rows of packed indices,
// IEND, and nothing else.
TEST_F(Picture, the_file_is_a_four_bit_palette_png_of_four_chunks_with_their_checksums) {
  draw_screen();
  for (int scale : {1, platform::kPrintScale}) {
    SCOPED_TRACE(scale);
    const std::vector<uint8_t> png =
        platform::palette_png(platform::framebuffer(), 640, 480, 640, scale);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.begin() + 8),
              (std::vector<uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    std::vector<std::string> types;
    std::vector<uint8_t> header, palette, data;
    // Starts after the 8 signature bytes. A chunk is 4 bytes of length, 4 of type, the body and 4
    // of checksum, so 12 + length in all; the empty IEND takes exactly 12.
    for (size_t at = 8; at + 12 <= png.size();) {
      const uint32_t length = big_endian(png, at);
      // The length comes from the file itself, so it is checked before the checksum and the body
      // are read with it.
      ASSERT_LE(at + 12 + length, png.size());
      const std::string type(png.begin() + at + 4, png.begin() + at + 8);
      types.push_back(type);
      // The checksum covers the type and the body but not the length field, hence the start at at
      // + 4 and the 4 extra bytes.
      const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + at + 4, length + 4));
      EXPECT_EQ(big_endian(png, at + 8 + length), crc) << type;
      std::vector<uint8_t> body(png.begin() + at + 8, png.begin() + at + 8 + length);
      if (type == "IHDR") header = body;
      if (type == "PLTE") palette = body;
      if (type == "IDAT") data.insert(data.end(), body.begin(), body.end());
      at += 12 + length;
    }
    // This also shows that the image data came in a single IDAT, although the loop would have
    // joined several.
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "PLTE", "IDAT", "IEND"}));
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(big_endian(header, 0), 640u * scale);
    EXPECT_EQ(big_endian(header, 4), 480u * scale);
    // Four bits a pixel, colour type 3 for a palette, then compression, filter method and
    // interlacing, all 0.
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 8, header.end()),
              (std::vector<uint8_t>{4, 3, 0, 0, 0}));
    ASSERT_EQ(palette.size(), 48u);
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(
          uint32_t{palette[3 * i]} << 16 | uint32_t{palette[3 * i + 1]} << 8 | palette[3 * i + 2],
          platform::palette_rgb(i));
    // One filter byte, then two pixels to a byte: 321 bytes at scale 1 and 1281 at scale 4.
    const size_t row = 1 + 320 * scale;
    // The spare byte lets data that is one byte too long inflate and then fail the size check;
    // anything longer makes uncompress fail.
    std::vector<uint8_t> rows(row * 480 * scale + 1);
    // Goes in as the room in the buffer and comes back as the number of bytes inflated.
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, data.data(), data.size()), Z_OK);
    ASSERT_EQ(size, row * 480 * scale);
    const std::vector<uint8_t> screen = snapshot();
    int wrong = 0;
    for (int y = 0; y < 480 * scale; ++y) {
      wrong += rows[y * row] != 0;  // no filter
      for (int x = 0; x < 640 * scale; ++x) {
        // The left pixel of a pair is in the high four bits. For x = 5 the byte is 1 + 5 / 2 = 3,
        // after the filter byte, and the pixel is its low half.
        const uint8_t pair = rows[y * row + 1 + x / 2];
        wrong += (x % 2 ? pair & 15 : pair >> 4) != screen[(y / scale) * 640 + x / scale];
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The icons' rectangles: any width (an odd one ends its rows in half a byte), rows a stride
// apart, any scale.
TEST(PalettePng, any_rectangle_of_a_larger_picture_at_any_scale) {
  std::vector<uint8_t> pixels(7 * 4);
  // Steps of 5 modulo 16 make any 16 pixels in a row differ, and a pixel differs from the one
  // below it by 3. The 0x30 sets bits above the index, which must not reach the file: i = 3 gives
  // 0x3F, written as 15.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i * 5) % 16 | 0x30);
  struct Case {
    // Widths below 7 leave columns at the end of each source row that must be skipped. 5 wide at
    // scale 3 makes 15, an odd width even after scaling.
    int width, height, scale;
  } cases[] = {{7, 4, 1}, {5, 3, 1}, {5, 3, 3}, {1, 1, 2}, {2, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " x" +
                 std::to_string(c.scale));
    const std::string path = scratch("rectangle.png");
    std::string error;
    ASSERT_TRUE(
        platform::write_indexed_png(path, pixels.data(), c.width, c.height, 7, c.scale, error))
        << error;
    PaletteImage image;
    ASSERT_TRUE(read_palette_png(path, image));
    ASSERT_EQ(image.width, c.width * c.scale);
    ASSERT_EQ(image.height, c.height * c.scale);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        ASSERT_EQ(image.indices[y * image.width + x], pixels[(y / c.scale) * 7 + x / c.scale] & 15)
            << x << "," << y;
    std::filesystem::remove(path);
  }
}

// What the page downloads (picture_files, compiled into it) is what F12 writes, byte for byte,
// under the names F12 gives when no file is in the way.
TEST_F(Picture, the_pages_pair_is_f12s_files_byte_for_byte) {
  draw_screen();
  std::tm when{};
  when.tm_year = 2026 - 1900, when.tm_mon = 11, when.tm_mday = 22;
  when.tm_hour = 13, when.tm_min = 45, when.tm_sec = 1;
  const std::string folder = scratch("pair");
  std::filesystem::create_directories(folder);
  platform::PictureFileSystem fs;
  fs.exists = [](const std::string& p) { return std::filesystem::exists(p); };
  fs.writable = [](const std::string&) { return true; };
  fs.write = [](const std::string& path, int scale) {
    std::string error;
    // Stays 0, which means written, unless write_screen_png reports an error number through the
    // pointer.
    int failure = 0;
    platform::write_screen_png(path, platform::framebuffer(), scale, error, &failure);
    return failure;
  };
  fs.remove = [](const std::string& p) { std::filesystem::remove(p); };
  // The folder is new and empty, so the names get no number; the page's names can only match under
  // that condition. The home folder is left empty.
  const platform::PictureResult saved = platform::save_picture_pair(folder, "", when, fs);
  ASSERT_TRUE(saved.saved) << saved.reason;
  // Nothing is drawn between the two calls, so both pairs are made from the same framebuffer and
  // the same time.
  const auto page = platform::picture_files(platform::framebuffer(), when);
  EXPECT_EQ(page[0].name, "curvana-2026-12-22-134501.png");
  EXPECT_EQ(page[1].name, "curvana-2026-12-22-134501-4x.png");
  EXPECT_EQ(folder + "/" + page[0].name, saved.exact);
  EXPECT_EQ(folder + "/" + page[1].name, saved.print);
  // Compared inside EXPECT_TRUE, so a mismatch prints the label and not the contents of two
  // picture files.
  EXPECT_TRUE(page[0].bytes == file_bytes(saved.exact)) << "the exact picture";
  EXPECT_TRUE(page[1].bytes == file_bytes(saved.print)) << "the 4x copy";
  std::filesystem::remove_all(folder);
}
