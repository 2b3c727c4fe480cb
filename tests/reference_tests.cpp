// The scripted renders of every key script (the end-to-end scenarios, the README's screens and the
// scenarios of tests/reference/scenarios) held pixel for pixel against the pictures stored in
// tests/reference: the screen at each wait-plot and at the end. The end-to-end tests compare the
// real window with a render of the same code, so only these catch a fault in the shared drawing.
//
// `make references` writes the pictures afresh (CURVANA_WRITE_REFERENCES names the directory);
// the change then shows in the commit's diff, where it is reviewed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture.h"
#include "support/png_image.h"
#include "tools/keyscript.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = CURVANA_SOURCE_DIR;
const fs::path kReferences = kSource / "tests" / "reference";

struct Script {
  std::string name;  // the pictures' stem
  fs::path path;
};

// Every key script, sorted by name. The README's scripts get the prefix "readme-".
std::vector<Script> scripts() {
  std::vector<Script> out;
  auto add = [&out](const fs::path& dir, const std::string& prefix) {
    for (const fs::directory_entry& e : fs::directory_iterator(dir))
      if (e.path().extension() == ".keys")
        out.push_back({prefix + e.path().stem().string(), e.path()});
  };
  add(kSource / "tests" / "e2e" / "scenarios", "");
  add(kSource / "docs", "readme-");
  add(kReferences / "scenarios", "");
  std::sort(out.begin(), out.end(),
            [](const Script& a, const Script& b) { return a.name < b.name; });
  return out;
}

void PrintTo(const Script& s, std::ostream* out) {
  *out << s.path;
}

// A screen to hold against its picture: the one shown when the program asks for the key after
// `codes` codes, or (codes < 0) the last one.
struct Checkpoint {
  std::string picture;
  long codes;
};

bool load(const Script& s, Keys& codes, std::vector<Checkpoint>& checkpoints, std::string& error) {
  std::vector<keyscript::Step> steps;
  if (!keyscript::load(s.path.string(), steps, error)) return false;
  for (const keyscript::Step& step : steps) {
    codes.insert(codes.end(), step.codes.begin(), step.codes.end());
    if (step.kind == keyscript::Step::WaitPlot)
      checkpoints.push_back(
          {s.name + "-line" + std::to_string(step.line), static_cast<long>(codes.size())});
  }
  // A script that ends on wait-plot has shown its last screen there already.
  if (checkpoints.empty() || checkpoints.back().codes != static_cast<long>(codes.size()))
    checkpoints.push_back({s.name, -1});
  return true;
}

// "" when the screens are equal; otherwise what differs, with the expected, actual and diff
// pictures written beside the test (the diff shows equal pixels dimmed and differing ones red).
std::string differences(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& actual,
                        const std::string& picture) {
  const int w = platform::kWidth, h = platform::kHeight;
  std::vector<uint8_t> diff(expected.size());
  int count = 0, left = w, top = h, right = -1, bottom = -1;
  std::ostringstream first;
  for (size_t i = 0; i < expected.size(); ++i) {
    const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
    if (expected[i] == actual[i]) {
      diff[i] = expected[i] == 0 ? 0 : 8;
      continue;
    }
    diff[i] = 12;
    if (count < 5)
      first << " (" << x << ", " << y << ") expected " << int{expected[i]} << ", got "
            << int{actual[i]} << ";";
    ++count;
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  if (count == 0) return "";
  const fs::path dir = fs::current_path() / "screens";
  fs::create_directories(dir);
  const std::string stem = (dir / ("reference-" + picture)).string();
  testing_support::write_palette_png(stem + "-expected.png", expected.data(), w, h);
  testing_support::write_palette_png(stem + "-actual.png", actual.data(), w, h);
  testing_support::write_palette_png(stem + "-diff.png", diff.data(), w, h);
  std::ostringstream out;
  out << count << " pixels differ from " << picture << ".png, within (" << left << ", " << top
      << ")-(" << right << ", " << bottom << "):" << first.str() << "\n  pictures: " << stem
      << "-{expected,actual,diff}.png\n  (`make references` rewrites the references when the "
         "change is meant)";
  return out.str();
}

class Reference : public CurvanaTest, public ::testing::WithParamInterface<Script> {};

TEST_P(Reference, every_screen_of_the_script_equals_its_stored_picture) {
  const Script& s = GetParam();
  Keys codes;
  std::vector<Checkpoint> checkpoints;
  std::string error;
  ASSERT_TRUE(load(s, codes, checkpoints, error)) << s.path << ": " << error;

  std::vector<std::vector<uint8_t>> screens(checkpoints.size());
  screen.on_key = [&] {
    for (size_t i = 0; i + 1 < checkpoints.size(); ++i)
      if (checkpoints[i].codes == static_cast<long>(screen.keys_read())) screens[i] = snapshot();
  };
  run(codes);
  screens.back() = snapshot();

  const char* write_to = std::getenv("CURVANA_WRITE_REFERENCES");
  for (size_t i = 0; i < checkpoints.size(); ++i) {
    const std::string& picture = checkpoints[i].picture;
    ASSERT_FALSE(screens[i].empty()) << picture << ": the program ended before this screen";
    if (write_to && *write_to) {
      const std::string path = (fs::path(write_to) / (picture + ".png")).string();
      ASSERT_TRUE(testing_support::write_palette_png(path, screens[i].data(), platform::kWidth,
                                                     platform::kHeight))
          << "cannot write " << path;
      continue;
    }
    std::vector<uint8_t> expected;
    int w = 0, h = 0;
    const fs::path path = kReferences / (picture + ".png");
    ASSERT_TRUE(testing_support::read_palette_png(path.string(), expected, w, h))
        << "no readable reference picture " << path << "; `make references` writes it";
    ASSERT_EQ(w * h, platform::kWidth * platform::kHeight) << path << " is " << w << "x" << h;
    const std::string differ = differences(expected, screens[i], picture);
    EXPECT_TRUE(differ.empty()) << differ;
  }
  if (write_to && *write_to) GTEST_SKIP() << "wrote the pictures of " << s.name;
}

std::string test_name(const ::testing::TestParamInfo<Script>& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Scripts, Reference, ::testing::ValuesIn(scripts()), test_name);

TEST(References, every_stored_picture_belongs_to_a_screen_of_a_script) {
  std::set<std::string> expected;
  for (const Script& s : scripts()) {
    Keys codes;
    std::vector<Checkpoint> checkpoints;
    std::string error;
    ASSERT_TRUE(load(s, codes, checkpoints, error)) << s.path << ": " << error;
    for (const Checkpoint& c : checkpoints) expected.insert(c.picture + ".png");
  }
  for (const fs::directory_entry& e : fs::directory_iterator(kReferences)) {
    if (e.path().extension() != ".png") continue;
    EXPECT_TRUE(expected.count(e.path().filename().string()))
        << e.path() << " is no screen of any script; `make references` removes it";
  }
}

}  // namespace
