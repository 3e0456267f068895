/*
 * Answers modal windows from a timer while also standing in as the message box service. Each tick
 * takes the active modal window, makes sure it is active, records it on first sight, then picks a
 * button by its class. The click itself is queued, so a tick can go on to serve a window that the
 * click opens. Progress per window is kept in dynamic properties on the window, while the lists of
 * names and the side counter belong to the answerer.
 */
#include "PhaseAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <algorithm>

#include "platform/qt/TemplateDialog.h"
#include "shell/model/TeachingDialogs.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/common/TeachingIds.h"

namespace phasetest {

namespace {

// What a family's dialog is answered with: "Auto" (0: the family has none), then OK.
struct FamilyAnswer {
    const char* classPrefix;
    int autoId;
    int okId;
};
constexpr int kBoardAuto = 9;  // the assembly boards and the boundary-condition dialog
// Searched from the top by prefix, and the first match wins, so a longer prefix would have to
// stand before a shorter one that it begins with.
constexpr FamilyAnswer kAnswers[] = {
    {"CElemStiffnessDlg", teaching::kIdAuto, teaching::kIdOkStep},
    {"CConvStiffnessDlg", teaching::kIdAuto, teaching::kIdOkStep},
    {"CAssemblyMatrixDlg", kBoardAuto, platform::IDOK},
    {"CAssemblyVectorDlg", kBoardAuto, platform::IDOK},
    {"CPointFluxDlg", teaching::kIdAuto, platform::IDOK},
    {"CSourceLoadDlg", teaching::kIdAuto, platform::IDOK},
    {"CSideLoadDlg", teaching::kIdAuto, platform::IDOK},
    {"CBoundaryCondDlg", kBoardAuto, platform::IDOK},
    {"CGlobalSystemDlg", 0, platform::IDOK},
    {"CFluxVectorDlg", teaching::kIdAuto, platform::IDOK},
    {"CStrainVectorDlg", teaching::kIdAuto, platform::IDOK},
    {"CReactionsDlg", 0, platform::IDOK},
};
constexpr int kLoadButtons[] = {308, 315, 328};
constexpr int kChooserOk = 129;
constexpr int kSideList = 518;
constexpr int kMessageSlots[] = {300, 232, 227};  // the first slot of each layout of CMessageBoxDlg

// The time without anything to press before a dialog is cancelled as stuck.
constexpr int kStuckMs = 2000;

// Property names for the state kept on each modal window. An unset property reads as false or 0,
// so a new window needs no setup and its state goes away with it.
const char* const kSeen = "phaseSeen";
const char* const kBusy = "phaseBusy";
const char* const kAutoDone = "phaseAuto";
const char* const kIdle = "phaseIdle";
const char* const kActivations = "phaseActivations";

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

const FamilyAnswer* AnswerOf(const std::string& className) {
    for (const FamilyAnswer& answer : kAnswers)
        if (StartsWith(className, answer.classPrefix))
            return &answer;
    return nullptr;
}

// Returns null unless the button exists, is enabled and is not hidden within the dialog, so
// callers can try one id after another.
QAbstractButton* Pressable(platform::TemplateDialog& dialog, int id) {
    auto* button = dialog.DlgItem<QAbstractButton>(id);
    if (!button || !button->isEnabled() || !button->isVisibleTo(&dialog))
        return nullptr;
    return button;
}

bool IsNodeInfoWindow(const QWidget& widget) {
    return widget.inherits("CElemNodeInfoDlg") || widget.inherits("CNodeInfoDlg");
}

}  // namespace

// The stuck time is turned into ticks: 2000 / 5 gives 400 at the default interval. An interval
// below 1 is raised to 1, which also avoids dividing by zero.
PhaseAnswerer::PhaseAnswerer(int intervalMs)
    : boxes_(platform::CurrentMessageBoxService()), stuckTicks_(kStuckMs / std::max(intervalMs, 1)) {
    // The previous service was saved in the initialiser list; saving it after this call would make
    // Show forward to itself.
    platform::SetMessageBoxService(this);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(std::max(intervalMs, 1));
}

// Puts back the service found at construction, so nested answerers must be destroyed in reverse
// order.
PhaseAnswerer::~PhaseAnswerer() { platform::SetMessageBoxService(boxes_); }

int PhaseAnswerer::Show(const std::string& text, const std::string& caption, unsigned style) {
    if (onBox)
        onBox(text);
    // Looked up before forwarding, while the windows are still as they were when the box came.
    // Only the first line of the text goes into the note.
    for (const std::string& window : EndedNodeInfoWindows())
        strays.push_back(window + " under the box \"" + text.substr(0, text.find('\n')) + "\"");
    return boxes_ ? boxes_->Show(text, caption, style) : platform::DefaultAnswer(style);
}

// The families to cancel and the side counter also carry over.
void PhaseAnswerer::Clear() {
    teaching.clear();
    others.clear();
    autoPressed.clear();
    leftInExercise.clear();
}

void PhaseAnswerer::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // Busy means that a press is queued or its click is still running. A nested modal window has
    // its own flag, so it is answered while the one beneath waits.
    if (!modal || !modal->isVisible() || modal->property(kBusy).toBool())
        return;
    // The dialogs' buttons follow activation: press only in the active window (the offscreen
    // platform activates nothing by itself).
    if (QApplication::activeWindow() != modal && modal->property(kActivations).toInt() < 20) {
        modal->setProperty(kActivations, modal->property(kActivations).toInt() + 1);
        modal->activateWindow();
        return;
    }
    // Reached once the window is active or after 20 activation attempts, so a window that cannot
    // be activated is still answered.
    Answer(*modal);
}

void PhaseAnswerer::Answer(QWidget& modal) {
    auto* dialog = dynamic_cast<platform::TemplateDialog*>(&modal);
    auto* teachingDialog = dynamic_cast<CTeachingDialog*>(&modal);
    const std::string className =
        teachingDialog ? teachingDialog->ClassName() : modal.metaObject()->className();
    if (!modal.property(kSeen).toBool()) {
        // Set before the hook runs, so a tick during event processing inside the hook does not
        // record the window again.
        modal.setProperty(kSeen, true);
        (teachingDialog ? teaching : others).push_back(className);

        for (const std::string& window : EndedNodeInfoWindows())
            strays.push_back(window + " under " + className);
        const auto& hook = teachingDialog ? onFirstSight : onFirstSightOther;
        if (hook) {
            hook(modal, className);
            return;  // answered from the next tick on
        }
    }
    if (!dialog) {
        modal.close();
        return;
    }
    // Returns whether a press was queued; the branches below stop at the first success, which
    // keeps it to one press per tick.
    const auto press = [&](int id) {
        QAbstractButton* button = Pressable(*dialog, id);
        if (button)
            Press(modal, button);
        return button != nullptr;
    };

    // If Cancel cannot be pressed, the dialog falls through to its usual answer.
    if (teachingDialog) {
        for (const std::string& prefix : cancelled_)
            if (StartsWith(className, prefix) && press(platform::IDCANCEL))
                return;
    }
    if (className == "CLoadTypeDlg") {
        if (press(kChooserOk))
            return;
        for (int id : kLoadButtons)
            if (press(id))
                return;
    } else if (className == "CLoadedSideDlg") {
        // Exercise mode preselects the first row every time: take the rows in turn.
        if (!TeachingExampleMode()) {
            const int rows = dialog->GetCount(kSideList);
            // With 3 rows and 4 choices already made, 4 % 3 selects row 1. The check on rows keeps
            // the modulo from dividing by zero.
            if (rows > 0)
                dialog->SetCurSel(kSideList, sideChoices_ % rows);
        }
        if (press(platform::IDOK)) {
            ++sideChoices_;
            return;
        }
    } else if (const FamilyAnswer* answer = teachingDialog ? AnswerOf(className) : nullptr) {
        const bool withAuto = autoFor ? autoFor(className) : useAuto;
        if (withAuto && answer->autoId != 0 && !modal.property(kAutoDone).toBool()) {
            // Marked before the attempt, so "Auto" is tried in one tick only; if it cannot be
            // pressed, OK is tried in the same tick.
            modal.setProperty(kAutoDone, true);
            if (press(answer->autoId)) {
                autoPressed.push_back(className);
                return;
            }
        }
        if (press(answer->okId))
            return;
        // Exercise mode keeps OK disabled where the student's own work is wanted (the reactions):
        // the student leaves.
        if (!TeachingExampleMode() && press(platform::IDCANCEL)) {
            leftInExercise.push_back(className);
            return;
        }
    } else if (modal.inherits("CMessageBoxDlg")) {
        // The program's own box (tips): its default button has the focus.
        if (auto* focus = qobject_cast<QAbstractButton*>(modal.focusWidget()); focus && focus->isEnabled()) {
            Press(modal, focus);
            return;
        }
        for (int id : kMessageSlots)
            if (press(id))
                return;
    } else if (press(platform::IDOK)) {
        return;
    }
    // Only a tick that queued no press gets here. Press sets the count back to 0, so it measures
    // idle ticks in a row.
    const int idle = modal.property(kIdle).toInt() + 1;
    modal.setProperty(kIdle, idle);
    if (idle >= stuckTicks_) {
        stuck.push_back(className);
        if (!press(platform::IDCANCEL))
            modal.close();
    }
}

void PhaseAnswerer::Press(QWidget& modal, QAbstractButton* button) {
    if (beforePress)
        beforePress(modal);
    // Set before the click is queued; otherwise the ticks until it runs could queue further clicks
    // on the same window.
    modal.setProperty(kBusy, true);
    modal.setProperty(kIdle, 0);
    modal.setProperty(kActivations,
                      0);  // a press may open a detail dialog, after which it is activated again
    // The click may run a nested modal loop or end with the window destroyed, so the flag is
    // cleared through a guarded pointer. The button is the timer's context: if it is destroyed
    // first, the click is dropped.
    QPointer<QWidget> window(&modal);
    QTimer::singleShot(0, button, [window, button] {
        button->click();
        if (window)
            window->setProperty(kBusy, false);
    });
}

std::vector<std::string> ShownNodeInfoWindows() {
    std::vector<std::string> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && IsNodeInfoWindow(*window))
            shown.push_back(window->metaObject()->className());
    return shown;
}

// A window without a parent counts as ended too, since no visible owner is left to hold it.
std::vector<std::string> EndedNodeInfoWindows() {
    std::vector<std::string> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && IsNodeInfoWindow(*window) &&
            !(window->parentWidget() && window->parentWidget()->isVisible()))
            shown.push_back(window->metaObject()->className());
    return shown;
}

int NodeInfoWindowCount() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) count += IsNodeInfoWindow(*window);
    return count;
}

}  // namespace phasetest
