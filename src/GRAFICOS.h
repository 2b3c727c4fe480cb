// GRAFICOS: the plot screen's frame and axes, and the plotters of every kind of curve.
#pragma once
#include <cstdint>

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
