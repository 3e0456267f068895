#pragma once
// The student of the phase walks: answers every modal window that opens while it lives, the
// teaching dialogs by their family, the others (flow dialogs, tips, detail dialogs, viewers) with
// their OK.
//
// - A family with "Auto" gets "Auto" once, then OK until the dialog ends (the element-matrix
//   dialogs' OK is 129, the others' IDOK); the global system viewer and the reactions dialog have no
//   "Auto" and are walked with OK alone.
// - In exercise mode a dialog whose OK stays disabled after "Auto" (the reactions dialog, which has
//   no "Auto") is left with Cancel.
// - The load-kind chooser is answered with its "Ok" (129), so every pending load dialog runs; where
//   "Ok" is disabled (exercise mode while a kind is pending) the first enabled load button is
//   pressed. The loaded-side chooser accepts its preselected row; in exercise mode it takes the
//   rows in turn.
// - Message boxes are the fixture's scripted service, which answers with the default button; the
//   answerer stands in front of it while it lives, to see what is still shown when a box comes.
//
// Every press is queued, not made inside the poll, so a press that opens a nested modal window (a
// detail dialog over a teaching dialog) leaves the poll free to answer that window too. A dialog in
// which nothing can be pressed for a while is cancelled and noted in stuck.
#include <QPointer>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

class QAbstractButton;
class QWidget;

namespace phasetest {

class PhaseAnswerer : public platform::MessageBoxService {
public:
    // Looks at the modal window on top every intervalMs; a dialog is stuck after 2 s without anything
    // to press, whatever the interval.
    explicit PhaseAnswerer(int intervalMs = 5);
    ~PhaseAnswerer() override;
    PhaseAnswerer(const PhaseAnswerer&) = delete;
    PhaseAnswerer& operator=(const PhaseAnswerer&) = delete;

    // Teaching dialogs whose class name starts with one of these are cancelled instead.
    void CancelFamily(const std::string& classPrefix) { cancelled_.insert(classPrefix); }
    void AnswerAll() { cancelled_.clear(); }
    // Off: no "Auto", every dialog is walked with OK alone (the whole demonstration, with the detail
    // dialogs and viewers that its steps open).
    bool useAuto = true;
    // When set, whether a teaching dialog of that class gets "Auto" (in place of useAuto).
    std::function<bool(const std::string& className)> autoFor;
    // Called once for every other modal window when first seen, before it is answered.
    std::function<void(QWidget& window, const std::string& className)> onFirstSightOther;
    // Called once when a teaching dialog is first seen, before it is answered (a test shows the
    // node-information window, renders the dialog ...).
    std::function<void(QWidget& dialog, const std::string& className)> onFirstSight;
    // Called with every modal window just before one of its buttons is pressed (what it shows at
    // each step), and with the text of every message box.
    std::function<void(QWidget& window)> beforePress;
    std::function<void(const std::string& text)> onBox;

    // The teaching dialogs in the order they opened (class names), and the other modal windows
    // (Qt class names: CFlowDlg, CElemMatrixDlg ...).
    std::vector<std::string> teaching;
    std::vector<std::string> others;
    // Teaching dialogs in which "Auto" was pressed, and dialogs that had to be cancelled because
    // nothing could be pressed.
    std::vector<std::string> autoPressed;
    // Teaching dialogs left with Cancel in exercise mode because neither "Auto" nor OK could be pressed.
    std::vector<std::string> leftInExercise;
    std::vector<std::string> stuck;
    // Node-information windows still shown, after their dialog had ended, when another modal window
    // or a box opened.
    std::vector<std::string> strays;

    // Forgets the dialogs seen (stuck and strays are kept for the whole test).
    void Clear();

    int Show(const std::string& text, const std::string& caption, unsigned style) override;

private:
    void Poll();
    void Answer(QWidget& modal);
    void Press(QWidget& modal, QAbstractButton* button);

    QTimer timer_;
    platform::MessageBoxService* boxes_;
    std::set<std::string> cancelled_;
    int sideChoices_ = 0;
    int stuckTicks_;
};

// The node-information windows (CElemNodeInfoDlg, CNodeInfoDlg) that are shown now.
std::vector<std::string> ShownNodeInfoWindows();
// Those of them whose dialog has ended (is no longer shown).
std::vector<std::string> EndedNodeInfoWindows();
// Every top-level window of those classes that exists now, shown or not.
int NodeInfoWindowCount();

}  // namespace phasetest
