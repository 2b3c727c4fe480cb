// The displays' shared present path on a fake surface: after any run of drawing and presents the
// surface holds the screen at its placement with black margins, whether a present wrote
// everything or only changed tiles; it writes nothing outside the areas it reports; and what it
// writes when (new targets, new placements, nothing drawn) follows one table.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/host/present_path.h"
#include "platform/library/graphics.h"
#include "platform/present/placement.h"
#include "platform/present/scaler.h"

namespace {

using platform::Placement;
using platform::Presented;
using platform::PresentPath;
using platform::Rect;
using platform::Target;

constexpr int W = platform::kWidth, H = platform::kHeight;
constexpr uint32_t kUntouched = 0x5A5A5A5Au;

// A window surface of w x h pixels with rows `pad` pixels longer, the padding never to be written.
struct FakeSurface {
  FakeSurface(int w, int h, int pad = 3, platform::PixelOrder order = platform::kArgbOrder)
      : w(w),
        h(h),
        pitch(w + pad),
        order(order),
        pixels(static_cast<size_t>(pitch) * h, kUntouched) {}
  Target target() { return Target{this, w, h, pixels.data(), pitch, order}; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * pitch + x]; }
  int w, h, pitch;
  platform::PixelOrder order;
  std::vector<uint32_t> pixels;
};

// The screen as the surface should show it: every pixel converted at the placement, the rest black.
std::vector<uint32_t> expected(const std::vector<uint8_t>& screen, const FakeSurface& s,
                               const Placement& where) {
  uint32_t colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = s.order.pixel(platform::palette_rgb(i));
  std::vector<uint32_t> out(static_cast<size_t>(s.w) * s.h, s.order.pixel(0));
  platform::Scaler scaler;
  scaler.place(where);
  scaler.convert(screen.data(), Rect{0, 0, W, H}, colours, out.data(), s.w);
  return out;
}

void expect_shows(const FakeSurface& s, const std::vector<uint8_t>& screen, const Placement& where,
                  const std::string& when) {
  const std::vector<uint32_t> want = expected(screen, s, where);
  int wrong = 0, first_x = -1, first_y = -1;
  for (int y = 0; y < s.h; ++y) {
    for (int x = 0; x < s.w; ++x)
      if (s.at(x, y) != want[static_cast<size_t>(y) * s.w + x] && wrong++ == 0)
        first_x = x, first_y = y;
    for (int x = s.w; x < s.pitch; ++x)
      ASSERT_EQ(s.at(x, y), kUntouched) << when << ": padding written";
  }
  EXPECT_EQ(wrong, 0) << when << ": " << wrong << " pixels differ, the first at (" << first_x
                      << ", " << first_y << ")";
}

void draw_random_strokes(std::vector<uint8_t>& screen, std::mt19937& random) {
  const int strokes = static_cast<int>(random() % 6);
  for (int i = 0; i < strokes; ++i) {
    const int x = static_cast<int>(random() % W), y = static_cast<int>(random() % H);
    const int w = 1 + static_cast<int>(random() % 40), h = 1 + static_cast<int>(random() % 40);
    const uint8_t colour = static_cast<uint8_t>(random() % 16);
    for (int yy = y; yy < std::min(H, y + h); ++yy)
      for (int xx = x; xx < std::min(W, x + w); ++xx) screen[yy * W + xx] = colour;
  }
}

TEST(PresentPath, the_surface_shows_the_screen_after_any_run_of_drawing_and_presents) {
  std::mt19937 random(23);
  std::vector<uint8_t> screen(W * H, 1);
  FakeSurface big(1293, 970), small(800, 600), whole(1280, 960);
  FakeSurface* surfaces[] = {&big, &small, &whole};
  PresentPath path;
  FakeSurface* s = surfaces[0];
  for (int step = 0; step < 300; ++step) {
    if (random() % 25 == 0) s = surfaces[random() % 3];  // a resize: a new surface
    const bool whole_scale = s == &whole && step % 2 == 0;
    const Placement where = platform::place(s->w, s->h, whole_scale);
    draw_random_strokes(screen, random);
    if (random() % 40 == 0) path.invalidate();
    path.present(screen.data(), true, s->target(), where);
    expect_shows(*s, screen, where, "step " + std::to_string(step));
    if (HasFatalFailure()) return;
  }
}

// A changed-tiles present writes its reported areas and nothing else.
TEST(PresentPath, writes_nothing_outside_the_areas_it_reports) {
  std::vector<uint8_t> screen(W * H, 1);
  FakeSurface s(1366, 768);
  const Placement where = platform::place(s.w, s.h, false);
  PresentPath path;
  path.present(screen.data(), true, s.target(), where);
  const std::vector<uint32_t> before = s.pixels;
  screen[100 * W + 100] = 4, screen[400 * W + 600] = 14;
  const Presented p = path.present(screen.data(), true, s.target(), where);
  ASSERT_FALSE(p.everything);
  ASSERT_EQ(p.count, 2);
  auto inside = [&](int x, int y) {
    for (int i = 0; i < p.count; ++i) {
      const Rect& r = p.areas[i];
      if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    }
    return false;
  };
  int outside = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (!inside(x, y) && s.at(x, y) != before[static_cast<size_t>(y) * s.pitch + x]) ++outside;
  EXPECT_EQ(outside, 0);
  expect_shows(s, screen, where, "after two pixels changed");
}

// When a present writes everything, only changed tiles, or nothing.
TEST(PresentPath, writes_everything_only_for_a_new_target_placement_or_invalidation) {
  enum class Then { kNothing, kEverything, kTiles };
  struct Case {
    const char* what;
    bool resize, move, invalidate, drawn, change_pixel;
    Then then;
  } cases[] = {
      {"nothing drawn", false, false, false, false, false, Then::kNothing},
      {"drawn over with the same pixels", false, false, false, true, false, Then::kNothing},
      {"a pixel drawn", false, false, false, true, true, Then::kTiles},
      {"a pixel changed but nothing said drawn", false, false, false, false, true, Then::kNothing},
      {"a new size, nothing drawn", true, false, false, false, false, Then::kEverything},
      {"another placement, nothing drawn", false, true, false, false, false, Then::kEverything},
      {"invalidated, nothing drawn", false, false, true, false, false, Then::kEverything},
      {"invalidated and a pixel drawn", false, false, true, true, true, Then::kEverything},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> screen(W * H, 2);
    FakeSurface first(1024, 768), resized(1280, 800);
    PresentPath path;
    const Placement where = platform::place(first.w, first.h, false);
    ASSERT_TRUE(path.present(screen.data(), false, first.target(), where).everything) << c.what;
    FakeSurface& s = c.resize ? resized : first;
    Placement now = platform::place(s.w, s.h, false);
    if (c.move) now = platform::place(s.w, s.h, true);
    if (c.invalidate) path.invalidate();
    if (c.change_pixel) screen[5 * W + 5] = 9;
    const Presented p = path.present(screen.data(), c.drawn, s.target(), now);
    const Then got = p.count == 0   ? Then::kNothing
                     : p.everything ? Then::kEverything
                                    : Then::kTiles;
    EXPECT_EQ(static_cast<int>(got), static_cast<int>(c.then)) << c.what;
    if (p.everything) {
      ASSERT_EQ(p.count, 1) << c.what;
      EXPECT_EQ(p.areas[0].w, s.w) << c.what;
      EXPECT_EQ(p.areas[0].h, s.h) << c.what;
    }
    EXPECT_EQ(path.placement(), c.then == Then::kNothing ? where : now) << c.what;
  }
}

// A window too small to show anything presents nothing, and owes the whole picture once it can.
TEST(PresentPath, an_empty_placement_presents_nothing_and_the_next_one_everything) {
  std::vector<uint8_t> screen(W * H, 3);
  FakeSurface s(800, 600), tiny(1, 1);
  PresentPath path;
  path.present(screen.data(), true, s.target(), platform::place(s.w, s.h, false));
  const Placement none = platform::place(tiny.w, tiny.h, false);
  ASSERT_TRUE(none.empty());
  EXPECT_EQ(path.present(screen.data(), true, tiny.target(), none).count, 0);
  const Presented back =
      path.present(screen.data(), false, s.target(), platform::place(800, 600, false));
  EXPECT_TRUE(back.everything);
  expect_shows(s, screen, platform::place(800, 600, false), "back from the empty placement");
}

// The page's canvas takes red, green, blue, alpha in memory order; SDL's ARGB8888 a word of
// 0xAARRGGBB. The same screen comes out in each target's own order.
TEST(PresentPath, writes_the_colours_in_the_order_the_target_gives) {
  std::vector<uint8_t> screen(W * H, 0);
  screen[0] = 4;   // red: 0xAA0000
  screen[1] = 14;  // yellow: 0xFFFF55
  const uint32_t red = platform::palette_rgb(4), yellow = platform::palette_rgb(14);
  const struct {
    const char* what;
    platform::PixelOrder order;
    uint32_t red, yellow, black;
  } cases[] = {
      {"ARGB8888", platform::kArgbOrder, 0xFF000000u | red, 0xFF000000u | yellow, 0xFF000000u},
      {"canvas RGBA bytes", platform::kCanvasOrder,
       0xFF000000u | (red & 0xFF) << 16 | (red & 0xFF00) | (red >> 16),
       0xFF000000u | (yellow & 0xFF) << 16 | (yellow & 0xFF00) | (yellow >> 16), 0xFF000000u},
      {"XBGR8888 without alpha", platform::PixelOrder{0, 8, 16, 0},
       (red & 0xFF) << 16 | (red & 0xFF00) | (red >> 16),
       (yellow & 0xFF) << 16 | (yellow & 0xFF00) | (yellow >> 16), 0},
  };
  for (const auto& c : cases) {
    FakeSurface s(W + 20, H, 0, c.order);  // scale 1, a margin of 10 at each side
    PresentPath path;
    path.present(screen.data(), true, s.target(), platform::place(s.w, s.h, true));
    EXPECT_EQ(s.at(10, 0), c.red) << c.what;
    EXPECT_EQ(s.at(11, 0), c.yellow) << c.what;
    EXPECT_EQ(s.at(0, 0), c.black) << c.what << ": the margin";
  }
  // On a little-endian machine the canvas order is R, G, B, A in memory.
  const uint32_t word = platform::kCanvasOrder.pixel(0x112233);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&word);
  if (bytes[3] == 0xFF) {
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[1], 0x22);
    EXPECT_EQ(bytes[2], 0x33);
  }
}

// A target with no pixels of its own (a texture, the canvas) gets the path's buffer, which holds
// the same picture a surface would.
TEST(PresentPath, a_target_without_pixels_is_written_to_the_paths_own_buffer) {
  std::mt19937 random(7);
  std::vector<uint8_t> screen(W * H, 5);
  FakeSurface reference(960, 720, 0);
  PresentPath path;
  int texture = 0;  // the identity of the fake texture
  const Placement where = platform::place(960, 720, false);
  for (int step = 0; step < 20; ++step) {
    draw_random_strokes(screen, random);
    path.present(screen.data(), true, Target{&texture, 960, 720, nullptr, 0, platform::kArgbOrder},
                 where);
    std::copy(path.pixels(), path.pixels() + reference.pixels.size(), reference.pixels.begin());
    expect_shows(reference, screen, where, "step " + std::to_string(step));
  }
}

}  // namespace
