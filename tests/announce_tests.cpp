// What the screen says: the spoken form of its texts, the view of the screen, the announcements
// of its changes, and the sequence a run of the program announces through a stand-in sink.
#include "platform/reader/announce.h"

#include <tuple>

#include "platform/host/options.h"
#include "support/fixture.h"

namespace {

using platform::Announcement;

// The byte FD, the squared sign, becomes words set off by a space on each side, but no space is
// added at the start or end of a text, so the sign alone gives just the words. Blanks around a
// text are trimmed, and a text of blanks gives an empty one. The literal for "Gráficos" is split
// because its f would otherwise be read as part of the hexadecimal escape.
TEST(spoken, reads_the_squared_sign_and_converts_code_page_850) {
  struct Case {
    const char* cp850;
    const char* utf8;
  } cases[] = {
      {"x\xFD-4x+3=0", "x ao quadrado -4x+3=0"},
      {"(x-1)\xFD+(y+2)\xFD=9", "(x-1) ao quadrado +(y+2) ao quadrado =9"},
      {"\xFD", "ao quadrado"},
      {"Equa\x87\xC6o 1", "Equação 1"},
      {"1\xA7 Grau:", "1º Grau:"},
      {"Gr\xA0"
       "ficos",
       "Gráficos"},
      {"Pr\xA2ximo", "Próximo"},
      {"Circunfer\x88ncia:", "Circunferência:"},
      {"  -9 ", "-9"},
      {"   ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::spoken(c.cp850), c.utf8) << c.utf8;
}

// A cell is its x, y, colour and byte. Steps of 8 and 7 pixels join, while the 16 from x 10 to x
// 26 leaves room for a missing cell and starts a new run.
TEST(text_runs, joins_neighbouring_cells_of_one_row_and_colour) {
  using platform::TextCell;
  struct Case {
    std::vector<TextCell> cells;
    std::vector<std::string> runs;
  } cases[] = {
      {{{10, 5, 1, 'a'}, {18, 5, 1, 'b'}, {26, 5, 1, 'c'}}, {"abc"}},
      {{{26, 5, 1, 'c'}, {10, 5, 1, 'a'}, {18, 5, 1, 'b'}}, {"abc"}},  // drawn in any order
      {{{10, 5, 1, 'a'}, {17, 5, 1, 'b'}, {24, 5, 1, 'c'}}, {"abc"}},  // the editor's 7 apart
      {{{10, 5, 1, 'a'}, {26, 5, 1, 'c'}}, {"a", "c"}},                // a cell missing between
      {{{10, 5, 1, 'a'}, {18, 5, 4, 'b'}}, {"a", "b"}},                // another colour
      {{{10, 6, 1, 'b'}, {10, 5, 1, 'a'}}, {"a", "b"}},                // rows top to bottom
  };
  for (const Case& c : cases) {
    // Only the bytes and the order of the runs are compared, so a case need not give positions or
    // colours for them.
    std::vector<std::string> got;
    for (const platform::TextRun& r : platform::text_runs(c.cells)) got.push_back(r.bytes);
    EXPECT_EQ(got, c.runs);
  }
}

// Polite announcements of a batch become one utterance, each closed with a stop unless its text
// already ends in a mark such as a colon. An assertive one becomes an utterance of its own with
// the flag set, so "Apagar" and the question after it give two. An empty batch gives none.
TEST(utterances, speak_the_polite_ones_together_and_each_question_on_its_own) {
  struct Case {
    std::vector<Announcement> batch;
    std::vector<platform::Utterance> said;
  } cases[] = {
      {{}, {}},
      {{{"Novo", false, "menu"}}, {{"Novo.", false}}},
      {{{"Novo", false, "menu"},
        {"Equação 1: vazia", false, "panel"},
        {"Selecione.", false, "status"}},
       {{"Novo. Equação 1: vazia. Selecione.", false}}},
      {{{"Equação 1: Digite a equação:", false, "panel"}},
       {{"Equação 1: Digite a equação:", false}}},
      {{{"Apagar", false, "menu"}, {"Deseja apagar a equação atual? <S>im <N>ão", true, "status"}},
       {{"Apagar.", false}, {"Deseja apagar a equação atual? <S>im <N>ão", true}}},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::utterances(c.batch), c.said);
}

// The page's live regions join what they tell by this rule (web/a11y.js): a stop after the
// first, unless it ends in one, a colon or a question mark; the last is left as it is.
TEST(joined_sentences, stop_the_first_and_leave_the_next_as_it_is) {
  // Each case is the first text, the next one and the two joined. The last text gets no stop here,
  // whereas utterances() closes "Novo" as "Novo." even when it stands alone.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Novo", "Equação 1: vazia", "Novo. Equação 1: vazia"},
      {"Selecione.", "Novo", "Selecione. Novo"},
      {"Equação 1: Digite a equação:", "x", "Equação 1: Digite a equação: x"},
      {"Deseja apagar?", "Sim", "Deseja apagar? Sim"},
  };
  for (const auto& [first, next, joined] : cases)
    EXPECT_EQ(platform::joined_sentences(first, next), joined) << first;
}

// The answer marks are read as a pair: the bracketed letter is also the first letter of its word,
// so "<S>im" has to give both the key and the whole word "sim".
TEST(markup_as_words, reads_the_screens_key_marks_as_words) {
  const std::pair<const char*, const char*> cases[] = {
      {"Selecione uma opção no menu e tecle <ENTER>.",
       "Selecione uma opção no menu e tecle Enter."},
      {"Digite a equação e tecle <ENTER> para confirmar ou <ESC> para cancelar.",
       "Digite a equação e tecle Enter para confirmar ou Esc para cancelar."},
      {"Deseja apagar a equação atual? <S>im <N>ão",
       "Deseja apagar a equação atual? S para sim, N para não"},
      {"Tecle <ESC> para retornar.", "Tecle Esc para retornar."},
      // Anything else with angle brackets stays as it is.
      {"x<2 e y>3", "x<2 e y>3"},
      {"<> <1> <", "<> <1> <"},
      {"", ""},
  };
  for (const auto& [screen, read] : cases) EXPECT_EQ(platform::markup_as_words(screen), read);
}

// The curves are the colours drawn so far, and the last one names the equation in progress. Each
// curve goes to the next board entry of its colour, passing over entries that drew nothing. For
// {12, 9}, the 12 passes entry 1 (11) and takes entry 2, then the 9 passes entry 3 (12) and takes
// entry 4. The number told is the place on the board, so passed entries still count.
TEST(describe, tells_which_equation_a_new_curve_belongs_to) {
  auto entry = [](const char* kind, const char* text, int colour) {
    return platform::BoardEntry{kind, text, colour, {}};
  };
  // Entries 2 and 3 share colour 12, so only the order of the curves tells them apart.
  const std::vector<platform::BoardEntry> board = {
      entry("Circunferência", "x ao quadrado +y ao quadrado =-4", 11),  // draws nothing
      entry("1º Grau", "2x+4=0", 12),
      entry("Senóide", "5s", 12),
      entry("Tangentóide", "t", 9),
  };
  struct Case {
    std::vector<uint8_t> curves;
    std::string progress;
  } cases[] = {
      {{12}, "desenhando a equação 2 de 4: 1º Grau, 2x+4=0"},
      {{12, 12}, "desenhando a equação 3 de 4: Senóide, 5s"},
      {{12, 12, 9}, "desenhando a equação 4 de 4: Tangentóide, t"},
      {{12, 9}, "desenhando a equação 4 de 4: Tangentóide, t"},  // the sine drew nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::describe({}, c.curves, board).progress, c.progress) << c.progress;
  // With no board to match against, the curve is told by its count alone.
  EXPECT_EQ(platform::describe({}, {2}, {}).progress, "desenhando a curva 1");
  // Stored equations alone do not make a view: without text or curves its kind is none.
  EXPECT_EQ(platform::describe({}, {}, board).kind, platform::ScreenView::Kind::none);
}

TEST(changes, say_only_what_changed_and_ask_questions_assertively) {
  using platform::ScreenView;
  ScreenView main;
  main.kind = ScreenView::Kind::main;
  main.menu = {{"Novo", true}, {"Editar", false}};
  // A panel is given as its caption, whether it is the current one, its lines, whether it is being
  // edited and the text in its editor.
  main.panels = {{"Equação 1", true, {}, false, ""}, {"Equação 2", false, {}, false, ""}};
  main.status = "Selecione uma opção no menu e tecle <ENTER>.";
  EXPECT_EQ(platform::changes(main, main), std::vector<Announcement>{});

  ScreenView moved = main;
  moved.menu = {{"Novo", false}, {"Editar", true}};
  EXPECT_EQ(platform::changes(main, moved), (std::vector<Announcement>{{"Editar", false, "menu"}}));

  // The question flag is what makes the status assertive. The text still has the screen's key
  // marks at this stage; what a run hands to its sink has them as words.
  ScreenView asked = main;
  asked.status = "Deseja limpar todas as equações? <S>im <N>ão";
  asked.question = true;
  EXPECT_EQ(platform::changes(main, asked),
            (std::vector<Announcement>{{asked.status, true, "status"}}));

  // The editing view is the starting point here, so the prompt counts as already told and only the
  // field's text differs.
  ScreenView editing = main;
  editing.panels[0].lines = {"Digite a equação:"};
  editing.panels[0].editing = true;
  ScreenView typed = editing;
  typed.panels[0].editor = "x ao quadrado";
  // The whole field is told after a change, not just the character typed.
  EXPECT_EQ(platform::changes(editing, typed),
            (std::vector<Announcement>{{"x ao quadrado", false, "editor"}}));
  // An emptied field is told as "vazio", since an empty text would leave the deletion unheard.
  EXPECT_EQ(platform::changes(typed, editing),
            (std::vector<Announcement>{{"vazio", false, "editor"}}));

  // A panel's content changing under the other captions says nothing; the current one is told.
  ScreenView other = main;
  other.panels[1].lines = {"1º Grau:", "2x+4=0", "Raiz: -2.00"};
  EXPECT_EQ(platform::changes(main, other), std::vector<Announcement>{});
  // Only the current mark moves between these two views, yet the newly current panel is told in
  // full. Its lines are joined with a stop after "2x+4=0" but none after the caption or the label,
  // which end in a colon.
  ScreenView selected = other;
  selected.panels[0].current = false;
  selected.panels[1].current = true;
  EXPECT_EQ(
      platform::changes(other, selected),
      (std::vector<Announcement>{{"Equação 2: 1º Grau: 2x+4=0. Raiz: -2.00", false, "panel"}}));
}

using Said = std::pair<std::string, bool>;

// Everything told while the program runs, batch by batch.
class Recorder final : public platform::SpeechSink {
 public:
  // The batch is copied, so the record does not depend on how long the caller keeps it.
  void say(const std::vector<Announcement>& batch) override { batches.push_back(batch); }
  std::vector<std::vector<Announcement>> batches;
};

class Announcements : public CurvanaTest {
 protected:
  void SetUp() override {
    CurvanaTest::SetUp();
    // The tests expect the opening screen to be told in full, so no view from an earlier run may
    // be left to compare with.
    platform::announcer().reset();
    platform::set_speech_sink(&sink);
  }
  void TearDown() override {
    // The sink is a member of the fixture, so its pointer must be withdrawn before the fixture is
    // destroyed.
    platform::set_speech_sink(nullptr);
    CurvanaTest::TearDown();
  }
  // All announcements, flattened: their text and whether they interrupt.
  std::vector<Said> said() const {
    // Flattening drops the batch limits and the region names, so the expected lists fix only text,
    // order and urgency.
    std::vector<Said> out;
    for (const auto& batch : sink.batches)
      for (const Announcement& a : batch) out.emplace_back(a.text, a.assertive);
    return out;
  }
  Recorder sink;
};

// These are the messages as told; the screen itself shows <ENTER> and <ESC>.
const char* const kIdle = "Selecione uma opção no menu e tecle Enter.";
const char* const kTyping = "Digite a equação e tecle Enter para confirmar ou Esc para cancelar.";

TEST_F(Announcements, a_session_is_told_step_by_step) {
  using namespace keys;
  // RIGHT and LEFT cancel out, which leaves "Novo" highlighted for the Enter that follows.
  Keys script = RIGHT + LEFT;                        // the menu moves
  // The key < types the squared sign, so this enters x²-4=0.
  script = script + ENTER + text("x<-4=0") + ENTER;  // Novo, an equation, its analysis
  // The highlight stays on "Novo" after a command, so Enter alone opens the second equation.
  // Backspace makes "2" and then "2x" be told a second time.
  script = script + ENTER + text("2x") + BACKSPACE + text("x+4=0") + ENTER;  // Backspace
  run(script);
  // The first three entries are the opening screen: highlighted command, current panel, status
  // line. After that a part is told only when it changes, which is why typing repeats neither the
  // menu nor the instruction.
  const std::vector<Said> expected = {
      {"Novo", false},
      {"Equação 1: vazia", false},
      {kIdle, false},
      {"Editar", false},
      {"Novo", false},
      {"Equação 1: Digite a equação:", false},
      {kTyping, false},
      {"x", false},
      {"x ao quadrado", false},
      {"x ao quadrado -", false},
      {"x ao quadrado -4", false},
      {"x ao quadrado -4=", false},
      {"x ao quadrado -4=0", false},
      {"Equação 1: 2º Grau: x ao quadrado -4=0. A equação possui duas raízes: x'=+2.00 "
       "x''=-2.00",
       false},
      {kIdle, false},
      {"Equação 2: Digite a equação:", false},
      {kTyping, false},
      {"2", false},
      {"2x", false},
      {"2", false},
      {"2x", false},
      {"2x+", false},
      {"2x+4", false},
      {"2x+4=", false},
      {"2x+4=0", false},
      {"Equação 2: 1º Grau: 2x+4=0. Raiz: -2.00", false},
      {kIdle, false},
  };
  EXPECT_EQ(said(), expected);
}

TEST_F(Announcements, the_question_the_plot_and_the_return_are_told) {
  using namespace keys;
  Keys script;
  for (const char* e : {"2x+4=0", "5s"}) script = script + ENTER + text(e) + ENTER;
  // The number of keys sent so far marks the moment when both equations are stored and the menu is
  // waiting.
  const size_t before_apagar = script.size();
  // Answering n leaves the highlight on entry 3, "Apagar", so the way to entry 7, "Gráficos",
  // starts there and tells each command it passes.
  script = script + menu(1, 3) + text("n") + menu(3, 7) + ESC;
  screen.on_key = [&, marked = false]() mutable {
    // Clearing once at this point drops what storing the equations told, so the expected list
    // starts with the first menu move. The flag lives in the lambda and keeps later calls from
    // clearing again.
    if (!marked && screen.keys_read() == before_apagar) {
      sink.batches.clear();
      marked = true;
    }
  };
  run(script);
  // Only the question interrupts. The no brings back just the idle message, as menu and panel did
  // not change, but leaving the plot tells command, panel and status anew.
  const std::vector<Said> expected = {
      {"Editar", false},
      {"Apagar", false},
      {"Deseja apagar a equação atual? S para sim, N para não", true},
      {kIdle, false},
      {"Anterior", false},
      {"Próximo", false},
      {"Limpar", false},
      {"Gráficos", false},
      {"desenhando a equação 1 de 2: 1º Grau, 2x+4=0", false},
      {"desenhando a equação 2 de 2: Senóide, 5s", false},
      {"Tecle Esc para retornar.", false},
      {"Gráficos", false},
      {"Equação 2: Senóide: 5s", false},
      {kIdle, false},
  };
  EXPECT_EQ(said(), expected);
}

TEST_F(Announcements, unchanged_screens_and_the_pixels_of_a_curve_say_nothing) {
  using namespace keys;
  // Keys that change nothing (lower-case letters on the menu) tell nothing; a plot of 16 000
  // steps tells its one equation once.
  run(ENTER + text("t") + ENTER + text("pmhk") + menu(1, 7));
  std::vector<Said> got = said();
  int progress = 0;
  // Each progress message starts with this word, so the sum counts how often the plot spoke of an
  // equation.
  for (const Said& a : got) progress += a.first.starts_with("desenhando");
  EXPECT_EQ(progress, 1);
  // The script ends without Escape, so the plot's closing prompt is the last thing told.
  EXPECT_EQ(got.back().first, "Tecle Esc para retornar.");
  size_t idle = 0;
  for (const Said& a : got) idle += a.first == kIdle;
  EXPECT_EQ(idle, 2u);  // at start and after the equation, not once per ignored key
}

TEST(speech, without_the_option_the_desktop_has_no_sink_and_a_missing_service_is_no_error) {
  platform::options().speech = false;
  // A null sink is also what the fixture's TearDown sets to end the recording.
  EXPECT_EQ(platform::default_speech_sink(), nullptr);
}

}  // namespace
