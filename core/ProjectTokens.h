#pragma once
// CProjectTokens: the one reading of a project file's tokens and numbers, shared by every program that
// reads the file (Quorl's core and PreQuorl), so that both take a line apart alike and accept or refuse
// the same numbers. A token is a run of characters between blanks, tabs, commas and the line end; an
// integer is an optional sign and digits and nothing else; a real is what strtod reads in the C locale,
// the whole token, finite and of at most kLargestValue in magnitude. A character glued to a number
// ("7x", "0.5;") makes the token no number at all.
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

namespace core {

inline bool IsTokenSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\n'; }

}  // namespace core

class CProjectTokens {
public:
    explicit CProjectTokens(std::string_view line) {
        size_t pos = 0;
        while (true) {
            while (pos < line.size() && core::IsTokenSeparator(line[pos])) ++pos;
            if (pos == line.size())
                break;
            const size_t start = pos;
            while (pos < line.size() && !core::IsTokenSeparator(line[pos])) ++pos;
            // Tokens past the kept ones are counted, so that a line of too many is told from one of
            // the right number.
            if (m_nCount < kMaxTokens)
                m_Tokens[m_nCount] = {line.data() + start, pos - start};
            ++m_nCount;
        }
    }

    // Token n (from 1); empty when it is missing or past the kept ones.
    std::string_view Token(int n) const {
        if (n < 1 || n > m_nCount || n > kMaxTokens)
            return {};
        return std::string_view(m_Tokens[n - 1].text, m_Tokens[n - 1].length);
    }

    // The C conversion of token n: its leading digits (0 for an empty or non-numeric token), saturated
    // at the int range. Only for a token already known to be an integer, or where any value will do.
    int Int(int n) const {
        const std::string_view token = Token(n);
        size_t i = 0;
        while (i < token.size() && (token[i] == '\r' || token[i] == '\v' || token[i] == '\f')) ++i;
        bool negative = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            negative = token[i++] == '-';
        constexpr long long kLimit = 1LL << 32;
        long long value = 0;
        for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
            if (value < kLimit)
                value = value * 10 + (token[i] - '0');
        }
        if (negative)
            value = -value;
        if (value > INT_MAX)
            return INT_MAX;
        if (value < INT_MIN)
            return INT_MIN;
        return static_cast<int>(value);
    }

    // The real value of token n into value; false when it is not a finite number of at most
    // kLargestValue in magnitude, or the token holds more than a number.
    bool Real(int n, double& value) const { return Parse(n, value) && std::fabs(value) <= kLargestValue; }

    // Whether token n is a number too large for the computation (so that a refusal can say so).
    bool TooLarge(int n) const {
        double value = 0.0;
        return Parse(n, value) ? std::fabs(value) > kLargestValue : !Token(n).empty() && std::isinf(value);
    }

    // Whether token n is there and is a whole number: an optional sign and digits.
    bool IsInteger(int n) const {
        const std::string_view token = Token(n);
        size_t i = token.size() > 1 && (token[0] == '+' || token[0] == '-') ? 1 : 0;
        if (i == token.size())
            return false;
        for (; i < token.size(); ++i)
            if (token[i] < '0' || token[i] > '9')
                return false;
        return true;
    }

    // Whether token n is a whole number (as IsInteger), with its value (as Int) in value: one pass
    // over the token for the records that hold nothing else.
    bool IntegerValue(int n, int& value) const {
        const std::string_view token = Token(n);
        size_t i = token.size() > 1 && (token[0] == '+' || token[0] == '-') ? 1 : 0;
        if (i == token.size())
            return false;
        const bool negative = token[0] == '-';
        constexpr long long kLimit = 1LL << 32;
        long long magnitude = 0;
        for (; i < token.size(); ++i) {
            const char c = token[i];
            if (c < '0' || c > '9')
                return false;
            if (magnitude < kLimit)
                magnitude = magnitude * 10 + (c - '0');
        }
        const long long signedValue = negative ? -magnitude : magnitude;
        value = signedValue > INT_MAX   ? INT_MAX
                : signedValue < INT_MIN ? INT_MIN
                                        : static_cast<int>(signedValue);
        return true;
    }

    // Whether tokens first..last are all whole numbers.
    bool AreIntegers(int first, int last) const {
        for (int n = first; n <= last; ++n)
            if (!IsInteger(n))
                return false;
        return true;
    }

    // The tokens of the line, those past the kept ones included.
    int Count() const { return m_nCount; }

    // Whether token n is written as a real number (with a decimal point or an exponent).
    bool LooksReal(int n) const { return Token(n).find_first_of(".eE") != std::string_view::npos; }

    // Past this magnitude products of a few values (a conductivity times a temperature divided by a
    // length) could leave the range of a double in the computation.
    static constexpr double kLargestValue = 1e100;
    // The tokens kept; no record of the file uses more than twelve, a material's name aside.
    static constexpr int kMaxTokens = 32;

private:
    bool Parse(int n, double& value) const {
        const std::string_view token = Token(n);
        if (ParsePlainDecimal(token, value))
            return true;
        return ParseAsC(token, value);
    }

    // strtod's reading of a token that is no plain decimal, the whole token or nothing (ProjectTokens.cpp).
    static bool ParseAsC(std::string_view token, double& value);

    // A token that is a plain decimal number (an optional '-', digits with an optional point, an
    // optional exponent), read with from_chars. Both from_chars and strtod round correctly, so they
    // agree on every such token whose value is a normal double or a zero written with zero digits;
    // anything else (a '+' sign, leading space characters, hexadecimal, inf and nan, overflow,
    // underflow, a subnormal) is left to strtod and its exact rules.
    static bool ParsePlainDecimal(std::string_view token, double& value) {
        if (token.empty() || !(token[0] == '-' || token[0] == '.' || (token[0] >= '0' && token[0] <= '9')))
            return false;
        const char* end = token.data() + token.size();
        double parsed = 0.0;
        const std::from_chars_result result = std::from_chars(token.data(), end, parsed);
        if (result.ec != std::errc() || (result.ptr != end && *result.ptr != '\r'))
            return false;
        if (!std::isnormal(parsed)) {
            if (parsed != 0.0)
                return false;
            for (const char* p = token.data(); p < result.ptr && *p != 'e' && *p != 'E'; ++p)
                if (*p >= '1' && *p <= '9')
                    return false;  // a non-zero number that rounds to zero: strtod's underflow
        }
        value = parsed;
        return true;
    }

    // Left uninitialised beyond m_nCount: a line is split for every record of a large mesh.
    struct Span {
        const char* text;
        size_t length;
    };
    Span m_Tokens[kMaxTokens];
    int m_nCount = 0;
};

namespace core {

// A line of at most CProjectTokens::kMaxTokens tokens, each of one to nine digits and nothing else, in
// one pass: its values into values[1..count]. Each is the value CProjectTokens::IntegerValue gives such
// a token (no sign, far from the int range), so a reader may take them instead. False for any other
// line (a sign, another character, a longer number or more tokens), which is then split as always.
inline bool PlainWholeNumbers(std::string_view line, int* values, int& count) {
    count = 0;
    const char* p = line.data();
    const char* const end = p + line.size();
    while (true) {
        while (p < end && IsTokenSeparator(*p)) ++p;
        if (p == end)
            return true;
        if (count == CProjectTokens::kMaxTokens)
            return false;
        const char* const start = p;
        int value = 0;
        while (p < end && p - start < 9 && *p >= '0' && *p <= '9') value = value * 10 + (*p++ - '0');
        if (p == start || (p < end && !IsTokenSeparator(*p)))
            return false;
        values[++count] = value;
    }
}

// The element type of an element line with that many node numbers; 0 when no type has that many.
int ElementTypeOfNodeCount(int count);

// An element line: its number, material and node numbers into values[1], values[2] and
// values[3..2 + nodes] (values holds CProjectTokens::kMaxTokens + 1 entries), and the element type
// its node count gives. 0 when the line's form is refused: a token that is no whole number, more
// tokens than any element line has, a node count of no element type, or a node after a 0 (zeros
// may pad a line, but a node after one means a node 0 inside the list, not a shorter element).
int ReadElementLine(std::string_view line, int* values, int& nodes);

}  // namespace core
