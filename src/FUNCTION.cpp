// FUNCTION: widgets, the line editor, the equation book, recognition, analysis and "Gráficos".
// Texts are code page 850 bytes; non-ASCII bytes are written as escapes (ç 87, ã C6, õ E4,
// á A0, é 82, ê 88, í A1, ó A2, º A7, full block DB, squared sign FD).
#include "FUNCTION.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "GRAFICOS.h"
#include "platform/library/console.h"
#include "platform/library/graphics.h"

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

const char MSG_DIGITE[] =
    "Digite a equa\x87\xC6o e tecle <ENTER> para confirmar ou <ESC> para cancelar.";
const char PROMPT[] = "Digite a equa\x87\xC6o:";

void caixa_painel(int16_t k) {
  caixa(painel_x1(k), painel_y1(k), static_cast<int16_t>(painel_x1(k) + PAINEL_L),
        static_cast<int16_t>(painel_y1(k) + PAINEL_A));
}

void legenda(int16_t k, int16_t cor) {
  setcolor(cor);
  outtextxy(static_cast<int16_t>(painel_x1(k) + 62), static_cast<int16_t>(painel_y1(k) + LEGENDA_Y),
            LEGENDA[k]);
}

// The caption pass: all six blue, then the current one red over its blue copy.
void legendas() {
  for (int16_t k = 1; k <= 6; ++k) legenda(k, 1);
  legenda(eq, 4);
}

// Copies the text of `src` into the slot `dst`, up to and including its terminating zero. A text
// of 20 characters has its zero in the slot's 21st byte, which is always zero and never written,
// so the copy stops after 20 bytes.
void copia_texto(char* dst, const char* src) {
  for (int16_t i = 0; i < TAMEQ; ++i) {
    dst[i] = src[i];
    if (src[i] == '\0') break;
  }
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
  char apaga_linha[STATUS_CELAS + 1];
  std::memset(apaga_linha, '\xDB', STATUS_CELAS);
  apaga_linha[STATUS_CELAS] = '\0';
  setcolor(7);
  outtextxy(STATUS_X, STATUS_Y, apaga_linha);
  setcolor(1);
  outtextxy(STATUS_X, STATUS_Y, mens);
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

int16_t eqgets(int16_t x, int16_t y, char* s, int16_t novo) {
  int16_t l, pos, c;
  char buf[2] = {'\0', '\0'};
  char str[TAMEQ + 1];  // the old text for Escape: up to 20 characters and its zero

  // The sunken white field, 181 x 21: dark top and left edges, light bottom and right edges.
  setfillstyle(1, 15);
  bar(x, y, static_cast<int16_t>(x + 180), static_cast<int16_t>(y + 20));
  setcolor(8);
  line(x, y, static_cast<int16_t>(x + 180), y);
  line(x, y, x, static_cast<int16_t>(y + 20));
  line(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 179),
       static_cast<int16_t>(y + 1));
  line(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 1),
       static_cast<int16_t>(y + 19));
  setcolor(15);
  line(x, static_cast<int16_t>(y + 20), static_cast<int16_t>(x + 180),
       static_cast<int16_t>(y + 20));
  line(static_cast<int16_t>(x + 180), y, static_cast<int16_t>(x + 180),
       static_cast<int16_t>(y + 20));
  setcolor(7);
  line(static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 19), static_cast<int16_t>(x + 179),
       static_cast<int16_t>(y + 19));
  line(static_cast<int16_t>(x + 179), static_cast<int16_t>(y + 1), static_cast<int16_t>(x + 179),
       static_cast<int16_t>(y + 19));
  setcolor(0);
  pos = static_cast<int16_t>(x + 5);
  l = 0;

  if (novo == 0) {
    // Edit mode: keep the old text and show it; typing goes on at its end.
    str[TAMEQ] = '\0';
    copia_texto(str, s);
    while (l < TAMEQ && str[l] != '\0') {
      buf[0] = str[l];
      outtextxy(pos, static_cast<int16_t>(y + 7), buf);
      pos = static_cast<int16_t>(pos + 7);
      ++l;
    }
  }

  // Codes are taken one at a time as delivered: the 0 of an extended key is ignored and its scan
  // code acts as the character of that value (F2 and F6 enter the squared sign, F3 enters "=").
  for (;;) {
    c = getch();
    bool aceita = (c >= 48 && c <= 57) || c == 43 || c == 45 || c == 61 || c == 40 || c == 41 ||
                  c == 120 || c == 121 || c == 99 || c == 115 || c == 116;
    bool quadrado = c == 60 || c == 64 || c == 3;  // "<", "@" and Ctrl+C enter the squared sign
    if ((aceita || quadrado) && l < TAMEQ) {
      s[l] = quadrado ? QUADRADO : static_cast<char>(c);
      buf[0] = s[l];
      outtextxy(pos, static_cast<int16_t>(y + 7), buf);
      ++l;
      pos = static_cast<int16_t>(pos + 7);
    } else if (c == 8 && l > 0) {
      // Two white full blocks (16 x 8) wipe the removed character's cell and the one after it;
      // the byte itself stays in the slot until it is overwritten or zeroed at the end.
      pos = static_cast<int16_t>(pos - 7);
      --l;
      setcolor(15);
      outtextxy(pos, static_cast<int16_t>(y + 7), "\xDB\xDB");
      setcolor(0);
    } else if (c == 13 && l > 0) {
      break;
    } else if (c == 27) {
      break;
    }
  }

  for (int16_t i = l; i < TAMEQ; ++i) s[i] = '\0';
  if (c == 13) return 1;
  if (novo == 0) copia_texto(s, str);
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
  caixa(STATUS_X1, STATUS_Y1, STATUS_X2, STATUS_Y2);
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

void edit(int16_t novo) {
  if (novo == 0 && (teq == 0 || eq > teq)) return;  // "Editar" needs a stored current equation
  if (novo == 1 && teq == 6) {
    status(MSG_MENU);
    return;
  }
  status(MSG_DIGITE);
  for (int16_t k = 1; k <= 6; ++k) legenda(k, 1);
  if (novo == 1) {
    // A new equation always goes right after the stored ones and becomes the current one.
    teq = static_cast<int16_t>(teq + 1);
    eq = teq;
  }
  int16_t k = eq;
  int16_t x1 = painel_x1(k), y1 = painel_y1(k);
  caixa_painel(k);
  legenda(k, 4);
  setcolor(0);
  outtextxy(static_cast<int16_t>(x1 + 10), static_cast<int16_t>(y1 + 40), PROMPT);
  int16_t confirmado =
      eqgets(static_cast<int16_t>(x1 + 10), static_cast<int16_t>(y1 + CAMPO_Y), slot(k), novo);
  caixa_painel(k);
  if (confirmado == 1 || novo == 0) {
    mostra();  // the new text, or for a cancelled "Editar" the old one the editor put back
  } else {
    // A cancelled "Novo" drops the slot again; eq keeps naming it, so its caption stays red.
    teq = static_cast<int16_t>(teq - 1);
  }
  legenda(k, 4);
  status(MSG_MENU);
}

void apaga() {
  if (teq == 0 || eq > teq) return;  // nothing to erase: no question, nothing drawn
  if (pergunta(MSG_APAGAR) == 1) {
    int16_t t = teq;
    teq = static_cast<int16_t>(teq - 1);
    int16_t tmpeq = eq;
    // The later equations move down one panel each; only panels from the erased one on change.
    for (int16_t k = tmpeq; k <= t; ++k) {
      eq = k;
      caixa_painel(k);
      legenda(k, 1);
      if (k < t) {
        copia_texto(slot(k), slot(static_cast<int16_t>(k + 1)));
        mostra();
      }
      // The last one stays empty; its slot keeps the old text above teq, where it no longer counts.
    }
    eq = tmpeq;
  }
  legenda(eq, 4);
  status(MSG_MENU);
}

// ---- Recognition ----

namespace {

// Counts the bytes equal to `ch` from `p` up to the end of the text.
int16_t conta(const char* p, char ch) {
  int16_t n = 0;
  for (; *p != '\0'; ++p)
    if (*p == ch) n = static_cast<int16_t>(n + 1);
  return n;
}

// The equation text as the readings see it: positions from 0, the end of the text at `fim`
// (its terminating zero). Every position at or beyond the end reads as that zero byte and every
// number there as 0, so no step ever reads outside the text.
struct Texto {
  const char* p;
  int16_t fim;

  char T(int16_t k) const { return k >= 0 && k < fim ? p[k] : '\0'; }
  // N(k): the 16-bit number written at k.
  int16_t N(int16_t k) const { return k >= 0 && k < fim ? platform::atoi(p + k) : 0; }
  bool sinal(int16_t k) const { return T(k) == '+' || T(k) == '-'; }

  // Scans from k to the first position that holds `ch`. A scan that reaches the end without
  // finding it leaves the position where the scan began (so `achou` is false and k is kept):
  // the next step reads that same place again rather than skipping the rest of the text. This
  // keeps a circle's "=" and its later terms readable when an earlier marker is missing, as in
  // (x-1)²+(y)²=4, whose second parentheses hold no sign.
  int16_t busca(int16_t k, char ch, bool* achou) const {
    for (int16_t i = k < 0 ? 0 : k; i < fim; ++i)
      if (p[i] == ch) {
        *achou = true;
        return i;
      }
    *achou = false;
    return k;
  }
  int16_t busca_sinal(int16_t k) const {
    for (int16_t i = k < 0 ? 0 : k; i < fim; ++i)
      if (p[i] == '+' || p[i] == '-') return i;
    return k;
  }

  // The number after "=" scanning from k. A text without "=" has no right-hand side, which
  // reads as 0: x²+1 is taken as x²+1=0 and 2x+3 as 2x+3=0 (nothing of the left side is read
  // a second time).
  void lado_direito(int16_t k, float* pv) const {
    bool achou;
    int16_t q = busca(k, '=', &achou);
    if (!achou) return;
    k = static_cast<int16_t>(q + 1);
    if (T(k) == '+')
      *pv = static_cast<float>(*pv - N(static_cast<int16_t>(k + 1)));
    else if (T(k) == '-')
      *pv = static_cast<float>(*pv + N(static_cast<int16_t>(k + 1)));
    else
      *pv = static_cast<float>(*pv - N(k));
  }

  // The right-hand side of a circle, K = r², from the "=" found scanning from k; no "=" gives
  // the radius of 0. The root is taken in double precision and stored as a float; a negative K
  // gives NaN, quietly.
  float raio(int16_t k) const {
    bool achou;
    int16_t q = busca(k, '=', &achou);
    int16_t K = achou ? N(static_cast<int16_t>(q + 1)) : 0;
    return static_cast<float>(std::sqrt(static_cast<double>(K)));
  }

  // The leading coefficient of the first- and second-degree readings.
  float coeficiente_inicial() const {
    if (T(0) == '+') return T(1) == 'x' ? 1.0f : static_cast<float>(N(1));
    if (T(0) == '-') return T(1) == 'x' ? -1.0f : static_cast<float>(platform::neg16(N(1)));
    if (T(0) == 'x') return 1.0f;
    return static_cast<float>(N(0));
  }
};

// Length of the text, at most the largest 16-bit position.
int16_t comprimento(const char* p) {
  int16_t n = 0;
  while (n < INT16_MAX && p[n] != '\0') n = static_cast<int16_t>(n + 1);
  return n;
}

// A x ± B = K gives pa = A and pb = B − K.
void primeiro_grau(const Texto& t, float* pa, float* pb) {
  *pa = t.coeficiente_inicial();
  bool achou;
  int16_t k = t.busca(0, 'x', &achou);
  if (achou) k = static_cast<int16_t>(k + 1);
  if (t.T(k) == '+')
    *pb = static_cast<float>(t.N(static_cast<int16_t>(k + 1)));
  else if (t.T(k) == '-')
    *pb = static_cast<float>(platform::neg16(t.N(static_cast<int16_t>(k + 1))));
  else
    *pb = 0;
  t.lado_direito(k, pb);
}

// A x² ± B x ± C = K gives pa = A, pb = B and pc = C − K. The x term is read right after the
// sign behind the squared sign, wherever the single "x" of the rest stands.
void segundo_grau(const Texto& t, float* pa, float* pb, float* pc) {
  int16_t i = 0;
  *pa = t.coeficiente_inicial();
  bool achou;
  int16_t k = static_cast<int16_t>(t.busca(0, QUADRADO, &achou) + 1);  // the count found one
  if (t.sinal(k)) {
    if (numx(t.p + k) == 1) {
      i = static_cast<int16_t>(t.busca(k, 'x', &achou) - k);  // numx found it
      int16_t n = t.N(static_cast<int16_t>(k + 1));
      if (t.T(k) == '+')
        *pb = t.T(static_cast<int16_t>(k + 1)) == 'x' ? 1.0f : static_cast<float>(n);
      else
        *pb = t.T(static_cast<int16_t>(k + 1)) == 'x' ? -1.0f
                                                      : static_cast<float>(platform::neg16(n));
      k = static_cast<int16_t>(k + 1 + i);
    }
    if (t.T(k) == '+')
      *pc = static_cast<float>(t.N(static_cast<int16_t>(k + 1)));
    else if (t.T(k) == '-')
      *pc = static_cast<float>(platform::neg16(t.N(static_cast<int16_t>(k + 1))));
  }
  t.lado_direito(k, pc);
}

// (x − A)² + (y − B)² = K and the forms with a bare x² or y² give the centre (pa, pb) and
// pr = √K; the centre takes the sign opposite to the one written inside the parentheses.
void circulo(const Texto& t, float* pa, float* pb, float* pr) {
  bool achou;
  int16_t k;
  if (t.T(0) == '(') {
    k = t.busca_sinal(0);
    if (t.T(k) == '+')
      *pa = static_cast<float>(platform::neg16(t.N(static_cast<int16_t>(k + 1))));
    else if (t.T(k) == '-')
      *pa = static_cast<float>(t.N(static_cast<int16_t>(k + 1)));
    k = static_cast<int16_t>(k + 1);
    k = t.busca(k, '+', &achou);
    if (achou) k = static_cast<int16_t>(k + 1);
    if (t.T(k) != 'y') k = t.busca_sinal(k);
    if (t.T(k) == '+')
      *pb = static_cast<float>(platform::neg16(t.N(static_cast<int16_t>(k + 1))));
    else
      *pb = static_cast<float>(t.N(static_cast<int16_t>(k + 1)));
    k = static_cast<int16_t>(k + 1);
    *pr = t.raio(k);
  } else if (t.T(0) == 'x') {
    *pa = 0;
    k = t.busca(0, 'y', &achou);
    if (achou) k = static_cast<int16_t>(k + 1);
    if (t.T(k) == '+')
      *pb = static_cast<float>(platform::neg16(t.N(static_cast<int16_t>(k + 1))));
    else if (t.T(k) == '-')
      *pb = static_cast<float>(t.N(static_cast<int16_t>(k + 1)));
    *pr = t.raio(k);
  } else {
    *pa = 0;
    *pb = 0;
    *pr = t.raio(0);
  }
}

}  // namespace

int16_t quad(const char* p) {
  return conta(p, QUADRADO);
}
int16_t numx(const char* p) {
  return conta(p, 'x');
}
int16_t pcos(const char* p) {
  return conta(p, 'c');
}
int16_t psen(const char* p) {
  return conta(p, 's');
}
int16_t ptan(const char* p) {
  return conta(p, 't');
}

// Classifies the text and reads its coefficients. Letters come before the squared sign, so a
// text with an "s" is a sine whatever else it holds, and x²+c is a cosine.
int16_t calcula(float* pa, float* pb, float* pc, float* pr, const char* p) {
  *pr = 0, *pc = 0, *pb = 0, *pa = 0;
  if (psen(p) > 0) return 4;
  if (pcos(p) > 0) return 5;
  if (ptan(p) > 0) return 6;
  Texto t{p, comprimento(p)};
  int16_t nq = quad(p);
  if (nq == 0) {
    primeiro_grau(t, pa, pb);
    return 1;
  }
  if (nq == 1) {
    segundo_grau(t, pa, pb, pc);
    return 2;
  }
  circulo(t, pa, pb, pr);
  return 3;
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

// The three plotters of one function, for the plus, minus and product forms.
struct Plotters {
  void (*mais)(float*, float*);
  void (*menos)(float*, float*);
  void (*vezes)(float*);
};

// Reads the text with letter L into the global a and b and calls the plotter of its form.
void le_e_plota(const char* p, char L, const Plotters& f) {
  switch (le_trig(p, L)) {
    case Forma::mais:
      f.mais(&a, &b);
      break;
    case Forma::menos:
      f.menos(&a, &b);
      break;
    case Forma::vezes:
      f.vezes(&a);
      break;
  }
}

}  // namespace

void sen(const char* p) {
  le_e_plota(p, 's', {smais, smenos, svezes});
}
void cos(const char* p) {
  le_e_plota(p, 'c', {cmais, cmenos, cvezes});
}
void tan(const char* p) {
  le_e_plota(p, 't', {tmais, tmenos, tvezes});
}

// ---- Analysis ----

namespace {

// The kind label of a type code; any code beyond 5 is shown as a tangent.
const char* rotulo(int16_t tip) {
  return ROTULOS[tip >= 1 && tip <= 5 ? tip : 6];
}

// A root of the second degree: (−b ± √d) / (2·a) with √ of the stored d widened to double and
// the rest in extended precision; only the quotient is rounded, to double, for printing.
double raiz2(float d, long double sinal) {
  long double s = std::sqrt(static_cast<double>(d));
  return static_cast<double>((-static_cast<long double>(b) + sinal * s) /
                             (2.0L * static_cast<long double>(a)));
}

}  // namespace

// Fills panel `eq` with its text, its kind and the results, on the box the caller just drew.
void mostra() {
  const char* p = slot(eq);
  if (p == nullptr) return;
  int16_t x = static_cast<int16_t>(painel_x1(eq) + 10);
  int16_t y = static_cast<int16_t>(painel_y1(eq) + CAMPO_Y);
  // The longest line is the centre of a circle with two five-digit coordinates,
  // "Centro: C(+10000.00,-32768.00)": 30 characters and the terminator.
  char str[31];

  setcolor(9);
  outtextxy(x, y, p);
  int16_t tip = calcula(&a, &b, &c, &r, p);
  setcolor(8);
  outtextxy(x, static_cast<int16_t>(y - 20), rotulo(tip));
  if (tip < 1 || tip > 3) return;

  setcolor(1);
  // The result lines, 20, 40, 60 and 80 pixels below the text.
  const int16_t l1 = static_cast<int16_t>(y + 20), l2 = static_cast<int16_t>(y + 40),
                l3 = static_cast<int16_t>(y + 60), l4 = static_cast<int16_t>(y + 80);
  if (tip == 1) {
    // With a = 0 there is no single root to print (0x+1=0 has none, 0x+0=0 has every x): the
    // line says so instead of showing the inf or nan of the division.
    if (a == 0) {
      outtextxy(x, l1, "Raiz: indefinida (a=0)");
      return;
    }
    // (−b) / a: for b = 0 and a > 0 this is −0, printed "-0.00".
    double raiz = static_cast<double>(-static_cast<long double>(b) / static_cast<long double>(a));
    std::snprintf(str, sizeof str, "Raiz: %+.2f", raiz);
    outtextxy(x, l1, str);
  } else if (tip == 2) {
    // The discriminant is exact in extended precision and rounded once, into the float d; the
    // case and the roots come from the rounded d (x²+10000x+1=0 gives x'=+0.00).
    float d = static_cast<float>(static_cast<long double>(b) * b - 4.0L * a * c);
    if (d > 0) {
      outtextxy(x, l1, "A equa\x87\xC6o possui duas");
      outtextxy(x, l2, "ra\xA1zes:");
      // a = 0 (0x²+x+1=0): the formula divides by zero, so one line says the roots are not
      // defined in place of the inf and nan it would give.
      if (a == 0) {
        outtextxy(x, l3, "indefinidas (a=0)");
        return;
      }
      std::snprintf(str, sizeof str, "x'=%+.2f", raiz2(d, 1.0L));
      outtextxy(x, l3, str);
      std::snprintf(str, sizeof str, "x''=%+.2f", raiz2(d, -1.0L));
      outtextxy(x, l4, str);
    } else if (d == 0) {
      outtextxy(x, l1, "A equa\x87\xC6o possui uma");
      outtextxy(x, l2, "ra\xA1z:");
      if (a == 0) {  // 0x²+5=0, as above
        outtextxy(x, l3, "indefinida (a=0)");
        return;
      }
      std::snprintf(str, sizeof str, "x=%+.2f", raiz2(d, 1.0L));
      outtextxy(x, l3, str);
    } else {
      outtextxy(x, l1, "A equa\x87\xC6o n\xC6o possui");
      outtextxy(x, l2, "ra\xA1zes.");
    }
  } else {
    std::snprintf(str, sizeof str, "Centro: C(%+.2f,%+.2f)", static_cast<double>(a),
                  static_cast<double>(b));
    outtextxy(x, l1, str);
    // A negative right-hand side has no real radius (r is NaN): say so instead of "nan".
    if (std::isnan(r)) {
      outtextxy(x, l2, "Raio: indefinido (r\xFD<0)");
      return;
    }
    std::snprintf(str, sizeof str, "Raio: %.2f", static_cast<double>(r));
    outtextxy(x, l2, str);
  }
}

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
  outtextxy(RETORNAR_X, RETORNAR_Y, MSG_RETORNAR);
  do {
    tecla = getch();
  } while (tecla != 27);
  return 1;
}
