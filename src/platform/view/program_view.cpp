// The program's screens from the program's own definitions (platform/view/program_view.h).
#include "platform/view/program_view.h"

#include "FUNCTION.h"
#include "GRAFICOS.h"
#include "platform/library/cp850.h"
#include "platform/library/graphics.h"  // Required for: kWidth, kHeight

namespace platform {

bool begins_curve(const PlotStep* previous, const PlotStep& step) {
  // The null test comes first because the colour test reads `previous`. A change of colour is
  // enough on its own; the tests below separate neighbouring curves of one colour.
  if (!previous || previous->colour != step.colour) return true;
  if (step.colour == COR_CIRCUNFERENCIA || step.colour == COR_GRAU2) {
    int d1 = step.x1 - previous->x1, d2 = step.x2 - previous->x2;
    // Either point's column may jump: from x1 = 300 to 302 gives d1 = 2, a new curve, while 300 to
    // 301 continues the old one.
    return d1 > 1 || d1 < -1 || d2 > 1 || d2 < -1;
  }
  return step.x1 == step.x2;
}

namespace program_view {

static_assert(kLongestText == TAMEQ);
static_assert(kAxisRow == kHeight / 2 && kAxisColumn == kWidth / 2);  // eixos
static_assert(sizeof LEGENDA / sizeof LEGENDA[0] == kSlots + 1);

namespace {

// The escape ends at \xC6, "ã" in code page 850, because "o" is not a hexadecimal digit.
constexpr std::string_view kAnswers = "<S>im <N>\xC6o";
static_assert(std::string_view(MSG_LIMPAR).ends_with(kAnswers) &&
              std::string_view(MSG_APAGAR).ends_with(kAnswers));

constexpr MenuItem item_of(const Entrada& e) {
  return MenuItem{Box{e.x1, e.y1, e.x2, e.y2}, e.x, e.y, e.rotulo};
}
constexpr MenuItem kMenu[kMenuItems + 1] = {
    item_of(MENU[0]), item_of(MENU[1]), item_of(MENU[2]), item_of(MENU[3]), item_of(MENU[4]),
    item_of(MENU[5]), item_of(MENU[6]), item_of(MENU[7]), item_of(MENU[8]),
};

// Indexed by type code, with entry 0 as filler; the order must match ROTULOS, since kind() reads
// both with one index.
constexpr uint8_t kColours[kKinds + 1] = {
    0, COR_GRAU1, COR_GRAU2, COR_CIRCUNFERENCIA, COR_SENO, COR_COSSENO, COR_TANGENTE,
};

}  // namespace

// A number outside 1 to kMenuItems gets entry 0, so the reference is always valid.
const MenuItem& menu_item(int i) {
  return kMenu[i >= 1 && i <= kMenuItems ? i : 0];
}

Box menu_row() {
  return Box{MENU[1].x1, MENU[1].y1, MENU[kMenuItems].x2, MENU[kMenuItems].y2};
}

// main.cpp's blue title bar.
Box title_bar() {
  return Box{4, 4, 636, 21};
}

Box panel(int k) {
  const int16_t n = static_cast<int16_t>(k);
  return Box{painel_x1(n), painel_y1(n), painel_x1(n) + PAINEL_L, painel_y1(n) + PAINEL_A};
}

int caption_row() {
  return LEGENDA_Y;
}

int field_row() {
  return CAMPO_Y;
}

const char* panel_caption(int k) {
  return k >= 1 && k <= kSlots ? LEGENDA[k] : nullptr;
}

Box status_box() {
  return Box{STATUS_X1, STATUS_Y1, STATUS_X2, STATUS_Y2};
}

TextLine status_line() {
  return TextLine{STATUS_X, STATUS_Y, STATUS_CELAS};
}

std::string_view idle_message() {
  return MSG_MENU;
}

std::string question_ending() {
  return utf8_from_cp850(kAnswers);
}

// GRAFICOS.cpp's eixos: the labels on row 250 (and the "x" on 245), in column 285, the "y" at
// (310, 2); 8x8 cells.
bool axis_label_at(int x, int y) {
  // Either band matches alone: (100, 250) by its row, (290, 100) by its column.
  return (y >= 245 && y <= 257) || (x >= 285 && x <= 308) || (x == 310 && y == 2);
}

std::string_view hint() {
  return MSG_RETORNAR;
}

TextLine hint_line() {
  // The subtraction leaves out the terminating zero; one byte is one cell.
  return TextLine{RETORNAR_X, RETORNAR_Y, static_cast<int>(sizeof MSG_RETORNAR - 1)};
}

Kind kind(int type) {
  // Any other code, such as 0 or 9, becomes kKinds, which keeps both lookups in range.
  const int t = type >= 1 && type <= kKinds ? type : kKinds;
  return Kind{ROTULOS[t], kColours[t]};
}

std::string kind_name(int type) {
  std::string label = utf8_from_cp850(kind(type).label);
  if (!label.empty() && label.back() == ':') label.pop_back();
  return label;
}

// The match is exact, accents included; -1 cannot clash with a colour, which is unsigned.
int colour_of_kind(std::string_view name) {
  for (int t = 1; t <= kKinds; ++t)
    if (name == kind_name(t)) return kColours[t];
  return -1;
}

}  // namespace program_view
}  // namespace platform
