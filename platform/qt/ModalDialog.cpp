#include "platform/qt/ModalDialog.h"

#include "platform/MessageBox.h"

namespace platform {

void ModalDialog::EndDialog(int code) {
    ended_ = true;
    endCode_ = code;
    if (isVisible() || inModal_)
        QDialog::done(code);
    else
        setResult(code);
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
