#include "platform/qt/QtMessageBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "platform/qt/OwnerCentring.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/qt/WindowSurface.h"

namespace platform {

namespace {
// The captions of the boxes' buttons, in Spanish whether Qt's translation is installed or not.
struct ButtonCaption {
    QMessageBox::StandardButton button;
    const char* text;
};
constexpr ButtonCaption kButtonCaptions[] = {{QMessageBox::Ok, "Aceptar"},
                                             {QMessageBox::Cancel, "Cancelar"},
                                             {QMessageBox::Yes, "Sí"},
                                             {QMessageBox::No, "No"}};

QString CaptionOf(QMessageBox::StandardButton button) {
    for (const ButtonCaption& c : kButtonCaptions)
        if (c.button == button)
            return QString::fromUtf8(c.text);
    return {};
}

// The window a box stands over: the modal window it interrupts, else the program's main window. Never
// a splash window, which closes by itself and would take the waiting box with it.
QWidget* BoxOwner() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* main = ProgramMainWindow())
        return main;
    QWidget* active = QApplication::activeWindow();
    return active && active->windowType() != Qt::SplashScreen ? active : nullptr;
}
}  // namespace

int QtMessageBox::Show(const std::string& text, const std::string& caption, unsigned style) {
    QWidget* owner = BoxOwner();
    QMessageBox box(owner);
    KeepCentredOverOwner(&box, owner);
    box.setWindowTitle(QString::fromStdString(caption));
    // Texts may carry file names and other outside text: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    switch (style & MB_ICONMASK) {
        case MB_ICONSTOP:
            box.setIcon(QMessageBox::Critical);
            break;
        case MB_ICONQUESTION:
            box.setIcon(QMessageBox::Question);
            break;
        case MB_ICONEXCLAMATION:
            box.setIcon(QMessageBox::Warning);
            break;
        case MB_ICONINFORMATION:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    // Task-modal and application-modal both block the whole program here: one window stack.
    box.setWindowModality(Qt::ApplicationModal);

    struct Slot {
        QPushButton* button;
        int code;
    };
    std::vector<Slot> choices;
    auto add = [&](QMessageBox::StandardButton b, int code) {
        QPushButton* button = box.addButton(b);
        button->setText(CaptionOf(b));
        choices.push_back({button, code});
    };
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            add(QMessageBox::Ok, IDOK);
            add(QMessageBox::Cancel, IDCANCEL);
            box.setEscapeButton(choices[1].button);
            break;
        case MB_YESNO:
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            // Questions go on only on Yes: leaving the box any other way answers No.
            box.setEscapeButton(choices[1].button);
            break;
        case MB_YESNOCANCEL:
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            add(QMessageBox::Cancel, IDCANCEL);
            box.setEscapeButton(choices[2].button);
            break;
        default:
            add(QMessageBox::Ok, IDOK);
            box.setEscapeButton(choices[0].button);
            break;
    }
    size_t def = 0;
    if ((style & MB_DEFMASK) == MB_DEFBUTTON2 && choices.size() > 1)
        def = 1;
    else if ((style & MB_DEFMASK) == MB_DEFBUTTON3 && choices.size() > 2)
        def = 2;
    box.setDefaultButton(choices[def].button);

    // A box as wide as its title bar needs to show the caption whole (a short text makes a narrow box).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
    for (const auto& s : choices)
        if (box.clickedButton() == s.button)
            return s.code;
    // Closed without a button (the application quitting under it): the answer that lets nothing go on.
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_YESNOCANCEL:
            return IDCANCEL;
        case MB_YESNO:
            return IDNO;
        default:
            return IDOK;
    }
}

}  // namespace platform
