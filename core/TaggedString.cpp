#include "core/TaggedString.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CLocale.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

// vsnprintf into a string that grows to whatever the result needs.
std::string FormatV(const char* format, va_list args) {
    core::ScopedCLocale c;
    va_list probe;
    va_copy(probe, args);
    char small[256];
    const int needed = std::vsnprintf(small, sizeof small, format, probe);
    va_end(probe);
    if (needed < 0)
        return std::string();
    if (static_cast<size_t>(needed) < sizeof small)
        return std::string(small, static_cast<size_t>(needed));
    std::string out(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), format, args);
    out.resize(static_cast<size_t>(needed));
    return out;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = FormatV(format, args);
    va_end(args);
    return out;
}

}  // namespace

CTaggedString::CTaggedString() : m_nDecimals(DefaultDecimals()) {}

CTaggedString::CTaggedString(const char* text) : m_Text(text ? text : ""), m_nDecimals(DefaultDecimals()) {}

CTaggedString::CTaggedString(const std::string& text) : m_Text(text), m_nDecimals(DefaultDecimals()) {}

CTaggedString::CTaggedString(unsigned stringId)
    : m_Text(platform::LoadString(stringId)), m_nDecimals(DefaultDecimals()) {}

CTaggedString& CTaggedString::operator=(const std::string& text) {
    m_Text = text;
    return *this;
}

CTaggedString& CTaggedString::operator=(const char* text) {
    m_Text = text ? text : "";
    return *this;
}

int CTaggedString::AppendFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string formatted = FormatV(format, args);
    va_end(args);
    m_Text += formatted;
    return static_cast<int>(formatted.size());
}

int CTaggedString::AppendValue(double value, int n) {
    const int decimals = n < 0 ? m_nDecimals : n;
    const std::string formatted = Format("%.*f", decimals, value);
    m_Text += formatted;
    return static_cast<int>(formatted.size());
}

namespace {

// The separators as a table: the line is read once, not once per separator and character, which
// a reader of a large mesh's lines (every field a token) would feel.
// A bit per character: a table made for every token asked for is cleared in a few words.
struct SeparatorTable {
    std::uint64_t bits[4] = {};
    explicit SeparatorTable(const char* separators) {
        for (const char* s = separators; *s; ++s) {
            const unsigned c = static_cast<unsigned char>(*s);
            bits[c >> 6] |= std::uint64_t{1} << (c & 63);
        }
    }
    bool operator()(char c) const {
        const unsigned u = static_cast<unsigned char>(c);
        return (bits[u >> 6] >> (u & 63)) & 1;
    }
};

// Moves pos to the next token's start and end to its end; false when no token is left.
bool NextToken(const std::string& text, const SeparatorTable& isSeparator, size_t& pos, size_t& end) {
    const size_t size = text.size();
    while (pos < size && isSeparator(text[pos])) ++pos;
    if (pos >= size)
        return false;
    end = pos;
    while (end < size && !isSeparator(text[end])) ++end;
    return true;
}

// Nearly every token of a large mesh's lines is a plain number: those are made here, to the value
// the C conversion of the token alone gives, and any other text is left to it.
// At most nine digits after an optional sign: strtol reads them all, and they fit an int.
bool PlainNumber(const char* first, const char* last, int& value) {
    const bool negative = first < last && *first == '-';
    if (first < last && (*first == '-' || *first == '+'))
        ++first;
    if (last - first < 1 || last - first > 9)
        return false;
    int number = 0;
    for (; first < last; ++first) {
        const unsigned digit = static_cast<unsigned>(*first - '0');
        if (digit > 9)
            return false;
        number = 10 * number + static_cast<int>(digit);
    }
    value = negative ? -number : number;
    return true;
}

// Digits, points, exponent letters and signs only, not led by a plus, read whole by from_chars: what
// strtod reads of them too (no hexadecimal, infinity or NaN, no blank before), rounded alike to the
// nearest double. Anything else, or a value out of range, goes to strtod.
bool PlainNumber(const char* first, const char* last, double& value) {
    if (first == last || *first == '+')
        return false;
    for (const char* p = first; p < last; ++p)
        if (!((*p >= '0' && *p <= '9') || *p == '.' || *p == 'e' || *p == 'E' || *p == '-' || *p == '+'))
            return false;
    double number = 0.0;
    const auto [stop, error] = std::from_chars(first, last, number);
    if (error != std::errc() || stop != last)
        return false;
    value = number;
    return true;
}

// Converts the token at [pos, end) where it stands when the character after it can continue no
// number (the readers' separators), so that no copy is made; otherwise (a separator set holding a
// digit or a point) on a copy, where the conversion must stop at the token's end.
template <class Convert>
auto ConvertToken(const std::string& text, size_t pos, size_t end, Convert convert) {
    decltype(convert("")) plain{};
    if (PlainNumber(text.data() + pos, text.data() + end, plain))
        return plain;
    const char after = end < text.size() ? text[end] : '\0';
    if (after == '\0' || after == ' ' || after == '\t' || after == '\n' || after == ',')
        return convert(text.c_str() + pos);
    const std::string token(text, pos, end - pos);
    return convert(token.c_str());
}

// Converts the n-th token, or gives none's value when there is no such token.
template <class Convert>
auto ConvertNthToken(const std::string& text, int n, const char* separators, Convert convert) {
    if (n >= 1 && separators) {
        const SeparatorTable isSeparator(separators);
        size_t pos = 0;
        size_t end = 0;
        for (int k = 1; NextToken(text, isSeparator, pos, end); ++k, pos = end)
            if (k == n)
                return ConvertToken(text, pos, end, convert);
    }
    return convert("");
}

// The C conversion of a token's text, saturated.
int TokenInt(const char* text) {
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    // Out-of-range text saturates rather than wrapping, so a reader's range test still sees it.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

CTaggedString CTaggedString::GetToken(int n, const char* separators) const {
    CTaggedString token;
    if (n < 1 || !separators)
        return token;
    const SeparatorTable isSeparator(separators);
    size_t pos = 0;
    size_t end = 0;
    for (int k = 1; NextToken(m_Text, isSeparator, pos, end); ++k, pos = end) {
        if (k == n) {
            token.m_Text.assign(m_Text, pos, end - pos);
            break;
        }
    }
    return token;
}

int CTaggedString::GetTokenInt(int n, const char* separators) const {
    return ConvertNthToken(m_Text, n, separators, TokenInt);
}

void CTaggedString::GetTokenInts(const char* separators, int* values, int count) const {
    for (int k = 0; k < count; ++k) values[k] = 0;
    if (!separators)
        return;
    const SeparatorTable isSeparator(separators);
    size_t pos = 0;
    size_t end = 0;
    for (int k = 0; k < count && NextToken(m_Text, isSeparator, pos, end); ++k, pos = end)
        values[k] = ConvertToken(m_Text, pos, end, TokenInt);
}

double CTaggedString::GetTokenDouble(int n, const char* separators) const {
    return ConvertNthToken(m_Text, n, separators,
                           [](const char* token) { return strtod_l(token, nullptr, core::CLocale()); });
}

int MessageF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatV(format, args);
    va_end(args);
    platform::ShowMessageBox(text, platform::MB_OK);
    return static_cast<int>(text.size());
}

void TraceMessage(const char* /*text*/) {}

int ShowMessage(unsigned stringId) {
    return platform::ShowMessageBox(platform::LoadString(stringId), platform::MB_OK);
}
