// The help window over the built help file: a context opens its topic with the topic's title in the
// window's title, the contents, back and forward, the index, the font size, the full-text search, and
// the window as drawn at the screen's scale (run again at twice the scale).
#include <gtest/gtest.h>

#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "help/tests/HelpFileSupport.h"
#include "platform/qt/Commands.h"
#include "platform/qt/Help.h"
#include "platform/qt/HelpWindow.h"
#include "platform/testing/GuiTest.h"

namespace {

class HelpWindowTest : public guitest::GuiTest {
protected:
    HelpWindowTest() { platform::SetHelpProgram(platform::HelpProgram::Quorl); }
    ~HelpWindowTest() override { platform::CloseHelp(); }

    platform::HelpWindow& Window() {
        platform::HelpWindow* window = platform::CurrentHelpWindow();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    // The title of a context's topic as the help file itself gives it.
    QString TopicOf(const QString& id) {
        helptest::HelpFile file(folder.path());
        EXPECT_TRUE(file.Ok()) << file.Error().toStdString();
        return file.TopicOf(id);
    }

    QTemporaryDir folder;
};

TEST_F(HelpWindowTest, AContextOpensItsTopicWithItsTitleInTheWindowsTitle) {
    // The theory command's context, and the use of help of each program.
    const QString theory = TopicOf(QStringLiteral("quorl.262244"));
    ASSERT_FALSE(theory.isEmpty());
    ASSERT_TRUE(platform::ShowHelpContext(262244));
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().TopicTitle(), theory);
    EXPECT_EQ(Window().windowTitle(), theory + QStringLiteral(" - Ayuda"));
    EXPECT_EQ(Window().RequestedId(), QStringLiteral("quorl.262244"));

    // The same window answers the next request: the Help menu's "Uso de la ayuda", which opens the
    // help's own page on it, and F1 there.
    platform::HelpWindow* first = &Window();
    ASSERT_TRUE(platform::RunHelpCommand(platform::ID_HELP_USING));
    EXPECT_EQ(&Window(), first);
    EXPECT_EQ(Window().windowTitle(), QStringLiteral("Uso de la ayuda - Ayuda"));
    ASSERT_TRUE(platform::ShowHelpContents());
    Window().activateWindow();
    Window().Browser()->setFocus();
    guitest::Settle();
    QTest::keyClick(Window().Browser(), Qt::Key_F1);
    EXPECT_EQ(Window().CurrentUrl(), Window().UsingUrl());
}

TEST_F(HelpWindowTest, AContextWithoutATopicOpensTheProgramsContentsAndSaysSo) {
    platform::SetHelpProgram(platform::HelpProgram::PreQuorl);
    // No program asks for context 7: it has no topic.
    ASSERT_TRUE(platform::ShowHelpContext(7));
    EXPECT_EQ(Window().CurrentUrl().toString(),
              QStringLiteral("qthelp://org.quorl.ayuda/ayuda/prequorl/index.html"));
    EXPECT_FALSE(Window().TopicTitle().isEmpty());
    EXPECT_EQ(Window().statusBar()->currentMessage(), QStringLiteral("Sin tema para el contexto prequorl.7"));
}

TEST_F(HelpWindowTest, BackAndForwardRetraceTheTopicsShown) {
    ASSERT_TRUE(platform::ShowHelpContents());
    const QUrl contents = Window().CurrentUrl();
    EXPECT_EQ(contents.toString(), QStringLiteral("qthelp://org.quorl.ayuda/ayuda/quorl/index.html"));
    ASSERT_TRUE(platform::ShowHelpUsing());
    const QUrl use = Window().CurrentUrl();
    EXPECT_NE(use, contents);
    QTest::keyClick(Window().Browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Window().CurrentUrl(), contents);
    QTest::keyClick(Window().Browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Window().CurrentUrl(), use);
}

TEST_F(HelpWindowTest, TheFontSizeStepsUpAndDown) {
    ASSERT_TRUE(platform::ShowHelpContents());
    const qreal before = Window().Browser()->font().pointSizeF();
    Window().Zoom(2);
    EXPECT_DOUBLE_EQ(Window().Browser()->font().pointSizeF(), before + 2);
    Window().Zoom(-3);
    EXPECT_DOUBLE_EQ(Window().Browser()->font().pointSizeF(), before - 1);
}

TEST_F(HelpWindowTest, TheIndexFindsAnEntryByItsBeginning) {
    ASSERT_TRUE(platform::ShowHelpContents());
    Window().Tabs()->setCurrentIndex(1);
    auto* filter = Window().findChild<QLineEdit*>(QStringLiteral("HelpIndexFilter"));
    ASSERT_NE(filter, nullptr);
    // The index is made in the background once the help is set up.
    auto* index = Window().Engine().indexWidget();
    QTRY_VERIFY_WITH_TIMEOUT(index->model()->rowCount() > 0, 30000);
    QTest::keyClicks(filter, QStringLiteral("ayuda, uso"));
    ASSERT_GT(index->model()->rowCount(), 0);
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(Window().TopicTitle(), QStringLiteral("Uso de la ayuda"));
}

TEST_F(HelpWindowTest, TheFullTextSearchFindsThePagesOfAWord) {
    ASSERT_TRUE(platform::ShowHelpContents());
    QSignalSpy done(&Window(), &platform::HelpWindow::SearchFinished);
    Window().Search(QStringLiteral("Jacobiano"));
    // The pages' index is made at the first search, on a thread of Qt Help's own.
    ASSERT_TRUE(done.count() > 0 || done.wait(60000));
    const QStringList found = Window().SearchResultTitles();
    ASSERT_FALSE(found.isEmpty());
    // Each page found holds the word (in any case), and opens.
    for (int n = 0; n < found.size(); ++n) {
        Window().OpenSearchResult(n);
        EXPECT_EQ(Window().TopicTitle(), found[n]);
        EXPECT_TRUE(
            Window().Browser()->toPlainText().contains(QStringLiteral("jacobiano"), Qt::CaseInsensitive))
            << found[n].toStdString();
    }
    // A word that no page holds finds nothing.
    done.clear();
    Window().Search(QStringLiteral("zzxqw"));
    ASSERT_TRUE(done.count() > 0 || done.wait(60000));
    EXPECT_TRUE(Window().SearchResultTitles().isEmpty());
}

TEST_F(HelpWindowTest, TheWindowAsDrawn) {
    ASSERT_TRUE(platform::ShowHelpUsing());
    Window().resize(900, 640);
    guitest::Settle();
    guitest::SavePng(guitest::Render(Window()), QStringLiteral("help-window"));
    QSignalSpy done(&Window(), &platform::HelpWindow::SearchFinished);
    Window().Search(QStringLiteral("Jacobiano"));
    ASSERT_TRUE(done.count() > 0 || done.wait(60000));
    Window().OpenSearchResult(0);
    guitest::Settle();
    guitest::SavePng(guitest::Render(Window()), QStringLiteral("help-window-search"));
}

}  // namespace
