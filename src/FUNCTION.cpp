// FUNCTION: widgets, the line editor, the equation book, recognition, analysis and "Gráficos".
// Texts are code page 850 bytes; non-ASCII bytes are written as escapes (ç 87, ã C6, õ E4,
// á A0, é 82, ê 88, í A1, ó A2, º A7, full block DB, squared sign FD).
#include "FUNCTION.h"

#include <cstdio>
#include <cstring>

#include "GRAFICOS.h"
#include "platform/console.h"
#include "platform/graphics.h"

char eq1[TAMEQ + 1], eq2[TAMEQ + 1], eq3[TAMEQ + 1], eq4[TAMEQ + 1], eq5[TAMEQ + 1], eq6[TAMEQ + 1];
int16_t teq = 0;
int16_t eq = 0;
float a, b, c, r;

char* slot(int16_t n) {
  switch (n) {
    case 1:
      return eq1;
    case 2:
      return eq2;
    case 3:
      return eq3;
    case 4:
      return eq4;
    case 5:
      return eq5;
    case 6:
      return eq6;
    default:
      return nullptr;
  }
}

namespace {

const char MSG_MENU[] = "Selecione uma op\x87\xC6o no menu e tecle <ENTER>.";
const char MSG_LIMPAR[] =
    "Deseja limpar todas as equa\x87\xE4"
    "es? <S>im <N>\xC6o";

const char* const LEGENDA[7] = {nullptr,           "Equa\x87\xC6o 1", "Equa\x87\xC6o 2",
                                "Equa\x87\xC6o 3", "Equa\x87\xC6o 4", "Equa\x87\xC6o 5",
                                "Equa\x87\xC6o 6"};

// Panel k (1 to 6): two rows of three boxes 200 x 180, 10 pixels apart.
int16_t painel_x1(int16_t k) {
  return static_cast<int16_t>(10 + 210 * ((k - 1) % 3));
}
int16_t painel_y1(int16_t k) {
  return static_cast<int16_t>(60 + 190 * ((k - 1) / 3));
}

void caixa_painel(int16_t k) {
  caixa(painel_x1(k), painel_y1(k), static_cast<int16_t>(painel_x1(k) + 200),
        static_cast<int16_t>(painel_y1(k) + 180));
}

void legenda(int16_t k, int16_t cor) {
  setcolor(cor);
  outtextxy(static_cast<int16_t>(painel_x1(k) + 62), static_cast<int16_t>(painel_y1(k) + 8),
            LEGENDA[k]);
}

// The caption pass: all six blue, then the current one red over its blue copy.
void legendas() {
  for (int16_t k = 1; k <= 6; ++k) legenda(k, 1);
  legenda(eq, 4);
}

}  // namespace

// ---- Widgets and status line ----

void caixa(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  setfillstyle(1, 7);
  bar(x1, y1, x2, y2);
  setcolor(15);
  line(x1, y1, x2, y1);
  line(x1, y1, x1, y2);
  setcolor(8);
  line(x1, y2, x2, y2);
  line(x2, y1, x2, y2);
}

void status(const char* mens) {
  // 74 full blocks in light grey erase the previous message (74, the widest message that fits).
  char apaga_linha[75];
  std::memset(apaga_linha, '\xDB', 74);
  apaga_linha[74] = '\0';
  setcolor(7);
  outtextxy(20, 452, apaga_linha);
  setcolor(1);
  outtextxy(20, 452, mens);
}

int16_t pergunta(const char* mens) {
  int16_t tecla;
  status(mens);
  for (;;) {
    tecla = getch();
    if (tecla == 115 || tecla == 83) return 1;  // "s", "S" (and so the Delete key: 0, 83)
    if (tecla == 110 || tecla == 78) return 0;  // "n", "N"
  }
}

// ---- Line editor ----

int16_t eqgets(int16_t /*x*/, int16_t /*y*/, char* /*s*/, int16_t /*novo*/) {
  return 0;
}

// ---- Equation book ----

void limpa(int16_t mens) {
  if (mens == 1 && pergunta(MSG_LIMPAR) == 0) {
    status(MSG_MENU);
    return;
  }
  if (mens == 0 || mens == 1) {
    eq = 1;
    teq = 0;
  }
  setfillstyle(1, 7);
  bar(10, 60, 630, 470);
  for (int16_t k = 1; k <= 6; ++k) caixa_painel(k);
  legenda(1, 4);
  for (int16_t k = 2; k <= 6; ++k) legenda(k, 1);
  caixa(10, 440, 630, 470);
  status(MSG_MENU);
}

void tela() {
  int16_t tmpeq = eq;
  for (int16_t i = 1; i <= teq; ++i) {
    eq = i;
    caixa_painel(i);
    mostra();
  }
  eq = tmpeq;
  legendas();
}

void move(int16_t qtd) {
  for (int16_t k = 1; k <= 6; ++k) legenda(k, 1);
  eq = static_cast<int16_t>(eq + qtd);
  if (eq == 7) eq = 1;
  if (eq == 0) eq = 6;
  legenda(eq, 4);
}

void edit(int16_t /*novo*/) {}

void apaga() {}

// ---- Recognition ----

int16_t quad(const char* /*p*/) {
  return 0;
}
int16_t numx(const char* /*p*/) {
  return 0;
}
int16_t pcos(const char* /*p*/) {
  return 0;
}
int16_t psen(const char* /*p*/) {
  return 0;
}
int16_t ptan(const char* /*p*/) {
  return 0;
}

int16_t calcula(float* pa, float* pb, float* pc, float* pr, const char* /*p*/) {
  *pr = 0, *pc = 0, *pb = 0, *pa = 0;
  return 1;
}

namespace {

enum class Forma { mais, menos, vezes };

// The reading shared by sen, cos and tan, with L the reader's letter: writes the global a and b
// and tells which form the text has (A + B·L, A − B·L or B·L).
Forma le_trig(const char* p, char L) {
  b = 1;
  if (p[0] == L || ((p[0] == '+' || p[0] == '-') && p[1] == L)) {
    // Letter first, or directly after a leading sign; b stays 1.
    a = p[0] == '-' ? -1 : 1;
    if (p[1] == '+') return Forma::mais;
    if (p[1] == '-') return Forma::menos;
    return Forma::vezes;
  }
  if (p[0] == '+')
    a = platform::atoi(p + 1);
  else if (p[0] == '-')
    a = platform::neg16(platform::atoi(p + 1));
  else
    a = platform::atoi(p);

  // The letter, from position 1 on. The classification guarantees one; should a caller pass a
  // text without it, the scan stops at the end of the text and the end counts as its place.
  int16_t l = p[0] == '\0' ? 0 : 1;
  while (p[l] != '\0' && p[l] != L) ++l;
  // The operator is looked for two places before the letter, then directly before it; a place
  // before position 0 holds no sign.
  int16_t k = static_cast<int16_t>(l - 2);
  if (k >= 0 && p[k] == '+') {
    b = platform::atoi(p + k + 1);
    return Forma::mais;
  }
  if (k >= 0 && p[k] == '-') {
    b = platform::neg16(platform::atoi(p + k + 1));
    return Forma::menos;
  }
  if (l >= 1 && p[l - 1] == '+') {
    b = 1;
    return Forma::mais;
  }
  if (l >= 1 && p[l - 1] == '-') {
    b = -1;
    return Forma::menos;
  }
  b = -1;
  return Forma::vezes;
}

}  // namespace

void sen(const char* p) {
  switch (le_trig(p, 's')) {
    case Forma::mais:
      smais(&a, &b);
      break;
    case Forma::menos:
      smenos(&a, &b);
      break;
    case Forma::vezes:
      svezes(&a);
      break;
  }
}

void cos(const char* p) {
  switch (le_trig(p, 'c')) {
    case Forma::mais:
      cmais(&a, &b);
      break;
    case Forma::menos:
      cmenos(&a, &b);
      break;
    case Forma::vezes:
      cvezes(&a);
      break;
  }
}

void tan(const char* p) {
  switch (le_trig(p, 't')) {
    case Forma::mais:
      tmais(&a, &b);
      break;
    case Forma::menos:
      tmenos(&a, &b);
      break;
    case Forma::vezes:
      tvezes(&a);
      break;
  }
}

// ---- Analysis ----

void mostra() {}

// ---- Plot screen command ----

int16_t grafico() {
  int16_t tecla;

  if (teq == 0) return 0;
  setbkcolor(0);
  cleardevice();
  visgraf(teq);
  // The hint comes only after the last curve. Keys typed while plotting wait in the type-ahead
  // buffer and are read now, in order; every code but Escape is discarded.
  setcolor(15);
  outtextxy(5, 470, "Tecle <ESC> para retornar.");
  do {
    tecla = getch();
  } while (tecla != 27);
  return 1;
}
