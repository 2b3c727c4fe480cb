// Equation sets from outside: which texts are typed and with which keys, which are refused and
// how, and the stored texts written back as a link and as lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/view/equation_set.h"
#include "platform/library/keyqueue.h"

namespace {

using platform::GivenEquation;

// The codes of strokes, as the program reads them.
std::string codes(const std::vector<platform::KeyCodes>& strokes) {
  std::string out;
  for (const auto& k : strokes)
    for (int i = 0; i < k.count; ++i) out += static_cast<char>(k.code[i]);
  return out;
}

TEST(equation_strokes, types_novo_the_text_and_enter_for_each_equation) {
  struct Case {
    std::vector<std::string> texts;
    std::string typed;  // the codes, Enter as \r
  };
  const Case cases[] = {
      {{}, ""},
      {{"2x+4=0"}, "\r2x+4=0\r"},
      // The squared sign in each spelling is typed as "<", the key that enters it.
      {{"x²-4=0", "x<-4=0", "x^2-4=0"}, "\rx<-4=0\r\rx<-4=0\r\rx<-4=0\r"},
      {{"(x-1)^2+(y+2)²=9"}, "\r(x-1)<+(y+2)<=9\r"},
      // Spaces are nobody's meaning: dropped, tabs too.
      {{"  2x + 4 = 0 ", "x ^2\t= 4"}, "\r2x+4=0\r\rx<=4\r"},
      {{"5s", "2+3c", "t", "y=x", "-x=2", "0123456789"},
       "\r5s\r\r2+3c\r\rt\r\ry=x\r\r-x=2\r\r0123456789\r"},
      // Exactly 20 characters fill a slot; the squared sign counts once.
      {{"x²+y²=12345678901234"}, "\rx<+y<=12345678901234\r"},
      // What the program makes of a text is its business: typed as given.
      {{"==()"}, "\r==()\r"},
  };
  for (const Case& c : cases) {
    std::vector<GivenEquation> given;
    for (const auto& t : c.texts) given.push_back({t, ""});
    std::vector<platform::KeyCodes> strokes;
    std::string error = "unset";
    EXPECT_TRUE(platform::equation_strokes(given, strokes, error)) << c.typed;
    EXPECT_EQ(codes(strokes), c.typed);
    EXPECT_EQ(error, "");
  }
}

TEST(equation_strokes, refuses_a_set_with_any_bad_text_naming_it_and_types_none) {
  struct Case {
    std::vector<GivenEquation> texts;
    std::string error;
  };
  const Case cases[] = {
      {{{"2x+4=0", ""}, {"2x*3=0", ""}}, "equação \"2x*3=0\": \"*\" não é um caractere do editor"},
      // Upper case, "@" and the other keys the editor also maps are not spellings of a set.
      {{{"X=2", ""}}, "equação \"X=2\": \"X\" não é um caractere do editor"},
      {{{"x@=4", ""}}, "equação \"x@=4\": \"@\" não é um caractere do editor"},
      {{{"x^3=8", ""}}, "equação \"x^3=8\": \"^\" não é um caractere do editor"},
      {{{"x^", ""}}, "equação \"x^\": \"^\" não é um caractere do editor"},
      {{{"x=1.5", "aula.txt:4"}},
       "aula.txt:4: equação \"x=1.5\": \".\" não é um caractere do editor"},
      {{{"x=√4", ""}}, "equação \"x=√4\": \"√\" não é um caractere do editor"},
      {{{"x\x01", ""}}, "equação \"x\x01\": U+0001 não é um caractere do editor"},
      {{{std::string("x") + '\0' + "=1", ""}},
       std::string("equação \"x") + '\0' + "=1\": U+0000 não é um caractere do editor"},
      {{{"x=\xE9", ""}}, "equação \"x=\xE9\": o byte 0xE9 não é texto UTF-8"},
      {{{"x\xC2", ""}}, "equação \"x\xC2\": o byte 0xC2 não é texto UTF-8"},
      {{{"x\xFD", ""}}, "equação \"x\xFD\": o byte 0xFD não é texto UTF-8"},
      {{{"", ""}}, "equação vazia"},
      {{{"   ", "-:2"}}, "-:2: equação vazia"},
      // The editor takes no 21st character: a cut text would be stored.
      {{{"x²+y²=123456789012345", ""}}, "equação \"x²+y²=123456789012345\": mais de 20 caracteres"},
      {{{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}, {"5", ""}, {"6", ""}, {"7", ""}},
       "7 equações: cabem no máximo 6"},
  };
  for (const Case& c : cases) {
    std::vector<platform::KeyCodes> strokes;
    std::string error;
    EXPECT_FALSE(platform::equation_strokes(c.texts, strokes, error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(strokes.empty()) << c.error;
  }
}

TEST(equation_strokes, types_only_the_editors_own_codes_whatever_the_bytes) {
  // Every byte after an "x": accepted exactly for the editor's characters and "<", and then typed
  // as one code of the editor's alphabet; a control code (Enter, Escape, Backspace...) can never
  // reach the program from a text, where it would confirm, cancel or edit out of turn.
  const std::string alphabet = "0123456789+-=()xycst<";
  for (int byte = 0; byte < 256; ++byte) {
    if (byte == ' ' || byte == '\t' || byte == '^') continue;  // spaces are dropped; "^2" above
    const std::string text = std::string("x") + static_cast<char>(byte);
    std::vector<platform::KeyCodes> strokes;
    std::string error;
    const bool accepted = platform::equation_strokes({{text, ""}}, strokes, error);
    EXPECT_EQ(accepted, alphabet.find(static_cast<char>(byte)) != std::string::npos) << byte;
    if (!accepted) continue;
    const std::string typed = codes(strokes);
    ASSERT_EQ(typed.size(), 4u) << byte;
    EXPECT_EQ(typed.substr(1, 2), text) << byte;
    EXPECT_EQ(typed.front(), '\r');
    EXPECT_EQ(typed.back(), '\r');
  }
}

TEST(equation_lines, reads_one_equation_a_line_skipping_comments_and_blank_lines) {
  const auto got = platform::equation_lines(
      "# aula 3\n\n2x+4=0\r\n  x²-4=0   # raízes 2 e -2\n\t\n#\nt", "aula.txt");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].text, "2x+4=0");
  EXPECT_EQ(got[0].origin, "aula.txt:3");
  EXPECT_EQ(got[1].text, "x²-4=0");
  EXPECT_EQ(got[1].origin, "aula.txt:4");
  EXPECT_EQ(got[2].text, "t");  // the last line needs no line break
  EXPECT_EQ(got[2].origin, "aula.txt:7");
  EXPECT_TRUE(platform::equation_lines("", "x").empty());
  EXPECT_TRUE(platform::equation_lines("\n\n# só comentários\n", "x").empty());
}

TEST(fragment, reads_the_texts_of_a_link_and_writes_them_back) {
  struct Case {
    const char* fragment;
    bool is_set;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"#eq=2x%2B4%3D0;x%C2%B2-4%3D0", true, {"2x+4=0", "x²-4=0"}},
      {"eq=2x%2B4%3D0", true, {"2x+4=0"}},
      // Written by hand: "+" is a plus (a fragment is no form), "²" as the browser sends it.
      {"#eq=2x+4=0;x^2-4=0;x<=4", true, {"2x+4=0", "x^2-4=0", "x<=4"}},
      {"#eq=x%20%2B%201%3D0", true, {"x + 1=0"}},
      // Empty texts are skipped, like blank lines; a bare "eq=" is an empty set.
      {"#eq=;t;;5s;", true, {"t", "5s"}},
      {"#eq=", true, {}},
      // A "%" that escapes nothing stays, to be refused by name.
      {"#eq=x%=1;x%4", true, {"x%=1", "x%4"}},
      // Control codes decode as they are, to be refused by the checks (the previous test).
      {"#eq=x%0D%1B%08=1", true, {"x\r\x1b\b=1"}},
      {"", false, {}},
      {"#", false, {}},
      {"#topo", false, {}},
      {"#EQ=t", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fragment);
    std::vector<GivenEquation> got;
    EXPECT_EQ(platform::equations_from_fragment(c.fragment, got), c.is_set);
    std::vector<std::string> texts;
    for (const auto& g : got) texts.push_back(g.text);
    EXPECT_EQ(texts, c.texts);
  }
  // The page's link of a stored set, and back.
  const std::vector<std::string> set = {"2x+4=0", "x²-4=0", "(x-1)²+(y+2)²=9", "2+3c"};
  const std::string fragment = platform::fragment_of(set);
  EXPECT_EQ(fragment, "eq=2x%2B4%3D0;x%C2%B2-4%3D0;(x-1)%C2%B2%2B(y%2B2)%C2%B2%3D9;2%2B3c");
  std::vector<GivenEquation> back;
  ASSERT_TRUE(platform::equations_from_fragment("#" + fragment, back));
  ASSERT_EQ(back.size(), set.size());
  for (size_t i = 0; i < set.size(); ++i) EXPECT_EQ(back[i].text, set[i]);
  EXPECT_EQ(platform::fragment_of({}), "eq=");
}

TEST(slot_text, gives_a_stored_slot_in_utf8_within_its_twenty_bytes) {
  EXPECT_EQ(platform::slot_text("x\xFD-4=0"), "x²-4=0");
  EXPECT_EQ(platform::slot_text(""), "");
  // A full slot has no zero of its own inside its 20 bytes.
  const char full[] = "12345678901234567890XYZ";
  EXPECT_EQ(platform::slot_text(full), "12345678901234567890");
  // Lines written for a teacher read back as the same set.
  const std::vector<std::string> set = {"x²-4=0", "t"};
  const auto lines = platform::equation_lines(platform::lines_of(set), "f");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "x²-4=0");
  EXPECT_EQ(lines[1].text, "t");
}

TEST(KeyFeed, fills_the_type_ahead_buffer_as_it_is_read_never_past_its_strokes) {
  std::vector<platform::KeyCodes> strokes;
  for (int i = 0; i < 40; ++i)
    strokes.push_back(platform::plain(static_cast<uint8_t>('a' + i % 26)));
  strokes.push_back(platform::extended(72));  // an extended stroke is one stroke of two codes
  platform::KeyFeed feed(strokes);
  platform::KeyQueue queue;
  std::string read;
  int most_strokes = 0;
  for (int reads = 0; reads < 100; ++reads) {
    feed.top_up(queue);
    if (queue.empty()) break;
    most_strokes = std::max(most_strokes, queue.strokes());
    read += static_cast<char>(queue.pop());
  }
  EXPECT_TRUE(feed.done());
  EXPECT_EQ(most_strokes, platform::KeyQueue::kStrokes);
  EXPECT_EQ(read, codes(strokes));
  // A stroke typed while the buffer is full is dropped, as ever; the feed's are only delayed.
  platform::KeyFeed again(strokes);
  again.top_up(queue);
  EXPECT_FALSE(queue.push(platform::plain('!')));
  EXPECT_FALSE(again.done());
}

}  // namespace
