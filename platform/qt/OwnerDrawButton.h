#pragma once
// Owner-drawn buttons. An owner-drawn control paints nothing itself: on every paint it hands the
// painter, its rectangle and its state to its dialog (TemplateDialog::OnDrawItem), whose default
// passes them on to the control's own DrawItem. A dialog that wants to change a control's captions
// just before it is drawn overrides OnDrawItem, sets them and calls the control's DrawItem.
//
// CBitmapButton is the framework's picture button: up to four pictures by name or id, for the
// normal, pressed, focused and disabled looks, each drawn over the whole button.
#include <QAbstractButton>
#include <QImage>
#include <string_view>

class QPainter;

namespace platform {

class TemplateDialog;

// Item state bits of an owner-drawn control.
inline constexpr unsigned ODS_SELECTED = 0x0001;
inline constexpr unsigned ODS_GRAYED = 0x0002;
inline constexpr unsigned ODS_DISABLED = 0x0004;
inline constexpr unsigned ODS_CHECKED = 0x0008;
inline constexpr unsigned ODS_FOCUS = 0x0010;

struct DrawItemData {
    QPainter& painter;
    int controlId;
    unsigned itemState;
    QRect itemRect;  // the control's client rectangle
    QWidget* control;
};

class OwnerDrawButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit OwnerDrawButton(QWidget* parent = nullptr);

    // Draws the control; the default draws nothing.
    virtual void DrawItem(DrawItemData& data);
    // The item state the control is drawn with now: selected while pressed, focus, disabled.
    unsigned ItemState() const;
    int ControlId() const;

protected:
    // Called before every drawing, as the background was erased before the original's drawing.
    virtual void EraseBackground(QPainter& painter);
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;
};

class CBitmapButton : public OwnerDrawButton {
    Q_OBJECT
public:
    explicit CBitmapButton(QWidget* parent = nullptr);

    // Loads the pictures by name; the normal one is required, empty names load nothing. Returns
    // false (and keeps no picture) when the normal picture does not exist.
    bool LoadBitmaps(std::string_view normal, std::string_view selected = {}, std::string_view focused = {},
                     std::string_view disabled = {});
    bool LoadBitmaps(int normal, int selected = 0, int focused = 0, int disabled = 0);
    // Attaches itself to control id of the dialog and loads the pictures named after the control's
    // text with "U", "D", "F" and "X" appended; false when the control is missing or the "U" or "D"
    // picture is.
    bool AutoLoad(int id, TemplateDialog& dialog);
    // Resizes the button to its normal picture.
    void SizeToContent();

    void DrawItem(DrawItemData& data) override;

private:
    void Store(QImage normal, QImage selected, QImage focused, QImage disabled);
    // The loading behind both LoadBitmaps, for pictures named by id or by name.
    template <typename Key>
    bool LoadAll(Key normal, Key selected, Key focused, Key disabled);

    QImage normal_, selected_, focused_, disabled_;
};

}  // namespace platform
