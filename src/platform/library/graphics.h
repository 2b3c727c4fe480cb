// The graphics library: a 640x480 screen of 16 palette colours with clipped bars, lines, pixels
// and 8x8 text, shown by whichever display is active (platform/host/display.h).
#pragma once
#include <cstdint>

constexpr int16_t DETECT = 0;  // driver 0: detect the adapter

void initgraph(int16_t* driver, int16_t* mode, const char* path);
int16_t graphresult();
const char* grapherrormsg(int16_t code);
void closegraph();

void setbkcolor(int16_t colour);
void cleardevice();
void setfillstyle(int16_t pattern, int16_t colour);
void bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void setcolor(int16_t colour);
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void outtextxy(int16_t x, int16_t y, const char* text);
void putpixel(int16_t x, int16_t y, int16_t colour);
int16_t getmaxx();
int16_t getmaxy();

namespace platform {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The screen as palette indices, row after row. Displays and tests read it.
const uint8_t* framebuffer();
uint8_t pixel_at(int x, int y);

// 0xRRGGBB of a palette index (0 to 15).
uint32_t palette_rgb(int index);

// True when something was drawn since the last call; displays use it to skip needless presents.
bool take_dirty();

// What is drawn is told to the listeners of platform/library/observers.h.

// Back to the state before initgraph: black screen, default colours, no error. For tests.
void reset_graphics();

}  // namespace platform
