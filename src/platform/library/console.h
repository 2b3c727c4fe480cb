// Console services: key strokes, timed waits, the text screen and the 16-bit number reader.
#pragma once
#include <cstdint>

// One key code, no echo: a plain key gives its code page 850 byte, an extended key gives 0 and
// then its scan code on the next call. Reads the terminal when no graphics screen is open.
int16_t getch();

// Waits `ms` milliseconds.
void delay(int16_t ms);

// Clears the text screen (only when standard output is a terminal).
void clrscr();

namespace platform {

// Reads an optional sign and decimal digits from `p`, stopping at the first other byte. The
// digits accumulate modulo 2^32 and the low 16 bits are returned as a signed number, so 32768
// reads as -32768 and 65536 as 0. (The C library's atoi leaves overflow undefined.)
int16_t atoi(const char* p);

// Negation in 16 bits: -(-32768) stays -32768.
int16_t neg16(int16_t v);

}  // namespace platform
