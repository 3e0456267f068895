/*
 * Paints two owner-drawn controls from bitmap ids and the system button colours captured when each
 * is constructed. CImageButton works ahead: LoadBitmaps turns the id into two finished images and
 * a fixed position, and painting reads those stored results, so a new id shows nothing until it
 * has run. CPictureButton stores no image: every paint loads the picture from the current id,
 * combines it with the pixels already there and then puts the labels on top. Both get their raised
 * and sunken look from one edge helper, by swapping the light and dark colours.
 */
#include "shell/ui/ImageButton.h"

#include <QPainter>
#include <algorithm>

#include "shell/ui/ShellBitmaps.h"

using platform::DrawItemData;
using platform::ODS_DISABLED;
using platform::ODS_FOCUS;
using platform::ODS_SELECTED;

namespace {

// The original's two-colour raised or sunken edge: top and left lines in one colour, bottom and
// right lines (the full length) in the other.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    // The top and left lines stop one pixel short, so the top right and bottom left corners take
    // the second colour. For a 10 by 6 rectangle at (0, 0) the top line covers x 0 to 8, and the
    // right column fills x 9 for all six rows.
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    if (w <= 0 || h <= 0)
        return;
    painter.fillRect(x, y, w - 1, 1, topLeft);
    painter.fillRect(x, y, 1, h - 1, topLeft);
    painter.fillRect(x + w - 1, y, 1, h, bottomRight);
    painter.fillRect(x, y + h - 1, w, 1, bottomRight);
}

// The colours of the disabled copy are read once per process, on the first use.
const std::pair<QColor, QColor>& DisabledColours() {
    static const std::pair<QColor, QColor> colours = [] {
        const platform::ButtonColours system = platform::SystemButtonColours();
        return std::make_pair(system.shadow, system.face);
    }();
    return colours;
}

// A rectangle from its edges, right and bottom exclusive as in the original's RECT.
QRect FromEdges(int left, int top, int right, int bottom) {
    // QRect counts its own right edge as inside, hence a plain difference for the width: edges 10
    // and 50 give 40 pixels, the last at 49.
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CImageButton

CImageButton::CImageButton(QWidget* parent)
    : platform::OwnerDrawButton(parent), m_colours(platform::SystemButtonColours()) {
    RegisterShellBitmaps();
}

CImageButton::~CImageButton() = default;

int CImageButton::LoadBitmaps(int, QWidget*) {
    // This leaves before the old images are cleared, so they and their placement survive; DrawFace
    // skips them by its own test of the id, DrawImage does not.
    if (nBitmapId == -1)
        return 0;
    m_normalImage = QImage();
    m_disabledImage = QImage();

    const QImage source = platform::LoadBitmap(nBitmapId);
    // Both images start from the unmapped source, so the disabled copy does not depend on the
    // button colours already mapped into the normal one.
    m_normalImage = platform::MapToButtonColours(source, m_colours);
    m_disabledImage = platform::DisabledCopy(source, DisabledColours().first, DisabledColours().second);

    nImageWidth = m_normalImage.width();
    nImageHeight = m_normalImage.height();
    // Without a parent the button counts as exactly the size of the image, which makes the
    // vertical margin 0.
    if (parentWidget()) {
        nButtonWidth = width();
        nButtonHeight = height();
    } else {
        nButtonWidth = nImageWidth;
        nButtonHeight = nImageHeight;
    }

    // A button 40 high with an image 18 high gives 11. An image taller than the button gives a
    // negative margin and starts above the top edge.
    const int verticalMargin = (nButtonHeight - nImageHeight) / 2;
    nImageY = verticalMargin;
    switch (nAlign) {
        case kAlignLeft:
            // Vertical margins under 3 become 2 here, but 3 on the right side. With a button 100
            // wide and an image 20 wide, a margin of 5 puts a right-aligned image at 75, a margin
            // of 1 at 77.
            nImageX = (bMarginFromHeight && verticalMargin >= 3) ? verticalMargin : 2;
            break;
        case kAlignRight:
            nImageX = nButtonWidth - nImageWidth - (bMarginFromHeight ? std::max(verticalMargin, 3) : 3);
            break;
        default:
            nImageX = (nButtonWidth - nImageWidth) / 2;
            break;
    }
    update();
    return 1;
}

void CImageButton::SetLowerCaption(CTaggedString caption) {
    LowerCaption = caption;
    update();
}

void CImageButton::SetUpperCaption(CTaggedString caption) {
    UpperCaption = caption;
    update();
}

void CImageButton::DrawItem(DrawItemData& data) {
    if (bPlainImage)
        DrawImage(data);
    else
        DrawFace(data);
}

// The comparison is with the whole state, not one bit: selected together with focus passes through
// unchanged and is drawn pressed.
unsigned CImageButton::DrawingState(unsigned itemState) { return itemState == ODS_SELECTED ? 0u : itemState; }

void CImageButton::DrawCaption(QPainter& painter, const QRect& area, const QString& text, int flags,
                               bool disabled) const {
    painter.save();
    painter.setPen(disabled ? m_colours.shadow : m_colours.text);
    painter.setBackgroundMode(Qt::TransparentMode);
    // An ampersand in the text underlines the next character instead of being printed; a literal
    // one has to be doubled.
    painter.drawText(area, flags | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
    painter.restore();
}

void CImageButton::DrawFace(DrawItemData& data) {
    QPainter& painter = data.painter;
    const unsigned state = DrawingState(data.itemState);
    const bool pressed = (state & ODS_SELECTED) != 0;
    const bool disabled = state == ODS_DISABLED;
    const QPoint offset = pressed ? QPoint(1, 1) : QPoint(0, 0);
    const QRect item = data.itemRect;

    painter.save();
    painter.fillRect(item, m_colours.face);
    // Two nested one-pixel rings make the edge; pressing swaps light and dark in both.
    const QRect inner = item.adjusted(1, 1, -1, -1);
    if (pressed) {
        Draw3dRect(painter, item, m_colours.frame, m_colours.highlight);
        Draw3dRect(painter, inner, m_colours.shadow, m_colours.face);
    } else {
        Draw3dRect(painter, item, m_colours.highlight, m_colours.frame);
        Draw3dRect(painter, inner, m_colours.face, m_colours.shadow);
    }

    if (nBitmapId != -1) {
        // The clip keeps an oversized image off the two edge rings. It lasts until the final
        // restore, so the texts drawn below are clipped as well.
        if (nImageWidth > item.width() - 2 || nImageHeight > item.height() - 2)
            painter.setClipRect(item.adjusted(2, 2, -2, -2));
        if (disabled)
            painter.drawImage(QPoint(nImageX, nImageY), m_disabledImage);
        else
            painter.drawImage(QPoint(nImageX, nImageY) + offset, m_normalImage);
    }

    const int imageRight = nImageX + nImageWidth;
    const int imageBottom = nImageY + nImageHeight;
    // Text goes in the space the image leaves free, so a centred image gets none. With a
    // left-aligned image at x 3, 20 wide, in a button 100 wide, it is centred between 23 and 99.
    if (bShowWindowText && (nAlign == kAlignLeft || nAlign == kAlignRight)) {
        QRect area = nAlign == kAlignLeft
                         ? FromEdges(imageRight, item.top(), item.left() + item.width() - 1,
                                     item.top() + item.height())
                         : FromEdges(item.left(), item.top(), nImageX - 1, item.top() + item.height());
        DrawCaption(painter, area.translated(offset), text(), Qt::AlignCenter, disabled);
    }
    const int itemRight = item.left() + item.width();
    const int itemBottom = item.top() + item.height();
    // The captions overshoot the image by 5 pixels, like an exponent and an index. For an image
    // from y 11 to 29, the upper text starts at 6 and the lower one ends at 34, each one further
    // down when pressed.
    if (!UpperCaption.IsEmpty()) {
        const QRect area =
            FromEdges(imageRight, nImageY, itemRight, itemBottom).translated(QPoint(0, -5) + offset);
        DrawCaption(painter, area, QString::fromStdString(UpperCaption.Text()), Qt::AlignLeft | Qt::AlignTop,
                    disabled);
    }
    if (!LowerCaption.IsEmpty()) {
        const QRect area =
            FromEdges(imageRight, item.top(), itemRight, imageBottom).translated(QPoint(0, 5) + offset);
        DrawCaption(painter, area, QString::fromStdString(LowerCaption.Text()),
                    Qt::AlignLeft | Qt::AlignBottom, disabled);
    }
    painter.restore();
}

void CImageButton::DrawImage(DrawItemData& data) {
    // Plain mode ignores the computed position, the item state and the captions; a null image
    // draws nothing.
    if (!m_normalImage.isNull())
        data.painter.drawImage(QPoint(0, 0), m_normalImage);
}

// ---------------------------------------------------------------------------------------------
// CPictureButton

CPictureButton::CPictureButton(QWidget* parent)
    : platform::OwnerDrawButton(parent), m_colours(platform::SystemButtonColours()) {
    RegisterShellBitmaps();
}

CPictureButton::~CPictureButton() { ClearLabels(); }

void CPictureButton::AddLabel(const std::string& text, double x, double y) {
    for (auto& label : m_labels) {
        // Coordinates are compared exactly, so a point computed another way, such as 0.1 + 0.2
        // against 0.3, adds a second label instead of replacing the first.
        if (label->x == x && label->y == y) {
            label->text = text;
            update();
            return;
        }
    }
    m_labels.push_back(std::make_unique<CPictureLabel>(text, x, y));
    update();
}

void CPictureButton::ClearLabels() {
    m_labels.clear();
    update();
}

void CPictureButton::EraseBackground(QPainter& painter) { OnEraseBkgnd(painter); }

bool CPictureButton::OnEraseBkgnd(QPainter& painter) {
    painter.fillRect(rect(), m_colours.face);
    return true;
}

QPoint CPictureButton::DrawBackground(QPainter& painter, unsigned state, QPoint offset) {
    // Without a picture neither face nor frame is painted here, though DrawItem still draws the
    // labels.
    if (nBitmapId == 0)
        return offset;
    const QRect client = rect();
    painter.fillRect(client, m_colours.face);
    // Selected is tested before focus, so a pressed control shows no black focus outline.
    if (state & ODS_SELECTED) {
        Draw3dRect(painter, client, m_colours.shadow, m_colours.highlight);
        return offset + QPoint(2, 2);
    }
    if (state & ODS_FOCUS) {
        Draw3dRect(painter, client, Qt::black, Qt::black);
        Draw3dRect(painter, client.adjusted(1, 1, -1, -1), m_colours.highlight, m_colours.shadow);
    } else {
        Draw3dRect(painter, client, m_colours.highlight, m_colours.shadow);
    }
    return offset;
}

void CPictureButton::DrawItem(DrawItemData& data) {
    QPainter& painter = data.painter;
    QPoint offset(0, 0);
    if (bDrawFace)
        offset = DrawBackground(painter, data.itemState, offset);
    // The second pass paints over the first but continues from its offset: with both flags set and
    // the control pressed, the picture moves by (4, 4).
    if (bDrawSunkenFace)
        offset = DrawBackground(painter, bSunkenAlwaysPressed ? ODS_SELECTED : data.itemState, offset);

    if (nBitmapId != 0) {
        const int id = (nDisabledBitmapId != 0 && !isEnabled()) ? nDisabledBitmapId : nBitmapId;
        // The AND works on colour bits: white (255) over a face value of 192 leaves 192, black
        // leaves 0.
        const QImage picture = platform::LoadBitmap(id).convertToFormat(QImage::Format_RGB32);
        if (!picture.isNull()) {
            const QRect client = rect();
            const QPoint centred((client.width() - picture.width()) / 2 + offset.x(),
                                 (client.height() - picture.height()) / 2 + offset.y());
            // Unstretched, a picture that fits keeps its size and follows the pressed offset. One
            // too large in either direction is scaled to the whole client area without keeping its
            // proportions, and does not move.
            QRect target;
            if (bStretch)
                target = QRect(centred, data.itemRect.size());
            else if (picture.width() <= client.width() && picture.height() <= client.height())
                target = QRect(centred, picture.size());
            else
                target = client;
            // The restore brings back normal drawing; otherwise the labels would be combined by
            // AND too.
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.drawImage(target, picture);
            painter.restore();
        }
    }
    for (const auto& label : m_labels) DrawLabel(painter, label->text, label->x, label->y);
}

void CPictureButton::DrawLabel(QPainter& painter, const std::string& text, double x, double y) {
    // The product is cut to a whole pixel: 0.5 of a width of 121 is 60. The pressed offset is not
    // applied, so labels stay still while the picture moves.
    const int px = static_cast<int>(x * width());
    const int py = static_cast<int>(y * height());
    // A box far larger than any label, centred on the point: the text is centred there, unclipped.
    constexpr int kReach = 4096;
    painter.save();
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(QRect(px - kReach, py - kReach, 2 * kReach, 2 * kReach),
                     Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, QString::fromStdString(text));
    painter.restore();
}
