#pragma once

#include <string>
#include <string_view>

// Numbers in a deck as ngspice reads them.
//
// ngspice's number reader does not round correctly: it gathers every digit of the mantissa
// into one double (ten times the value so far, plus the digit's character code, minus the code
// of '0', each step rounded), then multiplies by pow(10, exponent). About a third of all
// 17-digit texts, and many shorter ones, read back as a neighbouring double that way (e.g.
// 942450283.8346 reads as 942450283.8346001). Verified against ngspice 39 on thousands of values.

// The double that ngspice's reader makes of a number in plain form: optional sign, digits with
// an optional point, optional exponent ("e" or "E", optional sign, digits). Reading stops at the
// first other character; scale letters are not handled, since the deck never writes them.
double ReadAsNgspice(std::string_view text);

// A text of the finite value in plain exponent form ("4.7e+03", "-1.50e-04", "0") that ngspice
// reads back as exactly the value and that a correctly rounding reader (strtod) reads back as
// the value too, the shortest such text of up to 21 digits. Where there is none it gives a text
// that ngspice alone reads exactly, and where there is none either (about 0.7 % of all doubles)
// the shortest correctly rounded text, which ngspice reads as a double next to the value.
// Not-finite values give "nan", "inf" or "-inf", which no deck may contain.
std::string FormatSpiceNumber(double value);

// True when ngspice reads FormatSpiceNumber(value) back as exactly value.
bool IsExactInSpice(double value);
