#pragma once
// Lenient readers of numbers and truth values in texts from files: they read the longest
// prefix that fits and never fail.

#include <string>

// A decimal floating-point number at the start of the text: optional leading white space,
// an optional sign, digits with an optional fraction and an optional exponent. Reading
// stops at the first character that does not fit; a text without a number gives 0.
// Hexadecimal forms, "inf" and "nan" are not numbers here.
double readLeadingDouble (const std::string& text);

// An integer read like the C library's atoi: optional leading white space, an optional
// sign, then digits up to the first other character; 0 when there are none. Values
// beyond the int range saturate.
int readLeadingInt (const std::string& text);

// True when the first character after leading white space is one of 1, t, T, y, Y.
bool readTruth (const std::string& text);
