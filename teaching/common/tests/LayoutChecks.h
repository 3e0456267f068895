#pragma once
// What a student reads on a teaching dialog, checked on the dialog as it is shown (after a paint):
// - TextsThatDoNotFit: every visible static text, push-button, check-box and radio caption, group
//   title and image-button caption fits its control in the control's own font (measured with the
//   font's metrics against the control's rectangle, wrapping where the control wraps);
// - OverlapsAndOverruns: no two visible controls overlap unless one lies inside the other (a group
//   frame, a picture area), and nothing lies past the client area; extra areas that the dialog paints
//   (a board, a local picture) take part by name;
// - MisplacedReferenceAxes: in the reference pane, the drawn axes run through every reference node
//   that lies on an axis and through the reference origin, within one pixel, and stay in the pane;
// - ColouredDisabledButtons: a disabled image button shows no saturated colour;
// - PicturesDrawnSmall: no picture is drawn smaller than it was painted (a picture button's frame,
//   a blit's destination), which drops pixel rows and columns and so strokes of its letters;
// - SmallPictureLetters: every picture the window shows writes its letters (formula rows, scripts,
//   sum limits, legends, tile labels) at 9 pixels or more, as its painter draws them;
// - TitleCut: a window is as wide as its title bar needs to show its title whole (TitleBarWidth);
//   a template dialog widened for it keeps its contents centred, with nothing shown (no control, no
//   stroke of a picture) in the margins it gained.
// Each answers one line per fault, "<dialog> <control id> \"<text>\": <what>", empty when sound.
// Fonts differ from machine to machine: everything is measured with the fonts the controls have, and
// colours are judged by saturation, never compared exactly.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/TemplateDialog.h"
#include "platform/testing/GuiTest.h"
#include "shell/ui/ImageButton.h"
#include "teaching/common/ElementSketch.h"
#include "teaching/common/PaintedDialog.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace teachingtest {

namespace layout {

inline std::string Describe(const std::string& dialog, const QWidget& control, const QString& text) {
    QString oneLine = text;
    oneLine.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return dialog + " " + std::to_string(platform::TemplateDialog::GetDlgCtrlID(&control)) + " \"" +
           oneLine.toStdString() + "\"";
}

inline std::string Rect(const QRect& r) {
    return "(" + std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height()) + ")";
}

inline QString WithoutMnemonic(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The controls a student sees: direct children shown with the dialog, not windows of their own.
inline std::vector<QWidget*> VisibleControls(QWidget& dialog) {
    std::vector<QWidget*> controls;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(&dialog))
            controls.push_back(child);
    return controls;
}

// The ink of a one-line caption drawn in a box, aligned to the box's top (or bottom), from the left.
inline QRect CaptionInk(const QFontMetrics& fm, const QString& text, int left, int boxTop, int boxBottom,
                        bool bottom) {
    const int baseline = bottom ? boxBottom - fm.descent() : boxTop + fm.ascent();
    return fm.tightBoundingRect(text).translated(left, baseline);
}

inline void ImageButtonCaptions(const std::string& dialog, CImageButton& button,
                                std::vector<std::string>& faults) {
    const QFontMetrics fm = button.fontMetrics();
    const QRect inside = button.rect().adjusted(2, 2, -2, -2);  // within the 3-D frame
    const QPoint image = button.ImagePosition();
    const int imageRight = image.x() + button.NormalImage().width();
    const int imageBottom = image.y() + button.NormalImage().height();
    const auto check = [&](const std::string& caption, bool lower) {
        if (caption.empty())
            return;
        const QString text = QString::fromStdString(caption);
        const QRect ink = lower ? CaptionInk(fm, text, imageRight, 0, imageBottom + 5, true)
                                : CaptionInk(fm, text, imageRight, image.y() - 5, 0, false);
        if (!inside.contains(ink))
            faults.push_back(Describe(dialog, button, text) + ": " + (lower ? "lower" : "upper") +
                             " caption ink " + Rect(ink) + " outside " + Rect(inside));
    };
    check(button.UpperCaption.Text(), false);
    check(button.LowerCaption.Text(), true);
    if (button.bShowWindowText && !button.text().isEmpty() &&
        (button.nAlign == CImageButton::kAlignLeft || button.nAlign == CImageButton::kAlignRight)) {
        const int room =
            button.nAlign == CImageButton::kAlignLeft ? button.width() - 1 - imageRight : image.x() - 1;
        const int wide = fm.horizontalAdvance(WithoutMnemonic(button.text()));
        if (wide > room)
            faults.push_back(Describe(dialog, button, button.text()) + ": " + std::to_string(wide) +
                             " pixels in " + std::to_string(room));
    }
}

// A device that draws nothing and keeps the pixel size of every font text is written with.
class FontSizeRecorder : public QPaintDevice {
public:
    explicit FontSizeRecorder(const QSize& size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    int Smallest() const { return m_engine.smallest; }
    std::string SmallestText() const { return m_engine.text; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return m_size.width();
            case PdmHeight:
                return m_size.height();
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return QPaintDevice::metric(m);
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            const QFont font = item.font();
            // A script drawn under a scaling transform reads at its transformed size.
            const double scale = std::sqrt(std::abs(painter()->worldTransform().determinant()));
            const int pixels = static_cast<int>(
                (font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96.0 / 72.0) * scale + 0.5);
            if (smallest == 0 || pixels < smallest) {
                smallest = pixels;
                text = item.text().toStdString();
            }
        }
        Type type() const override { return QPaintEngine::User; }
        int smallest = 0;
        std::string text;
    };
    QSize m_size;
    mutable Engine m_engine;
};

}  // namespace layout

inline std::vector<std::string> TitleCut(QWidget& window, const std::string& name) {
    if (!window.isWindow() || window.windowTitle().isEmpty())
        return {};
    const std::string title = name + " \"" + window.windowTitle().toStdString() + "\": ";
    std::vector<std::string> faults;
    const int needed = platform::TitleBarWidth(window.windowTitle());
    if (needed > window.width())
        faults.push_back(title + "the title bar needs " + std::to_string(needed) + ", has " +
                         std::to_string(window.width()));
    auto* dialog = qobject_cast<platform::TemplateDialog*>(&window);
    if (!dialog)
        return faults;
    const QRect contents = dialog->ContentsRect();
    const int left = contents.left(), right = window.width() - 1 - contents.right();
    if (left != right)
        faults.push_back(title + "contents off centre, margins " + std::to_string(left) + " and " +
                         std::to_string(right));
    for (QWidget* control : layout::VisibleControls(window))
        if (!contents.contains(control->geometry()))
            faults.push_back(layout::Describe(name, *control, QString()) + " " +
                             layout::Rect(control->geometry()) + " stands in the title's margin");
    // The margins show the dialog's plain background only: what the dialog draws follows its controls.
    // The picture has the screen's pixels (two per unit at twice the scale): a margin is scanned over
    // the pixels it covers there, and a fault is told in the window's own units.
    const QImage shot = window.grab().toImage();
    const double ratio = shot.devicePixelRatio();
    const QColor plain = window.palette().color(QPalette::Window);
    const auto drawn = [&](const QRect& margin) -> std::optional<QPoint> {
        const QRect pixels(QPoint(static_cast<int>(std::floor(margin.left() * ratio)),
                                  static_cast<int>(std::floor(margin.top() * ratio))),
                           QPoint(static_cast<int>(std::ceil((margin.right() + 1) * ratio)) - 1,
                                  static_cast<int>(std::ceil((margin.bottom() + 1) * ratio)) - 1));
        const QRect scanned = pixels.intersected(shot.rect());
        for (int y = scanned.top(); y <= scanned.bottom(); ++y)
            for (int x = scanned.left(); x <= scanned.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                if (std::abs(pixel.red() - plain.red()) + std::abs(pixel.green() - plain.green()) +
                        std::abs(pixel.blue() - plain.blue()) >
                    48)
                    return QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio));
            }
        return std::nullopt;
    };
    for (const QRect& margin :
         {QRect(0, 0, left, window.height()), QRect(contents.right() + 1, 0, right, window.height())})
        if (const std::optional<QPoint> at = drawn(margin))
            faults.push_back(title + "drawn in the title's margin at (" + std::to_string(at->x()) + ", " +
                             std::to_string(at->y()) + ")");
    return faults;
}

inline std::vector<std::string> TextsThatDoNotFit(QWidget& dialog, const std::string& name) {
    std::vector<std::string> faults;
    for (QWidget* control : layout::VisibleControls(dialog)) {
        const QFontMetrics fm = control->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            const QString text = label->text();
            if (text.isEmpty())
                continue;
            const QRect room = label->contentsRect();
            const int flags = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
            const QRect needed =
                fm.boundingRect(QRect(0, 0, room.width(), 100000), flags | Qt::AlignLeft, text);
            // A word longer than the line is cut even where the control wraps.
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                for (const QString& word :
                     label->wordWrap() ? line.split(QLatin1Char(' ')) : QStringList{line})
                    widest = std::max(widest, fm.horizontalAdvance(word));
            if (needed.height() > room.height() || widest > room.width())
                faults.push_back(layout::Describe(name, *label, text) + ": needs " +
                                 std::to_string(std::max(widest, needed.width())) + "x" +
                                 std::to_string(needed.height()) + ", has " + std::to_string(room.width()) +
                                 "x" + std::to_string(room.height()) +
                                 (label->wordWrap() ? " (wrapped)" : ""));
        } else if (auto* image = qobject_cast<CImageButton*>(control)) {
            layout::ImageButtonCaptions(name, *image, faults);
        } else if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control) ||
                   qobject_cast<QPushButton*>(control)) {
            auto* button = static_cast<QAbstractButton*>(control);
            const QString text = layout::WithoutMnemonic(button->text());
            if (text.isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            if (qobject_cast<QCheckBox*>(button))
                room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
            else if (qobject_cast<QRadioButton*>(button))
                room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
            // A push button's caption that runs into its frame reads as cut where the style draws the
            // frame a pixel wider: it keeps half a character clear at each end.
            const bool push = qobject_cast<QPushButton*>(button) != nullptr;
            const int wide = fm.horizontalAdvance(text) + (push ? fm.averageCharWidth() : 0);
            if (wide > room.width() || fm.height() > button->height())
                faults.push_back(layout::Describe(name, *button, text) + ": " + std::to_string(wide) + "x" +
                                 std::to_string(fm.height()) + " pixels in " + std::to_string(room.width()) +
                                 "x" + std::to_string(button->height()));
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            const QString text = layout::WithoutMnemonic(group->title());
            if (!text.isEmpty() && fm.horizontalAdvance(text) + 2 * fm.averageCharWidth() > group->width())
                faults.push_back(layout::Describe(name, *group, text) + ": title wider than the frame");
        }
    }
    return faults;
}

// Painted areas that take part in the overlap check beside the controls.
struct PaintedArea {
    std::string name;
    QRect rect;
};

inline std::vector<std::string> OverlapsAndOverruns(QWidget& dialog, const std::string& name,
                                                    const std::vector<PaintedArea>& painted = {}) {
    std::vector<std::string> faults;
    struct Item {
        std::string what;
        QRect rect;
    };
    std::vector<Item> items;
    for (QWidget* control : layout::VisibleControls(dialog)) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            text = button->text();
        items.push_back({layout::Describe(name, *control, text), control->geometry()});
    }
    for (const PaintedArea& area : painted) items.push_back({name + " " + area.name, area.rect});
    const QRect client = dialog.rect();
    for (size_t i = 0; i < items.size(); ++i) {
        if (!client.contains(items[i].rect))
            faults.push_back(items[i].what + " " + layout::Rect(items[i].rect) + ": past the client area " +
                             layout::Rect(client));
        for (size_t j = i + 1; j < items.size(); ++j) {
            const QRect& a = items[i].rect;
            const QRect& b = items[j].rect;
            // Controls that abut may share a pixel where dialog units round both ways.
            const QRect common = a.intersected(b);
            if (common.width() > 1 && common.height() > 1 && !a.contains(b) && !b.contains(a))
                faults.push_back(items[i].what + " " + layout::Rect(a) + " overlaps " + items[j].what + " " +
                                 layout::Rect(b));
        }
    }
    return faults;
}

// The reference pane's axes: grey lines drawn in the pane; the nodes: the circles labelled 1..n.
inline std::vector<std::string> MisplacedReferenceAxes(const std::vector<DrawRecord>& log, const QRect& pane,
                                                       const std::string& name) {
    std::vector<std::string> faults;
    std::map<int, QPoint> nodes;
    std::vector<std::pair<QPoint, QPoint>> axes;
    for (size_t k = 0; k < log.size(); ++k) {
        const DrawRecord& r = log[k];
        if (r.kind == DrawRecord::Ellipse && k + 1 < log.size() && log[k + 1].kind == DrawRecord::Text) {
            const QPoint centre((r.rect.left + r.rect.right) / 2, (r.rect.top + r.rect.bottom) / 2);
            const std::string& label = log[k + 1].text;
            const bool number =
                !label.empty() && std::all_of(label.begin(), label.end(),
                                              [](unsigned char ch) { return std::isdigit(ch) != 0; });
            if (pane.contains(centre) && number)
                nodes[std::stoi(label)] = centre;
        }
        const COLORREF c = r.pen.color;
        const bool grey = GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) > 0 &&
                          GetRValue(c) < 255;
        if (r.kind == DrawRecord::Line && grey && r.points.size() == 2 && pane.contains(r.points[0]) &&
            pane.contains(r.points[1]))
            axes.emplace_back(r.points[0], r.points[1]);
    }
    if (nodes.empty()) {
        faults.push_back(name + ": no node circles in the pane " + layout::Rect(pane));
        return faults;
    }
    const ElementSketchRow* row = nullptr;
    for (const ElementSketchRow& candidate : SketchRows())
        if (candidate.table.nNodes == static_cast<int>(nodes.size()))
            row = &candidate;
    if (!row || nodes.begin()->first != 1 || nodes.size() != static_cast<size_t>(nodes.rbegin()->first)) {
        faults.push_back(name + ": no reference element in the pane " + layout::Rect(pane));
        return faults;
    }
    // Within one pixel of a drawn axis segment (the horizontal axis for eta = 0, the vertical for xi = 0).
    const auto onAxis = [&](const QPoint& p, bool horizontal) {
        for (const auto& [a, b] : axes) {
            if (horizontal && a.y() == b.y() && std::abs(p.y() - a.y()) <= 1 &&
                p.x() >= std::min(a.x(), b.x()) - 1 && p.x() <= std::max(a.x(), b.x()) + 1)
                return true;
            if (!horizontal && a.x() == b.x() && std::abs(p.x() - a.x()) <= 1 &&
                p.y() >= std::min(a.y(), b.y()) - 1 && p.y() <= std::max(a.y(), b.y()) + 1)
                return true;
        }
        return false;
    };
    const bool triangle = !row->Quadrilateral();
    // The reference origin: node 1 of a triangle, the middle of corners 1 and 3 of a quadrilateral.
    const QPoint origin =
        triangle ? nodes[1] : (nodes[1] + nodes[row->table.outline.size() == 4 ? 3 : 5]) / 2;
    std::vector<std::pair<std::string, QPoint>> points{{"origin", origin}};
    std::vector<std::pair<bool, bool>> lies{{true, true}};
    for (int k = 1; k <= row->table.nNodes; ++k) {
        const auto& local = row->table.localNodes[static_cast<size_t>(k - 1)];
        if (local[0] == 0 || local[1] == 0) {
            points.emplace_back("node " + std::to_string(k), nodes[k]);
            lies.emplace_back(local[1] == 0, local[0] == 0);
        }
    }
    for (size_t k = 0; k < points.size(); ++k) {
        const auto [horizontal, vertical] = lies[k];
        const QPoint p = points[k].second;
        if ((horizontal && !onAxis(p, true)) || (vertical && !onAxis(p, false)))
            faults.push_back(name + ": " + points[k].first + " at (" + std::to_string(p.x()) + "," +
                             std::to_string(p.y()) + ") off the " +
                             (horizontal && vertical ? "axes"
                              : horizontal           ? "horizontal axis"
                                                     : "vertical axis"));
    }
    return faults;
}

inline std::vector<std::string> ColouredDisabledButtons(QWidget& dialog, const std::string& name) {
    std::vector<std::string> faults;
    for (QWidget* control : layout::VisibleControls(dialog)) {
        auto* button = qobject_cast<CImageButton*>(control);
        if (!button || button->isEnabled() || button->nBitmapId == -1)
            continue;
        const QImage image = button->grab().toImage();
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                coloured += c.hsvSaturation() > 64 && c.value() > 64;
            }
        if (coloured > 0)
            faults.push_back(layout::Describe(name, *button, button->text()) + ": disabled with " +
                             std::to_string(coloured) + " coloured pixels");
    }
    return faults;
}

// Where a picture button puts its picture (as CPictureButton::DrawItem does).
inline QSize PictureButtonTarget(const CPictureButton& button, const QSize& picture) {
    if (button.bStretch)
        return button.size();
    if (picture.width() <= button.width() && picture.height() <= button.height())
        return picture;
    return button.size();
}

// The pictures a window shows: its picture buttons' bitmaps and, for a painted dialog, what it blits
// at its next paint; each with the size it is drawn at.
struct ShownPicture {
    std::string where;
    int id;  // 0 for an image that is not a registered bitmap
    QSize painted, drawn;
};

inline std::vector<ShownPicture> ShownPictures(QWidget& window) {
    std::vector<ShownPicture> shown;
    for (QWidget* control : layout::VisibleControls(window)) {
        auto* button = dynamic_cast<CPictureButton*>(control);
        if (!button || button->nBitmapId == 0)
            continue;
        const int id = button->isEnabled() || button->nDisabledBitmapId == 0 ? button->nBitmapId
                                                                             : button->nDisabledBitmapId;
        const QImage picture = platform::LoadBitmap(id);
        if (!picture.isNull())
            shown.push_back({"control " + std::to_string(platform::TemplateDialog::GetDlgCtrlID(control)), id,
                             picture.size(), PictureButtonTarget(*button, picture.size())});
    }
    if (auto* painted = dynamic_cast<PaintedDialog*>(&window))
        for (const DrawRecord& r : PaintedRecords(*painted))
            if (r.kind == DrawRecord::Blit && !r.source.isNull())
                shown.push_back(
                    {"blit at (" + std::to_string(r.rect.left) + "," + std::to_string(r.rect.top) + ")",
                     platform::BitmapIdOf(r.source), r.sourceSize,
                     QSize(r.rect.right - r.rect.left, r.rect.bottom - r.rect.top)});
    return shown;
}

inline std::string PictureName(const ShownPicture& picture) {
    return picture.where + (picture.id ? " picture " + std::to_string(picture.id) : std::string(" image"));
}

inline std::vector<std::string> PicturesDrawnSmall(QWidget& window, const std::string& name) {
    std::vector<std::string> faults;
    for (const ShownPicture& picture : ShownPictures(window))
        if (picture.drawn.width() < picture.painted.width() ||
            picture.drawn.height() < picture.painted.height())
            faults.push_back(
                name + " " + PictureName(picture) + ": painted " + std::to_string(picture.painted.width()) +
                "x" + std::to_string(picture.painted.height()) + ", drawn " +
                std::to_string(picture.drawn.width()) + "x" + std::to_string(picture.drawn.height()));
    return faults;
}

// The smallest letters a registered picture writes, in pixels (0 when it writes none), and the text.
inline std::pair<int, std::string> SmallestPictureLetters(int id) {
    const QImage picture = platform::LoadBitmap(id);
    layout::FontSizeRecorder recorder(picture.size());
    QPainter painter(&recorder);
    platform::RepaintBitmap(id, painter);
    painter.end();
    return {recorder.Smallest(), recorder.SmallestText()};
}

inline constexpr int kSmallestLetters = 9;

inline std::vector<std::string> SmallPictureLetters(QWidget& window, const std::string& name) {
    std::vector<std::string> faults;
    std::vector<int> seen;
    for (const ShownPicture& picture : ShownPictures(window)) {
        if (picture.id == 0 || std::find(seen.begin(), seen.end(), picture.id) != seen.end())
            continue;
        seen.push_back(picture.id);
        const auto [pixels, text] = SmallestPictureLetters(picture.id);
        if (pixels > 0 && pixels < kSmallestLetters)
            faults.push_back(name + " " + PictureName(picture) + ": \"" + text + "\" in " +
                             std::to_string(pixels) + " pixels");
    }
    return faults;
}

// A dialog that draws the element has the local pane with its read-out beneath.
inline bool DrawsReferencePane(const PaintedDialog& dialog) {
    return dialog.GetDlgItem(teaching::kIdLocalPane) && dialog.GetDlgItem(teaching::kIdLocalReadout);
}

inline std::vector<std::string> ReferencePaneFaults(PaintedDialog& dialog, const std::string& name) {
    return MisplacedReferenceAxes(PaintedRecords(dialog), dialog.DlgItemRect(teaching::kIdLocalPane), name);
}

// Texts, overlaps, disabled buttons and the title of a window as it is shown now.
inline std::vector<std::string> LayoutFaults(QWidget& window, const std::string& name,
                                             const std::vector<PaintedArea>& painted = {}) {
    std::vector<std::string> faults = TextsThatDoNotFit(window, name);
    for (const auto& more : {OverlapsAndOverruns(window, name, painted),
                             ColouredDisabledButtons(window, name), TitleCut(window, name)})
        faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

}  // namespace teachingtest
