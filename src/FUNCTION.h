// FUNCTION: the widgets, the equation line editor, the equation book, recognition, analysis and
// the plot-screen command, with the globals that the modules share.
#pragma once
#include <cstdint>

// ---- Equation store ----
// Six slots of 20 text bytes. Each slot has a 21st byte that is always zero and that nothing
// writes, so a text of exactly 20 characters is bounded inside its own slot and no read of a
// slot can run into its neighbour.
constexpr int TAMEQ = 20;
extern char eq1[TAMEQ + 1], eq2[TAMEQ + 1], eq3[TAMEQ + 1], eq4[TAMEQ + 1], eq5[TAMEQ + 1],
    eq6[TAMEQ + 1];
extern int16_t teq;  // number of stored equations, 0 to 6: always slots 1 to teq
extern int16_t eq;   // the current equation, 1 to 6 once started; may name an empty slot

// Slot n (1 to 6) of the store; nullptr for any other number.
char* slot(int16_t n);

// ---- Coefficient registers ----
extern float a, b, c, r;

// The squared sign, one byte of code page 850.
constexpr char QUADRADO = '\xFD';

// ---- The main screen ----
// The menu as main draws it: button boxes (corners inclusive) and labels, in code page 850.
struct Entrada {
  int16_t x1, y1, x2, y2;  // button box
  int16_t x, y;            // label
  const char* rotulo;
};
inline constexpr Entrada MENU[9] = {
    {0, 0, 0, 0, 0, 0, nullptr},
    {10, 30, 85, 50, 31, 37, "Novo"},
    {87, 30, 170, 50, 106, 37, "Editar"},
    {172, 30, 248, 50, 188, 37, "Apagar"},
    {250, 30, 326, 50, 258, 37, "Anterior"},
    {328, 30, 406, 50, 341, 37, "Pr\xA2ximo"},
    {408, 30, 480, 50, 422, 37, "Limpar"},
    {482, 30, 556, 50, 489, 37,
     "Gr\xA0"
     "ficos"},
    {558, 30, 630, 50, 578, 37, "Sair"},
};

// Panel k (1 to 6): two rows of three boxes PAINEL_L x PAINEL_A, 10 pixels apart, the caption
// LEGENDA_Y pixels below the top and the equation's text (the editor's field, or the text an
// analysis shows) CAMPO_Y below it.
constexpr int16_t PAINEL_L = 200, PAINEL_A = 180, LEGENDA_Y = 8, CAMPO_Y = 60;
constexpr int16_t painel_x1(int16_t k) {
  return static_cast<int16_t>(10 + 210 * ((k - 1) % 3));
}
constexpr int16_t painel_y1(int16_t k) {
  return static_cast<int16_t>(60 + 190 * ((k - 1) / 3));
}

// The status box, and in it the status line: STATUS_CELAS cells from (STATUS_X, STATUS_Y), the idle
// message when the menu waits for a key.
constexpr int16_t STATUS_X1 = 10, STATUS_Y1 = 440, STATUS_X2 = 630, STATUS_Y2 = 470;
constexpr int16_t STATUS_X = 20, STATUS_Y = 452, STATUS_CELAS = 74;
inline constexpr char MSG_MENU[] = "Selecione uma op\x87\xC6o no menu e tecle <ENTER>.";

// The questions of "Limpar" and "Apagar", both ending in their two answers.
inline constexpr char MSG_LIMPAR[] =
    "Deseja limpar todas as equa\x87\xE4"
    "es? <S>im <N>\xC6o";
inline constexpr char MSG_APAGAR[] = "Deseja apagar a equa\x87\xC6o atual? <S>im <N>\xC6o";

// Panel k's caption.
inline constexpr const char* LEGENDA[7] = {nullptr,           "Equa\x87\xC6o 1", "Equa\x87\xC6o 2",
                                           "Equa\x87\xC6o 3", "Equa\x87\xC6o 4", "Equa\x87\xC6o 5",
                                           "Equa\x87\xC6o 6"};

// The kind label of type codes 1 to 6, as mostra shows it; any code beyond 5 is a tangent.
inline constexpr const char* ROTULOS[7] = {
    nullptr,       "1\xA7 Grau:",    "2\xA7 Grau:",    "Circunfer\x88ncia:",
    "Sen\xA2ide:", "Co-sen\xA2ide:", "Tangent\xA2ide:"};

// The finished plot screen's hint, in white, with its place.
constexpr int16_t RETORNAR_X = 5, RETORNAR_Y = 470;
inline constexpr char MSG_RETORNAR[] = "Tecle <ESC> para retornar.";

// ---- Widgets and status line ----
void caixa(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void status(const char* mens);
int16_t pergunta(const char* mens);

// ---- Line editor ----
int16_t eqgets(int16_t x, int16_t y, char* s, int16_t novo);

// ---- Equation book ----
void limpa(int16_t mens);
void tela();
void move(int16_t qtd);
void edit(int16_t novo);
void apaga();

// ---- Recognition ----
int16_t quad(const char* p);
int16_t numx(const char* p);
int16_t pcos(const char* p);
int16_t psen(const char* p);
int16_t ptan(const char* p);
int16_t calcula(float* pa, float* pb, float* pc, float* pr, const char* p);

// Trigonometric readers: they share their names with the maths functions and take the equation
// text, so the parameter type tells them apart.
void sen(const char* p);
void cos(const char* p);
void tan(const char* p);

// ---- Analysis ----
void mostra();

// ---- Plot screen command ----
int16_t grafico();
