// The number fields of the mesh and results files at and beyond the limits of their types. A whole
// number that its type cannot hold does not convert (and says so), never wraps round to another; a
// real beyond the float range does not convert (and says so); one below it reads as the nearest float,
// 0 at the least, whatever its digits and exponent look like. The expected values are worked by hand:
// LONG_MAX = 2^63 - 1 = 9223372036854775807, 2^64 = 18446744073709551616; the largest float is
// (2 - 2^-23) 2^127 = 3.40282347e38 and the halfway point to 2^128 is 3.40282357e38; the smallest
// float is 2^-149 = 1.40129846e-45, half of it 7.00649232e-46.
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

#include "postprocessor/model/FieldScanner.h"

namespace {

// prefix, then count zeros, then suffix: numbers too long to write out in a table.
std::string Zeros(const std::string& prefix, int count, const std::string& suffix) {
    return prefix + std::string(static_cast<std::size_t>(count), '0') + suffix;
}

struct WholeCase {
    std::string text;
    bool converts;
    long value;
    bool tooLarge;
};

TEST(FieldScannerTest, WholeNumbersThatDoNotFitAreRefused) {
    const WholeCase cases[] = {
        {"9223372036854775807", true, LONG_MAX, false},
        {"-9223372036854775808", true, LONG_MIN, false},
        {"+00000000000000000000000042", true, 42, false},
        {"-0", true, 0, false},
        {"9223372036854775808", false, 0, true},
        {"-9223372036854775809", false, 0, true},
        {"18446744073709551616", false, 0, true},
        {"18446744073709551619", false, 0, true},  // would wrap round to 3
        {"20000000000000000000", false, 0, true},  // would wrap round to 1553255926290448384
        {"92233720368547758080", false, 0, true},  // would wrap round to 0
        {"99999999999999999999.5", false, 0, true},
        {Zeros("1", 400, ""), false, 0, true},
        {"abc", false, 0, false},
        {"-", false, 0, false},
    };
    for (const WholeCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        const std::string line = " " + c.text + " 7";
        FieldScanner fields(line);
        long value = -12345;
        EXPECT_EQ(fields.Long(value), c.converts);
        EXPECT_EQ(value, c.converts ? c.value : -12345);
        EXPECT_EQ(fields.TooLarge(), c.tooLarge);
        EXPECT_FALSE(fields.Glued());
    }

    const WholeCase ints[] = {
        {"2147483647", true, INT_MAX, false},     {"-2147483648", true, INT_MIN, false},
        {"2147483648", false, 0, true},           {"-2147483649", false, 0, true},
        {"4294967297", false, 0, true},  // 2^32 + 1, would be 1 in 32 bits
        {"92233720368547758080", false, 0, true},
    };
    for (const WholeCase& c : ints) {
        SCOPED_TRACE(c.text);
        FieldScanner fields(c.text);
        int value = -12345;
        EXPECT_EQ(fields.Int(value), c.converts);
        EXPECT_EQ(value, c.converts ? c.value : -12345);
        EXPECT_EQ(fields.TooLarge(), c.tooLarge);
        // A field that did not convert is left for the next conversion.
        std::string_view word;
        if (!c.converts) {
            EXPECT_TRUE(fields.Word(word) && word == c.text);
        }
    }
}

struct RealCase {
    std::string text;
    bool converts;
    float value;
    bool outOfRange;
};

constexpr float kLargest = std::numeric_limits<float>::max();
constexpr float kSmallest = std::numeric_limits<float>::denorm_min();

TEST(FieldScannerTest, RealsBeyondTheFloatRangeAreRefusedAndBelowItReadAsZero) {
    const RealCase cases[] = {
        // The top of the range: to the nearest float, and refused from the halfway point to 2^128.
        {"3.4028235e38", true, kLargest, false},
        {"-3.40282356e38", true, -kLargest, false},
        {"3.40282357e38", false, 0, true},
        {"-3.40282357e38", false, 0, true},
        {"1e39", false, 0, true},
        {Zeros("0.", 40, "1e80"), false, 0, true},  // 1e39
        // Beyond a double as well, written every way: digits alone, digits and a smaller exponent,
        // a fraction and a larger one, an exponent too large for any integer.
        {"1e400", false, 0, true},
        {Zeros("1", 399, ""), false, 0, true},          // 1e399
        {Zeros("-1", 399, ".5"), false, 0, true},       // -1e399
        {Zeros("1", 405, "e-5"), false, 0, true},       // 1e400
        {Zeros("0.", 400, "1e440"), false, 0, true},    // 1e39
        {Zeros("0.", 400, "1e800"), false, 0, true},    // 1e399
        {"1e99999999999999999999999", false, 0, true},  //
        // Long digits of a number inside the range read as it.
        {Zeros("1", 420, "e-400"), true, 1e20f, false},
        {Zeros("0.", 400, "25e401"), true, 2.5f, false},
        // The bottom: to the nearest float down to half the smallest, 0 below.
        {"1.4e-45", true, kSmallest, false},
        {"7.1e-46", true, kSmallest, false},
        {"7e-46", true, 0.0f, false},
        {"-1e-50", true, -0.0f, false},
        {"1e-400", true, 0.0f, false},
        {Zeros("0.", 395, "1"), true, 0.0f, false},         // 1e-396
        {Zeros("0.", 400, "1e5"), true, 0.0f, false},       // 1e-396
        {Zeros("1", 399, "e-800"), true, 0.0f, false},      // 1e-401
        {"12345e-400", true, 0.0f, false},                  //
        {"1e-99999999999999999999999", true, 0.0f, false},  //
        {"0e999999", true, 0.0f, false},
        {Zeros("0.", 500, "e999"), true, 0.0f, false},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40) +
                     (c.text.size() > 40 ? "... (" + std::to_string(c.text.size()) + ")" : ""));
        const std::string line = " " + c.text + " 7";
        FieldScanner fields(line);
        float value = -12345.0f;
        EXPECT_EQ(fields.Float(value), c.converts);
        EXPECT_EQ(fields.OutOfRange(), c.outOfRange);
        if (c.converts) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
            // The scan stands after the number.
            long next = 0;
            EXPECT_TRUE(fields.Long(next) && next == 7);
        } else {
            EXPECT_EQ(value, -12345.0f);
        }
    }
}

// The writers' fields ("%12.5E" and Fortran's E12.5 of the core and the batch solver, "%15.3f" of the
// mesh coordinates, "%g", whole numbers) read to the same float, bit for bit, and end where
// std::from_chars reads them: a second reader of the same text.
TEST(FieldScannerTest, WritersFieldsReadAsFromCharsReadsThem) {
    const char* const formats[] = {"%.5E", "%.5e", "%.3f", "%g", "%.0f", "%.7f", "%.8E", "%.1f"};
    std::uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return state >> 11;
    };
    int compared = 0;
    for (int k = 0; k < 20000; ++k) {
        const double mantissa = static_cast<double>(next() % 2000001) / 1000000.0 - 1.0;  // -1..1
        const int exponent = static_cast<int>(next() % 31) - 15;
        double value = mantissa * std::pow(10.0, exponent);
        const char* format = formats[next() % std::size(formats)];
        char text[64];
        std::snprintf(text, sizeof text, format, value);
        std::string field = text;
        // Every third one as Fortran's E12.5 writes it: "-0.12345E-07".
        if (k % 3 == 0) {
            std::snprintf(text, sizeof text, "%s0.%05dE%c%02d", next() % 2 ? "-" : "",
                          static_cast<int>(next() % 100000), exponent < 0 ? '-' : '+',
                          std::abs(exponent) % 100);
            field = text;
        }
        SCOPED_TRACE(field);
        float expected = 0.0f;
        const auto result = std::from_chars(field.data(), field.data() + field.size(), expected);
        if (result.ec != std::errc())
            continue;
        const std::string line = " " + field + " 9";
        FieldScanner fields(line);
        float read = -1.0f;
        ASSERT_TRUE(fields.Float(read));
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " against " << expected;
        long after = 0;
        EXPECT_TRUE(fields.Long(after) && after == 9);
        ++compared;
    }
    EXPECT_GT(compared, 19000);
}

}  // namespace
