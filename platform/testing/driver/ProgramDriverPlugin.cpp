// A test-only Qt plugin that walks a real program as a user would, from inside its own process: the
// tests start the built executable with QT_QPA_GENERIC_PLUGINS=quorldriver and the plugin's folder in
// QT_PLUGIN_PATH, and give the walk in QUORL_DRIVE as steps separated by ';'. Nothing of the programs
// knows it; it reaches them only through their widgets, as the user's mouse and keyboard do.
//
// Steps (each waits until it can act, polled every 20 ms):
//   splash          a key press on the splash window as soon as it is up
//   nosplash        no splash window is up (it has closed by itself, or was never shown)
//   main            the main window is shown
//   title:TEXT      the main window's title holds TEXT (a program that opens its file argument
//                   once its loop runs has opened it)
//   action:TEXT     the menu command of that text (without '&' and the accelerator) is triggered
//   click:TEXT      the button of that text in the modal window on top is clicked
//   press:TEXT      the button of that text on the main window (its bars) is clicked, when no modal
//                   window is open and the program has waited for input twice since its buttons or
//                   its modal window last changed: a program that reads its bar in a loop of its
//                   own drops a press that comes as that loop starts
//   check:TEXT      writes "checked TEXT=0|1" for the check box or radio button of that text there
//   color:R,G,B     the colour dialog on top takes that colour and is accepted
//   file:PATH       the file dialog on top is given PATH in its name field and its own Open button
//                   is pressed; done once that dialog has closed. The dialog's folder loads in the
//                   background and may change the choice meanwhile, so the name is given again,
//                   and Open pressed only while the dialog holds exactly PATH, until it closes
//   box:TEXT        the message box on top is answered with its button of that text; its text and
//                   its buttons are written as "box TEXT|BUTTON,BUTTON"
//   close           the main window is closed (the window manager's close)
//   actions         writes "action TEXT" for every menu command, each menu opened first
//   contexts        writes "context N WHAT" for every help context the main window can ask for: each
//                   command of its menus and bars (0x10000 plus the command id, the actions' "commandId")
//                   and each of its windows that has one (their "helpContext" property), the main
//                   window's own among them
//   pixel           writes "pixel R,G,B" for a pixel near the corner of the main window's drawing area
//   key:KEYS        the keys (as a key sequence names them: "F1", "Shift+F1") are pressed in the window
//                   that has the focus, once no modal window is open
//   help            writes "help TITLE" with the help window's title once it is shown
//   up              writes "up X,Y WxH" (the main window's outer rectangle) once the main window is
//                   on the screen (exposed), its placement is met (its "FramePlacement" settled, where
//                   it has one) and no modal window is open; written again whenever that rectangle
//                   changes later in the walk, as the window manager meets the program's last
//                   request in its own time and Qt learns of it only then
//   hold:FILE       waits until FILE exists (the test outside says when the walk may go on)
//   wait:MS         lets MS milliseconds pass (for walks watched on a real screen only)
//   shot:FILE       saves the whole screen as FILE (a PNG), for walks on a real X server
// A program that this one starts is walked by QUORL_DRIVE_NEXT, writing to QUORL_DRIVE_NEXT_REPORT
// (by no walk when they are not set).
// Everything written goes to the file QUORL_DRIVE_REPORT, one line each; a step that cannot act
// within its patience writes "stuck STEP" and the walk stops there.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {

QString Plain(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// The program's main window: the help window is a main window too, but not the program's.
QMainWindow* MainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(w);
            main && main->isVisible() && main->objectName() != QLatin1String("HelpWindow"))
            return main;
    return nullptr;
}

QAbstractButton* ButtonIn(QWidget* window, const QString& text) {
    if (!window)
        return nullptr;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (Plain(b->text()) == text && b->isVisible() && b->isEnabled())
            return b;
    return nullptr;
}

class Driver : public QObject {
public:
    Driver(const QString& script, const QString& report) : report_(report) {
        steps_ = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
        timer_.start(20);
        patience_.start();
        // The event loop asks to wait whenever the program has nothing left to do: it listens.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { ++waits_; });
    }

private:
    void Write(const QString& line) {
        QFile file(report_);
        if (file.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&file) << line << '\n';
    }

    void Tick() {
        if (busy_ || steps_.isEmpty())
            return;
        busy_ = true;
        ReportUpAgain();
        if (const QString scene = Scene(); scene != scene_) {
            scene_ = scene;
            waits_ = 0;
        }
        const QString step = steps_.front();
        if (Act(step)) {
            steps_.pop_front();
            patience_.restart();
        } else if (patience_.elapsed() > 60000) {
            Write(QStringLiteral("stuck ") + step);
            steps_.clear();
        }
        busy_ = false;
    }

    // The main window's outer rectangle as the program takes it (and stores it at its close): its
    // placement's where it has one.
    static QRect OuterRect(QMainWindow& main) {
        QRect outer = main.frameGeometry();
        if (QObject* placement =
                main.findChild<QObject*>(QStringLiteral("FramePlacement"), Qt::FindDirectChildrenOnly))
            QMetaObject::invokeMethod(placement, "OuterRect", Qt::DirectConnection,
                                      Q_RETURN_ARG(QRect, outer));
        return outer;
    }

    void WriteUp(const QRect& outer) {
        up_ = outer;
        Write(QStringLiteral("up %1,%2 %3x%4")
                  .arg(outer.x())
                  .arg(outer.y())
                  .arg(outer.width())
                  .arg(outer.height()));
    }

    // Once "up" has been written, each change of the main window's outer rectangle is.
    void ReportUpAgain() {
        if (up_.isNull())
            return;
        if (QMainWindow* main = MainWindow(); main && main->isVisible())
            if (const QRect outer = OuterRect(*main); outer != up_)
                WriteUp(outer);
    }

    // Acts later, from a fresh pass of the event loop: a modal window that the act opens runs its own
    // loop there, while this timer goes on polling.
    static void Later(std::function<void()> act) { QTimer::singleShot(0, qApp, std::move(act)); }

    bool Act(const QString& step) {
        const QString verb = step.section(QLatin1Char(':'), 0, 0);
        const QString arg = step.section(QLatin1Char(':'), 1);
        QWidget* modal = QApplication::activeModalWidget();
        if (verb == QLatin1String("splash")) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() &&
                    QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("Splash"))) {
                    QPointer<QWidget> target(w);
                    Later([target] {
                        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, {});
                        if (target)
                            QCoreApplication::sendEvent(target, &press);
                    });
                    return true;
                }
            return false;
        }
        if (verb == QLatin1String("nosplash")) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() &&
                    QString::fromLatin1(w->metaObject()->className()).contains(QLatin1String("Splash")))
                    return false;
            return MainWindow() != nullptr;
        }
        if (verb == QLatin1String("main"))
            return MainWindow() != nullptr;
        if (verb == QLatin1String("title")) {
            QMainWindow* main = MainWindow();
            return main && main->windowTitle().contains(arg);
        }
        if (verb == QLatin1String("action")) {
            QMainWindow* main = MainWindow();
            if (!main || modal)
                return false;
            for (QAction* a : main->findChildren<QAction*>())
                if (Plain(a->text()) == arg && a->isEnabled()) {
                    QPointer<QAction> action(a);
                    Later([action] {
                        if (action)
                            action->trigger();
                    });
                    return true;
                }
            return false;
        }
        if (verb == QLatin1String("press")) {
            // Twice: the first wait may be the one in which the new buttons were first seen.
            if (waits_ < 2)
                return false;
            QAbstractButton* b = modal ? nullptr : ButtonIn(MainWindow(), arg);
            if (!b)
                return false;
            QPointer<QAbstractButton> button(b);
            Later([button] {
                if (button)
                    button->click();
            });
            return true;
        }
        if (verb == QLatin1String("click") || verb == QLatin1String("check")) {
            QAbstractButton* b = ButtonIn(modal, arg);
            if (!b)
                return false;
            if (verb == QLatin1String("check")) {
                Write(QStringLiteral("checked %1=%2").arg(arg).arg(b->isChecked() ? 1 : 0));
                return true;
            }
            QPointer<QAbstractButton> button(b);
            Later([button] {
                if (button)
                    button->click();
            });
            return true;
        }
        if (verb == QLatin1String("color")) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            if (!dialog)
                return false;
            const QStringList parts = arg.split(QLatin1Char(','));
            dialog->setCurrentColor(
                QColor(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt()));
            QPointer<QColorDialog> target(dialog);
            Later([target] {
                if (target)
                    target->accept();
            });
            return true;
        }
        if (verb == QLatin1String("file"))
            return ChooseFile(qobject_cast<QFileDialog*>(modal), arg);
        if (verb == QLatin1String("box")) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QAbstractButton* b = ButtonIn(box, arg);
            if (!b)
                return false;
            QStringList captions;
            for (QAbstractButton* each : box->buttons()) captions << Plain(each->text());
            Write(QStringLiteral("box ") + box->text() + QLatin1Char('|') + captions.join(QLatin1Char(',')));
            QPointer<QAbstractButton> button(b);
            Later([button] {
                if (button)
                    button->click();
            });
            return true;
        }
        if (verb == QLatin1String("close")) {
            QMainWindow* main = MainWindow();
            if (!main || modal)
                return false;
            QPointer<QMainWindow> target(main);
            Later([target] {
                if (target)
                    target->close();
            });
            return true;
        }
        if (verb == QLatin1String("actions")) {
            QMainWindow* main = MainWindow();
            if (!main)
                return false;
            // As the user sees them: each menu is told that it opens (the recent files fill in then).
            for (QMenu* menu : main->findChildren<QMenu*>()) emit menu->aboutToShow();
            for (QAction* a : main->findChildren<QAction*>())
                if (!a->text().isEmpty())
                    Write(QStringLiteral("action ") + Plain(a->text()));
            return true;
        }
        if (verb == QLatin1String("key")) {
            if (modal || waits_ < 2)
                return false;
            QWidget* target = QApplication::focusWidget();
            if (!target)
                target = MainWindow();
            const QKeySequence keys(arg);
            if (!target || keys.isEmpty())
                return false;
            QPointer<QWidget> to(target);
            const QKeyCombination key = keys[0];
            Later([to, key] {
                if (to)
                    QTest::keyClick(to.data(), key.key(), key.keyboardModifiers());
            });
            return true;
        }
        if (verb == QLatin1String("help")) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible()) {
                    Write(QStringLiteral("help ") + w->windowTitle());
                    return true;
                }
            return false;
        }
        if (verb == QLatin1String("contexts")) {
            QMainWindow* main = MainWindow();
            if (!main)
                return false;
            for (QMenu* menu : main->findChildren<QMenu*>()) emit menu->aboutToShow();
            for (QAction* a : main->findChildren<QAction*>()) {
                const unsigned id = a->property("commandId").toUInt();
                if (id != 0 && !a->isSeparator())
                    Write(QStringLiteral("context %1 %2").arg(0x10000u + id).arg(Plain(a->text())));
            }
            QList<QWidget*> windows = main->findChildren<QWidget*>();
            windows.prepend(main);
            for (QWidget* w : windows)
                if (const unsigned context = w->property("helpContext").toUInt(); context != 0)
                    Write(QStringLiteral("context %1 %2").arg(context).arg(w->metaObject()->className()));
            return true;
        }
        if (verb == QLatin1String("up")) {
            QMainWindow* main = MainWindow();
            if (!main || modal || !main->windowHandle() || !main->windowHandle()->isExposed())
                return false;
            const QObject* placement =
                main->findChild<QObject*>(QStringLiteral("FramePlacement"), Qt::FindDirectChildrenOnly);
            if (placement && !placement->property("settled").toBool())
                return false;
            WriteUp(OuterRect(*main));
            return true;
        }
        if (verb == QLatin1String("hold"))
            return QFile::exists(arg);
        if (verb == QLatin1String("wait")) {
            if (!waiting_.isValid())
                waiting_.start();
            if (waiting_.elapsed() < arg.toInt())
                return false;
            waiting_.invalidate();
            return true;
        }
        if (verb == QLatin1String("shot")) {
            QScreen* screen = QGuiApplication::primaryScreen();
            if (!screen)
                return false;
            screen->grabWindow(0).save(arg);
            Write(QStringLiteral("shot ") + arg);
            return true;
        }
        if (verb == QLatin1String("pixel")) {
            QMainWindow* main = MainWindow();
            if (!main || !main->centralWidget())
                return false;
            const QImage image = main->centralWidget()->grab().toImage();
            const QColor c = image.pixelColor(4, 4);
            Write(QStringLiteral("pixel %1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()));
            return true;
        }
        Write(QStringLiteral("unknown ") + step);
        steps_.clear();
        return false;
    }

    // The file: step. Each try runs from the event loop as a whole: nothing the folder's loading
    // queues can come between the name given, the check of what the dialog holds and the press.
    bool ChooseFile(QFileDialog* dialog, const QString& path) {
        if (fileTry_ == FileTry::Queued)
            return false;
        if (fileTry_ == FileTry::Made) {
            if (!fileDialog_ || !fileDialog_->isVisible()) {
                fileTry_ = FileTry::None;
                fileDialog_ = nullptr;
                return true;
            }
            fileTry_ = FileTry::None;  // still open: the choice was lost, try again
        }
        if (!dialog || !dialog->isVisible())
            return false;
        if (dialog != fileDialog_)
            Write(QStringLiteral("filedialog ") + dialog->windowTitle());
        fileDialog_ = dialog;
        fileTry_ = FileTry::Queued;
        QPointer<QFileDialog> target(dialog);
        Later([this, target, path] {
            fileTry_ = FileTry::Made;
            if (!target)
                return;
            target->selectFile(path);
            // As the user types it; the dialog leaves its name field alone while that has the focus.
            if (auto* name = target->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(path);
            const QStringList chosen = target->selectedFiles();
            if (chosen.size() != 1 ||
                QFileInfo(chosen.front()).canonicalFilePath() != QFileInfo(path).canonicalFilePath())
                return;
            if (QPushButton* open = AcceptButton(target))
                open->click();
        });
        return false;
    }

    static QPushButton* AcceptButton(QFileDialog* dialog) {
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QDialogButtonBox::AcceptRole && b->isVisible() && b->isEnabled())
                    return qobject_cast<QPushButton*>(b);
        return nullptr;
    }

    // What the user sees to act on: the modal window on top, else the main window's buttons.
    static QString Scene() {
        if (QWidget* modal = QApplication::activeModalWidget())
            return QStringLiteral("modal %1").arg(reinterpret_cast<quintptr>(modal));
        QString scene;
        if (QMainWindow* main = MainWindow())
            for (QAbstractButton* b : main->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    scene += b->text() + (b->isEnabled() ? QLatin1Char('\n') : QLatin1Char('\t'));
        return scene;
    }

    enum class FileTry { None, Queued, Made };

    QStringList steps_;
    QString report_;
    QPointer<QFileDialog> fileDialog_;
    FileTry fileTry_ = FileTry::None;
    QTimer timer_;
    QRect up_;  // the rectangle "up" last wrote; null before
    QElapsedTimer patience_;
    QElapsedTimer waiting_;
    QString scene_;
    int waits_ = 0;  // of the event loop for input since the scene last changed
    bool busy_ = false;
};

}  // namespace

class ProgramDriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")
public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("quorldriver"), Qt::CaseInsensitive) != 0)
            return nullptr;
        auto* driver =
            new Driver(qEnvironmentVariable("QUORL_DRIVE"), qEnvironmentVariable("QUORL_DRIVE_REPORT"));
        // A program this one starts (PostQuorl from Quorl's "PostProceso") inherits the environment:
        // it is walked by the next walk, or by none.
        qputenv("QUORL_DRIVE", qgetenv("QUORL_DRIVE_NEXT"));
        qputenv("QUORL_DRIVE_REPORT", qgetenv("QUORL_DRIVE_NEXT_REPORT"));
        qunsetenv("QUORL_DRIVE_NEXT");
        qunsetenv("QUORL_DRIVE_NEXT_REPORT");
        return driver;
    }
};

#include "ProgramDriverPlugin.moc"
