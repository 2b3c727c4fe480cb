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
