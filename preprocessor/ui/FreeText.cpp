#include "preprocessor/ui/FreeText.h"

#include <charconv>
#include <cstdlib>

#include "core/CLocale.h"

namespace prequorl {

std::string FreeText(double value) {
    // "%f" of the largest double has 309 digits before the point.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return "0.000000";
    return std::string(buffer, result.ptr);
}

double FreeTextValue(const std::string& text) { return strtod_l(text.c_str(), nullptr, core::CLocale()); }

}  // namespace prequorl
