#pragma once
// Reads the fields of one line the way the C library's scanf reads them with the conversions that
// the mesh and results formats use (" %ld", " %d", " %f", "%15c", " %s"), but on a view and without
// a locale: a decimal point always, no allocation, and a field that does not convert (or whose value
// does not fit its type) ends the scan as scanf's count of converted fields ends. Text after the
// last field asked for is left unread, as scanf leaves it. Unlike scanf, a number directly followed
// by what continues or starts another (a digit, a point, a sign) does not convert: that is two fields
// a writer glued together ("1000000000.00020000000000.000"), and scanf would read a wrong value.
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>

class FieldScanner {
public:
    explicit FieldScanner(std::string_view text) : m_text(text) {}

    // " %ld": optional sign and decimal digits. A number that a long cannot hold does not convert
    // (scanf would give the nearest long); TooLarge then tells it from a field that is no number.
    bool Long(long& value) {
        m_glued = false;
        m_tooLarge = false;
        SkipBlanks();
        std::size_t at = m_at;
        bool negative = false;
        if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-'))
            negative = m_text[at++] == '-';
        const std::size_t digits = at;
        const unsigned long long limit = static_cast<unsigned long long>(LONG_MAX) + (negative ? 1 : 0);
        unsigned long long magnitude = 0;
        const char* text = m_text.data();
        const std::size_t size = m_text.size();
        // 18 digits fit whatever they are; from the 19th each is tested before the product, which
        // would wrap round.
        const std::size_t safe = std::min(size, digits + 18);
        for (; at < safe && static_cast<unsigned char>(text[at] - '0') <= 9; ++at)
            magnitude = magnitude * 10 + static_cast<unsigned>(text[at] - '0');
        for (; at < size && static_cast<unsigned char>(text[at] - '0') <= 9; ++at) {
            const auto digit = static_cast<unsigned>(text[at] - '0');
            if (magnitude > (limit - digit) / 10) {
                m_tooLarge = true;
                return false;
            }
            magnitude = magnitude * 10 + digit;
        }
        if (at == digits)
            return false;
        if (GluedAt(at))
            return false;
        value = negative ? static_cast<long>(0ull - magnitude) : static_cast<long>(magnitude);
        m_at = at;
        return true;
    }

    // " %d".
    bool Int(int& value) {
        const std::size_t start = m_at;
        long wide = 0;
        if (!Long(wide) || wide < INT_MIN || wide > INT_MAX) {
            m_tooLarge = m_tooLarge || wide < INT_MIN || wide > INT_MAX;
            m_at = start;
            return false;
        }
        value = static_cast<int>(wide);
        return true;
    }

    // " %f": fixed or exponent notation, "inf" and "nan" included (callers decide about those). A
    // value too small for a float reads as the nearest float (0 at the least), as the writers'
    // double-precision values below the float range are meant; a value beyond the float range does
    // not convert, and OutOfRange then tells it from a field that is no number. Always inlined: in
    // the value loops of the readers a call costs a fifth of what reading a value costs.
    [[gnu::always_inline]] bool Float(float& value) {
        m_outOfRange = false;
        m_glued = false;
        SkipBlanks();
        // The writers' exponent field, nearly every value of a results file, before anything else.
        {
            const char* text = m_text.data();
            const char* c = text + m_at;
            const bool negative = m_at < m_text.size() && *c == '-';
            std::uint64_t mantissa = 0;
            int exponent = 0;
            float parsed = 0.0f;
            if (FixedE(c + negative, text + m_text.size(), mantissa, exponent) &&
                Nearest(mantissa, exponent, negative, parsed)) {
                const auto end = static_cast<std::size_t>(c + negative + 11 - text);
                if (GluedAt(end))
                    return false;
                value = parsed;
                m_at = end;
                return true;
            }
        }
        std::size_t at = m_at;
        if (at < m_text.size() && m_text[at] == '+') {
            ++at;
            if (at < m_text.size() && (m_text[at] == '+' || m_text[at] == '-'))
                return false;
        }
        const char* first = m_text.data() + at;
        const char* last = m_text.data() + m_text.size();
        float parsed = 0.0f;
        if (const char* end = QuickFloat(first, last, parsed)) {
            if (GluedAt(static_cast<std::size_t>(end - m_text.data())))
                return false;
            value = parsed;
            m_at = static_cast<std::size_t>(end - m_text.data());
            return true;
        }
        const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
        if (result.ec == std::errc::result_out_of_range) {
            if (!Underflows(first, result.ptr)) {
                m_outOfRange = true;
                return false;
            }
            parsed = *first == '-' ? -0.0f : 0.0f;
            double wide = 0.0;
            if (std::from_chars(first, result.ptr, wide, std::chars_format::general).ec == std::errc())
                parsed = static_cast<float>(wide);
        } else if (result.ec != std::errc()) {
            return false;
        }
        if (GluedAt(static_cast<std::size_t>(result.ptr - m_text.data())))
            return false;
        value = parsed;
        m_at = static_cast<std::size_t>(result.ptr - m_text.data());
        return true;
    }

    // The last Float failed on a number beyond the float range (not on a field that is no number).
    bool OutOfRange() const { return m_outOfRange; }
    // The last Long or Int failed on a whole number that its type cannot hold.
    bool TooLarge() const { return m_tooLarge; }
    // The last Long, Int or Float failed on a number directly followed by another.
    bool Glued() const { return m_glued; }

    // "%Nc": exactly n characters, blanks included, from where the scan stands.
    bool Chars(std::size_t n, std::string_view& chars) {
        if (m_text.size() - m_at < n)
            return false;
        chars = m_text.substr(m_at, n);
        m_at += n;
        return true;
    }

    // " %s": one word of non-blank characters.
    bool Word(std::string_view& word) {
        SkipBlanks();
        std::size_t at = m_at;
        while (at < m_text.size() && !IsBlank(m_text[at])) ++at;
        if (at == m_at)
            return false;
        word = m_text.substr(m_at, at - m_at);
        m_at = at;
        return true;
    }

private:
    // The writers' usual field ("-0.12345E-07", "20.000", "7") read without from_chars, whose general
    // path costs several times the rest of a value line; anything else is left to it (nullptr). Read
    // to the same float: a mantissa below 2^53 and a power of ten up to 10^22 are both exact in a
    // double, so their product or quotient is the double nearest the number. That double rounds to
    // the float nearest the number too, unless it lies exactly halfway between two floats (the
    // number may lie just beside), which is left to from_chars.
    static const char* QuickFloat(const char* first, const char* last, float& value) {
        const char* c = first;
        const bool negative = c < last && *c == '-';
        if (negative)
            ++c;
        std::uint64_t mantissa = 0;
        int exponent = 0;
        if (FixedE(c, last, mantissa, exponent))
            return Nearest(mantissa, exponent, negative, value) ? c + 11 : nullptr;
        const char* digits = c;
        for (; c < last && static_cast<unsigned char>(*c - '0') <= 9; ++c)
            mantissa = mantissa * 10 + static_cast<unsigned>(*c - '0');
        const long whole = c - digits;
        long fraction = 0;
        if (c < last && *c == '.') {
            const char* point = ++c;
            for (; c < last && static_cast<unsigned char>(*c - '0') <= 9; ++c)
                mantissa = mantissa * 10 + static_cast<unsigned>(*c - '0');
            fraction = c - point;
            // "5." and ".5" are numbers too, left to from_chars with every other unusual form.
            if (fraction == 0 || whole == 0)
                return nullptr;
        } else if (whole == 0) {
            return nullptr;
        }
        // 15 digits stay below 2^53 (and nothing wraps round).
        if (whole + fraction > 15)
            return nullptr;
        if (c < last && (*c == 'e' || *c == 'E')) {
            ++c;
            const bool down = c < last && *c == '-';
            if (c < last && (*c == '-' || *c == '+'))
                ++c;
            int count = 0;
            for (; c < last && static_cast<unsigned char>(*c - '0') <= 9 && count < 4; ++c, ++count)
                exponent = exponent * 10 + (*c - '0');
            if (count == 0 || count == 4)
                return nullptr;
            if (down)
                exponent = -exponent;
        }
        exponent -= static_cast<int>(fraction);
        return Nearest(mantissa, exponent, negative, value) ? c : nullptr;
    }

    // "d.dddddE+dd" (Fortran's E12.5 and C's %.5E), the shape of nearly every value the writers put
    // out, taken without a loop: mantissa and exponent as the digits give them.
    [[gnu::always_inline]] static bool FixedE(const char* c, const char* last, std::uint64_t& mantissa,
                                              int& exponent) {
        auto digit = [c](int k) { return static_cast<unsigned>(static_cast<unsigned char>(c[k]) - '0'); };
        if (last - c < 11 || (c[8] != '+' && c[8] != '-') || digit(9) > 9 || digit(10) > 9)
            return false;
        // A third exponent digit is another shape.
        if (last - c > 11 && digit(11) <= 9)
            return false;
        if constexpr (std::endian::native == std::endian::little) {
            // "d.ddddd" and the exponent letter as eight bytes, the first the lowest: the six digits
            // tested at once (a byte from 0x30 to 0x39 has 3 in its high half before and after 6 is
            // added), then taken out one by one.
            std::uint64_t head = 0;
            std::memcpy(&head, c, sizeof head);
            constexpr std::uint64_t kDigitBytes = 0x00FFFFFFFFFF00FFULL, kHigh = 0x00F0F0F0F0F000F0ULL;
            constexpr std::uint64_t kZeros = 0x0030303030300030ULL, kSixes = 0x0006060606060006ULL;
            const std::uint64_t digits = head & kDigitBytes;
            if ((head >> 8 & 0xFF) != '.' || ((head >> 56) | 0x20) != 'e' || (digits & kHigh) != kZeros ||
                ((digits + kSixes) & kHigh) != kZeros)
                return false;
            const std::uint64_t d = digits - kZeros;
            mantissa =
                ((((d & 0xFF) * 10 + (d >> 16 & 0xFF)) * 10 + (d >> 24 & 0xFF)) * 10 + (d >> 32 & 0xFF)) *
                    10 +
                (d >> 40 & 0xFF);
            mantissa = mantissa * 10 + (d >> 48 & 0xFF);
        } else {
            if (c[1] != '.' || (c[7] != 'E' && c[7] != 'e'))
                return false;
            if (std::max({digit(0), digit(2), digit(3), digit(4), digit(5), digit(6)}) > 9)
                return false;
            mantissa = ((((digit(0) * 10 + digit(2)) * 10 + digit(3)) * 10 + digit(4)) * 10 + digit(5)) * 10 +
                       digit(6);
        }
        const int power = static_cast<int>(digit(9) * 10 + digit(10));
        exponent = (c[8] == '-' ? -power : power) - 5;
        return true;
    }

    // The float nearest mantissa 10^exponent (mantissa below 2^53), or false when that is left to
    // from_chars.
    [[gnu::always_inline]] static bool Nearest(std::uint64_t mantissa, int exponent, bool negative,
                                               float& value) {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (exponent < -22 || exponent > 22)
            return false;
        const double exact = static_cast<double>(mantissa);
        const double nearest = exponent >= 0 ? exact * kPowers[exponent] : exact / kPowers[-exponent];
        // From 10^-22 up every such number is a normal float or beyond the float range.
        if (nearest > 3.4e38)
            return false;
        std::uint64_t bits = 0;
        std::memcpy(&bits, &nearest, sizeof bits);
        constexpr std::uint64_t kBelowFloat = (std::uint64_t{1} << 29) - 1;
        if ((bits & kBelowFloat) == (std::uint64_t{1} << 28))
            return false;
        const float rounded = static_cast<float>(nearest);
        value = negative ? -rounded : rounded;
        return true;
    }

    // Whether the number in [first, last), which a float cannot hold, is too small rather than too
    // large. Such a number lies either below 1e-38 or above 1e38, so the decimal exponent of its first
    // significant digit decides: below 0 it is small. That exponent is taken from the digits and the
    // exponent together, as neither alone tells ("1000e-5" is small, "0.001e5" is not), and without
    // a double, which cannot hold every such number either.
    static bool Underflows(const char* first, const char* last) {
        const char* c = first;
        if (c < last && (*c == '+' || *c == '-'))
            ++c;
        long long lead = 0;  // the exponent of the first significant digit, counted from the point
        bool significant = false, afterPoint = false;
        for (; c < last && ((*c >= '0' && *c <= '9') || *c == '.'); ++c) {
            if (*c == '.') {
                afterPoint = true;
            } else if (!significant) {
                if (afterPoint)
                    --lead;
                if (*c != '0') {
                    significant = true;
                    if (afterPoint)
                        break;
                }
            } else if (!afterPoint) {
                ++lead;
            }
        }
        if (!significant)
            return true;
        while (c < last && *c != 'e' && *c != 'E') ++c;
        long long exponent = 0;
        if (c < last) {
            ++c;
            bool negative = false;
            if (c < last && (*c == '+' || *c == '-'))
                negative = *c++ == '-';
            // Held to a bound far beyond any line's length, so that the sum below cannot overflow.
            for (; c < last && *c >= '0' && *c <= '9'; ++c)
                exponent = std::min<long long>(exponent * 10 + (*c - '0'), kExponentBound);
            if (negative)
                exponent = -exponent;
        }
        return lead + exponent < 0;
    }

    // Whether the number that ends at at runs directly into another.
    bool GluedAt(std::size_t at) {
        if (at >= m_text.size())
            return false;
        const char c = m_text[at];
        m_glued = (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-';
        return m_glued;
    }

    // ' ' and '\t' '\n' '\v' '\f' '\r', which are 9 to 13.
    static bool IsBlank(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t'; }
    // Spaces eight at a time (the writers' fixed-width fields are mostly spaces), then one by one.
    void SkipBlanks() {
        const char* text = m_text.data();
        std::size_t at = m_at;
        const std::size_t size = m_text.size();
        if constexpr (std::endian::native == std::endian::little) {
            constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
            while (size - at >= 8) {
                std::uint64_t eight = 0;
                std::memcpy(&eight, text + at, sizeof eight);
                const std::uint64_t other = eight ^ kSpaces;
                if (other != 0) {
                    // The first byte that is not a space, the lowest in memory order: mostly the
                    // field itself.
                    at += static_cast<std::size_t>(std::countr_zero(other)) / 8;
                    if (!IsBlank(text[at])) {
                        m_at = at;
                        return;
                    }
                    break;
                }
                at += 8;
            }
        }
        while (at < size && IsBlank(text[at])) ++at;
        m_at = at;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_outOfRange = false;
    bool m_tooLarge = false;
    bool m_glued = false;

    static constexpr long long kExponentBound = 1'000'000'000'000LL;
};
