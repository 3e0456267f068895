#include "platform/qt/Help.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <memory>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/Commands.h"
#include "platform/qt/HelpWindow.h"

// The installation's data folder seen from its programs' folder; the build sets it from the install
// layout.
#ifndef QUORL_INSTALLED_DATA
#define QUORL_INSTALLED_DATA "../share/quorl"
#endif

namespace platform {

namespace {

constexpr const char* kHelpFileName = "ayuda.qch";
constexpr const char* kCommandProperty = "commandId";

HelpProgram g_program = HelpProgram::Quorl;
std::string g_testFile;
QPointer<HelpWindow> g_window;

// The collection that holds the help file for this program, in the user's cache: one per program
// (the three may run side by side) and per help file (its place, size and time), so that a rebuilt or
// moved file gets a collection and a search index of its own; those of older files are removed.
QString CollectionFor(const QString& helpFile) {
    const QFileInfo info(helpFile);
    const QByteArray key = (info.absoluteFilePath() + QLatin1Char('|') + QString::number(info.size()) +
                            QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()))
                               .toUtf8();
    const QString stamp =
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    const QString program = QString::fromLatin1(HelpProgramKey(g_program));
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    QDir folder(base + QStringLiteral("/quorl/ayuda"));
    folder.mkpath(QStringLiteral("."));
    QFile::setPermissions(folder.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString name = program + QLatin1Char('-') + stamp;
    for (const QFileInfo& old : folder.entryInfoList({program + QStringLiteral("-*")}, QDir::Files)) {
        if (old.completeBaseName() != name)
            QFile::remove(old.absoluteFilePath());
    }
    // The search index of a collection lives in a hidden folder named after it.
    for (const QFileInfo& old : folder.entryInfoList({QLatin1Char('.') + program + QStringLiteral("-*")},
                                                     QDir::Dirs | QDir::Hidden)) {
        if (old.fileName() != QLatin1Char('.') + name)
            QDir(old.absoluteFilePath()).removeRecursively();
    }
    return folder.absoluteFilePath(name + QStringLiteral(".qhc"));
}

// The window, made on the first request; nullptr, after the box that says so, without a help file.
HelpWindow* Window() {
    if (g_window)
        return g_window;
    const std::string file = FindHelpFile();
    if (file.empty()) {
        std::string text = LoadString(kNoHelpText) + "\n" + LoadString(kHelpNotFoundPlaces);
        for (const std::string& place : HelpFilePlaces()) text += "\n" + place;
        ShowMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    const QString helpFile = QFileInfo(QString::fromStdString(file)).absoluteFilePath();
    auto window = std::make_unique<HelpWindow>(CollectionFor(helpFile), helpFile, g_program);
    if (!window->Ready()) {
        ShowMessageBox(LoadString(kNoHelpText) + "\n" + window->Error().toStdString(),
                       MB_OK | MB_ICONINFORMATION);
        return nullptr;
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // Its engine's threads (Qt Help indexes the pages' words on one of its own, which lays the pages
    // out with the application's fonts) end before the application takes its windows down.
    static bool closedAtEnd = false;
    if (!closedAtEnd) {
        closedAtEnd = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { CloseHelp(); });
    }
    g_window = window.release();
    // F1 in the window itself answers too.
    InstallHelpKeys();
    return g_window;
}

// Shows the window above the program. A modal dialog that asked for help would block it as it blocks
// every other window: the window is made the dialog's transient one, which the dialog lets through,
// and which the window manager keeps above it.
void Raise(HelpWindow* window) {
    window->winId();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window && modal->windowHandle())
        window->windowHandle()->setTransientParent(modal->windowHandle());
    window->show();
    window->raise();
    window->activateWindow();
}

unsigned ContextOfCommand(const QAction* action) {
    const unsigned id = action ? action->property(kCommandProperty).toUInt() : 0;
    return id ? CommandHelpContext(id) : 0;
}

// The context of a window: its own, or its nearest parent's.
unsigned ContextOfWindow(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (const unsigned context = w->property(kHelpContextProperty).toUInt())
            return context;
    return 0;
}

void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// F1 where no command takes it, and the click of context-help mode.
class HelpKeys : public QObject {
public:
    bool active = false;

    void Start() {
        if (active)
            return;
        active = true;
        swallowRelease_ = false;
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }
    void Stop() {
        if (!active)
            return;
        active = false;
        QApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (active && key->key() == Qt::Key_Escape) {
                    Stop();
                    return true;
                }
                if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
                    return false;
                // Taken where it first arrives (the focus widget), so that its parents never see it.
                if (!watched->isWidgetType())
                    return false;
                ShowHelpAt(static_cast<QWidget*>(watched));
                return true;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (!active || !watched->isWidgetType())
                    return false;
                return Pick(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
            case QEvent::MouseButtonRelease:
                if (swallowRelease_ && watched->isWidgetType()) {
                    swallowRelease_ = false;
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

private:
    // The click of context-help mode: the topic of what it lands on.
    bool Pick(QWidget* widget, QMouseEvent* event) {
        const QPoint global = event->globalPosition().toPoint();
        if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
            // A menu's title opens the menu, whose command is then picked.
            if (QAction* action = bar->actionAt(bar->mapFromGlobal(global)); action && action->menu())
                return false;
        }
        unsigned context = 0;
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            QAction* action = menu->actionAt(menu->mapFromGlobal(global));
            if (action && action->menu())
                return false;
            context = ContextOfCommand(action);
        } else if (auto* button = qobject_cast<QToolButton*>(widget)) {
            context = ContextOfCommand(button->defaultAction());
        }
        if (!context)
            context = ContextOfWindow(widget);
        Stop();
        swallowRelease_ = true;
        CloseMenus();
        if (context)
            ShowHelpContext(context);
        return true;
    }

    bool swallowRelease_ = false;
};

HelpKeys* Keys() {
    static HelpKeys* keys = nullptr;
    if (!keys && QCoreApplication::instance()) {
        keys = new HelpKeys;
        keys->setParent(QCoreApplication::instance());
    }
    return keys;
}

}  // namespace

void SetHelpProgram(HelpProgram program) {
    // The window opens one program's contexts (a program sets this once, a test may change it).
    if (program != g_program)
        CloseHelp();
    g_program = program;
}
HelpProgram CurrentHelpProgram() { return g_program; }

std::vector<std::string> HelpFilePlaces() {
    if (!g_testFile.empty())
        return {g_testFile};
    const std::filesystem::path program = QCoreApplication::instance()
                                              ? QCoreApplication::applicationDirPath().toStdString()
                                              : std::string(".");
    return {(program / kHelpFileName).lexically_normal().string(),
            (program / QUORL_INSTALLED_DATA / kHelpFileName).lexically_normal().string()};
}

std::string FindHelpFile() {
    for (const std::string& place : HelpFilePlaces())
        if (QFileInfo(QString::fromStdString(place)).isFile())
            return place;
    return {};
}

void SetHelpFile(const std::string& path) {
    if (path != g_testFile)
        CloseHelp();
    g_testFile = path;
}

bool ShowHelpContext(unsigned context) {
    HelpWindow* window = Window();
    if (!window)
        return false;
    const QString id =
        QString::fromLatin1(HelpProgramKey(g_program)) + QLatin1Char('.') + QString::number(context);
    window->ShowContext(id);
    Raise(window);
    return true;
}

bool RunHelpCommand(unsigned commandId) {
    switch (commandId) {
        case ID_HELP_INDEX:
        case ID_DEFAULT_HELP:
            return ShowHelpContents();
        case ID_HELP_USING:
            return ShowHelpUsing();
        case ID_HELP:
            return ShowHelpForFocus();
        case ID_CONTEXT_HELP:
            StartContextHelp();
            return true;
        default:
            return false;
    }
}

bool ShowHelpUsing() {
    HelpWindow* window = Window();
    if (!window)
        return false;
    window->ShowUsing();
    Raise(window);
    return true;
}

bool ShowHelpContents() {
    HelpWindow* window = Window();
    if (!window)
        return false;
    window->ShowContents();
    Raise(window);
    return true;
}

bool ShowHelpForFocus() {
    QWidget* at = QApplication::focusWidget();
    return ShowHelpAt(at ? at : QApplication::activeWindow());
}

bool ShowHelpAt(QWidget* at) {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        if (const unsigned context = ContextOfCommand(menu->activeAction())) {
            CloseMenus();
            return ShowHelpContext(context);
        }
    }
    // F1 in the help window itself tells how it is used.
    if (at && g_window && (at == g_window || g_window->isAncestorOf(at)))
        return ShowHelpUsing();
    if (const unsigned context = ContextOfWindow(at))
        return ShowHelpContext(context);
    return ShowHelpContents();
}

void StartContextHelp() {
    InstallHelpKeys();
    if (HelpKeys* keys = Keys())
        keys->Start();
}

bool InContextHelp() {
    HelpKeys* keys = Keys();
    return keys && keys->active;
}

void InstallHelpKeys() {
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(Keys());
}

HelpWindow* CurrentHelpWindow() { return g_window; }

void CloseHelp() {
    if (HelpKeys* keys = Keys())
        keys->Stop();
    if (g_window) {
        g_window->Engine().searchEngine()->cancelIndexing();
        g_window->Engine().searchEngine()->cancelSearching();
    }
    delete g_window.data();
    g_window = nullptr;
}

}  // namespace platform
