#include "platform/qt/ModalDialog.h"

#include "platform/MessageBox.h"
#include "platform/qt/OwnerCentring.h"
#include "platform/qt/WindowSurface.h"

namespace platform {

void ModalDialog::EndDialog(int code) {
    ended_ = true;
    endCode_ = code;
    if (isVisible() || inModal_)
        QDialog::done(code);
    else
        setResult(code);
}

void ModalDialog::setVisible(bool visible) {
    if (visible && !isVisible() && isWindow() && !testAttribute(Qt::WA_Moved)) {
        // Qt would centre it once, client area on client area, before the window manager's frames
        // are known: it would stand high by the height of a title bar.
        QWidget* owner = parentWidget() ? parentWidget()->window() : ProgramMainWindow();
        if (owner && owner != this) {
            if (!testAttribute(Qt::WA_Resized))
                adjustSize();
            KeepCentredOverOwner(this, owner);
        }
    }
    QDialog::setVisible(visible);
}

int ModalDialog::RunModal() {
    if (ended_)
        return endCode_;
    inModal_ = true;
    exec();
    inModal_ = false;
    return ended_ ? endCode_ : IDCANCEL;
}

}  // namespace platform
