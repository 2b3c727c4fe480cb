// GRAFICOS: the plot screen's frame and axes, and the plotters of every kind of curve.
#pragma once
#include <cstdint>

// The colour each kind of curve is drawn in. A second-degree equation with a = 0 is drawn as a
// line in the parabola's colour.
constexpr int16_t COR_GRAU1 = 12, COR_GRAU2 = 2, COR_CIRCUNFERENCIA = 11, COR_SENO = 12,
                  COR_COSSENO = 10, COR_TANGENTE = 9;

void visgraf(int16_t teq);
void borda();
void eixos();

void grau1(float* pa, float* pb);
void grau2(float* pa, float* pb, float* pc);
void circunferencia(float* pa, float* pb, float* pr);

void cmais(float* n, float* o);
void cmenos(float* n, float* o);
void cvezes(float* n);
void smais(float* n, float* o);
void smenos(float* n, float* o);
void svezes(float* n);
void tmais(float* n, float* o);
void tmenos(float* n, float* o);
void tvezes(float* n);
