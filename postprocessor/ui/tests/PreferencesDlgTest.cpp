// The preferences dialog, as a case table of what is typed: the message of a refused field (the
// dialog stays open; the test then cancels) or the contour settings after OK.
#include <QLineEdit>

#include "platform/testing/GuiTest.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/ui/PreferencesDlg.h"
#include "resources/strings/PostQuorlStrings.h"

namespace {

// One row per run: the three texts are typed exactly as given, so a row can hold non-numeric
// input, and the last three fields are the globals expected once the dialog has closed. A refused
// row repeats the starting values 228, 50 and 0.
struct PreferencesCase {
    const char* name;
    int fixed;
    const char *width, *colours, *lines;
    const char* refusal;  // nullptr: accepted
    int colourCount, lineCount;
    float intervalWidth;
};

class PreferencesDlgTest : public guitest::GuiTest, public ::testing::WithParamInterface<PreferencesCase> {
protected:
    // The contour settings are globals that outlive a test, and GoogleTest builds a new fixture
    // for each row, so they are reset here. Without this, the row after "Counts" could open with
    // 12 and 7 and fail the checks on the initial texts.
    PreferencesDlgTest() {
        resources::InstallPostQuorlStrings();
        isoColourCount = 228;
        isoLineCount = 50;
        isoIntervalWidth = 0;
    }
};

TEST_P(PreferencesDlgTest, TypedValuesAreTakenOrRefused) {
    const PreferencesCase& c = GetParam();
    // The handler has to be registered before RunPreferences is called, because that call returns
    // only when the dialog has closed.
    guitest::WhenModal([&](QWidget& modal) {
        auto& dialog = static_cast<CPreferencesDlg&>(modal);
        EXPECT_EQ(dialog.GetDlgItemText(CPreferencesDlg::IDC_COLOURS), "228");
        EXPECT_EQ(dialog.GetDlgItemText(CPreferencesDlg::IDC_LINES), "50");
        EXPECT_FALSE(dialog.GetDlgItem(CPreferencesDlg::IDC_WIDTH)->isEnabled());
        dialog.CheckDlgButton(CPreferencesDlg::IDC_FIXED, c.fixed);
        // Setting the check state and sending the command are separate steps; the enabled states
        // tested next must follow the mode: width for 1, the two counts for 0.
        dialog.SendCommand(CPreferencesDlg::IDC_FIXED);
        EXPECT_EQ(dialog.GetDlgItem(CPreferencesDlg::IDC_WIDTH)->isEnabled(), c.fixed == 1);
        EXPECT_EQ(dialog.GetDlgItem(CPreferencesDlg::IDC_COLOURS)->isEnabled(), c.fixed == 0);
        // All three fields are filled whatever the mode, so the disabled ones can hold values that
        // would be refused if they were enabled.
        dialog.SetDlgItemText(CPreferencesDlg::IDC_WIDTH, c.width);
        dialog.SetDlgItemText(CPreferencesDlg::IDC_COLOURS, c.colours);
        dialog.SetDlgItemText(CPreferencesDlg::IDC_LINES, c.lines);
        if (c.fixed)
            guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_preferences"));
        dialog.SendCommand(platform::IDOK);
        // A refused OK leaves the modal run active, so Cancel is needed to let RunPreferences
        // return.
        if (c.refusal) {
            EXPECT_TRUE(dialog.isVisible());
            dialog.SendCommand(platform::IDCANCEL);
        }
    });
    RunPreferences(nullptr);
    if (c.refusal) {
        // ASSERT stops the test here if there is no box, since the next line indexes the first
        // one.
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, c.refusal);
    } else {
        EXPECT_TRUE(boxes.asked().empty());
    }
    EXPECT_EQ(isoColourCount, c.colourCount);
    EXPECT_EQ(isoLineCount, c.lineCount);
    EXPECT_FLOAT_EQ(isoIntervalWidth, c.intervalWidth);
}

// The count limits differ: up to 228 colours but only 226 lines, so 227 is the first line count
// refused. "FixedWidth" is accepted with both counts typed as 0 and stores 0, 0 and 2.5.
const PreferencesCase kCases[] = {
    {"Counts", 0, "0", "12", "7", nullptr, 12, 7, 0},
    {"ZeroColoursRefused", 0, "0", "0", "7", "Introduzca un número entero entre 1 y 228.", 228, 50, 0},
    {"TooManyLinesRefused", 0, "0", "12", "227", "Introduzca un número entero entre 1 y 226.", 228, 50, 0},
    {"FixedWidth", 1, "2.5", "0", "0", nullptr, 0, 0, 2.5f},
    {"FixedWidthZeroRefused", 1, "0", "12", "7", "Introduzca un número.", 228, 50, 0},
    {"FixedWidthTextRefused", 1, "abc", "12", "7", "Introduzca un número.", 228, 50, 0},
};

INSTANTIATE_TEST_SUITE_P(Preferences, PreferencesDlgTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PreferencesCase>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores, so a new row's name must be too.
                             return info.param.name;
                         });

}  // namespace
