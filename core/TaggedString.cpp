#include "core/TaggedString.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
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

CTaggedString CTaggedString::GetToken(int n, const char* separators) const {
    CTaggedString token;
    if (n < 1 || !separators)
        return token;
    // The separators as a table: the line is read once, not once per separator and character, which
    // a reader of a large mesh's lines (every field a token) would feel.
    bool separator[256] = {};
    for (const char* s = separators; *s; ++s) separator[static_cast<unsigned char>(*s)] = true;
    const char* text = m_Text.data();
    const size_t size = m_Text.size();
    size_t pos = 0;
    for (int k = 1;; ++k) {
        while (pos < size && separator[static_cast<unsigned char>(text[pos])]) ++pos;
        if (pos >= size)
            return token;
        size_t end = pos;
        while (end < size && !separator[static_cast<unsigned char>(text[end])]) ++end;
        if (k == n) {
            token.m_Text.assign(text + pos, end - pos);
            return token;
        }
        pos = end;
    }
}

namespace {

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

int CTaggedString::GetTokenInt(int n, const char* separators) const {
    const CTaggedString token = GetToken(n, separators);
    return TokenInt(token.c_str());
}

void CTaggedString::GetTokenInts(const char* separators, int* values, int count) const {
    for (int k = 0; k < count; ++k) values[k] = 0;
    if (!separators)
        return;
    bool separator[256] = {};
    for (const char* s = separators; *s; ++s) separator[static_cast<unsigned char>(*s)] = true;
    const char* text = m_Text.data();
    const size_t size = m_Text.size();
    size_t pos = 0;
    std::string token;
    for (int k = 0; k < count; ++k) {
        while (pos < size && separator[static_cast<unsigned char>(text[pos])]) ++pos;
        if (pos >= size)
            return;
        size_t end = pos;
        while (end < size && !separator[static_cast<unsigned char>(text[end])]) ++end;
        token.assign(text + pos, end - pos);
        values[k] = TokenInt(token.c_str());
        pos = end;
    }
}

double CTaggedString::GetTokenDouble(int n, const char* separators) const {
    const CTaggedString token = GetToken(n, separators);
    return strtod_l(token.c_str(), nullptr, core::CLocale());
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
