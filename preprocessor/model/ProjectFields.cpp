#include "preprocessor/model/ProjectFields.h"

#include <cmath>
#include <cstdio>

#include "core/CLocale.h"

namespace projectfields {
namespace {

// printf of one number with a precision chosen at run time; the format is always one of ours.
std::string Print(const char* format, int precision, double value) {
    core::ScopedCLocale c;
    char text[512];
    const int length = std::snprintf(text, sizeof text, format, precision, value);
    if (length < 0)
        return std::string();
    return std::string(
        text, static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1);
}

std::string PadLeft(const std::string& text, int width) {
    const int pad = width - static_cast<int>(text.size());
    return pad > 0 ? std::string(static_cast<size_t>(pad), ' ') + text : text;
}

// The room a real may take: a blank must stay in front of it.
int Room(int width, After after) { return after == After::Field ? width - 1 : width; }

bool Fits(const std::string& text, int room) { return static_cast<int>(text.size()) <= room; }

// The most digits after the point in E form that fit the room; none at the least (always fits
// a field of at least 7 characters: "-1E+308").
std::string ExponentThatFits(double value, int room, int start) {
    for (int p = start; p > 0; --p) {
        std::string text = Print("%.*E", p, value);
        if (Fits(text, room))
            return text;
    }
    return Print("%.*E", 0, value);
}

}  // namespace

bool Readable(double value) { return std::isfinite(value) && std::fabs(value) <= kLargestValue; }

std::string Int(int value, int width, After after) {
    const std::string digits = std::to_string(value);
    if (after == After::Field && static_cast<int>(digits.size()) >= width)
        return " " + digits;
    return PadLeft(digits, width);
}

std::string Fixed(double value, int width, int decimals, After after) {
    const int room = Room(width, after);
    for (int d = decimals; d >= 0; --d) {
        std::string text = Print("%.*f", d, value);
        if (Fits(text, room))
            return PadLeft(text, width);
    }
    return PadLeft(ExponentThatFits(value, room, room), width);
}

std::string General(double value, int width, int digits, After after) {
    const int room = Room(width, after);
    for (int p = digits; p > 1; --p) {
        std::string text = Print("%.*g", p, value);
        if (Fits(text, room))
            return PadLeft(text, width);
    }
    return PadLeft(Print("%.*g", 1, value), width);
}

std::string Exponent(double value, int width, int decimals, After after) {
    return PadLeft(ExponentThatFits(value, Room(width, after), decimals), width);
}

}  // namespace projectfields
