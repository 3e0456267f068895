/*
 * Builds Qt dialogs from dialog templates and works them through control ids, commands and data
 * exchange. The constructor turns template units into pixels and makes the widgets; controls_
 * keeps each with its template entry and group number, in template order, and the lookups by id
 * walk that list. Widget signals and the Enter, Escape and F1 keys meet in SendCommand, which
 * prefers a registered handler to the defaults. UpdateData moves values between controls and
 * variables through DoDataExchange. InitDialog places and fills the dialog: DoModal and Create
 * call it, or else the first show does.
 */
#include "platform/qt/TemplateDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdlib>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/Help.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/OwnerCentring.h"
#include "platform/qt/WindowSurface.h"

namespace platform {
namespace {

// The id stands on the widget itself, so GetDlgCtrlID, a lookup without a dialog at hand, can read
// it back.
constexpr const char* kIdProperty = "dialogControlId";
// The text as it was given, for widgets that show it changed or not at all: a label drops its "&"
// marks and a picture shows an image instead.
constexpr const char* kTextProperty = "dialogWindowText";

// The framework's own texts for fields that do not convert.
// The data-exchange refusals are texts of every program's string table, under the ids the
// framework's own texts had.
constexpr unsigned kNotAWholeNumber = 0xF110;
constexpr unsigned kNotANumber = 0xF111;

// One handler serves the whole program. As a local static it is made at the first call, so it is
// ready whatever the order in which other static objects are built.
std::function<void(unsigned)>& HelpHandler() {
    static std::function<void(unsigned)> handler;
    return handler;
}

// Static frames and rectangles of the templates.
class StaticShape : public QWidget {
public:
    StaticShape(ControlKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette& pal = palette();
        const QRect r = rect();
        switch (kind_) {
            case ControlKind::BlackRect:
                painter.fillRect(r, Qt::black);
                break;
            case ControlKind::GreyRect:
                painter.fillRect(r, pal.color(QPalette::Dark));
                break;
            case ControlKind::WhiteRect:
                painter.fillRect(r, Qt::white);
                break;
            case ControlKind::EtchedFrame:
                painter.setPen(pal.color(QPalette::Dark));
                // A one-pixel pen covers one pixel more than the rectangle's width and height,
                // hence the cut sizes. In a control of 20 by 10 the dark frame takes 19 by 9
                // pixels from (0, 0) and the light one 19 by 9 from (1, 1), so both stay inside.
                painter.drawRect(r.adjusted(0, 0, -2, -2));
                painter.setPen(pal.color(QPalette::Light));
                painter.drawRect(r.adjusted(1, 1, -1, -1));
                break;
            // The frame kinds other than black and white take the palette's dark colour.
            default: {
                const QColor colour = kind_ == ControlKind::BlackFrame   ? QColor(Qt::black)
                                      : kind_ == ControlKind::WhiteFrame ? QColor(Qt::white)
                                                                         : pal.color(QPalette::Dark);
                painter.setPen(colour);
                painter.drawRect(r.adjusted(0, 0, -1, -1));
                break;
            }
        }
    }

private:
    ControlKind kind_;
};

// A group box drawn as the templates place it: the etched frame starts half a text line below the
// control's top, and the title breaks its top line near the left. (A style's own group box puts the
// title above the frame, which then runs through the first row of the controls it frames.)
class TemplateGroupBox : public QGroupBox {
public:
    explicit TemplateGroupBox(QWidget* parent) : QGroupBox(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette& pal = palette();
        const QFontMetrics metrics(font());
        const bool titled = !title().isEmpty();
        // With a title and a text height of 16 the frame starts at 8, so its top line runs through
        // the middle of the title; without a title it starts at the top.
        const QRect frame = rect().adjusted(0, titled ? metrics.height() / 2 : 0, 0, 0);
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawRect(frame.adjusted(0, 0, -2, -2));
        painter.setPen(pal.color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, -1, -1));
        if (!titled)
            return;
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
        QRect text = metrics.boundingRect(QRect(metrics.averageCharWidth(), 0, width(), metrics.height()),
                                          flags, title());
        text.setHeight(metrics.height());
        // Wipes the frame's top line behind the title, with two pixels to spare on each side. It
        // has to come after the frame and before the text.
        painter.fillRect(text.adjusted(-2, 0, 2, 0), pal.color(QPalette::Window));
        painter.setPen(pal.color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(text, flags, title());
    }
};

// The original shows "&x" in a static as an underlined x; a label shows its text as it stands.
QString StaticDisplayText(const QString& text, bool noPrefix) {
    if (noPrefix)
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the "&" and takes the character after it as it stands: "&Nombre" gives "Nombre"
        // and "A && B" gives "A & B". An "&" at the very end has nothing to mark and is kept.
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown += text[i];
    }
    return shown;
}

// Reads the picture's number from a text such as "#120", which gives 120. A null text, or one
// without the "#", gives 0.
int PictureId(const char* text) {
    if (!text || text[0] != '#')
        return 0;
    return std::atoi(text + 1);
}

// Numbers are read with a decimal point whatever the user's locale. Group separators are rejected,
// so "1,234" is refused instead of being taken for 1234.
QLocale NumberLocale() {
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator | QLocale::OmitGroupSeparator);
    return c;
}

void SetControlText(QWidget* widget, const QString& text) {
    if (!widget)
        return;
    // Stored before the text is shown, and for all kinds, because ControlText reads labels back
    // from here with their "&" marks still in place.
    widget->setProperty(kTextProperty, text);
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Setting a text on a QLabel would remove its picture, so a label with a picture only has
        // its stored text changed.
        if (label->pixmap().isNull())
            label->setText(StaticDisplayText(text, label->property("noPrefix").toBool()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        QString plain = text;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        multi->setPlainText(plain);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // A list without an edit field shows its selected entry, so the text is not displayed
        // there; SetCurSel is the way to change it.
        if (combo->isEditable())
            combo->setEditText(text);
    } else {
        widget->setWindowTitle(text);
    }
}

// Widgets whose text the user can change are asked for what they show now. Labels and frames fall
// through to the text that SetControlText stored, and a widget that was never given one answers
// with its window title.
QString ControlText(const QWidget* widget) {
    if (!widget)
        return {};
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* multi = qobject_cast<const QPlainTextEdit*>(widget))
        return multi->toPlainText();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    const QVariant stored = widget->property(kTextProperty);
    return stored.isValid() ? stored.toString() : widget->windowTitle();
}

void SetRadio(QAbstractButton* button, bool checked) {
    QButtonGroup* group = button->group();
    // Qt does not let the checked button of an exclusive group be unchecked. The group is made
    // non-exclusive for that one step, which is how a group can end with nothing chosen.
    if (!checked && group && group->exclusive() && button->isChecked()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    button->setChecked(checked);
}

// A static text: plain text, aligned and wrapped as its style says, framed when asked.
QLabel* NewTextLabel(const ControlTemplate& control, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    // Kept on the label so that texts set later through SetControlText treat "&" in the same way
    // as the first one.
    label->setProperty("noPrefix", (control.style & kNoPrefix) != 0);
    Qt::Alignment align = (control.style & kCentre)  ? Qt::AlignHCenter
                          : (control.style & kRight) ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    // Vertical centring also means a single line; other texts wrap and start at the top.
    const bool oneLine = (control.style & (kCentreImage | kNoWrap)) != 0;
    align |= (control.style & kCentreImage) ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(align);
    label->setWordWrap(!oneLine);
    if (control.style & kSunken)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (control.style & kBorder)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

// An icon or a picture from the resources (its text names it); the control takes the picture's size.
QLabel* NewPictureLabel(const ControlTemplate& control, QWidget* parent, QRect& place) {
    auto* label = new QLabel(parent);
    const int id = PictureId(control.text);
    const QImage image = control.kind == ControlKind::Icon ? LoadIcon(id) : LoadBitmap(id);
    // A picture that cannot be loaded leaves an empty label of the template's size. Otherwise
    // place, which the caller passes on to PlaceControl, takes the size of the image.
    if (!image.isNull()) {
        label->setPixmap(QPixmap::fromImage(image));
        place.setSize(image.size());
    }
    return label;
}

// A one-line or multi-line edit with the read-only, password, digits-only and alignment styles.
QWidget* NewEdit(const ControlTemplate& control, QWidget* parent) {
    if (control.style & kMultiLine) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly((control.style & kReadOnly) != 0);
        // Tab moves on to the next control here; by default a multi-line edit would put a tab
        // character into the text.
        edit->setTabChangesFocus(true);
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly((control.style & kReadOnly) != 0);
    if (control.style & kPassword)
        edit->setEchoMode(QLineEdit::Password);
    // Holds the user's typing to digits and lets the field be empty. QLineEdit does not apply a
    // validator to setText, so texts set by the program are not filtered.
    if (control.style & kNumber)
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    if (control.style & kCentre)
        edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (control.style & kRight)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return edit;
}

// A drop-down list or combo edit. The template's height is that of the dropped list; the box itself
// is one line high.
QComboBox* NewComboBox(const ControlTemplate& control, QWidget* parent, const QFont& font, QRect& place) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(control.kind == ControlKind::ComboEdit);
    // Pressing Enter in the edit field must not add what was typed to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // QComboBox does not sort by itself; AddString reads this mark and finds the place for each
    // entry.
    combo->setProperty("sorted", (control.style & kSort) != 0);
    const int boxHeight = combo->sizeHint().height();
    const int itemHeight = std::max(1, QFontMetrics(font).height() + 2);
    // The rows are what is left of the template's height below the box. With a height of 120, a
    // box of 24 and rows of 18, (120 - 24) / 18 gives 5. A template with no room to spare still
    // shows one row.
    combo->setMaxVisibleItems(std::max(1, (place.height() - boxHeight) / itemHeight));
    place.setHeight(boxHeight);
    return combo;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// DataExchange

QWidget* DataExchange::Item(int id) const { return dialog_.GetDlgItem(id); }

void DataExchange::Fail(int id, unsigned messageId) {
    // Once this is set, the later exchange calls of the same pass return at once, so the user gets
    // one message and the focus stays on the field at fault. Variables saved before the failure
    // keep their new values; UpdateData reports false.
    failed_ = true;
    ShowMessageBox(LoadString(messageId), MB_OK | MB_ICONEXCLAMATION);
    if (QWidget* w = Item(id)) {
        w->setFocus(Qt::OtherFocusReason);
        // With the whole text selected, the next key typed replaces the refused value.
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
}

void DataExchange::Check(int id, int& value) {
    if (failed_)
        return;
    if (saving_)
        value = dialog_.IsDlgButtonChecked(id);
    else
        dialog_.CheckDlgButton(id, value);
}

// The index is the position among the radio buttons that share firstId's group, counted from 0 in
// template order. With the second of three checked, saving gives 1; with none checked it gives -1,
// and loading -1 clears them all.
void DataExchange::Radio(int firstId, int& index) {
    if (failed_)
        return;
    const TemplateDialog::ControlInfo* first = dialog_.Info(firstId);
    if (!first)
        return;
    std::vector<QAbstractButton*> group;
    for (const auto& info : dialog_.controls_) {
        if (info.group == first->group && info.source->kind == ControlKind::RadioButton)
            if (auto* b = qobject_cast<QAbstractButton*>(info.widget))
                group.push_back(b);
    }
    if (saving_) {
        index = -1;
        for (size_t i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                index = static_cast<int>(i);
    } else {
        for (size_t i = 0; i < group.size(); ++i) SetRadio(group[i], static_cast<int>(i) == index);
    }
}

void DataExchange::Text(int id, std::string& value) {
    if (failed_)
        return;
    if (saving_)
        value = dialog_.GetDlgItemText(id);
    else
        dialog_.SetDlgItemText(id, value);
}

void DataExchange::Text(int id, int& value) {
    if (failed_)
        return;
    if (!saving_) {
        dialog_.SetDlgItemText(id, std::to_string(value));
        return;
    }
    bool ok = false;
    // Blanks around the number are ignored. An empty field, "12.5" or a number too large for an
    // int fails, and value then keeps what it had.
    const int read = NumberLocale().toInt(QString::fromStdString(dialog_.GetDlgItemText(id)).trimmed(), &ok);
    if (!ok)
        return Fail(id, kNotAWholeNumber);
    value = read;
}

void DataExchange::Text(int id, double& value) {
    if (failed_)
        return;
    if (!saving_) {
        // Fifteen significant digits show a decimal as it was entered: 0.1 appears as "0.1", where
        // seventeen digits would give 0.10000000000000001.
        dialog_.SetDlgItemText(id, QString::number(value, 'g', 15).toStdString());
        return;
    }
    bool ok = false;
    const double read =
        NumberLocale().toDouble(QString::fromStdString(dialog_.GetDlgItemText(id)).trimmed(), &ok);
    if (!ok)
        return Fail(id, kNotANumber);
    value = read;
}

void DataExchange::Text(int id, float& value) {
    if (failed_)
        return;
    if (!saving_) {
        // A float holds fewer reliable digits than a double. With 15 digits, 0.1f would appear as
        // 0.100000001490116; with 6 it is "0.1".
        dialog_.SetDlgItemText(id, QString::number(static_cast<double>(value), 'g', 6).toStdString());
        return;
    }
    bool ok = false;
    // Read as a float at once, so a number beyond the float range, such as 1e60, is refused and
    // does not become infinite.
    const float read =
        NumberLocale().toFloat(QString::fromStdString(dialog_.GetDlgItemText(id)).trimmed(), &ok);
    if (!ok)
        return Fail(id, kNotANumber);
    value = read;
}

// Serves list boxes as well, since GetCurSel and SetCurSel handle both kinds; -1 means that
// nothing is selected.
void DataExchange::ComboIndex(int id, int& index) {
    if (failed_)
        return;
    if (saving_)
        index = dialog_.GetCurSel(id);
    else
        dialog_.SetCurSel(id, index);
}

// ---------------------------------------------------------------------------------------------
// TemplateDialog: construction

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : ModalDialog(parent), template_(dialogTemplate) {
    // A child template becomes a plain widget inside its parent; the others are windows with a
    // title and a close button.
    if (template_.style & kDialogChild)
        setWindowFlags(Qt::Widget);
    else
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    // The font comes first because template units are measured from it: the base units, the
    // dialog's size and all the control rectangles follow from this choice.
    font_ = TemplateFont(template_.fontFace, template_.fontPoints);
    setFont(font_);
    baseUnits_ = BaseUnitsOf(font_);
    setWindowTitle(QString::fromUtf8(template_.caption ? template_.caption : ""));
    // Context help on the dialog, or on a pane made of a template, asks for its template's topic.
    setProperty(kHelpContextProperty, WindowHelpContext(static_cast<unsigned>(template_.id)));
    // Widths count in quarters and heights in eighths of the base unit. With base units of 7 by
    // 16, a template of 200 by 100 is 350 by 200 pixels.
    setFixedSize(MulDiv(template_.cx, baseUnits_.cx, 4), MulDiv(template_.cy, baseUnits_.cy, 8));
    // Lets OnMouseMove hear of movements while no button is held.
    setMouseTracking(true);
    BuildControls();
    contentsWidth_ = width();
    // Switched on once the controls exist and the contents' width is known: FitTitle moves the
    // former and reckons with the latter.
    fitTitle_ = true;
    FitTitle();
}

// An estimate of the width at which a title is shown whole, measured in bold. With a font height
// of 17 a button counts as 23, so 4 * 23 + 20 = 112 pixels are added to the text.
int TitleBarWidth(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The window manager's own parts of the bar: its icon and up to three buttons, each about as
    // wide as the bar is high, and the margins around them.
    const int button = metrics.height() + 6;
    return metrics.horizontalAdvance(title) + 4 * button + 20;
}

// Only a dialog that is a window has a title bar to fit; a template used as a pane keeps its own
// size.
bool TemplateDialog::FitsTitle() const {
    return fitTitle_ && isWindow() && !(template_.style & kDialogChild);
}

// The part of the dialog that the template describes, without the margins that a long title adds
// at its sides.
QRect TemplateDialog::ContentsRect() const {
    return FitsTitle() ? QRect(contentsLeft_, 0, contentsWidth_, height()) : rect();
}

void TemplateDialog::FitTitle() {
    if (!FitsTitle())
        return;
    // The window manager cuts a title wider than its bar: a long caption in a narrow template, or a
    // title made at run time ("... - Elemento 6").
    const int needed = TitleBarWidth(windowTitle());
    if (laidOut_) {
        // What the dialog draws was placed by its controls' rectangles as they stood: they stay,
        // and the dialog grows to the right (the contents stay centred when they already were).
        const int wanted = std::max(contentsLeft_ * 2 + contentsWidth_, needed);
        // The growth is rounded up to an even number so that half of it is exact when the dialog
        // is moved to keep its centre: from 300 to a wanted 305 it becomes 306. A laid-out dialog
        // never shrinks here.
        if (wanted > width())
            SetWidthKeepingCentre(width() + (wanted - width() + 1) / 2 * 2);
        return;
    }
    // Until the dialog has laid itself out, the contents stand centred in the room the title needs
    // (the template's caption may give way to a shorter title): an even margin on both sides.
    const int left = needed > contentsWidth_ ? (needed - contentsWidth_ + 1) / 2 : 0;
    // Only the difference from the margin already in force is applied, so repeated calls do not
    // add up. When a shorter title brings the margin from 3 to 0, the controls go back by 3.
    const QPoint shift(left - contentsLeft_, 0);
    contentsLeft_ = left;
    if (!shift.isNull())
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow())  // the dialog's own windows (companions, boxes) stand where they are
                child->move(child->pos() + shift);
    SetWidthKeepingCentre(contentsWidth_ + 2 * left);
}

void TemplateDialog::SetWidthKeepingCentre(int newWidth) {
    // A growth of 6 moves a placed dialog 3 pixels to the left. One that nobody has placed is only
    // resized, and its position stays open.
    const int growth = newWidth - width();
    if (growth == 0)
        return;
    setFixedSize(newWidth, height());
    // Placed by the program already (centred on a point, or over its owner): it keeps its centre.
    if (testAttribute(Qt::WA_Moved))
        move(pos() - QPoint(growth / 2, 0));
}

void TemplateDialog::WidenContents(int by) {
    if (by <= 0)
        return;
    // Must come before FitTitle, which works out the dialog's whole width from it.
    contentsWidth_ += by;
    if (FitsTitle())
        FitTitle();
    else
        setFixedSize(width() + by, height());
}

TemplateDialog::~TemplateDialog() = default;

QRect TemplateDialog::MapDialogRect(const QRect& units) const {
    return platform::MapDialogRect(units, baseUnits_);
}

void TemplateDialog::BuildControls() {
    int group = 0;
    controls_.reserve(template_.controls.size());
    for (const ControlTemplate& control : template_.controls) {
        // A control with the group style opens a new group that lasts until the next such control;
        // those before the first one are in group 0.
        if (control.style & kGroup)
            ++group;
        QWidget* widget = MakeControl(control);
        // The entry is kept as a pointer into template_.controls, so that list must not change or
        // move while the dialog lives.
        controls_.push_back({&control, widget, group});
        // The first control with the default style and an id of its own is the one that Enter
        // falls back on.
        if (control.id != kIdStatic && control.id != 0 && !defaultId_ && (control.style & kDefault))
            defaultId_ = control.id;
    }
    // Radio buttons are exclusive within their group only, not among all the dialog's buttons.
    std::map<int, QButtonGroup*> byGroup;
    for (const auto& info : controls_) {
        auto* radio = qobject_cast<QRadioButton*>(info.widget);
        if (!radio)
            continue;
        // A reference into the map: the group made below is found again by the next radio button
        // with the same number.
        QButtonGroup*& buttons = byGroup[info.group];
        if (!buttons) {
            buttons = new QButtonGroup(this);
            buttons->setExclusive(true);
            groups_.push_back(buttons);
        }
        buttons->addButton(radio);
    }
    // Group boxes are drawn beneath the controls they frame and never catch their clicks.
    for (const auto& info : controls_)
        if (info.source->kind == ControlKind::GroupBox)
            info.widget->lower();
}

// A control is made in three steps: its widget of the template's kind (with what the kind takes from
// the style), its text and place, then how it takes the focus and the mouse and whether it starts
// disabled or hidden; the dialog then hears its notifications.
QWidget* TemplateDialog::MakeControl(const ControlTemplate& control) {
    // The place is handed on by reference, since a combo box cuts its height to one line and a
    // picture brings its own size.
    QRect place = MapDialogRect(QRect(control.x, control.y, control.cx, control.cy));
    bool isStatic = false;
    QWidget* widget = NewControlWidget(control, place, isStatic);
    PlaceControl(widget, control, place);
    SetControlInput(widget, control, isStatic);
    // Connected last, so that the template's own texts, set in PlaceControl, are not reported as
    // changes.
    Connect(widget, control.id);
    return widget;
}

QWidget* TemplateDialog::NewControlWidget(const ControlTemplate& control, QRect& place, bool& isStatic) {
    switch (control.kind) {
        case ControlKind::PushButton: {
            auto* button = new QPushButton(this);
            // The dialog handles Enter itself; Qt's automatic default buttons would take it first.
            button->setAutoDefault(false);
            button->setDefault((control.style & kDefault) != 0);
            return button;
        }
        case ControlKind::OwnerDrawButton:
            return new OwnerDrawButton(this);
        case ControlKind::CheckBox:
            return new QCheckBox(this);
        case ControlKind::RadioButton: {
            auto* radio = new QRadioButton(this);
            // Qt's automatic exclusion would span all the radio buttons with the same parent;
            // BuildControls makes one exclusive QButtonGroup for each template group instead.
            radio->setAutoExclusive(false);
            return radio;
        }
        case ControlKind::GroupBox:
            isStatic = true;
            return new TemplateGroupBox(this);
        case ControlKind::Text:
            isStatic = true;
            return NewTextLabel(control, this);
        case ControlKind::BlackFrame:
        case ControlKind::GreyFrame:
        case ControlKind::WhiteFrame:
        case ControlKind::EtchedFrame:
        case ControlKind::BlackRect:
        case ControlKind::GreyRect:
        case ControlKind::WhiteRect:
            isStatic = true;
            return new StaticShape(control.kind, this);
        case ControlKind::Icon:
        case ControlKind::Picture:
            isStatic = true;
            return NewPictureLabel(control, this, place);
        case ControlKind::Edit:
            return NewEdit(control, this);
        case ControlKind::ListBox: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            // A sorted list puts new entries in their place by itself, so an entry's row need not
            // be the order in which it was added.
            list->setSortingEnabled((control.style & kSort) != 0);
            return list;
        }
        case ControlKind::ComboBox:
        case ControlKind::ComboEdit:
            return NewComboBox(control, this, font_, place);
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar: {
            auto* bar =
                new QScrollBar(control.kind == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical, this);
            bar->setRange(0, 100);
            return bar;
        }
        case ControlKind::ProgressBar: {
            auto* bar = new QProgressBar(this);
            bar->setRange(0, 100);
            bar->setValue(0);
            bar->setTextVisible(false);
            return bar;
        }
    }
    return nullptr;
}

void TemplateDialog::PlaceControl(QWidget* widget, const ControlTemplate& control, QRect place) {
    const QString text = QString::fromUtf8(control.text ? control.text : "");
    // The text of an icon or picture is the name of its resource. It is only stored, as a label
    // without an image would otherwise show something like "#120".
    if (control.kind != ControlKind::Icon && control.kind != ControlKind::Picture)
        SetControlText(widget, text);
    else
        widget->setProperty(kTextProperty, text);
    // Qt's check marks take more room than the original's, so a caption written to fit would be cut:
    // the box grows to its text, as far as the dialog's right edge.
    if (control.kind == ControlKind::CheckBox || control.kind == ControlKind::RadioButton) {
        // With the control at 200 in a dialog 300 wide there is room for 100: a caption that needs
        // 90 widens a box of 80 to 90, and one that needs 130 gets 100. The box is never made
        // narrower than the template says.
        const int room = width() - place.x();
        place.setWidth(std::max(place.width(), std::min(widget->sizeHint().width(), room)));
    }
    widget->setGeometry(place);
    widget->setProperty(kIdProperty, control.id);
    // Controls with kIdStatic share that id, so a name made from it would not tell them apart.
    if (control.id != kIdStatic)
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
}

void TemplateDialog::SetControlInput(QWidget* widget, const ControlTemplate& control, bool isStatic) {
    if (isStatic) {
        widget->setFocusPolicy(Qt::NoFocus);
        // Statics let the mouse through to the dialog, which draws and picks on panes beneath them;
        // a notifying static reports its clicks instead.
        if (control.style & kNotify)
            widget->installEventFilter(this);
        else
            widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    } else if (control.style & kNoTabStop) {
        // Left out of the tab order, but a click still gives it the focus.
        widget->setFocusPolicy(Qt::ClickFocus);
    } else {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    if (control.style & kDisabled)
        widget->setEnabled(false);
    // Hidden explicitly, so it stays hidden when the dialog is shown and FocusFirstTabStop passes
    // it over.
    if (control.style & kHidden)
        widget->setVisible(false);
}

// Turns each widget's signals into commands with the control's id. Labels and frames match none of
// the branches; those with the notify style report through eventFilter.
void TemplateDialog::Connect(QWidget* widget, int id) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] { SendCommand(id, Notify::Clicked); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Qt sends this signal for texts set by the program too, so SetDlgItemText and a loading
        // UpdateData can run the Changed handler. A handler that sets a field's text must reckon
        // with being called again.
        connect(edit, &QLineEdit::textChanged, this, [this, id] { SendCommand(id, Notify::Changed); });
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(multi, &QPlainTextEdit::textChanged, this, [this, id] { SendCommand(id, Notify::Changed); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // Sent only when the user picks an entry, even the one already selected; a selection made
        // by the program gives no command.
        connect(combo, &QComboBox::activated, this, [this, id] { SendCommand(id, Notify::SelChange); });
    } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // Unlike the combo box's signal, this one also follows changes made by the program, which
        // is why the list operations below block signals while they work.
        connect(list, &QListWidget::itemSelectionChanged, this,
                [this, id] { SendCommand(id, Notify::SelChange); });
        connect(list, &QListWidget::itemDoubleClicked, this,
                [this, id] { SendCommand(id, Notify::DoubleClicked); });
    } else if (auto* bar = qobject_cast<QScrollBar*>(widget)) {
        const bool horizontal = bar->orientation() == Qt::Horizontal;
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, bar, horizontal](int action) { OnScroll(bar, action, horizontal); });
        // The end of a drag is not one of Qt's slider actions, so it is passed on as -1, which
        // OnScroll turns into ThumbPosition.
        connect(bar, &QAbstractSlider::sliderReleased, this,
                [this, bar, horizontal] { OnScroll(bar, -1, horizontal); });
    }
}

void TemplateDialog::OnScroll(QScrollBar* bar, int action, bool horizontal) {
    ScrollCode code;
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            code = ScrollCode::LineUp;
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            code = ScrollCode::LineDown;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = ScrollCode::PageUp;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = ScrollCode::PageDown;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = ScrollCode::Top;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = ScrollCode::Bottom;
            break;
        case QAbstractSlider::SliderMove:
            code = ScrollCode::ThumbTrack;
            break;
        case -1:
            code = ScrollCode::ThumbPosition;
            break;
        default:
            return;
    }
    // Qt announces an action after moving the slider position but before it updates the value;
    // value() would still give the old position here.
    if (horizontal)
        OnHScroll(code, bar->sliderPosition(), bar);
    else
        OnVScroll(code, bar->sliderPosition(), bar);
}

// ---------------------------------------------------------------------------------------------
// Controls by id

const TemplateDialog::ControlInfo* TemplateDialog::Info(int id) const {
    // kIdStatic does not tell one control from another, so it finds nothing. Where another id
    // occurs twice, the first in template order is taken.
    if (id == kIdStatic)
        return nullptr;
    for (const auto& info : controls_)
        if (info.source->id == id)
            return &info;
    return nullptr;
}

TemplateDialog::ControlInfo* TemplateDialog::Info(const QWidget* widget) {
    for (auto& info : controls_)
        if (info.widget == widget)
            return &info;
    return nullptr;
}

QWidget* TemplateDialog::GetDlgItem(int id) const {
    const ControlInfo* info = Info(id);
    return info ? info->widget : nullptr;
}

// Gives 0 for a null pointer and for a widget that carries no id.
int TemplateDialog::GetDlgCtrlID(const QWidget* control) {
    if (!control)
        return 0;
    const QVariant id = control->property(kIdProperty);
    return id.isValid() ? id.toInt() : 0;
}

QRect TemplateDialog::DlgItemRect(int id) const {
    const QWidget* w = GetDlgItem(id);
    return w ? w->geometry() : QRect();
}

// Puts the program's own widget in the place of the one made from the template, under the same id.
// The new one takes over the geometry, text, focus policy, state and tab position, and the old one
// is deleted, so pointers to it taken earlier must not be used afterwards.
bool TemplateDialog::Attach(int id, QWidget& control) {
    const ControlInfo* found = Info(id);
    if (!found)
        return false;
    ControlInfo& info = const_cast<ControlInfo&>(*found);
    QWidget* old = info.widget;
    if (old == &control)
        return true;
    // Noted while the old widget still exists, because deleting it takes the focus away.
    const bool hadFocus = focusWidget() == old;
    // Qt hides a widget when it gets a new parent; its visibility is set again below from that of
    // the old one.
    control.setParent(this);
    control.setGeometry(old->geometry());
    control.setProperty(kIdProperty, id);
    control.setObjectName(old->objectName());
    control.setFocusPolicy(old->focusPolicy());
    control.setEnabled(old->isEnabled());
    if (old->testAttribute(Qt::WA_TransparentForMouseEvents))
        control.setAttribute(Qt::WA_TransparentForMouseEvents);
    SetControlText(&control, ControlText(old));
    control.stackUnder(old);
    // Placed right after the old widget in the tab order, it inherits that position once the old
    // one is gone.
    QWidget::setTabOrder(old, &control);
    control.setVisible(!old->isHidden());
    // The entry points to the new widget before the old one is deleted, so lookups never meet a
    // dead pointer. The signals are connected after the text was copied, so the copy is not
    // reported as a change.
    info.widget = &control;
    Connect(&control, id);
    delete old;
    if (hadFocus)
        control.setFocus(Qt::OtherFocusReason);
    return true;
}

void TemplateDialog::SetDlgItemText(int id, const std::string& text) {
    SetControlText(GetDlgItem(id), QString::fromStdString(text));
}

std::string TemplateDialog::GetDlgItemText(int id) const { return ControlText(GetDlgItem(id)).toStdString(); }

// State 0 clears, 2 gives a check box its partly checked state, and other values check it. For a
// radio button anything but 0 checks it.
void TemplateDialog::CheckDlgButton(int id, int state) {
    auto* button = DlgItem<QAbstractButton>(id);
    if (!button)
        return;
    if (auto* check = qobject_cast<QCheckBox*>(button)) {
        // The third state is enabled only when it is asked for, and it stays enabled: from then on
        // the user's clicks pass through it as well.
        if (state == 2)
            check->setTristate(true);
        check->setCheckState(state == 0 ? Qt::Unchecked : state == 2 ? Qt::PartiallyChecked : Qt::Checked);
    } else if (button->isCheckable()) {
        SetRadio(button, state != 0);
    }
}

int TemplateDialog::IsDlgButtonChecked(int id) const {
    auto* button = DlgItem<QAbstractButton>(id);
    if (!button)
        return 0;
    if (auto* check = qobject_cast<QCheckBox*>(button))
        return check->checkState() == Qt::Checked ? 1 : check->checkState() == Qt::PartiallyChecked ? 2 : 0;
    return button->isChecked() ? 1 : 0;
}

// The range runs in template order from firstId to lastId, not by the value of the ids. For 101 to
// 103 with 102 chosen, 101 and 103 are cleared first and 102 is checked at the end.
void TemplateDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    bool inRange = false;
    for (const auto& info : controls_) {
        if (info.source->id == firstId)
            inRange = true;
        if (inRange)
            if (auto* button = qobject_cast<QAbstractButton*>(info.widget); button && button->isCheckable())
                if (info.source->id != checkId)
                    SetRadio(button, false);
        // Tested after the control was handled, so lastId itself belongs to the range.
        if (inRange && info.source->id == lastId)
            break;
    }
    if (auto* button = DlgItem<QAbstractButton>(checkId))
        SetRadio(button, true);
}

// Walks the same range as CheckRadioButton and gives the id of the first checked button, or 0 when
// none is checked.
int TemplateDialog::GetCheckedRadioButton(int firstId, int lastId) const {
    bool inRange = false;
    for (const auto& info : controls_) {
        if (info.source->id == firstId)
            inRange = true;
        if (inRange)
            if (auto* button = qobject_cast<QAbstractButton*>(info.widget); button && button->isChecked())
                return info.source->id;
        if (inRange && info.source->id == lastId)
            break;
    }
    return 0;
}

void TemplateDialog::EnableDlgItem(int id, bool enable) {
    if (QWidget* w = GetDlgItem(id))
        w->setEnabled(enable);
}

void TemplateDialog::ShowDlgItem(int id, bool show) {
    if (QWidget* w = GetDlgItem(id))
        w->setVisible(show);
}

void TemplateDialog::GotoDlgCtrl(int id) {
    if (QWidget* w = GetDlgItem(id)) {
        w->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
    }
}

void TemplateDialog::AddString(int id, const std::string& text) {
    const QString entry = QString::fromStdString(text);
    QWidget* w = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // Adding to an empty list can change the current entry; with signals blocked, filling it
        // is not announced.
        const QSignalBlocker quiet(combo);
        int at = combo->count();
        if (combo->property("sorted").toBool()) {
            at = 0;
            // Goes past the entries that sort before the new one or equal it, without regard to
            // case: "Beta" added to "alfa", "beta", "gamma" lands at position 2. Equal entries
            // thus keep the order in which they were added.
            while (at < combo->count() &&
                   QString::compare(combo->itemText(at), entry, Qt::CaseInsensitive) <= 0)
                ++at;
        }
        combo->insertItem(at, entry);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const QSignalBlocker quiet(list);
        list->addItem(entry);
    }
}

void TemplateDialog::ResetContent(int id) {
    QWidget* w = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const QSignalBlocker quiet(list);
        list->clear();
    }
}

void TemplateDialog::SetCurSel(int id, int index) {
    QWidget* w = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker quiet(combo);
        // An index outside the list, negative or too large, means no selection.
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const QSignalBlocker quiet(list);
        if (index >= 0 && index < list->count()) {
            list->setCurrentRow(index);
        } else {
            // Both are cleared: GetCurSel reads the selection, and a current row left behind would
            // still be the place where the arrow keys go on.
            list->clearSelection();
            list->setCurrentRow(-1);
        }
    }
}

int TemplateDialog::GetCurSel(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentIndex();
    if (auto* list = qobject_cast<QListWidget*>(w)) {
        // The selection is asked, not the current row, because a list can have a current row while
        // nothing is selected.
        const auto selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    }
    return -1;
}

int TemplateDialog::GetCount(int id) const {
    QWidget* w = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->count();
    if (auto* list = qobject_cast<QListWidget*>(w))
        return list->count();
    return 0;
}

std::string TemplateDialog::GetItemText(int id, int index) const {
    QWidget* w = GetDlgItem(id);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->itemText(index).toStdString();
    if (auto* list = qobject_cast<QListWidget*>(w))
        if (QListWidgetItem* item = list->item(index))
            return item->text().toStdString();
    return {};
}

void TemplateDialog::SetWindowText(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }
std::string TemplateDialog::GetWindowText() const { return windowTitle().toStdString(); }

// With true the controls are read into the variables, with false the variables are shown in the
// controls. The result is false when a field was refused, which happens only while reading.
bool TemplateDialog::UpdateData(bool saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

// ---------------------------------------------------------------------------------------------
// Placement

void TemplateDialog::CentreOnScreen() {
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    const QRect area = where->geometry();
    // The size includes the window's frame, so the title bar counts in the centring. On a screen
    // that starts at 1920 and is 1920 wide, a window of 400 goes to 1920 + 760 = 2680.
    const QSize size = frameGeometry().size();
    move(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2);
}

// Looks for an owner in turn: the widget given, the parent's window, the active window if it is
// not this dialog, then the main window. With none of them the dialog is centred on the screen.
void TemplateDialog::CenterOnOwner(QWidget* other) {
    QWidget* owner = other;
    if (!owner && parentWidget())
        owner = parentWidget()->window();
    if (!owner) {
        QWidget* active = QApplication::activeWindow();
        if (active && active != this)
            owner = active;
    }
    // A dialog without a parent belongs to the program's main window, as the original framework
    // gave it one: no window may be active at all (one closed a moment ago, the window manager has
    // not yet activated another).
    if (!owner || !owner->isVisible())
        owner = ProgramMainWindow();
    if (!owner) {
        CentreOnScreen();
        return;
    }
    KeepCentredOverOwner(this, owner);
}

// ---------------------------------------------------------------------------------------------
// Commands and the modal run

void TemplateDialog::OnCommand(int id, std::function<void()> handler, Notify code) {
    // There is one handler for each pair of id and notification; registering again replaces the
    // earlier one.
    handlers_[{id, code}] = std::move(handler);
}

// Runs the handler registered for this id and notification, and gives true when something
// answered. A handler takes the place of the default: one for IDOK must call OnOK or EndDialog
// itself if the dialog is to end.
bool TemplateDialog::SendCommand(int id, Notify code) {
    if (auto handler = handlers_.find({id, code}); handler != handlers_.end()) {
        // A copy: the handler may register handlers itself.
        auto call = handler->second;
        call();
        return true;
    }
    // Only clicks have default answers; a change or selection without a handler is dropped.
    if (code != Notify::Clicked)
        return false;
    switch (id) {
        case IDOK:
            OnOK();
            return true;
        case IDCANCEL:
            OnCancel();
            return true;
        case kIdHelp:
            OnHelp();
            return true;
        default:
            return false;
    }
}

void TemplateDialog::SetHelpHandler(std::function<void(unsigned)> handler) {
    HelpHandler() = std::move(handler);
}

void TemplateDialog::RequestHelp(unsigned context) {
    if (HelpHandler())
        HelpHandler()(context);
    else
        ShowHelpContext(context);
}

int TemplateDialog::DoModal() {
    ResetEnd();
    // Runs before the dialog is shown and sets initialised_, so showEvent does not set it up a
    // second time.
    InitDialog();
    return RunModal();
}

// Sets the dialog up without entering the modal run and without showing it here.
bool TemplateDialog::Create() {
    ResetEnd();
    InitDialog();
    return true;
}

// Qt's own accept and reject are turned into commands, so the registered handlers, or OnOK and
// OnCancel, decide whether the dialog really ends.
void TemplateDialog::accept() { SendCommand(IDOK); }
void TemplateDialog::reject() { SendCommand(IDCANCEL); }

void TemplateDialog::InitDialog() {
    initialised_ = true;
    laidOut_ = false;  // OnInitDialog places the controls and reads their rectangles again
    // The position is settled before OnInitDialog runs, so an override may still move the dialog.
    if (template_.style & kDialogCentred) {
        // Centred over the program's window, which is where the student looks.
        CenterOnOwner();
    } else if (template_.x != 0 || template_.y != 0) {
        QPoint origin;
        if (parentWidget())
            origin = parentWidget()->mapToGlobal(QPoint(0, 0));
        // The template's position is in its own units, counted from the parent's corner. With base
        // units of 7 by 16, (20, 10) lies 35 pixels to the right and 20 down. A position of (0, 0)
        // moves nothing.
        move(origin + QPoint(MulDiv(template_.x, baseUnits_.cx, 4), MulDiv(template_.y, baseUnits_.cy, 8)));
    }
    // An override answers false when it has set the focus itself; the first tab stop then leaves
    // it alone.
    const bool focus = OnInitDialog();
    laidOut_ = true;
    if (focus)
        FocusFirstTabStop();
}

void TemplateDialog::FocusFirstTabStop() {
    for (const auto& info : controls_) {
        QWidget* w = info.widget;
        // Asks isHidden rather than isVisible: the dialog itself is usually not on the screen yet,
        // so none of its controls would count as visible. Controls that take the focus only by a
        // click are passed over.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TemplateDialog::HandleEnter() {
    QWidget* focus = focusWidget();
    // A focused push button of the template answers Enter itself, ahead of the default button.
    // When it is disabled, the key does nothing.
    if (auto* push = qobject_cast<QPushButton*>(focus); push && Info(focus)) {
        if (push->isEnabled())
            SendCommand(GetDlgCtrlID(push));
        return;
    }
    if (defaultId_ != 0) {
        QWidget* button = GetDlgItem(defaultId_);
        // A disabled default button swallows Enter, so the key cannot start what a click could
        // not.
        if (!button || button->isEnabled())
            SendCommand(defaultId_);
        return;
    }
    // With no default button in the template, Enter counts as OK.
    SendCommand(IDOK);
}

// ---------------------------------------------------------------------------------------------
// The original's operations: defaults

bool TemplateDialog::OnInitDialog() {
    // Fills the controls from the variables; an override that leaves this out has to load its
    // controls itself.
    UpdateData(false);
    return true;
}

void TemplateDialog::DoDataExchange(DataExchange&) {}

void TemplateDialog::OnOK() {
    // When a field is refused the dialog stays open, with the message already shown and the focus
    // on that field.
    if (!UpdateData(true))
        return;
    EndDialog(IDOK);
}

void TemplateDialog::OnCancel() { EndDialog(IDCANCEL); }
// The help topic is the template's id added to a fixed base: template 130 asks for 0x20082.
void TemplateDialog::OnHelp() { RequestHelp(0x20000u + static_cast<unsigned>(template_.id)); }
void TemplateDialog::OnShowWindow(bool) {}
void TemplateDialog::OnActivate(bool) {}

void TemplateDialog::OnDrawItem(int, DrawItemData& data) {
    if (auto* owner = qobject_cast<OwnerDrawButton*>(data.control))
        owner->DrawItem(data);
}

void TemplateDialog::OnPaint(QPainter&) {}
void TemplateDialog::OnMouseMove(const QPoint&, Qt::MouseButtons) {}
void TemplateDialog::OnLButtonDown(const QPoint&) {}
void TemplateDialog::OnLButtonUp(const QPoint&) {}
void TemplateDialog::OnLButtonDblClk(const QPoint&) {}
void TemplateDialog::OnRButtonDown(const QPoint&) {}
void TemplateDialog::OnHScroll(ScrollCode, int, QScrollBar*) {}
void TemplateDialog::OnVScroll(ScrollCode, int, QScrollBar*) {}
void TemplateDialog::OnTimer(int) {}

void TemplateDialog::SetTimer(int id, int milliseconds) {
    // Setting an id that is already running restarts the same timer with the new interval. A
    // negative interval counts as 0.
    auto& timer = timers_[id];
    if (!timer)
        timer = std::make_unique<QBasicTimer>();
    timer->start(std::max(0, milliseconds), this);
}

void TemplateDialog::KillTimer(int id) {
    if (auto timer = timers_.find(id); timer != timers_.end())
        timer->second->stop();
}

// ---------------------------------------------------------------------------------------------
// Qt events

void TemplateDialog::showEvent(QShowEvent* event) {
    // Covers a dialog that is shown without DoModal or Create.
    if (!initialised_)
        InitDialog();
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance when the window is minimised
    // and restored; OnShowWindow hears only of showing and hiding by the program.
    if (!event->spontaneous())
        OnShowWindow(true);
}

void TemplateDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        OnShowWindow(false);
}

void TemplateDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    OnPaint(painter);
}

void TemplateDialog::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->position().toPoint(), event->buttons());
}

void TemplateDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(event->position().toPoint());
}

void TemplateDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
}

void TemplateDialog::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}

void TemplateDialog::keyPressEvent(QKeyEvent* event) {
    // The keypad mark is dropped so that Enter on the numeric keypad counts as a plain Enter. With
    // Shift, Ctrl or Alt held, the keys below are left to QDialog.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        HandleEnter();
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        SendCommand(IDCANCEL);
        event->accept();
        return;
    }
    // F1 asks for the dialog's help, as its "Ayuda" button does (and the main windows' F1 and help
    // menus): a modal dialog keeps the key from the main window's shortcut.
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_F1) {
        SendCommand(kIdHelp);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TemplateDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        OnActivate(isActiveWindow());
    else if (event->type() == QEvent::WindowTitleChange)
        FitTitle();
}

// Gives the static controls with the notify style their clicks. The press is swallowed, and the
// command goes out when the left button is released inside the control, so dragging off it
// cancels. A double click comes as press, release, double click, release, and so sends Clicked,
// DoubleClicked and Clicked again.
bool TemplateDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool release = event->type() == QEvent::MouseButtonRelease;
    const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
    if (widget && widget->parentWidget() == this && event->type() == QEvent::MouseButtonPress)
        return true;  // the static's own click, not the dialog's
    if (widget && widget->parentWidget() == this && (release || doubleClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
            SendCommand(GetDlgCtrlID(widget), release ? Notify::Clicked : Notify::DoubleClicked);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TemplateDialog::timerEvent(QTimerEvent* event) {
    for (const auto& [id, timer] : timers_) {
        if (timer->timerId() == event->timerId()) {
            OnTimer(id);
            // Leaves at once after OnTimer, which may itself add to timers_ through SetTimer while
            // this loop stands on one of its entries.
            return;
        }
    }
    QDialog::timerEvent(event);
}

}  // namespace platform
