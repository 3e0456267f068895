/*
 * Runs a tabbed dialog over pages it does not own. Build makes the window once, on the first call
 * that needs it, and ShowPage is the one place that changes the active page, creating it on its
 * first visit. Tab changes arrive through OnTabChanged, where the page being left can refuse;
 * buttons, keys and window closing all go through PressButton. Pages reach back through sheet_,
 * which is set by AddPage and cleared when the sheet dies.
 */
#include "platform/qt/PropertySheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/MessageBox.h"

namespace platform {
namespace {

// The sheet's own measures, in dialog units of its font.
constexpr int kMarginUnits = 7;
constexpr int kButtonWidthUnits = 50;
constexpr int kButtonHeightUnits = 14;
constexpr int kButtonGapUnits = 4;

}  // namespace

// ---------------------------------------------------------------------------------------------
// CPropertyPage

CPropertyPage::CPropertyPage(const DialogTemplate& dialogTemplate) : TemplateDialog(dialogTemplate) {
    // Enter and Escape in a page are the sheet's; the page's OnOK and OnCancel are its apply and
    // reset hooks.
    TemplateDialog::OnCommand(IDOK, [this] {
        // sheet_ is null before AddPage and after the sheet is gone; the key then does nothing.
        if (sheet_)
            sheet_->PressButton(IDOK);
    });
    TemplateDialog::OnCommand(IDCANCEL, [this] {
        if (sheet_)
            sheet_->PressButton(IDCANCEL);
    });
}

std::string CPropertyPage::Caption() const { return Template().caption ? Template().caption : ""; }

// The flag is kept even without a sheet or before the window is built; Build reads it at its end
// to set the button.
void CPropertyPage::SetModified(bool changed) {
    modified_ = changed;
    if (sheet_)
        sheet_->UpdateApplyButton();
}

bool CPropertyPage::OnSetActive() {
    // The first activation follows OnInitDialog, which has loaded the controls already.
    if (activations_ > 1)
        UpdateData(false);
    // ShowPage ignores this result, so returning false does not stop the activation.
    return true;
}

// A false result blocks both a change of tab and Apply.
bool CPropertyPage::OnKillActive() { return UpdateData(true); }

bool CPropertyPage::OnApply() {
    OnOK();
    return true;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::showEvent(QShowEvent* event) {
    // Set here too so that ShowPage does not call Create on a page the tab widget has already
    // shown. Such a page counts for Apply and Cancel even if the page before it then refuses to be
    // left.
    created_ = true;
    TemplateDialog::showEvent(event);
}

void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}

// ---------------------------------------------------------------------------------------------
// CPropertySheet

CPropertySheet::CPropertySheet(const std::string& caption, QWidget* parent, int startPage)
    : ModalDialog(parent), startPage_(startPage) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(caption));
}

CPropertySheet::~CPropertySheet() {
    // The pages belong to the caller: take them out of the tab widget before it deletes its children.
    for (const QPointer<CPropertyPage>& page : pages_) {
        // A page destroyed before the sheet reads as null here.
        if (!page)
            continue;
        page->setParent(nullptr);
        page->sheet_ = nullptr;
    }
}

void CPropertySheet::AddPage(CPropertyPage& page) {
    // The page joins pages_ before its tab is added: the first tab of an empty sheet makes the tab
    // widget announce a change at once, and OnTabChanged must find the page by that index.
    page.sheet_ = this;
    pages_.push_back(&page);
    if (built_)
        tabs_->addTab(&page, QString::fromStdString(page.Caption()));
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    // Null also stands for a page that has been destroyed, not just for an index out of range.
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const { return current_; }
CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(current_); }

void CPropertySheet::Build() {
    if (built_)
        return;
    // Set before the work, since ShowPage below runs page code that may call back into the sheet
    // and would otherwise build it twice.
    built_ = true;
    const QFont font = TemplateFont("MS Sans Serif", 8);
    setFont(font);
    const DialogBaseUnits base = BaseUnitsOf(font);
    const int margin = MulDiv(kMarginUnits, base.cx, 4);
    // A dialog unit is a quarter of base.cx across and an eighth of base.cy down: with a base.cx
    // of 6 the buttons are 50 * 6 / 4 = 75 pixels wide.
    const QSize buttonSize(MulDiv(kButtonWidthUnits, base.cx, 4), MulDiv(kButtonHeightUnits, base.cy, 8));

    tabs_ = new QTabWidget(this);
    tabs_->setUsesScrollButtons(false);
    for (CPropertyPage* page : pages_) tabs_->addTab(page, QString::fromStdString(page->Caption()));

    auto makeButton = [&](int id, const char* text) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        // An auto-default button would take over as default when focused; this leaves "Aceptar"
        // the default throughout.
        button->setAutoDefault(false);
        button->setFixedSize(buttonSize);
        button->setProperty("dialogControlId", id);
        button->setObjectName(QStringLiteral("control%1").arg(id));
        return button;
    };
    ok_ = makeButton(IDOK, "Aceptar");
    ok_->setDefault(true);
    cancel_ = makeButton(IDCANCEL, "Cancelar");
    apply_ = makeButton(kIdApplyNow, "Aplicar");
    help_ = makeButton(kIdSheetHelp, "Ayuda");
    apply_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, [this] { PressButton(IDOK); });
    connect(cancel_, &QPushButton::clicked, this, [this] { PressButton(IDCANCEL); });
    connect(apply_, &QPushButton::clicked, this, [this] { PressButton(kIdApplyNow); });
    connect(help_, &QPushButton::clicked, this, [this] { PressButton(kIdSheetHelp); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(MulDiv(kButtonGapUnits, base.cx, 4));
    buttons->addStretch(1);
    for (QPushButton* button : {ok_, cancel_, apply_, help_}) buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(margin);
    layout->addWidget(tabs_);
    layout->addLayout(buttons);
    // The window follows the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const int first = startPage_ >= 0 && startPage_ < GetPageCount() ? startPage_ : 0;
    {
        // The start page is activated by the ShowPage call below, not by the signal: tab 0 is
        // already current after the first addTab, so selecting it would announce nothing.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(first);
    }
    connect(tabs_, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanged);
    if (GetPageCount() > 0)
        ShowPage(first);
    UpdateApplyButton();
}

void CPropertySheet::ShowPage(int index) {
    CPropertyPage* page = GetPage(index);
    if (!page)
        return;
    // Set before the page's code runs, so that OnInitDialog and OnSetActive already see this page
    // as the active one.
    current_ = index;
    if (!page->created_) {
        page->created_ = true;
        page->Create();  // OnInitDialog now, whether or not the sheet is visible yet
    }
    // Counted before OnSetActive, which takes a count of 1 to mean that the controls are freshly
    // loaded.
    ++page->activations_;
    page->OnSetActive();
}

void CPropertySheet::OnTabChanged(int index) {
    if (index == current_)
        return;
    CPropertyPage* leaving = GetActivePage();
    if (leaving && !leaving->OnKillActive()) {
        // The tab widget has already moved by now, so it is put back. If page 0 refuses when tab 2
        // is clicked, the widget stands at 2 while current_ is still 0; the blocker keeps the way
        // back from being announced as another change.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(current_);
        return;
    }
    ShowPage(index);
}

bool CPropertySheet::SetActivePage(int index) {
    if (!GetPage(index))
        return false;
    Build();
    if (index == current_)
        return true;
    // OnTabChanged runs inside this call, so current_ afterwards tells whether the page being left
    // agreed.
    tabs_->setCurrentIndex(index);
    return current_ == index;
}

int CPropertySheet::DoModal() {
    // Build does nothing on a later run, so the sheet reopens with the same pages and on the page
    // last active.
    Build();
    ResetEnd();
    return RunModal();
}

bool CPropertySheet::Create() {
    Build();
    ResetEnd();
    return true;
}

// Qt sends the window's close button to reject(), so closing resets the pages just as "Cancelar"
// does.
void CPropertySheet::accept() { PressButton(IDOK); }
void CPropertySheet::reject() { PressButton(IDCANCEL); }

// Before Build the buttons do not exist and every id gives nullptr.
QPushButton* CPropertySheet::GetDlgItem(int id) const {
    switch (id) {
        case IDOK:
            return ok_;
        case IDCANCEL:
            return cancel_;
        case kIdApplyNow:
            return apply_;
        case kIdSheetHelp:
            return help_;
        default:
            return nullptr;
    }
}

void CPropertySheet::PressButton(int id) {
    Build();
    switch (id) {
        case IDOK:
            OnOkButton();
            break;
        case IDCANCEL:
            OnCancelButton();
            break;
        case kIdApplyNow:
            Apply();
            break;
        case kIdSheetHelp:
            OnHelpButton();
            break;
        default:
            break;
    }
}

bool CPropertySheet::Apply() {
    Build();
    // The active page saves its controls first; if it refuses, no page has been applied.
    if (CPropertyPage* active = GetActivePage(); active && !active->OnKillActive())
        return false;
    // Earlier pages stay applied after a refusal. If page 1 of three refuses, page 0 has applied,
    // page 2 is not asked, and all modified flags stay set. When the refusing page is not the
    // active one, SetActivePage calls the active page's OnKillActive a second time.
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = pages_[static_cast<size_t>(i)];
        if (!page || !page->created_ || page->OnApply())
            continue;
        // The refusing page is shown so that the student sees what to correct.
        if (i != current_)
            SetActivePage(i);
        return false;
    }
    for (CPropertyPage* page : pages_)
        if (page && page->created_)
            page->modified_ = false;
    UpdateApplyButton();
    return true;
}

void CPropertySheet::OnOkButton() {
    if (Apply())
        EndDialog(IDOK);
}

// OnKillActive is not called here, so no page can hold up the cancel and values still in the
// controls are not saved.
void CPropertySheet::OnCancelButton() {
    for (CPropertyPage* page : pages_)
        if (page && page->created_)
            page->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::OnHelpButton() {
    // The help number is the page's template id added to 0x20000 (131072): template 100 asks for
    // 131172.
    if (CPropertyPage* active = GetActivePage())
        TemplateDialog::RequestHelp(0x20000u + static_cast<unsigned>(active->TemplateId()));
}

void CPropertySheet::UpdateApplyButton() {
    // A page may mark itself changed before the window is built, when there is no button yet.
    if (!apply_)
        return;
    bool any = false;
    for (const CPropertyPage* page : pages_) any = any || (page && page->modified_);
    apply_->setEnabled(any);
}

void CPropertySheet::SetWindowText(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
std::string CPropertySheet::GetWindowText() const { return windowTitle().toStdString(); }

void CPropertySheet::keyPressEvent(QKeyEvent* event) {
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as a plain
    // Enter. With Shift, Ctrl or Alt held, the key goes on to QDialog.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter on a focused button of the sheet clicks it; anywhere else it is "Aceptar".
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->parentWidget() == this)
            button->click();
        else
            PressButton(IDOK);
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        PressButton(IDCANCEL);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace platform
