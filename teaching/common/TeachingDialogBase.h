#pragma once
// TeachingDialogBase: what every teaching dialog window of Quorl shares, on top of the template dialog.
// (What the document runs and asks of a dialog is the other base of a family, CTeachingDialog in
// shell/model/TeachingDialogs.h.)
//
// - The mode, read once from the session's Resolucio when the dialog is built (shell/model/SessionMode.h:
//   the mode the student chose for the running session, saved or not): 0 example (the guided
//   demonstration: each OK is the next step), 1 exercise (the student works alone).
// - The command image buttons: image at the left, window text beside it (SetupCommandButton), and
//   the OK button's change of look (SetButtonLook: picture and caption swapped, then repainted).
// - The Enter key acts on the button that has the focus: OK, Cancel and Auto as if clicked, "Ayuda"
//   opens the dialog's own fixed help context; any other focus does nothing. A click on "Ayuda"
//   stays the framework's help command (context 0x20000 + template id).
// - Cancel (the button, Escape, the window's close box) asks the dialog's confirmation in example
//   mode (a string id, Yes/No, question icon); No keeps the dialog open.
// - Activation: while a detail dialog or a message box is open over it the dialog is inactive and
//   its OK, Cancel, "Ayuda" and "Auto" are disabled; on reactivation Cancel and "Ayuda" come back,
//   and OK and "Auto" follow the completeness rule (IsComplete): complete, OK comes back (in example
//   mode it always does); not complete, "Auto" comes back and in exercise mode OK stays disabled.
// - Showing and hiding: the default handling, then the dialog is centred on its owner; on hiding, its
//   modeless companion windows (children that are windows) are hidden too.
//
// A family derives from it, passes its TeachingCommands, and overrides OnOkButton (the step or the
// close), OnAuto and IsComplete. Refused clicks and moves call Refuse (the default beep).
#include <functional>
#include <string>
#include <vector>

#include "core/Matrix.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/PaintedDialog.h"
#include "teaching/common/TeachingIds.h"

// The session's mode now: true in example mode (0). The detail dialogs read it when their OK is
// pressed.
bool TeachingExampleMode();

struct TeachingCommands {
    int okId = platform::IDOK;    // IDOK, or kIdOkStep in the element-matrix dialogs
    unsigned helpContext = 0;     // Enter on "Ayuda"; 0: the help command's context
    unsigned cancelQuestion = 0;  // example mode: string id asked before cancelling; 0: none
};

class TeachingDialogBase : public PaintedDialog {
    Q_OBJECT
public:
    TeachingDialogBase(const platform::DialogTemplate& dialogTemplate, const TeachingCommands& commands,
                       QWidget* parent = nullptr);
    ~TeachingDialogBase() override;

    // The mode read at construction: 0 example, 1 exercise.
    int Mode() const { return m_nMode; }
    bool ExampleMode() const { return m_nMode == 0; }
    const TeachingCommands& Commands() const { return m_commands; }

    // The Enter rule, as the key runs it (tests and the key handler).
    void ActOnFocus();

protected:
    // A command button with its picture at the left and the window text beside it; attaches the
    // button to control id and loads its pictures.
    void SetupCommandButton(CImageButton& button, int id, int bitmapId);
    // A new picture (and, when given, a new window text) for a button, reloaded and repainted: the
    // OK button's closing look and its way back.
    void SetButtonLook(CImageButton& button, int bitmapId, const std::string* caption = nullptr);
    // The default beep of a refused click or move.
    static void Refuse();

    // The OK button's own action (click or Enter): the next step, or the end. Default: EndDialog
    // with the OK id.
    virtual void OnOkButton();
    // "Auto": does the remaining work at once. Default: nothing.
    virtual void OnAuto();
    // Whether every item of the dialog has been visited (the completeness rule of activation).
    virtual bool IsComplete() const { return true; }

    // "Auto" of a dialog that walks its entries: every entry marked visited, the dialog's own test of
    // completeness (which enables what completion enables), a repaint, and the walk counted as done.
    void VisitAll(std::vector<int>& visited, const std::function<void()>& completenessTest, int& walked);
    // The element's total vector in its viewer; nothing while the dialog is not on the screen.
    void ShowTotalVector(const std::function<CVector()>& total);

    void OnOK() override;  // the click on a button with id IDOK
    void OnCancel() override;
    void OnActivate(bool active) override;
    void OnShowWindow(bool show) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TeachingCommands m_commands;
    int m_nMode;
};
