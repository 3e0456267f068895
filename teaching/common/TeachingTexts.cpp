#include "teaching/common/TeachingTexts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/Assembly.h"
#include "platform/StringTable.h"

namespace teaching {
namespace {

// Length of the printf conversion of a number that starts at text[at] ('%'), or 0 when none does.
size_t NumberConversionLength(std::string_view text, size_t at) {
    size_t k = at + 1;
    while (k < text.size() && std::strchr("-+ #0", text[k])) ++k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    if (k < text.size() && text[k] == '.') {
        ++k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    }
    if (k < text.size() && std::strchr("diufFeEgG", text[k]))
        return k + 1 - at;
    return 0;
}

std::string Formatted(const char* format, auto value) {
    std::vector<char> buffer(64);
    for (;;) {
        const int n = std::snprintf(buffer.data(), buffer.size(), format, value);
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(static_cast<size_t>(n) + 1);
    }
}

// Whether a number's text has no digit but 0 before its exponent (if any): "-0.0000", "-0", " -0.00".
bool WritesZero(const std::string& text) {
    for (const char c : text) {
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return false;
    }
    return text.find('0') != std::string::npos;
}

}  // namespace

std::string FillPlaceholder(std::string_view text, std::string_view number) {
    std::string out(text);
    if (const size_t at = text.find("%1"); at != std::string_view::npos)
        return out.replace(at, 2, number);
    for (size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == '%') {  // "%%" is a percent sign, not a conversion
            ++at;
            continue;
        }
        if (const size_t length = NumberConversionLength(text, at))
            return out.replace(at, length, number);
    }
    return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
std::string FormatInt(const char* format, int value) { return Formatted(format, value); }

std::string FormatReal(const char* format, double value) {
    // The arithmetic produces -0.0 (0 times a negative number); the dialogs show it as 0.
    const std::string text = Formatted(format, value == 0.0 ? 0.0 : value);
    // A small negative value written with too few decimals reads "-0.0000": a sign on no digit that
    // counts, which the student would take for a number of its own. It is written as 0 is.
    return value < 0.0 && WritesZero(text) ? Formatted(format, 0.0) : text;
}

std::string FormatShown(const char* format, double value, double scale) {
    return FormatReal(format, ShownSum(value, std::fabs(scale)));
}
#pragma GCC diagnostic pop

std::string LoadFilled(unsigned id, const char* format, int value) {
    return FillPlaceholder(platform::LoadString(id), FormatInt(format, value));
}

std::string LoadFilled(unsigned id, const char* format, double value) {
    return FillPlaceholder(platform::LoadString(id), FormatReal(format, value));
}

}  // namespace teaching
