/*
 * Shows the pages of a Qt Help file in a window with contents, index and search tabs on the left
 * and the topic on the right. The constructor opens the collection, registers the help file and
 * only then builds the widgets; if one of the first steps fails it leaves the reason in error_ and
 * no widgets. Requests by context, tree, index or search result meet in ShowUrl, while links and
 * the back and forward buttons act on the browser directly. A change of page by either way ends in
 * TopicChanged, which sets the title and the tree. Searches wait in pendingSearch_ until the word
 * index is ready.
 */
#include "platform/qt/HelpWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/StringTable.h"
#include "platform/qt/Help.h"

namespace platform {

namespace {

constexpr const char* kScheme = "qthelp";
// The namespace and virtual folder must be those the help file was built with, or ContentsUrl and
// UsingUrl name pages it does not hold.
constexpr const char* kRoot = "qthelp://org.quorl.ayuda/ayuda/";

QString Text(unsigned id) { return QString::fromStdString(LoadString(id)); }

}  // namespace

HelpBrowser::HelpBrowser(QHelpEngine& engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
    // Links inside the help are followed here; any other goes to the desktop.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // A relative link counts from the page shown: "../common/uso.html" on quorl/index.html
        // leads to common/uso.html.
        const QUrl url = source().resolved(link);
        if (url.scheme() == QLatin1String(kScheme))
            setSource(url);
        else
            QDesktopServices::openUrl(url);
    });
}

// QTextBrowser asks here for pages and for what they embed, such as images and style sheets. It
// cannot read the help scheme by itself, so those bytes come from the engine; other schemes keep
// the usual loading.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    if (url.scheme() == QLatin1String(kScheme))
        return engine_.fileData(url);
    return QTextBrowser::loadResource(type, name);
}

HelpWindow::HelpWindow(const QString& collectionFile, const QString& helpFile, HelpProgram program)
    : program_(program) {
    setObjectName(QStringLiteral("HelpWindow"));
    // The help stays open beside the program's window and never keeps the program alive by itself.
    setAttribute(Qt::WA_QuitOnClose, false);
    engine_ = new QHelpEngine(collectionFile, this);
    // The collection is the user's own (Qt Help takes a collection as read-only unless told).
    engine_->setReadOnly(false);
    // Registering below writes to the collection, so the read-only switch is turned off before the
    // collection is set up.
    if (!engine_->setupData()) {
        error_ = engine_->error();
        return;
    }
    // The collection lives in the user's cache: it names the help file it was made for, and takes
    // that file again when the program's has moved or been rebuilt.
    const QString ns = QHelpEngineCore::namespaceName(helpFile);
    // An empty namespace means the file could not be read as a help file. The engine was not
    // involved and has no message for it, so the path itself is the error.
    if (ns.isEmpty()) {
        error_ = helpFile;
        return;
    }
    if (engine_->registeredDocumentations().contains(ns) && engine_->documentationFileName(ns) != helpFile)
        engine_->unregisterDocumentation(ns);
    // Asks the engine again, since the step above may just have dropped the namespace. A new
    // collection or a changed path registers here; the same path under the same namespace skips
    // both steps.
    if (!engine_->registeredDocumentations().contains(ns) && !engine_->registerDocumentation(helpFile)) {
        error_ = engine_->error();
        return;
    }

    browser_ = new HelpBrowser(*engine_, this);
    browser_->setObjectName(QStringLiteral("HelpTopic"));
    // Connected before a page is opened, so that the first topic sets the title too.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { TopicChanged(); });

    tabs_ = new QTabWidget(this);
    QHelpContentWidget* contents = engine_->contentWidget();
    contents->setObjectName(QStringLiteral("HelpContents"));
    connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::ShowUrl);
    // The program's own part of the contents opens with the window.
    connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
        // The contents model is filled in the background, so a topic shown early may find the tree
        // still empty. Once filled, the tree selects the program's contents page, whatever topic
        // is shown.
        const QModelIndex at = contents->indexOf(ContentsUrl());
        if (at.isValid()) {
            contents->expand(at);
            contents->setCurrentIndex(at);
        }
    });
    // The order of the tabs matters: ShowContents selects tab 0 and Search tab 2 by number.
    tabs_->addTab(contents, Text(kHelpContents));
    BuildIndexTab();
    BuildSearchTab();

    auto* split = new QSplitter(this);
    split->addWidget(tabs_);
    split->addWidget(browser_);
    // Extra width goes to the topic; the tabs keep theirs when the window grows.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    QToolBar* bar = addToolBar(Text(kHelpTitle));
    bar->setObjectName(QStringLiteral("HelpBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* back = bar->addAction(Text(kHelpBack), browser_, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    back->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction* forward = bar->addAction(Text(kHelpForward), browser_, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    bar->addAction(Text(kHelpHome), this, &HelpWindow::ShowContents);
    bar->addSeparator();
    bar->addAction(Text(kHelpLarger), this, [this] { Zoom(1); })->setShortcut(QKeySequence::ZoomIn);
    bar->addAction(Text(kHelpSmaller), this, [this] { Zoom(-1); })->setShortcut(QKeySequence::ZoomOut);
    // Text buttons with room about their text, as push buttons have, at every scale.
    for (QAction* action : bar->actions())
        if (QWidget* button = bar->widgetForAction(action); button && !action->isSeparator())
            button->setMinimumWidth(button->fontMetrics().horizontalAdvance(action->text()) +
                                    2 * button->fontMetrics().averageCharWidth() + 8);
    // The first call makes the bar, so it takes its room in the layout before a message needs it.
    statusBar();

    setWindowTitle(Text(kHelpTitle));
    // A third of the screen's width beside the program, and most of its height.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // 45% of the free width, but at least 760 pixels where the screen has them: 1920 gives
        // 864, 1366 gives 760 instead of 614, and 600 gives 600.
        resize(qMax(area.width() * 9 / 20, qMin(area.width(), 760)), area.height() * 4 / 5);
    }
    // The tabs whole beside the topic.
    const int left = qMax(width() * 3 / 10, tabs_->tabBar()->sizeHint().width() + 12);
    tabs_->setMinimumWidth(tabs_->tabBar()->sizeHint().width() + 12);
    // At a width of 864 the tabs get 259 and the topic 605, unless the tab titles need more.
    split->setSizes({left, width() - left});
}

HelpWindow::~HelpWindow() = default;

void HelpWindow::BuildIndexTab() {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(Text(kHelpIndexLabel), page);
    label->setWordWrap(true);
    indexFilter_ = new QLineEdit(page);
    indexFilter_->setObjectName(QStringLiteral("HelpIndexFilter"));
    label->setBuddy(indexFilter_);
    QHelpIndexWidget* index = engine_->indexWidget();
    index->setObjectName(QStringLiteral("HelpIndex"));
    connect(indexFilter_, &QLineEdit::textChanged, index,
            [index](const QString& text) { index->filterIndices(text); });
    connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& document, const QString&) { ShowUrl(document.url); });
    // A keyword with several pages arrives here as a list; the first page is opened without
    // asking.
    connect(index, &QHelpIndexWidget::documentsActivated, this,
            [this](const QList<QHelpLink>& documents, const QString&) {
                if (!documents.isEmpty())
                    ShowUrl(documents.front().url);
            });
    layout->addWidget(label);
    layout->addWidget(indexFilter_);
    layout->addWidget(index, 1);
    tabs_->addTab(page, Text(kHelpIndex));
}

void HelpWindow::BuildSearchTab() {
    auto* page = new QWidget(tabs_);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(Text(kHelpSearchLabel), page);
    label->setWordWrap(true);
    searchWords_ = new QLineEdit(page);
    searchWords_->setObjectName(QStringLiteral("HelpSearchWords"));
    label->setBuddy(searchWords_);
    auto* go = new QPushButton(Text(kHelpSearch), page);
    go->setObjectName(QStringLiteral("HelpSearchButton"));
    searchResults_ = new QListWidget(page);
    searchResults_->setObjectName(QStringLiteral("HelpSearchResults"));
    searchStatus_ = new QLabel(page);
    searchStatus_->setWordWrap(true);
    connect(go, &QPushButton::clicked, this, [this] { Search(searchWords_->text()); });
    connect(searchWords_, &QLineEdit::returnPressed, this, [this] { Search(searchWords_->text()); });
    connect(searchResults_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { OpenSearchResult(searchResults_->row(item)); });
    // A single click opens a result as well, besides the activation by Enter.
    connect(searchResults_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OpenSearchResult(searchResults_->row(item)); });
    layout->addWidget(label);
    layout->addWidget(searchWords_);
    layout->addWidget(go, 0, Qt::AlignLeft);
    layout->addWidget(searchStatus_);
    layout->addWidget(searchResults_, 1);
    tabs_->addTab(page, Text(kHelpSearch));

    QHelpSearchEngine* search = engine_->searchEngine();
    // The flags change before StartSearch, which then runs the words that waited for the index.
    connect(search, &QHelpSearchEngine::indexingFinished, this, [this] {
        indexing_ = false;
        indexed_ = true;
        StartSearch();
    });
    connect(search, &QHelpSearchEngine::searchingFinished, this, &HelpWindow::ShowResults);
}

void HelpWindow::Search(const QString& words) {
    if (searchWords_->text() != words)
        searchWords_->setText(words);
    tabs_->setCurrentIndex(2);
    // Newer words replace those still waiting: if "nodo" and then "arco" are asked for during
    // indexing, only "arco" is searched. Blank words also drop the waiting search.
    pendingSearch_ = words.trimmed();
    if (pendingSearch_.isEmpty())
        return;
    if (!indexed_) {
        // The pages' word index is made once, at the first search, in the background.
        searchStatus_->setText(Text(kHelpIndexing));
        if (!indexing_) {
            indexing_ = true;
            engine_->searchEngine()->scheduleIndexDocumentation();
        }
        return;
    }
    StartSearch();
}

void HelpWindow::StartSearch() {
    if (pendingSearch_.isEmpty())
        return;
    const QString words = pendingSearch_;
    // Cleared before the search starts, so that a later end of indexing does not repeat it.
    pendingSearch_.clear();
    engine_->searchEngine()->search(words);
}

// Rows of the list and entries of resultUrls_ are filled in step, because OpenSearchResult finds
// the address by row number.
void HelpWindow::ShowResults(int hits) {
    searchResults_->clear();
    resultUrls_.clear();
    const QList<QHelpSearchResult> results = engine_->searchEngine()->searchResults(0, hits);
    for (const QHelpSearchResult& result : results) {
        searchResults_->addItem(result.title());
        resultUrls_.push_back(result.url());
    }
    searchStatus_->setText(results.isEmpty()
                               ? Text(kHelpNothingFound)
                               : Text(kHelpFoundPages) + QLatin1Char(' ') + QString::number(results.size()));
    // Sent last, so that a receiver finds the list and the status already filled.
    emit SearchFinished();
}

QStringList HelpWindow::SearchResultTitles() const {
    QStringList titles;
    for (int i = 0; i < searchResults_->count(); ++i) titles << searchResults_->item(i)->text();
    return titles;
}

void HelpWindow::OpenSearchResult(int n) {
    if (n >= 0 && n < resultUrls_.size())
        ShowUrl(resultUrls_[n]);
}

// Opens the first page registered under the id. Without one it returns false and leaves the window
// as it was, so the caller can choose what to show.
bool HelpWindow::ShowId(const QString& id) {
    const QList<QHelpLink> links = engine_->documentsForIdentifier(id);
    if (links.isEmpty())
        return false;
    ShowUrl(links.front().url);
    return true;
}

void HelpWindow::ShowUrl(const QUrl& url) {
    // Removes the note about a missing topic left by an earlier request.
    statusBar()->clearMessage();
    browser_->setSource(url);
}

QUrl HelpWindow::ContentsUrl() const {
    return QUrl(QLatin1String(kRoot) + QLatin1String(HelpProgramKey(program_)) +
                QStringLiteral("/index.html"));
}

void HelpWindow::ShowContext(const QString& id) {
    if (!ShowId(id)) {
        ShowContents();
        // Must follow ShowContents, whose ShowUrl clears the status line and would wipe the note.
        NoteNoTopic(id);
    }
    // Set last, because ShowContents empties requested_; the id is thus kept even when it has no
    // topic.
    requested_ = id;
}

void HelpWindow::ShowContents() {
    requested_.clear();
    tabs_->setCurrentIndex(0);
    ShowUrl(ContentsUrl());
}

// One page for all the programs, so the program's key is not part of its address.
QUrl HelpWindow::UsingUrl() const { return QUrl(QLatin1String(kRoot) + QStringLiteral("common/uso.html")); }

void HelpWindow::ShowUsing() {
    requested_.clear();
    ShowUrl(UsingUrl());
}

void HelpWindow::NoteNoTopic(const QString& id) {
    statusBar()->showMessage(Text(kHelpNoTopic) + QLatin1Char(' ') + id);
}

// There is no browser when the constructor stopped early, hence the test here and in CurrentUrl.
QString HelpWindow::TopicTitle() const { return browser_ ? browser_->documentTitle() : QString(); }

QUrl HelpWindow::CurrentUrl() const { return browser_ ? browser_->source() : QUrl(); }

void HelpWindow::TopicChanged() {
    const QString topic = TopicTitle();
    setWindowTitle(topic.isEmpty() ? Text(kHelpTitle) : topic + QStringLiteral(" - ") + Text(kHelpTitle));
    // The contents tree follows the topic shown.
    QHelpContentWidget* contents = engine_->contentWidget();
    QUrl page = CurrentUrl();
    // The tree is searched for the page as a whole, so a topic opened at an anchor selects its
    // page.
    page.setFragment(QString());
    // A page outside the tree leaves the selection alone. Setting the current entry does not
    // activate it, so this does not lead back into ShowUrl.
    const QModelIndex at = contents->indexOf(page);
    if (at.isValid())
        contents->setCurrentIndex(at);
}

// zoomOut takes a positive count, so Zoom(-1) becomes zoomOut(1); zero changes nothing.
void HelpWindow::Zoom(int steps) {
    if (steps > 0)
        browser_->zoomIn(steps);
    else if (steps < 0)
        browser_->zoomOut(-steps);
}

}  // namespace platform
