#pragma once
// Number texts of the teaching dialogs. A string-table text holds one placeholder for a number
// ("%1", or a printf conversion such as "%d", "%f", "%g", "%5.2f"); the number is formatted with a
// format literal of the program and put in place of that one placeholder. The text itself is never
// used as a format, so a '%' elsewhere in it ("%s", "%n", "100%") stays as it stands.
#include <string>
#include <string_view>

namespace teaching {

// The text with its placeholder replaced by number: "%1" when the text has one, else the first
// printf conversion of an integer or real number (d, i, u, f, F, e, E, g, G). A text without a
// placeholder comes back unchanged.
std::string FillPlaceholder(std::string_view text, std::string_view number);

// A number written with a format literal of the program ("%d", "%.2f", "%5g", ...). No value is
// written as a negative zero: -0.0 reads "0", and -0.00001 in "%.4f" reads "0.0000".
std::string FormatInt(const char* format, int value) __attribute__((format(printf, 1, 0)));
std::string FormatReal(const char* format, double value) __attribute__((format(printf, 1, 0)));

// A computed value of a quantity as every teaching window prints it: 0 where it is within the
// rounding of the quantity's scale, else the value (never -0). scale is the magnitude the value's
// rounding follows: the largest magnitude among the values shown together as one quantity (the
// components of a vector, the entries of a matrix), or the sum of the magnitudes of the terms it was
// summed from; a value no larger than kRoundingUnits units of rounding of it (core/Assembly.h) is
// the rounding left of a zero, as ShownSum has it.
std::string FormatShown(const char* format, double value, double scale) __attribute__((format(printf, 1, 0)));

// String-table text id with its placeholder filled by the number in the given format.
std::string LoadFilled(unsigned id, const char* format, int value) __attribute__((format(printf, 2, 0)));
std::string LoadFilled(unsigned id, const char* format, double value) __attribute__((format(printf, 2, 0)));

}  // namespace teaching
