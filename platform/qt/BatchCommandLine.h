#pragma once
// What PreQuorl's and PostQuorl's exports from the command line share: the exit statuses, the
// arguments looked for, a size read from "WIDTHxHEIGHT", the string-table text with a file's name in
// it, and the program's message boxes sent to standard error.
#include <QSize>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageBox.h"

namespace platform::batch {

// Exit statuses: the file was written; it could not be written; a bad command line or a file that
// cannot be read.
inline constexpr int kWritten = 0, kNotWritten = 1, kBadRequest = 2;

// Whether one of names stands among the arguments.
bool HasArgument(const std::vector<std::string>& arguments, std::initializer_list<std::string_view> names);

// "WIDTHxHEIGHT" (or "X"), each from 16 to 20000 pixels; false, size unchanged, for anything else.
bool ReadPixelSize(const std::string& text, QSize& size);

// The string-table text id with its "%s" replaced by text (the text never acts as a format).
std::string WithText(unsigned id, const std::string& text);

// The program's boxes, written to standard error and answered with their default (Yes to a
// question, OK otherwise).
class ErrorStreamBoxes : public MessageBoxService {
public:
    explicit ErrorStreamBoxes(std::ostream& err) : m_err(err) {}
    int Show(const std::string& text, const std::string& caption, unsigned style) override;

private:
    std::ostream& m_err;
};

}  // namespace platform::batch
