#pragma once
// ModalDialog: the modal run of every dialog and sheet of the programs. The run returns the code
// given to EndDialog (1, 2, 129, 308 ...), never Qt's Accepted/Rejected; a run that ends without
// EndDialog (the application quitting under it) counts as cancelled.
#include <QDialog>

namespace platform {

class ModalDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    // Ends the modal run (or hides a modeless window) with code.
    void EndDialog(int code);
    bool Ended() const { return ended_; }
    int EndCode() const { return endCode_; }

    void done(int code) override { EndDialog(code); }
    // Shown and not placed by the program: centred over its owner's window, frames included, and
    // without an owner over the program's main window (Qt would centre it on the screen), as the
    // original framework gave such a dialog the main window for its owner.
    void setVisible(bool visible) override;

protected:
    // Forgets an earlier end, before a new run or a modeless creation.
    void ResetEnd() {
        ended_ = false;
        endCode_ = 0;
    }
    // Shows the dialog modally unless it already ended while it was being set up; the end code.
    int RunModal();

private:
    bool ended_ = false;
    bool inModal_ = false;
    int endCode_ = 0;
};

}  // namespace platform
