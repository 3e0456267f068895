#pragma once
// TemplateDialog: the base of every dialog of the three programs. It builds its controls from a
// DialogTemplate, finds them by id, delivers their clicks and changes to handlers registered by id,
// runs modally returning the code given to EndDialog (IDOK 1, IDCANCEL 2, 129, 308 ... never Qt's
// Accepted/Rejected), and calls the operations a dialog of the original framework overrides:
// OnInitDialog once the controls exist, OnShowWindow when shown or hidden, OnOK on Enter, OnCancel on
// Escape or the window's close button, OnDrawItem for owner-drawn controls, OnPaint and the mouse
// operations for the dialog's own surface. docs/dialogs.md shows how a dialog is written on it.
//
// Keyboard rules, as the original dialog manager had them: Enter on a focused push button clicks it;
// otherwise Enter sends the default button's command (IDOK when the template has no default button),
// and nothing when the default button is disabled; Escape sends IDCANCEL; F1 sends the help command,
// as a click on "Ayuda" does. Commands IDOK, IDCANCEL and
// the help command that have no handler of their own go to OnOK, OnCancel and OnHelp.
#include <QBasicTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/DialogTemplate.h"
#include "platform/qt/ModalDialog.h"
#include "platform/qt/OwnerDrawButton.h"

class QButtonGroup;
class QScrollBar;

namespace platform {

inline constexpr int kIdHelp = 57670;  // the framework's help command, "Ayuda" in every dialog

// What a control reports to its dialog.
enum class Notify {
    Clicked,        // buttons, check boxes, radio buttons; statics and lists with kNotify
    DoubleClicked,  // list boxes and notifying statics
    Changed,        // edit text changed (by the user or the program)
    SelChange,      // list or combo selection changed by the user
};

// Scroll codes of OnHScroll / OnVScroll.
enum class ScrollCode {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbTrack,
    ThumbPosition,
    Top,
    Bottom,
    EndScroll
};

class TemplateDialog;

// Moves values between a dialog's members and its controls: from the controls when saving, into them
// otherwise. A conversion that fails while saving shows the original's message, selects the control
// and makes UpdateData return false; later exchanges of the same pass are skipped.
class DataExchange {
public:
    DataExchange(TemplateDialog& dialog, bool saving) : dialog_(dialog), saving_(saving) {}
    bool Saving() const { return saving_; }
    bool Failed() const { return failed_; }

    void Check(int id, int& value);         // 0 clear, 1 ticked, 2 indeterminate
    void Radio(int firstId, int& index);    // index in the group that starts at firstId; -1 none
    void Text(int id, std::string& value);  // UTF-8
    void Text(int id, int& value);          // whole number, "Introduzca un número entero."
    void Text(int id, double& value);       // 15 significant digits, "Introduzca un número."
    void Text(int id, float& value);        // 6 significant digits
    void ComboIndex(int id, int& index);    // -1 none

private:
    // Refuses the exchange: the string-table text messageId in a box, the focus on control id.
    void Fail(int id, unsigned messageId);
    QWidget* Item(int id) const;

    TemplateDialog& dialog_;
    bool saving_;
    bool failed_ = false;
};

class TemplateDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);
    ~TemplateDialog() override;

    // Runs the dialog modally: OnInitDialog, then shown until EndDialog; returns EndDialog's code.
    int DoModal();
    // Makes a modeless window: OnInitDialog runs now, the window stays hidden until shown.
    bool Create();

    const DialogTemplate& Template() const { return template_; }
    int TemplateId() const { return template_.id; }
    DialogBaseUnits BaseUnits() const { return baseUnits_; }
    QRect MapDialogRect(const QRect& units) const;

    // Controls by id; nullptr when the template has none (kIdStatic is never found).
    QWidget* GetDlgItem(int id) const;
    template <class W>
    W* DlgItem(int id) const {
        return qobject_cast<W*>(GetDlgItem(id));
    }
    static int GetDlgCtrlID(const QWidget* control);
    // The control's rectangle in the dialog's client coordinates (hidden controls too).
    QRect DlgItemRect(int id) const;
    // Puts a member control in place of the template's control id: same id, place, text, font,
    // enabled and visible state and tab position; the template's own control is deleted. The dialog
    // does not own the member (it is destroyed with the dialog object that holds it).
    bool Attach(int id, QWidget& control);

    void SetDlgItemText(int id, const std::string& text);
    std::string GetDlgItemText(int id) const;
    void CheckDlgButton(int id, int state);
    int IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The id of the ticked radio button among firstId..lastId (template order), 0 when none.
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void EnableDlgItem(int id, bool enable);
    void ShowDlgItem(int id, bool show);
    void GotoDlgCtrl(int id);
    // Combo and list entries; setting them reports no change to the dialog.
    void AddString(int id, const std::string& text);
    void ResetContent(int id);
    void SetCurSel(int id, int index);
    int GetCurSel(int id) const;
    int GetCount(int id) const;
    std::string GetItemText(int id, int index) const;

    // A dialog (a window, not a child) is as wide as its title bar needs to show its title whole
    // (TitleBarWidth): the template's caption, and any title set later. Until OnInitDialog has run
    // the contents keep their arrangement centred in the wider dialog (a dialog places what it draws
    // by its controls' rectangles once its title is set); a title set afterwards widens the dialog
    // to the right. A dialog already placed keeps its centre.
    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // Where the template's contents stand in the dialog: the client area, less the margins the
    // dialog gained for its title.
    QRect ContentsRect() const;

    bool UpdateData(bool saveAndValidate = true);

    // Centring: on the screen, or on another window (the owner when none is given, else the
    // active window, else the screen).
    void CentreOnScreen();
    void CenterOnOwner(QWidget* other = nullptr);

    // Delivers a control's report as the control would; true when some handler took it.
    bool SendCommand(int id, Notify code = Notify::Clicked);

    // The help engine: receives the context of help requests (the template's 0x20000 + id for the
    // help command). Without one, help requests do nothing.
    static void SetHelpHandler(std::function<void(unsigned context)> handler);
    static void RequestHelp(unsigned context);

protected:
    // The dialog's own contents grow by `by` pixels to the right (a wider picture; the caller moves
    // and widens its controls itself): the dialog widens with them, as far as the room its title
    // takes does not already hold them.
    void WidenContents(int by);

    // Handlers by control id, registered in the constructor (the original's message map).
    void OnCommand(int id, std::function<void()> handler, Notify code = Notify::Clicked);
    template <class D>
    void OnCommand(int id, void (D::*handler)(), Notify code = Notify::Clicked) {
        OnCommand(
            id, [this, handler] { (static_cast<D*>(this)->*handler)(); }, code);
    }

    // The operations of the original's dialog class.
    virtual bool OnInitDialog();  // loads the members into the controls; true gives the focus to the first
    virtual void DoDataExchange(DataExchange& dx);
    virtual void OnOK();      // UpdateData(true), then EndDialog(IDOK)
    virtual void OnCancel();  // EndDialog(IDCANCEL)
    virtual void OnHelp();    // help context 0x20000 + template id
    virtual void OnShowWindow(bool show);
    virtual void OnActivate(bool active);
    virtual void OnDrawItem(int id, DrawItemData& data);  // default: the control's DrawItem
    virtual void OnPaint(QPainter& painter);
    virtual void OnMouseMove(const QPoint& point, Qt::MouseButtons buttons);
    virtual void OnLButtonDown(const QPoint& point);
    virtual void OnLButtonUp(const QPoint& point);
    virtual void OnLButtonDblClk(const QPoint& point);
    virtual void OnRButtonDown(const QPoint& point);
    virtual void OnHScroll(ScrollCode code, int position, QScrollBar* bar);
    virtual void OnVScroll(ScrollCode code, int position, QScrollBar* bar);
    virtual void OnTimer(int id);
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);

    // Qt's events, routed to the operations above.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    void accept() override;  // IDOK command
    void reject() override;  // IDCANCEL command (Escape, the close button)

private:
    bool FitsTitle() const;
    void FitTitle();
    void SetWidthKeepingCentre(int width);
    friend class OwnerDrawButton;
    friend class DataExchange;
    struct ControlInfo {
        const ControlTemplate* source;
        QWidget* widget;
        int group;  // radio group number
    };

    void BuildControls();
    QWidget* MakeControl(const ControlTemplate& control);
    // The steps of MakeControl: the widget of the control's kind (place may change with it, isStatic
    // is set for the statics), its text and place, and its focus, mouse and start state.
    QWidget* NewControlWidget(const ControlTemplate& control, QRect& place, bool& isStatic);
    void PlaceControl(QWidget* widget, const ControlTemplate& control, QRect place);
    void SetControlInput(QWidget* widget, const ControlTemplate& control, bool isStatic);
    void Connect(QWidget* widget, int id);
    void InitDialog();
    void FocusFirstTabStop();
    void HandleEnter();
    const ControlInfo* Info(int id) const;
    ControlInfo* Info(const QWidget* widget);
    void OnScroll(QScrollBar* bar, int action, bool horizontal);

    const DialogTemplate& template_;
    QFont font_;
    DialogBaseUnits baseUnits_;
    std::vector<ControlInfo> controls_;
    std::vector<QButtonGroup*> groups_;
    std::map<std::pair<int, Notify>, std::function<void()>> handlers_;
    std::map<int, std::unique_ptr<QBasicTimer>> timers_;
    int defaultId_ = 0;
    bool initialised_ = false;
    bool fitTitle_ = false;  // built: the title is kept whole from now on
    bool laidOut_ = false;   // OnInitDialog has run: the controls stand where the dialog put them
    int contentsWidth_ = 0;  // the template's width, and what the dialog widened its contents by
    int contentsLeft_ = 0;   // the margin added on each side of the contents for the title
};

// The outer width a window needs for a title bar that shows title whole: the title in the bold
// title-bar font, and the window manager's icon, buttons and margins beside it.
int TitleBarWidth(const QString& title);

}  // namespace platform
