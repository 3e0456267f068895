// Menu 12's options prompts, as a case table: the answers given in turn, what the action answers,
// the settings afterwards and how often it asked. A count is taken only from 1 to 228 (226 for
// lines) and a width only above 0, so that the contour plots never divide by a zero count or width.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/ui/PostscriptMenuOutput.h"
#include "postprocessor/ui/ScreenMenus.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

struct OptionsCase {
    const char* name;
    int (*action)();
    std::vector<std::string> answers;
    int result;
    int colours, lines;
    float width;
    std::size_t asked;
};

class OptionsPromptTest : public ::testing::TestWithParam<OptionsCase> {
protected:
    OptionsPromptTest() {
        resources::InstallPostQuorlStrings();
        isoColourCount = 228;
        isoLineCount = 50;
        isoIntervalWidth = 0;
    }
    ~OptionsPromptTest() override { SetValueInputFunction({}); }
};

TEST_P(OptionsPromptTest, AsksUntilTheValueCanBeUsed) {
    const OptionsCase& c = GetParam();
    std::deque<std::string> answers(c.answers.begin(), c.answers.end());
    std::vector<std::string> prompts;
    SetValueInputFunction([&](const std::string& prompt) {
        prompts.push_back(prompt);
        std::string answer = answers.empty() ? std::string() : answers.front();
        if (!answers.empty())
            answers.pop_front();
        return answer;
    });
    EXPECT_EQ(c.action(), c.result);
    EXPECT_EQ(isoColourCount, c.colours);
    EXPECT_EQ(isoLineCount, c.lines);
    EXPECT_FLOAT_EQ(isoIntervalWidth, c.width);
    EXPECT_EQ(prompts.size(), c.asked);
}

const OptionsCase kOptionsCases[] = {
    {"ColoursAskedAgainThenTwelve", OnMenuColourCount, {"300", "0", "abc", "12"}, MENU_BACK, 12, 50, 0, 4},
    {"ColoursEmptyChangesNothing", OnMenuColourCount, {""}, MENU_REFRESH, 228, 50, 0, 1},
    {"ColoursAtTheirLimit", OnMenuColourCount, {"228"}, MENU_BACK, 228, 50, 0, 1},
    {"LinesAtMost226", OnMenuLineCount, {"227", "226"}, MENU_BACK, 228, 226, 0, 2},
    {"LinesOne", OnMenuLineCount, {"-3", "1"}, MENU_BACK, 228, 1, 0, 2},
    {"WidthAboveZero", OnMenuIntervalWidth, {"-1", "0", "x", "2.5"}, MENU_BACK, 0, 0, 2.5f, 4},
    {"WidthEmptyChangesNothing", OnMenuIntervalWidth, {""}, MENU_REFRESH, 228, 50, 0, 1},
};

INSTANTIATE_TEST_SUITE_P(Options, OptionsPromptTest, ::testing::ValuesIn(kOptionsCases),
                         [](const ::testing::TestParamInfo<OptionsCase>& info) { return info.param.name; });

TEST(OptionsPromptTexts, PromptsCarryTheirLimits) {
    resources::InstallPostQuorlStrings();
    std::vector<std::string> prompts;
    SetValueInputFunction([&](const std::string& prompt) {
        prompts.push_back(prompt);
        return std::string();
    });
    OnMenuColourCount();
    OnMenuLineCount();
    OnMenuIntervalWidth();
    SetValueInputFunction({});
    EXPECT_EQ(prompts, (std::vector<std::string>{"Nº de colores: <= 228", "Nº de líneas: <= 226",
                                                 "Anchura de intervalos:"}));
}

// The PostScript file name is asked like every other on-screen value; a scripted question replaces
// the prompt only while it is installed.
TEST(OptionsPromptTexts, PostscriptNameIsAskedThroughTheValueInput) {
    resources::InstallPostQuorlStrings();
    std::vector<std::string> prompts;
    SetValueInputFunction([&](const std::string& prompt) {
        prompts.push_back(prompt);
        return std::string("placa");
    });
    EXPECT_EQ(AskOutputName(), "placa");
    SetOutputNameQuestion([](const std::string&) { return std::string("scripted"); });
    EXPECT_EQ(AskOutputName(), "scripted");
    SetOutputNameQuestion(nullptr);
    SetValueInputFunction({});
    EXPECT_EQ(AskOutputName(), "");
    EXPECT_EQ(prompts, std::vector<std::string>{"Nombre del archivo de salida ?"});
}

}  // namespace
