#pragma once
// The free-text fields of PreQuorl's data dialogs (node, point flux, side load): a value is shown
// with "%f" (six decimals) and read back with the C library's text-to-double conversion, which takes
// the leading number and gives 0.0 for a text without one. These fields never refuse a text.
// Both ignore the user's locale: a decimal comma ends the number ("1,5" reads 1.0).
#include <string>

namespace prequorl {

std::string FreeText(double value);
double FreeTextValue(const std::string& text);

}  // namespace prequorl
