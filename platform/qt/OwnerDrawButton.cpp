/*
 * Turns a Qt button's paint events into draw requests and paints picture buttons by state. A paint
 * gathers painter, id, state bits and rectangle into one DrawItemData, which goes to the parent
 * dialog or, under any other parent, straight to the button's own DrawItem. The picture button
 * overrides that last step and chooses among four stored images. They are replaced together, so a
 * failed load of the normal picture clears the earlier set.
 */
#include "platform/qt/OwnerDrawButton.h"

#include <QPainter>
#include <string>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/TemplateDialog.h"

namespace platform {

OwnerDrawButton::OwnerDrawButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void OwnerDrawButton::DrawItem(DrawItemData&) {}

// The bits add up: a button held down with the focus gives 0x0001 | 0x0010 = 0x0011. ODS_SELECTED
// means pressed here; a checked state has its own bit.
unsigned OwnerDrawButton::ItemState() const {
    unsigned state = 0;
    if (isDown())
        state |= ODS_SELECTED;
    if (hasFocus())
        state |= ODS_FOCUS;
    if (!isEnabled())
        state |= ODS_DISABLED;
    if (isCheckable() && isChecked())
        state |= ODS_CHECKED;
    return state;
}

int OwnerDrawButton::ControlId() const { return TemplateDialog::GetDlgCtrlID(this); }

void OwnerDrawButton::EraseBackground(QPainter&) {}

void OwnerDrawButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    EraseBackground(painter);
    DrawItemData data{painter, ControlId(), ItemState(), rect(), this};
    if (auto* dialog = qobject_cast<TemplateDialog*>(parentWidget()))
        dialog->OnDrawItem(data.controlId, data);
    else
        DrawItem(data);
}

QSize OwnerDrawButton::sizeHint() const { return size().isValid() ? size() : QSize(75, 23); }

// ---------------------------------------------------------------------------------------------

CBitmapButton::CBitmapButton(QWidget* parent) : OwnerDrawButton(parent) {}

void CBitmapButton::Store(QImage normal, QImage selected, QImage focused, QImage disabled) {
    // The pictures follow the button-colour convention, so they sit on the face of any palette.
    const ButtonColours colours = SystemButtonColours();
    normal_ = MapToButtonColours(normal, colours);
    selected_ = MapToButtonColours(selected, colours);
    focused_ = MapToButtonColours(focused, colours);
    disabled_ = MapToButtonColours(disabled, colours);
    update();
}

template <typename Key>
bool CBitmapButton::LoadAll(Key normal, Key selected, Key focused, Key disabled) {
    QImage up = LoadBitmap(normal);
    if (up.isNull()) {
        Store({}, {}, {}, {});
        return false;
    }
    Store(up, LoadBitmap(selected), LoadBitmap(focused), LoadBitmap(disabled));
    return true;
}

bool CBitmapButton::LoadBitmaps(std::string_view normal, std::string_view selected, std::string_view focused,
                                std::string_view disabled) {
    return LoadAll(normal, selected, focused, disabled);
}

bool CBitmapButton::LoadBitmaps(int normal, int selected, int focused, int disabled) {
    return LoadAll(normal, selected, focused, disabled);
}

bool CBitmapButton::AutoLoad(int id, TemplateDialog& dialog) {
    if (!dialog.Attach(id, *this))
        return false;
    // Read after Attach, since the picture names come from the control's text: "Play" asks for
    // PlayU, PlayD, PlayF and PlayX.
    const std::string name = text().toStdString();
    const bool loaded = LoadBitmaps(name + "U", name + "D", name + "F", name + "X");
    // Without a pressed picture the result is false too, though the normal one stays stored and
    // the button keeps its size.
    if (!loaded || selected_.isNull())
        return false;
    SizeToContent();
    return true;
}

void CBitmapButton::SizeToContent() {
    if (!normal_.isNull())
        resize(normal_.size());
}

void CBitmapButton::DrawItem(DrawItemData& data) {
    // The first state that has a picture wins: pressed, then focus, then disabled. With 0x0011 and
    // no pressed picture the focused one is drawn, and with neither of them the normal one.
    const QImage* picture = &normal_;
    if ((data.itemState & ODS_SELECTED) && !selected_.isNull())
        picture = &selected_;
    else if ((data.itemState & ODS_FOCUS) && !focused_.isNull())
        picture = &focused_;
    else if ((data.itemState & ODS_DISABLED) && !disabled_.isNull())
        picture = &disabled_;
    if (!picture->isNull())
        data.painter.drawImage(data.itemRect.topLeft(), *picture);
}

}  // namespace platform
