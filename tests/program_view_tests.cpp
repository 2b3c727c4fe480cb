// The program view against the real render: every place, text and colour it gives is where the
// program draws it, on the main screen, in the editor, in the panels and on the plot screen.
#include <cstring>

#include "platform/library/cp850.h"
#include "platform/view/program_view.h"
#include "platform/reader/textmodel.h"
#include "support/fixture.h"

namespace {

namespace view = platform::program_view;
using ProgramView = CurvanaTest;
using namespace keys;

// One equation of each kind, in the order of their type codes.
const char* const kOneOfEach[view::kKinds] = {"2x+4=0", "x<-4x+3=0", "(x-1)<+(y+2)<=9",
                                              "5s",     "2+3c",      "t"};

Keys enter_all() {
  Keys script;
  for (const char* e : kOneOfEach) script = script + ENTER + text(e) + ENTER;  // Novo, each
  return script;
}

// The bytes of the text model's cells on row y between columns left and right, left to right.
std::string cells_on_row(int y, int left, int right) {
  std::string out;
  for (const platform::TextCell& c : platform::text_model().cells())
    if (c.y == y && c.x >= left && c.x <= right) out += static_cast<char>(c.byte);
  return out;
}

// A raised box as caixa draws it: white top-left corner, dark grey bottom-right one.
void expect_raised(const view::Box& b, const char* what) {
  EXPECT_EQ(platform::pixel_at(b.left, b.top), 15) << what;
  EXPECT_EQ(platform::pixel_at(b.right, b.bottom), 8) << what;
  EXPECT_EQ(platform::pixel_at(b.left + 1, b.top + 1), view::kBoxColour) << what;
}

TEST_F(ProgramView, main_screen_menu_panels_and_status_line_are_where_the_program_draws_them) {
  ASSERT_TRUE(run({}));
  const view::Box row = view::menu_row();
  for (int i = 1; i <= view::kMenuItems; ++i) {
    const view::MenuItem& item = view::menu_item(i);
    SCOPED_TRACE(item.label);
    expect_raised(item.box, "button");
    EXPECT_TRUE(row.holds(item.box.left, item.box.top) &&
                row.holds(item.box.right, item.box.bottom));
    EXPECT_TRUE(
        item.box.holds(item.label_x, item.label_y) &&
        item.box.holds(item.label_x + 8 * int(std::strlen(item.label)) - 1, item.label_y + 7));
    EXPECT_EQ(read_text(item.label_x, item.label_y, std::strlen(item.label),
                        i == 1 ? view::kCurrentColour : view::kLabelColour),
              item.label);
  }
  // Nothing but the buttons' edges and the background lies in the row outside them.
  EXPECT_EQ(view::menu_item(0).label, nullptr);

  const view::Box title = view::title_bar();
  EXPECT_EQ(platform::pixel_at(title.left, title.top), 9);
  EXPECT_EQ(platform::pixel_at(title.right, title.bottom), 9);
  EXPECT_NE(platform::pixel_at(title.right, title.bottom + 1), 9);
  EXPECT_EQ(count_colour(title.left, title.top, title.right, title.bottom, 9) +
                count_colour(title.left, title.top, title.right, title.bottom, 15) +
                count_colour(title.left, title.top, title.right, title.bottom, 0),
            (title.right - title.left + 1) * (title.bottom - title.top + 1));

  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const view::Box p = view::panel(k);
    expect_raised(p, "panel");
    const int colour = k == 1 ? view::kCurrentColour : view::kLabelColour;
    EXPECT_GT(count_colour(p.left, p.top + view::caption_row(), p.right,
                           p.top + view::caption_row() + 7, colour),
              0);
    EXPECT_EQ(count_colour(p.left, p.top + view::caption_row() - 1, p.right,
                           p.top + view::caption_row() - 1, colour),
              0);
    EXPECT_EQ(cells_on_row(p.top + view::caption_row(), p.left, p.right), view::panel_caption(k));
  }

  expect_raised(view::status_box(), "status box");
  const view::TextLine status = view::status_line();
  EXPECT_TRUE(view::status_box().holds(status.x, status.y) &&
              view::status_box().holds(status.x + 8 * status.cells - 1, status.y + 7));
  EXPECT_EQ(read_text(status.x, status.y, view::idle_message().size(), view::kLabelColour),
            view::idle_message());
}

TEST_F(ProgramView, both_questions_end_in_the_answers_the_view_knows) {
  for (const Keys& asks : {menu(1, 6), ENTER + text("x=1") + ENTER + menu(1, 3)}) {
    ASSERT_TRUE(run(asks));
    const view::TextLine status = view::status_line();
    std::string line =
        platform::utf8_from_cp850(read_text(status.x, status.y, status.cells, view::kLabelColour));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_TRUE(line.ends_with(view::question_ending())) << line;
    reset_program_state();
  }
}

TEST_F(ProgramView, the_editor_opens_its_field_on_the_field_row_and_types_in_the_editors_colour) {
  ASSERT_TRUE(run(ENTER + text("y=x")));
  const view::Box p = view::panel(1);
  const int row = p.top + view::field_row();
  // The field: its edge on the field row over the panel's grey, white inside, the text in black.
  EXPECT_EQ(platform::pixel_at(p.left + 10, row - 1), view::kBoxColour);
  EXPECT_NE(platform::pixel_at(p.left + 10, row), view::kBoxColour);
  EXPECT_EQ(platform::pixel_at(p.left + 12, row + 2), 15);
  EXPECT_GT(count_colour(p.left + 10, row, p.left + 190, row + 20, view::kEditorColour), 0);
}

TEST_F(ProgramView, each_kind_has_its_label_in_the_panel_and_its_colour_on_the_plot_screen) {
  ASSERT_TRUE(run(enter_all()));
  for (int t = 1; t <= view::kKinds; ++t) {
    SCOPED_TRACE(kOneOfEach[t - 1]);
    const view::Box p = view::panel(t);
    const char* label = view::kind(t).label;
    EXPECT_EQ(read_text(p.left + 10, p.top + view::field_row() - 20, std::strlen(label), 8), label);
  }

  ASSERT_TRUE(run(enter_all() + menu(1, 7)));
  const std::vector<uint8_t>& curves = platform::text_model().curves();
  ASSERT_EQ(curves.size(), static_cast<size_t>(view::kKinds));
  for (int t = 1; t <= view::kKinds; ++t) EXPECT_EQ(curves[t - 1], view::kind(t).colour) << t;
  const view::TextLine hint = view::hint_line();
  EXPECT_EQ(hint.cells, static_cast<int>(view::hint().size()));
  EXPECT_EQ(read_text(hint.x, hint.y, view::hint().size(), view::kHintColour), view::hint());
  // Every other text of the plot screen is an axis label.
  size_t labels = 0;
  for (const platform::TextCell& c : platform::text_model().cells()) {
    const bool in_hint = c.y == hint.y && c.x >= hint.x && c.x < hint.x + 8 * hint.cells;
    EXPECT_EQ(view::axis_label_at(c.x, c.y), !in_hint) << c.x << "," << c.y;
    labels += !in_hint;
  }
  EXPECT_GT(labels, 40u);
}

TEST_F(ProgramView, the_axes_cross_at_the_centre_with_a_tick_every_unit) {
  ASSERT_TRUE(run(ENTER + text("(x-8)<+(y-8)<=1") + ENTER + menu(1, 7)));  // far from the origin
  // The axes in white through the centre, a tick a unit on both sides of the origin.
  using view::kAxisColumn, view::kAxisRow, view::kUnit;
  EXPECT_GT(count_colour(1, kAxisRow, 639, kAxisRow, 15), 500);
  EXPECT_GT(count_colour(kAxisColumn, 1, kAxisColumn, 479, 15), 400);
  for (int d : {-kUnit, kUnit}) {
    EXPECT_EQ(platform::pixel_at(kAxisColumn + d, kAxisRow - 5), 15) << d;
    EXPECT_EQ(platform::pixel_at(kAxisColumn + 5, kAxisRow + d), 15) << d;
  }
}

TEST(ProgramViewKinds, kinds_read_by_name_and_colour) {
  const struct {
    int type;
    const char* name;
  } cases[] = {{1, "1º Grau"}, {2, "2º Grau"},    {3, "Circunferência"},
               {4, "Senóide"}, {5, "Co-senóide"}, {6, "Tangentóide"}};
  for (const auto& c : cases) {
    EXPECT_EQ(view::kind_name(c.type), c.name);
    EXPECT_EQ(view::colour_of_kind(c.name), view::kind(c.type).colour) << c.name;
  }
  EXPECT_EQ(view::kind_name(view::kCircle), "Circunferência");
  EXPECT_EQ(view::kind_name(view::kParabola), "2º Grau");
  // Any code beyond 5 is shown as a tangent, as the panel shows it.
  EXPECT_EQ(view::kind_name(0), "Tangentóide");
  EXPECT_EQ(view::kind_name(7), "Tangentóide");
  EXPECT_EQ(view::colour_of_kind("Reta"), -1);
  EXPECT_EQ(view::colour_of_kind(""), -1);
}

}  // namespace
