#pragma once
// The fields of the project file as PreQuorl writes them. Each field has the width of its printf
// layout ("%5d", "%9.5f", "%15.5g" ...), and a value that fits is written exactly as that layout
// writes it. The layouts put some fields directly after another field, so a wide value would run
// into its neighbour and both readers would take them as one token (the core) or read wrong columns
// (the solver). The rules, so that fields never run together and reals keep their columns:
//
//  - Integers: a value that would fill its field where another field precedes it without a blank
//    ("%5d%5d": 10000 and more; "%4d%4d": 1000 and more) is written after one blank, which
//    lengthens the line. The first field of a line, or one after a literal blank, is written as
//    printf writes it.
//  - Reals in an "%W.Df" field take at most W characters where the layout puts a blank before the
//    field and W - 1 where it does not, so that a blank always precedes them. A value that needs
//    more is written with the most decimals that fit, and when not even no decimals fit, in
//    E form with the most digits that fit. The field is then padded to W as printf pads it.
//  - "%W.Pg" and "%W.PE" fields keep their width with fewer significant digits.
//
// Every function formats with the C numeric conventions whatever the process locale.
#include <string>

namespace projectfields {

// The largest magnitude of a real that Quorl's core reads from a project file: beyond it products of
// a few values could leave the range of a double in the computation.
inline constexpr double kLargestValue = 1e100;
// Whether a real may stand in a project file: finite and of at most kLargestValue in magnitude.
bool Readable(double value);

// Where a field stands on its line.
enum class After {
    LineStartOrBlank,  // first field of the line, or after a literal blank
    Field,             // directly after another field
};

// "%<width>d".
std::string Int(int value, int width, After after);
// "%<width>.<decimals>f".
std::string Fixed(double value, int width, int decimals, After after);
// "%<width>.<digits>g".
std::string General(double value, int width, int digits, After after);
// "%<width>.<decimals>E".
std::string Exponent(double value, int width, int decimals, After after);

}  // namespace projectfields
