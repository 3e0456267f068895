#pragma once
// CPropertySheet and CPropertyPage: a tabbed dialog whose pages are template dialogs, with the
// usual rules of a property sheet, so that a page is written as a classic sheet page is.
//
// - A page is a TemplateDialog whose template has kDialogChild; its caption is the tab's text. Its
//   window is made when it is first shown (OnInitDialog runs then), so pages the user never opens
//   are never created, applied or reset.
// - Switching away from a page calls OnKillActive (default: save the data exchange); false keeps the
//   page. Showing a page again calls OnSetActive (default: load the members into the controls again).
// - "Aplicar" and "Aceptar": the active page's OnKillActive, then OnApply on every created page in
//   order (default OnApply calls the page's OnOK and succeeds). A page whose OnApply fails becomes
//   the active page and the sheet stays open; pages before it have applied. When every page applied,
//   the modified flags are cleared and "Aplicar" is disabled; "Aceptar" then ends the sheet with IDOK.
// - "Cancelar", Escape and the window's close button: OnReset on every created page (default: the
//   page's OnCancel, which does nothing), then the sheet ends with IDCANCEL.
// - A page marks itself changed with SetModified(true); "Aplicar" is enabled while a page is.
// - Enter and Escape inside a page reach the sheet as "Aceptar" and "Cancelar" (the page's own
//   OnOK and OnCancel are the apply and reset hooks, never the end of a dialog).
//
// The pages are not owned: they are usually members of the class derived from the sheet. Add every
// page before the sheet is run.
#include <QPointer>
#include <string>
#include <vector>

#include "platform/qt/ModalDialog.h"
#include "platform/qt/TemplateDialog.h"

class QPushButton;
class QTabWidget;

namespace platform {

class CPropertySheet;

// Ids of the sheet's buttons, the numbers classic sheets give them.
inline constexpr int kIdApplyNow = 0x3021;  // "Aplicar"
inline constexpr int kIdSheetHelp = 9;      // "Ayuda"

class CPropertyPage : public TemplateDialog {
    Q_OBJECT
public:
    explicit CPropertyPage(const DialogTemplate& dialogTemplate);

    // The tab's text: the template's caption.
    std::string Caption() const;
    bool IsModified() const { return modified_; }
    // Marks the page changed (enables the sheet's "Aplicar") or unchanged.
    void SetModified(bool changed = true);

    // The sheet's notifications.
    virtual bool OnSetActive();   // every activation but the first reloads the controls
    virtual bool OnKillActive();  // UpdateData(true)
    virtual bool OnApply();       // OnOK(); true
    virtual void OnReset();       // OnCancel()

protected:
    // Called by the default OnApply and OnReset; the page's own work, never ending a dialog.
    void OnOK() override;
    void OnCancel() override;
    // The tab widget may show a page before the sheet hears of the change: the page counts as
    // created from its first showing.
    void showEvent(QShowEvent* event) override;

private:
    friend class CPropertySheet;
    CPropertySheet* sheet_ = nullptr;
    bool modified_ = false;
    bool created_ = false;  // shown at least once
    int activations_ = 0;
};

class CPropertySheet : public ModalDialog {
    Q_OBJECT
public:
    // caption: the window title; startPage: the page shown first.
    explicit CPropertySheet(const std::string& caption, QWidget* parent = nullptr, int startPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage& page);
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    // Shows page index (after the present page's OnKillActive agrees); false when it did not.
    bool SetActivePage(int index);

    // Runs the sheet modally; returns IDOK or IDCANCEL.
    int DoModal();
    // Builds the window and shows the start page without a modal run (tests, rendering).
    bool Create();

    // The sheet's buttons: IDOK "Aceptar", IDCANCEL "Cancelar", kIdApplyNow "Aplicar",
    // kIdSheetHelp "Ayuda"; nullptr for any other id.
    QPushButton* GetDlgItem(int id) const;
    // Acts as a click on one of the buttons (whatever its enabled state).
    void PressButton(int id);
    // Applies every created page as "Aplicar" does; false when a page refused.
    bool Apply();
    // Enables "Aplicar" when some page is modified.
    void UpdateApplyButton();

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;

public:
    void accept() override;  // "Aceptar"
    void reject() override;  // "Cancelar"

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Build();
    void OnTabChanged(int index);
    void ShowPage(int index);
    void OnOkButton();
    void OnCancelButton();
    void OnHelpButton();

    // Guarded: pages that are members of a derived sheet die before this base does.
    std::vector<QPointer<CPropertyPage>> pages_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* help_ = nullptr;
    int startPage_ = 0;
    int current_ = -1;
    bool built_ = false;
};

}  // namespace platform
