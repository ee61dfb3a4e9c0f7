#pragma once

#include <string>

// The shortest text that reads back as the same finite double, in the form of
// std::to_chars(first, last, value): plain digits or scientific ("1e+20", "1.5e-07"),
// whichever is shorter, plain on a tie; plain whole numbers have all the exact digits of the
// double ("-16103276411517024256"). Not for NaN or infinities.
std::string ShortestDouble(double value);

// The same text built from printf conversions alone, for standard libraries whose to_chars
// takes no double (the browser build's). ShortestDouble uses it there.
std::string ShortestDoubleByPrintf(double value);
