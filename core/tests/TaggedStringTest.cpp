// The tagged string: decimals, formatting, tokens, and the message helpers through the scripted box.
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/CLocale.h"
#include "core/TaggedString.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/strings/QuorlStrings.h"

namespace {

// Tests that install a table of their own put Quorl's back for the tests that follow.
struct OwnStringTable {
    // N is deduced from the array passed in, so a test can install a table of whatever size
    // without stating its length.
    template <size_t N>
    explicit OwnStringTable(const platform::StringEntry (&table)[N]) {
        platform::SetStringTable(table);
    }
    // A destructor does this so that the strings come back even when a failed ASSERT leaves the
    // test early. It installs Quorl's table, not the one in force before, so nested objects would
    // not restore the outer table.
    ~OwnStringTable() { resources::InstallQuorlStrings(); }
};

TEST(TaggedString, DecimalsFollowTaggedAssignmentButNotPlainText) {
    CTaggedString s("abc");
    EXPECT_EQ(s.GetDecimals(), 2);
    CTaggedString four("xyz");
    four.SetDecimals(4);
    // Tagged assignment carries the decimals along with the text, so the 2 that s started with
    // becomes 4.
    s = four;
    EXPECT_EQ(s.Text(), "xyz");
    EXPECT_EQ(s.GetDecimals(), 4);
    // A plain string replaces the text alone: s keeps the 4 it took from the tagged one.
    s = std::string("plain");
    EXPECT_EQ(s.Text(), "plain");
    EXPECT_EQ(s.GetDecimals(), 4);
    EXPECT_EQ(CTaggedString::DefaultDecimals(), 2);
}

TEST(TaggedString, FromStringTableIdAndMissingId) {
    static constexpr platform::StringEntry table[] = {{7, "siete"}};
    OwnStringTable own(table);
    EXPECT_EQ(CTaggedString(7u).Text(), "siete");
    // An id absent from the table gives an empty text with the default decimals, not an error.
    EXPECT_EQ(CTaggedString(8u).Text(), "");
    EXPECT_EQ(CTaggedString(8u).GetDecimals(), 2);
}

TEST(TaggedString, AppendFormatAppendsAndCounts) {
    CTaggedString s("x=");
    // The result counts the characters appended, not the new length: 1 for "5", although the text
    // is then 3 long.
    EXPECT_EQ(s.AppendFormat("%d", 5), 1);
    EXPECT_EQ(s.Text(), "x=5");
}

TEST(TaggedString, LongTextsArriveWhole) {
    const std::string longText(3000, 'a');
    CTaggedString s;
    EXPECT_EQ(s.AppendFormat("%s|", longText.c_str()), 3001);
    EXPECT_EQ(s.GetLength(), 3001);
    CTaggedString big;
    EXPECT_EQ(big.AppendValue(1e300, 2), 304);  // 301 digits, the point, 2 decimals

    std::string tokens;
    // Builds " 1000 2000 ... 200000". The leading blank opens no empty token, so token 200 is 200
    // * 1000.
    for (int i = 1; i <= 200; ++i) tokens += " " + std::to_string(i * 1000);
    const CTaggedString line(tokens);
    EXPECT_EQ(line.GetTokenInt(200, " "), 200000);
    const CTaggedString one(std::string(400, 'z'));
    EXPECT_EQ(one.GetToken(1, " ").GetLength(), 400);
}

TEST(TaggedString, AppendValueUsesOwnDecimalsWhenNegative) {
    CTaggedString s;
    EXPECT_EQ(s.AppendValue(2.5, -1), 4);
    EXPECT_EQ(s.Text(), "2.50");
    CTaggedString none;
    none.SetDecimals(0);
    // With 0 decimals the value is rounded and the point is dropped: 2.75 gives "3".
    none.AppendValue(2.75, -1);
    EXPECT_EQ(none.Text(), "3");
    CTaggedString three;
    three.AppendValue(-1.0 / 3.0, 3);
    EXPECT_EQ(three.Text(), "-0.333");
}

TEST(TaggedString, NumbersUseTheDecimalPointInASpanishLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because later setlocale calls may overwrite the string that the query returned.
    const std::string saved = previous ? previous : "C";
    // Must come before the setlocale calls below, which look for the locale files in this folder.
    setenv("LOCPATH", QUORL_LOCPATH, 1);  // the build generates es_ES.UTF-8 there
    if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8") && !std::setlocale(LC_NUMERIC, "es_ES"))
        GTEST_SKIP() << "no Spanish locale installed";
    char raw[16];
    std::snprintf(raw, sizeof raw, "%.2f", 2.5);  // the locale is really in force
    CTaggedString s;
    s.AppendValue(2.5, -1);
    CTaggedString f;
    f.AppendFormat("%.1f", 0.5);
    // A conversion that followed the Spanish locale would stop at the point and give 1.
    const double parsed = CTaggedString("1.25").GetTokenDouble(1, " ");
    // The results are already held in locals, so the numeric locale can be put back before they
    // are compared.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_STREQ(raw, "2,50");
    EXPECT_EQ(s.Text(), "2.50");
    EXPECT_EQ(f.Text(), "0.5");
    EXPECT_EQ(parsed, 1.25);
}

struct TokenCase {
    const char* text;
    // Counts from 1. Zero, negative numbers and numbers past the last token all expect an empty
    // token.
    int n;
    const char* token;
};

class TokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTest, SplitsLikeTheCTokenSplitter) {
    const TokenCase& c = GetParam();
    const CTaggedString s(c.text);
    const CTaggedString token = s.GetToken(c.n, " \n\t,");
    EXPECT_EQ(token.Text(), c.token);
    EXPECT_EQ(token.GetDecimals(), 2);
    EXPECT_EQ(s.Text(), c.text);  // the object's own text is never changed
}

// A run of separators counts as one, so token 2 of "1,,2" is "2" and not an empty field. Text made
// of separators alone has no tokens.
INSTANTIATE_TEST_SUITE_P(Cases, TokenTest,
                         ::testing::Values(TokenCase{"3 7 12\n", 1, "3"}, TokenCase{"3 7 12\n", 3, "12"},
                                           TokenCase{"1,,2", 2, "2"}, TokenCase{"one two three", 4, ""},
                                           TokenCase{"one two", 0, ""}, TokenCase{"one two", -1, ""},
                                           TokenCase{"", 1, ""}, TokenCase{" ,\t\n", 1, ""},
                                           TokenCase{"  12,  7\n", 2, "7"}));

TEST(TaggedString, TokenConversions) {
    const CTaggedString s("  12,  7\n");
    EXPECT_EQ(s.GetTokenInt(2, " \n\t,"), 7);
    EXPECT_EQ(s.GetTokenInt(3, " \n\t,"), 0);
    EXPECT_EQ(CTaggedString("1.5e2 x").GetTokenDouble(1, " \n\t,"), 150.0);
    // Conversion stops at the first character that cannot continue the number, so the leading 12
    // counts.
    EXPECT_EQ(CTaggedString("12abc").GetTokenInt(1, " "), 12);
    EXPECT_EQ(CTaggedString("abc").GetTokenInt(1, " "), 0);
    EXPECT_EQ(CTaggedString("abc").GetTokenDouble(1, " "), 0.0);
    EXPECT_EQ(CTaggedString("-4").GetTokenInt(1, " "), -4);
}

// The numbers of all tokens read in one pass are those of the tokens read one by one, missing ones
// and text without a number 0, values beyond int saturated.
TEST(TaggedString, TokenIntsAreTheTokensReadOneByOne) {
    // The longest line has 7 tokens for 9 slots. The array starts uninitialised, so the surplus
    // slots show that zeros are written for missing tokens.
    for (const char* text : {"  12,  7\n", "3 7 12 x9 -4 99999999999 -99999999999\n", "", " ,\t\n", "1,,2"}) {
        const CTaggedString s(text);
        int values[9];
        s.GetTokenInts(" \n\t,", values, 9);
        for (int k = 1; k <= 9; ++k) EXPECT_EQ(values[k - 1], s.GetTokenInt(k, " \n\t,")) << text << " " << k;
    }
}

// A token's numbers are those the C conversions give on a copy of the token alone, whatever follows
// it in the line: with the readers' separators and with sets that hold a digit, a point, a sign or an
// exponent letter, which would continue a number read in place.
TEST(TaggedString, TokenNumbersAreThoseOfTheTokenAlone) {
    const char* texts[] = {
        "  12,  7\n",
        "1.5e2 x -3.25,4e-1\t+7",
        "105.5e3-2",
        "nan(ab cd) inf 0x1p3",
        "12abc 99999999999 -99999999999",
        "",
        " ,\t\n",
        "1,,2",
        "- 5 +.5 .e1",
        "007 -0 +12 123456789 1234567890 -123456789 -2147483648 2147483648 4294967296 -00000000001",
        "0.00001 100.00000 -2.75 1e5 .5 5. -.5e-3 4.9e-324 1e400 -1e400 1e-400 -1e-400 1E+2",
        "1.5-2 1e 1e+ -- -. . 2.2250738585072011e-308 0.1000000000000000055511151231257827 +1.5"};
    // With "0", the text "105.5e3-2" splits into "1" and "5.5e3-2": token 1 must read as 1, where
    // a conversion running on through the line would see 105.5e3.
    const char* separatorSets[] = {" \n\t,", " ", ",", "0", ".", "e", "-", "x", "5 "};
    for (const char* text : texts) {
        const CTaggedString s(text);
        for (const char* separators : separatorSets) {
            int values[12];
            s.GetTokenInts(separators, values, 12);
            // Starts at 0 to cover the invalid token number too. The array has no slot for it,
            // hence the k >= 1 guard below.
            for (int k = 0; k <= 12; ++k) {
                const std::string token = s.GetToken(k, separators).Text();
                const long integer = std::strtol(token.c_str(), nullptr, 10);
                // Clamped before the cast, which could otherwise wrap: where long has 64 bits,
                // 4294967296 would become 0 in an int instead of INT_MAX.
                const int expected = integer > INT_MAX   ? INT_MAX
                                     : integer < INT_MIN ? INT_MIN
                                                         : static_cast<int>(integer);
                const std::string where = std::string(text) + " [" + separators + "] " + std::to_string(k);
                EXPECT_EQ(s.GetTokenInt(k, separators), expected) << where;
                if (k >= 1) {
                    EXPECT_EQ(values[k - 1], expected) << where;
                }
                // The C locale keeps the expected value independent of the numeric locale in
                // force.
                const double real = strtod_l(token.c_str(), nullptr, core::CLocale());
                const double parsed = s.GetTokenDouble(k, separators);
                // NaN never equals itself, so two NaNs are accepted as a match explicitly.
                EXPECT_TRUE(parsed == real || (std::isnan(parsed) && std::isnan(real))) << where;
                // Equality cannot tell -0.0 from 0.0. Tokens such as "-0" and "-1e-400" need the
                // sign compared separately.
                EXPECT_EQ(std::signbit(parsed), std::signbit(real)) << where;
            }
        }
    }
}

TEST(MessageHelpers, MessageFShowsThePlainOkBoxAndCounts) {
    // Records each box in place of showing it, so the object has to exist before the first message
    // is sent.
    platform::ScriptedMessageBox boxes;
    platform::SetApplicationTitle("Quorl");
    const int count = MessageF("Matriz Singular\nRango: %d\nDimension: %d\nBanda: %d", 3, 10, 2);
    // The formatted length with its line breaks: 15 + 1 + 8 + 1 + 13 + 1 + 8 = 47.
    EXPECT_EQ(count, 47);
    // ASSERT rather than EXPECT, because the lines below index the first entry.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].text, "Matriz Singular\nRango: 3\nDimension: 10\nBanda: 2");
    EXPECT_EQ(boxes.asked()[0].caption, "Quorl");
    EXPECT_EQ(boxes.asked()[0].style, platform::MB_OK);

    // Text that looks like a format is shown as it stands when it is an argument.
    MessageF("%s", "100%s %d");
    EXPECT_EQ(boxes.asked()[1].text, "100%s %d");
}

TEST(MessageHelpers, ShowMessageByIdAndTraceShowsNothing) {
    static constexpr platform::StringEntry table[] = {{5, "cinco"}};
    OwnStringTable own(table);
    platform::ScriptedMessageBox boxes;
    boxes.Answer(platform::IDOK);
    EXPECT_EQ(ShowMessage(5), platform::IDOK);
    // Id 6 is not in the table, yet a box still appears, with an empty text.
    EXPECT_EQ(ShowMessage(6), platform::IDOK);
    TraceMessage("Error en assembly");
    // Two boxes for three calls: the trace message adds none.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[0], "cinco");
    EXPECT_EQ(boxes.texts()[1], "");
}

}  // namespace
