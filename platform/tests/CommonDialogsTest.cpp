// The common dialogs' conversions: the string tables' file filters as Qt's name filters, and the font
// dialog's answer made into a stored font description.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/CommonDialogs.h"

namespace {

using platform::ChosenFontDescription;
using platform::FontForDialog;
using platform::QtNameFilters;

TEST(CommonDialogs, FiltersOfTheStringTablesBecomeQtsNameFilters) {
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        // Blanks around the patterns, as the save dialog's filter has them.
        {"Formato Tovrin 2D (*.dat)| *.dat |Ascii (*.asc)| *.asc ||",
         "Formato Tovrin 2D (*.dat) (*.dat);;Ascii (*.asc) (*.asc)"},
        // A program filter also lets files without an extension through.
        {"Programas (*.exe)|*.exe||", "Programas (*.exe) (*.exe *)"},
        {"Proyectos|*.tkq;*.TKQ||", "Proyectos (*.tkq *.TKQ)"},
        // The text after the empty entry is not a filter.
        {"Todos|*.*|| ignored|*.x|", "Todos (*.*)"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.filter).toStdString(), c.expected) << c.filter;
}

// A description whose face is not installed and whose height is a cell height: the dialog opens
// on the font drawn with it, in points, and only what the user changed is taken from the answer.
TEST(CommonDialogs, FontDialogAnswerKeepsWhatTheUserLeftAlone) {
    FontDescription stored;
    stored.faceName = "Arial";
    stored.height = 14;
    stored.width = 6;
    stored.weight = 400;
    const QFont shown = FontForDialog(stored);
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
    EXPECT_DOUBLE_EQ(shown.pointSizeF(), MakeFont(stored).pixelSize() * 72.0 / dpi);

    const FontDescription same = ChosenFontDescription(stored, shown, shown);
    EXPECT_EQ(same.faceName, "Arial");
    EXPECT_EQ(same.height, 14);
    EXPECT_EQ(same.width, 6);
    EXPECT_EQ(same.weight, 400);

    QFont larger = shown;
    larger.setPointSizeF(18.0);
    larger.setBold(true);
    const FontDescription changed = ChosenFontDescription(stored, shown, larger);
    EXPECT_EQ(changed.faceName, "Arial") << "the face was not changed";
    EXPECT_EQ(changed.height, -qRound(18.0 * dpi / 72.0));
    EXPECT_EQ(changed.width, 0) << "a new size drops the old width";
    EXPECT_EQ(changed.weight, QFont::Bold);
    EXPECT_EQ(changed.italic, 0);
}

}  // namespace
