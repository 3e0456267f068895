/*
 * Helpers for running without a user at the screen: they match arguments, parse a picture size,
 * fill a name into a text and answer message boxes.
 */
#include "platform/qt/BatchCommandLine.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "platform/StringTable.h"

namespace platform::batch {

bool HasArgument(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> names) {
    return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& argument) {
        return std::find(names.begin(), names.end(), argument) != names.end();
    });
}

bool ReadPixelSize(const std::string& text, QSize& size) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the x. "x600" still passes here with width 0, and
    // "800x" reaches the end of the text with height 0; the lower limit of 16 rejects both.
    if (end != text.c_str() + x)
        return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 16 || h < 16 || w > 20000 || h > 20000)
        return false;
    size = QSize(static_cast<int>(w), static_cast<int>(h));
    return true;
}

std::string WithText(unsigned id, const std::string& text) {
    std::string message = LoadString(id);
    // Only the first "%s" is replaced, and a "%s" inside text is left as it is.
    if (const auto at = message.find("%s"); at != std::string::npos)
        message.replace(at, 2, text);
    return message;
}

int ErrorStreamBoxes::Show(const std::string& text, const std::string&, unsigned style) {
    m_err << text << '\n';
    // Only the low four bits are compared, so flags in higher bits do not hide a yes/no question.
    return (style & 0xF) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace platform::batch
