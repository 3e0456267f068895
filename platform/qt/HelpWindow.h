#pragma once
// The help window: the help file's contents tree, its index and a search in the full text of its
// pages on the left, the topic on the right, and a bar with back, forward, the program's contents and
// the font size. The window's title is the topic's with "Ayuda". One window per program, made by the
// first help request and shown again by the next (platform/qt/Help.h).
#include <QMainWindow>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

#include "platform/qt/HelpContexts.h"

class QHelpEngine;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

namespace platform {

// The topic pane: the pages come out of the help file.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(QHelpEngine& engine, QWidget* parent);
    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngine& engine_;
};

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    // collectionFile: the help's collection, a file of the user's cache that holds helpFile registered.
    HelpWindow(const QString& collectionFile, const QString& helpFile, HelpProgram program);
    ~HelpWindow() override;

    // False, with Error() saying why, when the help file could not be opened.
    bool Ready() const { return error_.isEmpty(); }
    QString Error() const { return error_; }

    // Shows the topic of a keyword id ("quorl.131181"); false, showing nothing new, when it has none.
    bool ShowId(const QString& id);
    void ShowUrl(const QUrl& url);
    // The topic of a context's keyword id; without one, the program's contents, with the id named in
    // the status line.
    void ShowContext(const QString& id);
    // The program's own contents page.
    void ShowContents();
    // The page that tells how the help is used.
    void ShowUsing();
    QUrl UsingUrl() const;
    // The keyword id of the last context asked for; empty after the contents were.
    QString RequestedId() const { return requested_; }
    // Says in the status line that a context has no topic of its own.
    void NoteNoTopic(const QString& id);

    QString TopicTitle() const;
    QUrl CurrentUrl() const;
    QUrl ContentsUrl() const;

    // The full-text search of the search tab: the words are searched once the pages' index is ready
    // (made at the window's first search, in the background); SearchFinished is emitted with the
    // result list filled.
    void Search(const QString& words);
    QStringList SearchResultTitles() const;
    // Opens the n-th page that the search found.
    void OpenSearchResult(int n);

    QHelpEngine& Engine() { return *engine_; }
    HelpBrowser* Browser() const { return browser_; }
    QTabWidget* Tabs() const { return tabs_; }

    // Makes the font of the pages larger (steps > 0) or smaller.
    void Zoom(int steps);

signals:
    void SearchFinished();

private:
    void BuildSearchTab();
    void BuildIndexTab();
    void StartSearch();
    void ShowResults(int hits);
    void TopicChanged();

    QHelpEngine* engine_ = nullptr;
    HelpProgram program_;
    QString error_;
    HelpBrowser* browser_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QLineEdit* searchWords_ = nullptr;
    QListWidget* searchResults_ = nullptr;
    QLabel* searchStatus_ = nullptr;
    QList<QUrl> resultUrls_;
    QString pendingSearch_;
    QString requested_;
    bool indexing_ = false;
    bool indexed_ = false;
};

}  // namespace platform
