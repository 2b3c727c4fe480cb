// GRAFICOS: the plot screen's frame, axes and labels, and the plotters of every kind of curve.
//
// Arithmetic rule of every plotter: values are stored in 32-bit floats exactly where the plotter
// keeps them in a float variable, and everything between two stores is worked out in long double
// (the extended precision the results are defined by). Double constants (the 0.001 step, the
// circle's 0.2) stay double values widened to long double, never long double literals, and the
// maths functions are the double ones. Pixels come from those values by to_pixel.
#include "GRAFICOS.h"

#include <cmath>  // Required for: std::sqrt, std::fabs, std::sin, std::cos, std::tan, std::isnan
#include <cstdint>
#include <cstdio>

#include "FUNCTION.h"
#include "platform/library/console.h"
#include "platform/library/graphics.h"

namespace {

using ld = long double;

// The step of every sweep: a double constant, added to the float x and the sum stored back.
constexpr double PASSO = 0.001;

// A plot value as a pixel coordinate: truncated toward zero, saturated into 16 bits. A value
// beyond the 16-bit range, or not a number, is far off the screen and stays there: it becomes
// -32768 or 32767 and never wraps back onto the screen.
int16_t to_pixel(ld v) {
  if (std::isnan(v)) return INT16_MIN;
  if (v >= 32767) return INT16_MAX;
  if (v <= -32768) return INT16_MIN;
  return static_cast<int16_t>(v);  // in range: the conversion truncates toward zero
}

// One sweep step: x = x + 0.001, the sum of the float and the double rounded into the float.
float passo(float x) {
  return static_cast<float>(static_cast<ld>(x) + static_cast<ld>(PASSO));
}

// The line y = a·x + b, swept outwards from its point on the vertical axis. grau1 draws it in
// light red; grau2 uses it for a parabola whose x² coefficient is 0.
void reta(float a, float b, int16_t cor) {
  float x = 0;
  float y = static_cast<float>(static_cast<ld>(a) * x + b);
  for (;;) {
    ld y1 = 240 - 20 * static_cast<ld>(y);                              // row of (x, y)
    ld y2 = (240 - 40 * static_cast<ld>(b)) + 20 * static_cast<ld>(y);  // row of (-x, 2b - y)
    bool dentro_x = 320 - 20 * static_cast<ld>(x) > 0 || 20 * static_cast<ld>(x) + 320 < 640;
    bool nao_abaixo = y1 < 480 || y2 > 0;
    bool nao_acima = y1 > 0 || y2 < 480;
    if (!(dentro_x && nao_abaixo && nao_acima)) break;
    putpixel(to_pixel(20 * static_cast<ld>(x) + 320), to_pixel(y1), cor);
    putpixel(to_pixel(320 - 20 * static_cast<ld>(x)), to_pixel(y2), cor);
    x = passo(x);
    y = static_cast<float>(static_cast<ld>(a) * x + b);
    delay(1);
  }
}

// One of the nine trigonometric sweeps: from x = 0 outwards in both directions until x reaches
// 16. The row of the point at x is base − fator·f(x); the point at −x has the same row for the
// cosine and base + fator·f(x) for the odd sine and tangent. The test comes after each step.
void onda(ld base, ld fator, double (*f)(double), bool impar, int16_t cor) {
  float x = 0;
  do {
    putpixel(to_pixel(20 * static_cast<ld>(x) + 320),
             to_pixel(base - fator * f(static_cast<double>(x))), cor);
    ld menos_x =
        impar ? base + fator * f(static_cast<double>(x)) : base - fator * f(static_cast<double>(x));
    putpixel(to_pixel(320 - 20 * static_cast<ld>(x)), to_pixel(menos_x), cor);
    x = passo(x);
    delay(1);
  } while (20 * static_cast<ld>(x) + 320 < 640 && 320 - 20 * static_cast<ld>(x) > 0);
}

// A trigonometric coefficient cut toward zero into 16 bits (saturated like a pixel value).
int16_t corta(float v) {
  return to_pixel(v);
}

// The whole-number products 20·m, 240 − 20·m and 20·l are formed in 32 bits: for coefficients up
// to about ±1 600 that is the 16-bit result, and beyond it the exact value, so a far-off curve
// stays off the screen instead of wrapping back onto it.
void mais(const float* n, const float* o, double (*f)(double), bool impar, int16_t cor) {
  int16_t m = corta(*n), l = corta(*o);
  onda(static_cast<ld>(240 - 20 * int32_t{m}), static_cast<ld>(20 * int32_t{l}), f, impar, cor);
}

void vezes(const float* n, double (*f)(double), bool impar, int16_t cor) {
  int16_t m = corta(*n);
  onda(240, static_cast<ld>(20 * int32_t{m}), f, impar, cor);
}

double seno(double v) {
  return std::sin(v);
}
double cosseno(double v) {
  return std::cos(v);
}
double tangente(double v) {
  return std::tan(v);
}

// The label tables; nullptr is an entry without text.
const char* const tx1[22] = {"-10", " -9", " -8", " -7", " -6", " -5",  " -4", " -3",
                             " -2", " -1", " 0 ", "  1", "  2", "  3",  "  4", "  5",
                             "  6", "  7", "  8", "  9", " 10", nullptr};
const char* const tx2[6] = {"-15", "-14", "-13", "-12", "-11", nullptr};
const char* const tx3[6] = {" 11", " 12", " 13", " 14", " 15", nullptr};
const char* const ty[24] = {" 11", " 10", "  9", "  8", "  7", "  6", "  5", "  4",
                            "  3", "  2", "  1", "",    " -1", " -2", " -3", " -4",
                            " -5", " -6", " -7", " -8", " -9", "-10", "-11", nullptr};

// outtextxy for a table entry: an entry without text draws nothing.
void rotulo(int16_t x, int16_t y, const char* texto) {
  if (texto) outtextxy(x, y, texto);
}

}  // namespace

void visgraf(int16_t teq) {
  int16_t i, tip;
  char eq[TAMEQ + 1];  // a 20-character text and its terminator
  float a, b, c, r;    // this plot's own coefficients; the global registers stay untouched

  borda();
  eixos();
  for (i = 1; i <= teq; ++i) {
    const char* texto = slot(i);
    if (!texto) break;  // only slots 1 to 6 exist
    std::snprintf(eq, sizeof eq, "%s", texto);
    tip = calcula(&a, &b, &c, &r, eq);
    switch (tip) {
      case 1:
        grau1(&a, &b);
        break;
      case 2:
        grau2(&a, &b, &c);
        break;
      case 3:
        circunferencia(&a, &b, &r);
        break;
      case 4:
        sen(eq);
        break;
      case 5:
        cos(eq);
        break;
      default:
        tan(eq);
        break;
    }
  }
}

void borda() {
  setfillstyle(1, 15);
  bar(1, 1, getmaxx(), 1);
  bar(1, 1, 1, getmaxy());
  bar(static_cast<int16_t>(getmaxx() + 1), 1, getmaxx(), getmaxy());
  bar(1, getmaxy(), getmaxx(), getmaxy());
}

void eixos() {
  int16_t k, i;
  int16_t h = static_cast<int16_t>((getmaxy() + 1) / 2);
  int16_t v = static_cast<int16_t>((getmaxx() + 1) / 2);

  setcolor(15);
  line(1, h, getmaxx(), h);
  line(v, 1, v, getmaxy());
  for (k = 20; k < 640; k = static_cast<int16_t>(k + 20)) {
    line(k, 235, k, 245);
    line(315, k, 325, k);
  }
  for (i = 0; i < 21; ++i) rotulo(static_cast<int16_t>(100 + 20 * i), 250, tx1[i]);
  for (i = 0; i < 5; ++i) rotulo(static_cast<int16_t>(20 * i), 250, tx2[i]);
  for (i = 0; i < 5; ++i) rotulo(static_cast<int16_t>(520 + 20 * i), 250, tx3[i]);
  for (i = 0; i < 24; ++i) rotulo(285, static_cast<int16_t>(15 + 20 * i), ty[i]);
  outtextxy(630, 245, "x");
  outtextxy(310, 2, "y");
}

void grau1(float* pa, float* pb) {
  reta(*pa, *pb, COR_GRAU1);
}

void grau2(float* pa, float* pb, float* pc) {
  float a = *pa, b = *pb, c = *pc;
  float d, dt, x1, x2, m, x, y;

  // With no x² term the vertex is undefined (the formulas below divide by 4a and 2a) and the
  // curve y = b·x + c is a line: it is drawn as one, in the parabola's green, with the line's
  // sweep and stop tests.
  if (a == 0) {
    reta(b, c, COR_GRAU2);
    return;
  }
  d = static_cast<float>(static_cast<ld>(b) * b - (4 * static_cast<ld>(a)) * c);
  y = static_cast<float>(-static_cast<ld>(d) / (4 * static_cast<ld>(a)));
  x = static_cast<float>(-static_cast<ld>(b) / (2 * static_cast<ld>(a)));
  dt = std::fabs(d);
  x1 = static_cast<float>((-static_cast<ld>(b) + std::sqrt(static_cast<double>(dt))) /
                          (2 * static_cast<ld>(a)));
  x2 = static_cast<float>((-static_cast<ld>(b) - std::sqrt(static_cast<double>(dt))) /
                          (2 * static_cast<ld>(a)));
  m = static_cast<float>(20 * static_cast<ld>(x1) + 20 * static_cast<ld>(x2));

  // The band test comes before each step, at the vertex first: 0 < 240 − 20·y < 480.
  while (0 < 240 - 20 * static_cast<ld>(y) && 240 - 20 * static_cast<ld>(y) < 480) {
    float antes = x;
    x = passo(x);
    y = static_cast<float>((static_cast<ld>(a) * x) * x + static_cast<ld>(b) * x + c);
    ld linha = 240 - 20 * static_cast<ld>(y);
    putpixel(to_pixel(320 + static_cast<ld>(m) - 20 * static_cast<ld>(x)), to_pixel(linha),
             COR_GRAU2);
    putpixel(to_pixel(20 * static_cast<ld>(x) + 320), to_pixel(linha), COR_GRAU2);
    delay(1);
    // Guard: should x ever stop moving (a float beyond 32 768 no longer takes the step), y would
    // never change and the sweep would not end. Whole-number coefficients never get there.
    if (x == antes) break;
  }
}

void circunferencia(float* pa, float* pb, float* pr) {
  float a = *pa, b = *pb, r = *pr;
  float x, y, m;

  // A negative right-hand side gives no real radius (r is NaN): no point of the circle exists,
  // so nothing is drawn and no time is spent.
  if (std::isnan(r)) return;

  x = static_cast<float>(static_cast<ld>(a) - r);
  auto metade_de_cima = [&] {
    ld dx = static_cast<ld>(x) - a;
    ld dentro = static_cast<ld>(r) * r - dx * dx;
    return static_cast<float>(static_cast<ld>(b) +
                              std::sqrt(std::fabs(static_cast<double>(dentro))));
  };
  y = metade_de_cima();
  m = static_cast<float>(20 * static_cast<ld>(b));

  // The constants are exact: +0.5 rounds the column, 241 and −0.2 the upper row, 240 and +0.2
  // the lower one.
  while (static_cast<ld>(a) + r >= x) {
    int16_t coluna = to_pixel(20 * static_cast<ld>(x) + 320 + 0.5L);
    putpixel(coluna, to_pixel(241 - 20 * static_cast<ld>(y) - static_cast<ld>(0.2)),
             COR_CIRCUNFERENCIA);
    putpixel(
        coluna,
        to_pixel((240 - 2 * static_cast<ld>(m)) + 20 * static_cast<ld>(y) + static_cast<ld>(0.2)),
        COR_CIRCUNFERENCIA);
    float antes = x;
    x = passo(x);
    y = metade_de_cima();
    delay(1);
    // A circle this far out (|x| from 32 768 on) no longer moves x by the step: the sum rounds
    // back to x. The sweep ends there; every later point would lie thousands of pixels off the
    // screen anyway.
    if (x == antes) break;
  }
}

void cmais(float* n, float* o) {
  mais(n, o, cosseno, false, COR_COSSENO);
}
void cmenos(float* n, float* o) {
  mais(n, o, cosseno, false, COR_COSSENO);
}
void cvezes(float* n) {
  vezes(n, cosseno, false, COR_COSSENO);
}
void smais(float* n, float* o) {
  mais(n, o, seno, true, COR_SENO);
}
void smenos(float* n, float* o) {
  mais(n, o, seno, true, COR_SENO);
}
void svezes(float* n) {
  vezes(n, seno, true, COR_SENO);
}
void tmais(float* n, float* o) {
  mais(n, o, tangente, true, COR_TANGENTE);
}
void tmenos(float* n, float* o) {
  mais(n, o, tangente, true, COR_TANGENTE);
}
void tvezes(float* n) {
  vezes(n, tangente, true, COR_TANGENTE);
}
