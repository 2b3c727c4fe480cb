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

const char MSG_APAGAR[] = "Deseja apagar a equa\x87\xC6o atual? <S>im <N>\xC6o";
const char MSG_DIGITE[] =
    "Digite a equa\x87\xC6o e tecle <ENTER> para confirmar ou <ESC> para cancelar.";
const char PROMPT[] = "Digite a equa\x87\xC6o:";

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
      eqgets(static_cast<int16_t>(x1 + 10), static_cast<int16_t>(y1 + 60), slot(k), novo);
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

void sen(const char* /*p*/) {}
void cos(const char* /*p*/) {}
void tan(const char* /*p*/) {}

// ---- Analysis ----

void mostra() {}

// ---- Plot screen command ----

int16_t grafico() {
  return 0;
}
