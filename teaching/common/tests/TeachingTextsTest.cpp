// The teaching texts: the string-table entries the teaching dialogs quote, and the helper that puts
// a number in place of a text's one placeholder without using the text as a format.
#include <gtest/gtest.h>

#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using teaching::FillPlaceholder;
using teaching::FormatReal;
using teaching::FormatShown;
using teaching::LoadFilled;

using TeachingTextsTest = guitest::GuiTest;

TEST_F(TeachingTextsTest, EveryQuotedTextIsInTheTable) {
    const unsigned ids[] = {8,   12,  13,  14,  16,  17,  18,  19,  20,   21,  22,  23,  24,  25,
                            27,  28,  29,  30,  33,  35,  36,  37,  40,   41,  43,  44,  45,  46,
                            47,  48,  49,  50,  52,  54,  55,  57,  58,   66,  83,  84,  85,  87,
                            163, 166, 168, 169, 171, 182, 184, 187, 189,  191, 193, 195, 198, 201,
                            205, 208, 210, 256, 259, 286, 287, 288, 2000, 2003};
    for (unsigned id : ids) EXPECT_FALSE(platform::LoadString(id).empty()) << id;
    EXPECT_EQ(platform::LoadString(37), "Proceso inacabado.\nPulse Cancelar si quiere salir");
    EXPECT_EQ(platform::LoadString(23), "Proceso de ensamblaje\nfinalitzado correctamente\nQuiere salir?");
    EXPECT_EQ(platform::LoadString(201), "Punto de Gauss 3, 3");
}

struct FillCase {
    const char* name;
    unsigned id;
    bool real;
    const char* format;
    double value;
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const FillCase& c) { return os << c.name; }

class TeachingTextsFillTest : public TeachingTextsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(TeachingTextsFillTest, FillsTheOnePlaceholder) {
    const FillCase& c = GetParam();
    const std::string text =
        c.real ? LoadFilled(c.id, c.format, c.value) : LoadFilled(c.id, c.format, static_cast<int>(c.value));
    EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    StringTable, TeachingTextsFillTest,
    ::testing::Values(FillCase{"Convection", 287, true, "%f", 2.0,
                               "El valor de la constante de convección/radiación es: 2.000000"},
                      FillCase{"Stiffness", 8, false, "%d", 17, "Matriz de rigidez - Elemento 17"},
                      FillCase{"Weight", 16, true, "%f", 8.0 / 9.0, "Valor del peso: 0.888889"},
                      FillCase{"Node", 43, false, "%d", 4, "Valor del campo - Nodo 4"},
                      FillCase{"OneDimensionalWeight", 25, true, "%g", 2.0,
                               "Cuadratura unidimensional\nValor del peso en el punto de Gauss:\n\nW = 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TeachingTextsHelper, OnlyThePlaceholderIsReplaced) {
    // Conversions that are not numbers, and "%%", stay as they stand: the text is never a format.
    EXPECT_EQ(FillPlaceholder("a %s%n b %d c", "7"), "a %s%n b 7 c");
    EXPECT_EQ(FillPlaceholder("100%% de %d", "3"), "100%% de 3");
    EXPECT_EQ(FillPlaceholder("Nodo %1 y %d", "5"), "Nodo 5 y %d");
    EXPECT_EQ(FillPlaceholder("peso %5.2f kg", "1.00"), "peso 1.00 kg");
    EXPECT_EQ(FillPlaceholder("sin marca", "9"), "sin marca");
    EXPECT_EQ(FillPlaceholder("al final %", "9"), "al final %");
}

TEST(TeachingTextsHelper, ZeroIsWrittenWithoutASign) {
    EXPECT_EQ(FormatReal("%5g", -0.0), "    0");
    EXPECT_EQ(FormatReal("%.4f", -0.0), "0.0000");
    EXPECT_EQ(FormatReal("%.4f", -0.5), "-0.5000");
}

// A negative value too small for the format's decimals is written as 0 is, in the format's width;
// one with a digit to show keeps its sign.
TEST(TeachingTextsHelper, NoValueIsWrittenAsANegativeZero) {
    const struct {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"%.4f", -1e-17, "0.0000"},
        {"%.4f", -0.00004, "0.0000"},
        {"%.4f", -0.00005001, "-0.0001"},
        {"%.2f", -0.004, "0.00"},
        {"%10.4f", -2e-6, "    0.0000"},
        {"%5.5f", -1e-9, "0.00000"},
        {"%.0f", -0.4, "0"},
        {"%g", -2.14587e-6, "-2.14587e-06"},
        {"%5g", -1e-300, "-1e-300"},
        {"%f", -0.0000004, "0.000000"},
        {"%.4f", 1e-17, "0.0000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatReal(c.format, c.value), c.expected) << c.format << " " << c.value;
}

// A computed value against its quantity's scale: 0 within 64 units of rounding of the scale
// (64 x 2.22e-16 = 1.42e-14 of it), itself beyond; never a negative zero.
TEST(TeachingTextsHelper, ValuesWithinTheRoundingOfTheirScaleAreWrittenAsZero) {
    const struct {
        double value, scale;
        const char* expected;
    } cases[] = {
        {5.55112e-15, 10.0, "    0"},
        {-6e-14, 80.0, "    0"},
        {1.4e-14, 1.0, "    0"},
        {1.5e-14, 1.0, "1.5e-14"},
        {-2.14587e-6, 0.47, "-2.14587e-06"},
        {-0.0, 1.0, "    0"},
        {-10.0, 10.0, "  -10"},
        {3e-20, 0.0, "3e-20"},
        {-1e-15, -100.0, "    0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatShown("%5g", c.value, c.scale), c.expected) << c.value << " against " << c.scale;
}

}  // namespace
