#pragma once
// Dialog templates: a dialog is described by a table of controls (id, kind, text, x, y, width,
// height in dialog units, style) and built from it by TemplateDialog. Dialog units are the
// original platform's: a horizontal unit is a quarter and a vertical unit an eighth of the dialog
// font's base units (its average character width and its character height), so a layout keeps its
// proportions to the text whatever font the machine substitutes.
//
// A template is static data, written once per dialog beside the dialog's class:
//
//     constexpr platform::ControlTemplate kControls[] = {
//         {1, platform::ControlKind::PushButton, "Aceptar", 129, 6, 50, 14, platform::kDefault},
//         {platform::kIdStatic, platform::ControlKind::Text, "Lado:", 10, 7, 111, 34},
//     };
//     constexpr platform::DialogTemplate kTemplate{289, "Acciones repartidas en los lados", 185, 92,
//     kControls};
#include <QFont>
#include <QRect>
#include <span>

namespace platform {

// The id of controls that are never addressed (labels, frames); several controls may share it.
inline constexpr int kIdStatic = -1;

enum class ControlKind {
    PushButton,       // a plain push button; kDefault makes it the default button
    OwnerDrawButton,  // drawn by the dialog or by the control class attached to it
    CheckBox,         // automatic check box
    RadioButton,      // automatic radio button; kGroup starts a group
    GroupBox,         // frame with a title
    Text,             // static text: left aligned and word-wrapped unless kCentre, kRight or kNoWrap
    BlackFrame,       // static frames and rectangles, often hidden and used as drawing panes
    GreyFrame,
    WhiteFrame,
    EtchedFrame,
    BlackRect,
    GreyRect,
    WhiteRect,
    Icon,        // static icon; text "#id" names the icon, the control takes the icon's size
    Picture,     // static bitmap; text "#id" names the bitmap, the control takes the bitmap's size
    Edit,        // edit box; kMultiLine, kReadOnly, kNumber, kPassword
    ListBox,     // single-selection list; kSort, kNotify
    ComboBox,    // drop-down list (no edit); the height includes the dropped list, as in the original
    ComboEdit,   // drop-down combo box with an edit field
    HScrollBar,  // scroll bars: the dialog moves the thumb itself in OnHScroll / OnVScroll
    VScrollBar,
    ProgressBar,
};

// Control style flags.
inline constexpr unsigned kHidden = 1u << 0;
inline constexpr unsigned kDisabled = 1u << 1;
inline constexpr unsigned kDefault = 1u << 2;      // default push button
inline constexpr unsigned kGroup = 1u << 3;        // first control of a group (radio buttons)
inline constexpr unsigned kNoTabStop = 1u << 4;    // not reached with Tab and given focus only on click
inline constexpr unsigned kCentre = 1u << 5;       // text centred horizontally
inline constexpr unsigned kRight = 1u << 6;        // text aligned right
inline constexpr unsigned kCentreImage = 1u << 7;  // static text centred vertically, one line
inline constexpr unsigned kNoWrap = 1u << 8;       // static text on one line, cut at the right edge
inline constexpr unsigned kSunken = 1u << 9;       // sunken edge (statics, edits, lists)
inline constexpr unsigned kBorder = 1u << 10;      // thin black border
inline constexpr unsigned kNotify = 1u << 11;      // statics and lists report clicks and double clicks
inline constexpr unsigned kSort = 1u << 12;        // list and combo entries kept sorted
inline constexpr unsigned kMultiLine = 1u << 13;   // edit with several lines
inline constexpr unsigned kReadOnly = 1u << 14;
inline constexpr unsigned kNumber = 1u << 15;  // edit accepts digits only
inline constexpr unsigned kPassword = 1u << 16;
inline constexpr unsigned kVScroll = 1u << 17;
inline constexpr unsigned kHScroll = 1u << 18;
inline constexpr unsigned kNoPrefix = 1u << 19;  // '&' in a static text is shown, not a mnemonic

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char* text;  // UTF-8 caption; "#id" names the picture of Icon and Picture controls
    int x, y, cx, cy;  // dialog units
    unsigned style = 0;
};

// Dialog style flags.
inline constexpr unsigned kDialogChild = 1u << 0;    // a page inside another window: no caption or frame
inline constexpr unsigned kDialogCentred = 1u << 1;  // centred over its owner at creation

struct DialogTemplate {
    int id;               // the template's resource id; help context 0x20000 + id
    const char* caption;  // UTF-8 window title
    int cx, cy;           // client size in dialog units
    std::span<const ControlTemplate> controls;
    unsigned style = 0;
    const char* fontFace = "MS Sans Serif";
    int fontPoints = 8;
    int x = 0, y = 0;  // position in dialog units relative to the owner, when not centred
};

// A dialog's base units in pixels: average character width and character height of its font.
struct DialogBaseUnits {
    int cx = 6;
    int cy = 13;
};

// The font a template asks for, on this machine. Faces of the original platform are mapped to
// installed fonts with the same proportions; the size follows the screen's logical resolution.
QFont TemplateFont(const char* face, int points);
// Base units measured from a font as the original platform measured them: the width of the 52
// letters A-Z a-z averaged and rounded, and the font's character height.
DialogBaseUnits BaseUnitsOf(const QFont& font);

// (a * b) / c rounded half away from zero, the original's conversion helper; 0 when c is 0.
int MulDiv(int a, int b, int c);
// A rectangle in dialog units converted to pixels the way controls are created: position and size
// each converted on their own.
QRect MapDialogRect(const QRect& units, const DialogBaseUnits& base);

}  // namespace platform
