// The help on a real X server, opened as a user opens it: F1 in each program's main window (the built
// programs, walked by the test driver), "Ayuda" in a teaching dialog (a click and Enter) and Quorl's
// theory command, each showing its topic's title in the help window's title; the window drawn there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>
#include <filesystem>

#include "help/tests/HelpFileSupport.h"
#include "platform/qt/Help.h"
#include "platform/qt/HelpWindow.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/ProgramWalk.h"
#include "shell/ui/InfoView.h"
#include "shell/ui/tests/FakeViewDocument.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/LoadTypeDlg.h"

namespace {

bool OnADisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// What the help window's title must be for a context: its topic's title with "Ayuda"; a context
// still without a topic shows the program's contents (whose page answers the Help menu's index).
QString ExpectedTitle(const QString& program, unsigned context) {
    QTemporaryDir folder;
    helptest::HelpFile file(folder.path());
    EXPECT_TRUE(file.Ok()) << file.Error().toStdString();
    QString topic = file.TopicOf(program + QLatin1Char('.') + QString::number(context));
    if (topic.isEmpty())
        topic = file.TopicOf(program + QStringLiteral(".123202"));
    return topic + QStringLiteral(" - Ayuda");
}

struct F1Case {
    const char* program;
    const char* steps;  // from the start to F1 and the help window's title
    unsigned context;   // the main window's: 0x20000 plus its resource
};

class F1InTheMainWindow : public ::testing::TestWithParam<F1Case> {};

TEST_P(F1InTheMainWindow, OpensTheTopicOfTheWindow) {
    if (!OnADisplay())
        GTEST_SKIP() << "no X server";
    const F1Case& c = GetParam();
    guitest::ProgramWalk walk(QString::fromLatin1(c.program));
    walk.OnTheDisplay();
    const guitest::WalkResult result = walk.Walk({}, QString::fromLatin1(c.steps), walk.ConfigHome());
    const QString expected = ExpectedTitle(QString::fromLatin1(c.program), c.context);
    EXPECT_TRUE(result.Has("help " + expected.toStdString())) << [&] {
        std::string report;
        for (const std::string& line : result.report) report += line + "\n";
        return "expected \"help " + expected.toStdString() + "\", the walk wrote:\n" + report + result.errors;
    }();
}

INSTANTIATE_TEST_SUITE_P(
    Programs, F1InTheMainWindow,
    ::testing::Values(F1Case{"quorl", "splash;click:Aceptar;main;key:F1;help;close", 0x20002u},
                      F1Case{"prequorl", "splash;main;key:F1;help;close", 0x20002u},
                      F1Case{"postquorl", "splash;main;key:F1;help;close;box:Sí", 0x20080u}),
    [](const ::testing::TestParamInfo<F1Case>& info) { return std::string(info.param.program); });

class HelpOnScreen : public guitest::GuiTest {
protected:
    HelpOnScreen() { platform::SetHelpProgram(platform::HelpProgram::Quorl); }
    ~HelpOnScreen() override { platform::CloseHelp(); }

    QString Title() const {
        platform::HelpWindow* help = platform::CurrentHelpWindow();
        return help && help->isVisible() ? help->windowTitle() : QString();
    }
};

// The load-kind chooser of phase 2: a click on "Ayuda" asks for its template's topic (0x20000 plus
// 185), Enter with the focus on "Ayuda" for the fixed context 131216; the help window opens over the
// modal dialog and is not blocked by it.
TEST_F(HelpOnScreen, AyudaInATeachingDialogByClickAndByEnter) {
    if (!OnADisplay())
        GTEST_SKIP() << "no X server";
    teaching::RegisterElementDialogs();
    settings.SetInt("Resolucio", 0);
    CLoadWorkList list(4, 2);
    list.SetKind(1, 1);
    CLoadTypeDlg dlg(&list);
    QString clicked, entered;
    bool usable = false;
    guitest::WhenModal([&](QWidget&) {
        guitest::ClickControl(dlg, teaching::kIdHelp);
        guitest::Settle();
        clicked = Title();
        dlg.activateWindow();
        dlg.GetDlgItem(teaching::kIdHelp)->setFocus();
        guitest::Settle();
        guitest::PressKey(dlg, Qt::Key_Return);
        guitest::Settle();
        entered = Title();
        if (platform::HelpWindow* help = platform::CurrentHelpWindow()) {
            // The modal dialog lets the help through: its windows are not blocked.
            usable = help->windowHandle() && help->windowHandle()->transientParent() == dlg.windowHandle();
            guitest::SavePng(guitest::Render(*help), QStringLiteral("help-over-teaching-dialog"));
        }
        dlg.EndDialog(platform::IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(clicked, ExpectedTitle(QStringLiteral("quorl"), 0x20000u + 185u));
    EXPECT_EQ(entered, ExpectedTitle(QStringLiteral("quorl"), 131216u));
    EXPECT_TRUE(usable);
}

TEST_F(HelpOnScreen, TheTheoryCommandOfTheGuidedModeOpensTheTheory) {
    if (!OnADisplay())
        GTEST_SKIP() << "no X server";
    viewtest::FakeViewDocument document;
    ASSERT_TRUE(document.Open(std::filesystem::path(QUORL_EXAMPLES) / "placa.tkq"));
    CInfoView view;
    view.SetDocument(&document);
    view.ShowTheory();
    guitest::Settle();
    EXPECT_EQ(Title(), ExpectedTitle(QStringLiteral("quorl"), 262244u));
    view.SetDocument(nullptr);
}

}  // namespace
