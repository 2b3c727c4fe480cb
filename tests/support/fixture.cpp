// The shared test fixture.
#include "support/fixture.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "platform/library/font.h"
#include "platform/input/keymap.h"
#include "platform/view/program_view.h"
#include "support/png_image.h"

// Turns text and key names into key scripts, runs the program on them through a scripted display,
// and reads the outcome back from the framebuffer as text, pixel counts or whole-screen copies.
// Typed and expected text both pass through cp850, so they share the byte codes that index the
// font when the screen is read. The program's state and the current display are global, so SetUp
// resets the one and installs the other before a run, and TearDown detaches the display
// afterwards.
Keys operator+(Keys left, const Keys& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

namespace keys {
const Keys ENTER{13}, ESC{27}, BACKSPACE{8};
// Each of these keys takes two entries, a zero and then a code, so a script's size counts entries
// rather than key presses.
const Keys UP{0, 72}, DOWN{0, 80}, LEFT{0, 75}, RIGHT{0, 77}, DEL{0, 83};

Keys text(std::string_view utf8) {
  Keys out;
  // The unsigned type keeps codes above 127 positive: "²" goes in as 253, where a signed char
  // would give -3.
  for (unsigned char ch : cp850(utf8)) out.push_back(ch);
  return out;
}

Keys F(int n) {
  // F(1) gives 0, 59 and F(10) gives 0, 68.
  return Keys{0, static_cast<int16_t>(58 + n)};
}

Keys menu(int from, int to) {
  Keys out;
  // Entry 8 wraps to 1, so menu(7, 2) presses DOWN three times (8, 1, 2). Equal entries give ENTER
  // alone; a different `to` outside 1 to 8 would never be reached.
  for (int i = from; i != to; i = i % 8 + 1) out = out + DOWN;
  return out + ENTER;
}
}  // namespace keys

std::string cp850(std::string_view utf8) {
  std::string in(utf8), out;
  platform::cp850_from_utf8(in.c_str(),
                            [&out](uint8_t byte) { out.push_back(static_cast<char>(byte)); });
  return out;
}

std::string read_text(int x, int y, size_t cells, int colour) {
  std::string out;
  for (size_t i = 0; i < cells; ++i) {
    unsigned char rows[8];
    for (int row = 0; row < 8; ++row) {
      rows[row] = 0;
      // Pixels of other colours count as background, so text drawn in another colour does not
      // match here.
      for (int col = 0; col < 8; ++col)
        if (platform::pixel_at(x + static_cast<int>(i) * 8 + col, y + row) == colour)
          rows[row] |= static_cast<unsigned char>(0x80 >> col);
    }
    int found = -1;
    // Prefer the space among empty glyphs, then the lowest printable match.
    for (int g : {0x20})
      if (std::memcmp(platform::font8x8[g], rows, 8) == 0) found = g;
    for (int g = 0x21; found < 0 && g < 256; ++g)
      if (std::memcmp(platform::font8x8[g], rows, 8) == 0) found = g;
    out.push_back(found < 0 ? '?' : static_cast<char>(found));
  }
  return out;
}

namespace {
template <typename T, typename Get>
std::array<T, 9> from_menu(Get get) {
  std::array<T, 9> out{};
  // Entry 0 stays null or zero, so the arrays are indexed by the menu's own numbers, 1 to 8.
  for (int i = 1; i <= 8; ++i) out[i] = get(platform::program_view::menu_item(i));
  return out;
}
const std::array<const char*, 9> labels =
    from_menu<const char*>([](const platform::program_view::MenuItem& m) { return m.label; });
const std::array<int, 9> label_x =
    from_menu<int>([](const platform::program_view::MenuItem& m) { return m.label_x; });
}  // namespace

const char* const* const kMenuLabels = labels.data();
const int* const kMenuLabelX = label_x.data();

int menu_highlight() {
  int found = 0;
  for (int i = 1; i <= 8; ++i) {
    std::string label = kMenuLabels[i];
    // A second match turns the result into -1, and further ones leave it there, since -1 also
    // tests as true.
    if (read_text(kMenuLabelX[i], 37, label.size(), 4) == label) found = found ? -1 : i;
  }
  return found;
}

int count_colour(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  // Both corners are included: (0, 0) to (9, 9) covers 100 pixels. Parts off the screen add
  // nothing.
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (x >= 0 && y >= 0 && x < platform::kWidth && y < platform::kHeight &&
          platform::pixel_at(x, y) == colour)
        ++n;
  return n;
}

namespace {
std::string output_path(const std::string& name) {
  std::filesystem::path dir = std::filesystem::current_path() / "screens";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}
}  // namespace

std::string save_screen(const std::string& name) {
  std::string path = output_path(name);
  testing_support::write_indexed_png(path, platform::framebuffer(), platform::kWidth,
                                     platform::kHeight);
  return path;
}

std::vector<uint8_t> snapshot() {
  const uint8_t* fb = platform::framebuffer();
  return std::vector<uint8_t>(fb, fb + platform::kWidth * platform::kHeight);
}

std::string compare_screens(const std::vector<uint8_t>& expected,
                            const std::vector<uint8_t>& actual, const std::string& name) {
  std::ostringstream out;
  int differing = 0;
  for (size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] == actual[i]) continue;
    // Only the first eight differences are listed, but all are counted.
    if (differing < 8)
      out << "(" << i % platform::kWidth << ", " << i / platform::kWidth << ") expected colour "
          << int{expected[i]} << ", got " << int{actual[i]} << "\n";
    ++differing;
  }
  if (differing == 0) return "";
  out << differing << " pixels differ";
  std::string e = output_path(name + "-expected"), a = output_path(name + "-actual");
  testing_support::write_indexed_png(e, expected.data(), platform::kWidth, platform::kHeight);
  testing_support::write_indexed_png(a, actual.data(), platform::kWidth, platform::kHeight);
  out << "; pictures: " << e << " and " << a;
  return out.str();
}

void reset_program_state() {
  // The extra byte clears the place after TAMEQ characters too, so no old text survives.
  for (int16_t k = 1; k <= 6; ++k) std::memset(slot(k), 0, TAMEQ + 1);
  teq = 0;
  eq = 0;
  a = b = c = r = 0;
  platform::reset_graphics();
}

void CurvanaTest::SetUp() {
  reset_program_state();
  platform::set_display(&screen);
}

void CurvanaTest::TearDown() {
  // The picture must be taken now, because the next SetUp resets the graphics.
  if (HasFailure()) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string path = save_screen(std::string(info->test_suite_name()) + "." + info->name());
    std::printf("screen at failure: %s\n", path.c_str());
  }
  platform::set_display(nullptr);
}

void CurvanaTest::capture_before_key(uint64_t n, std::vector<uint8_t>* out) {
  // The earlier hook is kept and called first, so several captures can be set for one run; `out`
  // must outlive it.
  auto previous = screen.on_key;
  screen.on_key = [this, n, out, previous] {
    if (previous) previous();
    if (screen.keys_read() == n) *out = snapshot();
  };
}

bool CurvanaTest::run(const Keys& script) {
  screen.add_keys(script);
  try {
    // Assigned only when the program returns by itself; when the keys run out, the exception skips
    // it and main_result keeps its former value.
    main_result = curvana_main();
  } catch (const platform::ScriptedDisplay::Ended&) {
    return true;
  }
  return false;
}
