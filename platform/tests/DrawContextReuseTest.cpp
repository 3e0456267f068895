// The draw context lays a label out once and sets the painter up once per run of equal style; the
// pictures must come out exactly as when every call lays out and sets up afresh.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <functional>
#include <vector>

#include "platform/qt/DrawContext.h"

namespace {

QImage WhiteImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

int InkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    return count;
}

struct LabelCase {
    const char* text;
    int pixelSize;
    bool bold;
    PixelRect box;
    unsigned align;
};

constexpr unsigned kLabel = DT_SINGLELINE | DT_NOCLIP;

// Odd and even boxes (half-pixel centring), boxes smaller than the text (no clipping), the three
// horizontal and vertical placements, and texts that are not digits.
const LabelCase kLabels[] = {
    {"7", 11, false, {20, 20, 40, 36}, DT_CENTER | DT_VCENTER},
    {"1234", 13, false, {21, 17, 42, 34}, DT_CENTER | DT_VCENTER},
    {"100489", 9, true, {5, 5, 15, 12}, DT_CENTER | DT_VCENTER},
    {"58", 17, false, {30, 30, 55, 61}, DT_RIGHT | DT_BOTTOM},
    {"Nodo 12", 12, true, {3, 40, 90, 58}, DT_LEFT | DT_TOP},
    {"ñ<b>&x</b>", 12, false, {0, 0, 120, 25}, DT_CENTER | DT_VCENTER},
};

// What the painter itself draws for the same text, box and flags, one layout per call.
QImage PainterPicture(const LabelCase& c, const QPoint& offset, QRect* drawn) {
    QImage image = WhiteImage(140, 90);
    QPainter painter(&image);
    painter.translate(offset);
    QFont font = QGuiApplication::font();
    font.setPixelSize(c.pixelSize);
    font.setBold(c.bold);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 160));
    int flags = Qt::TextSingleLine | Qt::TextDontClip;
    flags |= (c.align & DT_CENTER) ? Qt::AlignHCenter : (c.align & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
    flags |= (c.align & DT_VCENTER)  ? Qt::AlignVCenter
             : (c.align & DT_BOTTOM) ? Qt::AlignBottom
                                     : Qt::AlignTop;
    painter.drawText(ToQRect(c.box), flags, QString::fromUtf8(c.text), drawn);
    return image;
}

QImage ContextPicture(const LabelCase& c, const QPoint& offset, int* height) {
    QImage image = WhiteImage(140, 90);
    QPainter painter(&image);
    painter.translate(offset);
    CDrawContext dc(painter);
    QFont font = QGuiApplication::font();
    font.setPixelSize(c.pixelSize);
    font.setBold(c.bold);
    dc.SelectFont(font);
    dc.SetTextColor(RGB(0, 0, 160));
    dc.SetBkMode(TRANSPARENT);
    PixelRect box = c.box;
    *height = dc.DrawText(c.text, box, kLabel | c.align);
    return image;
}

TEST(DrawContextLabels, LabelsLaidOutOnceLookAsThePainterDrawsThem) {
    for (const LabelCase& c : kLabels) {
        for (const QPoint offset : {QPoint(0, 0), QPoint(7, -3)}) {
            SCOPED_TRACE(std::string(c.text) + " at offset " + std::to_string(offset.x()));
            QRect drawn;
            const QImage expected = PainterPicture(c, offset, &drawn);
            ASSERT_GT(InkPixels(expected), 0);
            // The first picture lays the label out, the second reuses the layout.
            for (const char* time : {"first", "again"}) {
                SCOPED_TRACE(time);
                int height = 0;
                EXPECT_EQ(DifferingPixels(ContextPicture(c, offset, &height), expected), 0);
                EXPECT_EQ(height, drawn.height());
            }
        }
    }
}

TEST(DrawContextLabels, AFontChangeIsNotServedByTheOldFontsLayouts) {
    QImage small = WhiteImage(140, 90);
    QImage large = WhiteImage(140, 90);
    for (QImage* image : {&small, &large}) {
        CDrawContext dc(*image);
        QFont font = QGuiApplication::font();
        font.setPixelSize(image == &small ? 10 : 24);
        dc.SelectFont(font);
        dc.SetBkMode(TRANSPARENT);
        PixelRect box{0, 0, 140, 90};
        dc.DrawText("888", box, kLabel | DT_CENTER | DT_VCENTER);
    }
    // Same text and box, so a layout served from the wrong font would draw the same pixels.
    EXPECT_GT(InkPixels(large), InkPixels(small) * 2);
}

TEST(DrawContextLabels, OpaqueBackgroundAndClippedTextsStillDrawAsBefore) {
    // These go the painter's own way: the box behind an opaque text, the clip of a clipped one.
    QImage image = WhiteImage(60, 30);
    CDrawContext dc(image);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 0));
    PixelRect box{0, 0, 60, 30};
    dc.DrawText("12", box, kLabel | DT_CENTER | DT_VCENTER);
    int yellow = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) yellow += image.pixel(x, y) == qRgb(255, 255, 0) ? 1 : 0;
    EXPECT_GT(yellow, 10) << "the text's background box is filled";
    QImage clipped = WhiteImage(60, 30);
    CDrawContext clip(clipped);
    clip.SetBkMode(TRANSPARENT);
    QFont font = QGuiApplication::font();
    font.setPixelSize(20);
    clip.SelectFont(font);
    PixelRect narrow{0, 0, 5, 30};
    clip.DrawText("88888", narrow, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    for (int y = 0; y < 30; ++y)
        for (int x = 5; x < 60; ++x)
            ASSERT_EQ(clipped.pixel(x, y), qRgb(255, 255, 255)) << "outside the box at " << x << "," << y;
}

// --- The bounded label store ------------------------------------------------------------------------

// Labels 1000 + k for k = first .. first + count - 1, in boxes of a 10 x 3 grid, in one repaint.
struct LabelPaint {
    int pixelSize;
    int first;
    int count;
};

PixelRect GridBox(int k) {
    return {(k % 10) * 36, (k / 10 % 3) * 22, (k % 10) * 36 + 36, (k / 10 % 3) * 22 + 22};
}

QFont LabelFont(int pixelSize) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

QImage PainterLabels(const LabelPaint& paint) {
    QImage image = WhiteImage(360, 66);
    QPainter painter(&image);
    painter.setFont(LabelFont(paint.pixelSize));
    painter.setPen(QColor(0, 0, 160));
    for (int k = paint.first; k < paint.first + paint.count; ++k)
        painter.drawText(ToQRect(GridBox(k)), Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignCenter,
                         QString::number(1000 + k));
    return image;
}

// The labels in the font already selected.
void DrawLabelRange(CDrawContext& dc, int first, int count) {
    for (int k = first; k < first + count; ++k) {
        PixelRect box = GridBox(k);
        dc.DrawText(std::to_string(1000 + k), box, kLabel | DT_CENTER | DT_VCENTER);
    }
}

void DrawLabels(CDrawContext& dc, const LabelPaint& paint) {
    dc.SelectFont(LabelFont(paint.pixelSize));
    dc.SetTextColor(RGB(0, 0, 160));
    dc.SetBkMode(TRANSPARENT);
    DrawLabelRange(dc, paint.first, paint.count);
}

class DrawContextLabelStore : public ::testing::Test {
protected:
    void SetUp() override { m_bound = CDrawContext::SetLabelCacheBound(4); }
    void TearDown() override { CDrawContext::SetLabelCacheBound(m_bound); }
    int m_bound = 0;
};

// A store of four labels: repaints that need more, repaints whose labels throw out an earlier
// repaint's, fonts that throw each other out. Whatever was kept, thrown out, laid out again or drawn
// without being kept, every repaint must look as the painter draws the same texts.
TEST_F(DrawContextLabelStore, LabelsLookAsThePainterDrawsThemAfterEvictions) {
    const struct {
        const char* name;
        std::vector<LabelPaint> paints;
    } cases[] = {
        {"one repaint needs more labels than the store holds", {{12, 0, 30}, {12, 0, 30}, {12, 20, 10}}},
        {"a later repaint throws the first one's labels out",
         {{12, 0, 4}, {12, 4, 4}, {12, 0, 4}, {12, 2, 4}}},
        {"another font throws a font's labels out", {{12, 0, 4}, {17, 0, 4}, {12, 0, 4}, {17, 2, 6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t n = 0; n < c.paints.size(); ++n) {
            SCOPED_TRACE("repaint " + std::to_string(n + 1));
            const QImage expected = PainterLabels(c.paints[n]);
            ASSERT_GT(InkPixels(expected), 0);
            QImage image = WhiteImage(360, 66);
            {
                CDrawContext dc(image);
                DrawLabels(dc, c.paints[n]);
            }
            EXPECT_EQ(DifferingPixels(image, expected), 0);
        }
    }
}

// A context whose font loses all its labels to another context's repaint meanwhile, and a repaint
// whose labels come through contexts borrowed from the window's own, one per label.
TEST_F(DrawContextLabelStore, ContextsOutlivingTheirFontsLabelsAndBorrowedContextsDrawAlike) {
    QImage first = WhiteImage(360, 66);
    CDrawContext dc(first);
    DrawLabels(dc, {12, 0, 3});
    QImage other = WhiteImage(360, 66);
    {
        CDrawContext meanwhile(other);
        DrawLabels(meanwhile, {17, 10, 4});
    }
    EXPECT_EQ(DifferingPixels(other, PainterLabels({17, 10, 4})), 0);
    // The same font still selected: the context's cache went with its last label.
    DrawLabelRange(dc, 3, 3);
    dc.Painter().end();
    EXPECT_EQ(DifferingPixels(first, PainterLabels({12, 0, 6})), 0);

    QImage window = WhiteImage(360, 66);
    {
        CDrawContext paint(window);
        for (int k = 0; k < 30; ++k) {
            CDrawContext borrowed(paint.Painter());
            DrawLabels(borrowed, {12, k, 1});
        }
    }
    EXPECT_EQ(DifferingPixels(window, PainterLabels({12, 0, 30})), 0);
}

// A run of drawing calls with changing pens, brushes, raster operations and texts, and a second
// context and direct painter calls on the same painter in between: each call must draw as it does
// from a context that has set nothing up before.
using Step = std::function<void(CDrawContext&)>;

std::vector<Step> Steps() {
    const QPoint triangle[] = {{10, 10}, {60, 15}, {30, 50}};
    const QPoint square[] = {{70, 10}, {110, 10}, {110, 50}, {70, 50}};
    auto polygon = [](const QPoint* points, int count) {
        return [points = std::vector<QPoint>(points, points + count)](CDrawContext& dc) {
            dc.Polygon(points.data(), static_cast<int>(points.size()));
        };
    };
    return {
        [](CDrawContext& dc) {
            dc.SelectPen({PS_SOLID, 0, RGB(200, 0, 0)});
        },
        [](CDrawContext& dc) { dc.SelectBrush(DrawBrush::Solid(RGB(0, 200, 0))); },
        polygon(triangle, 3),
        polygon(square, 4),
        [](CDrawContext& dc) { dc.MoveTo(0, 60), dc.LineTo(130, 70); },
        [](CDrawContext& dc) { dc.SelectBrush(DrawBrush::Hatched(HS_CROSS, RGB(0, 0, 255))); },
        [](CDrawContext& dc) { dc.Rectangle(5, 55, 45, 85); },
        [](CDrawContext& dc) { dc.SetBkMode(TRANSPARENT); },
        [](CDrawContext& dc) { dc.Rectangle(50, 55, 90, 85); },
        [](CDrawContext& dc) {
            // Another context on the same painter draws while this one lives.
            CDrawContext other(dc.Painter());
            other.SelectPen({PS_DASH, 0, RGB(255, 0, 255)});
            other.MoveTo(0, 5);
            other.LineTo(130, 5);
        },
        [](CDrawContext& dc) { dc.MoveTo(0, 88), dc.LineTo(130, 88); },
        [](CDrawContext& dc) {
            PixelRect box{90, 55, 130, 85};
            dc.DrawText("42", box, kLabel | DT_CENTER | DT_VCENTER);
        },
        [](CDrawContext& dc) { dc.Ellipse(92, 57, 128, 83); },
        [](CDrawContext& dc) { dc.Painter().setPen(QPen(Qt::yellow, 5)); },
        [](CDrawContext& dc) { dc.MoveTo(0, 40), dc.LineTo(130, 45); },
        [](CDrawContext& dc) { dc.SetROP2(R2_NOT); },
        [](CDrawContext& dc) { dc.Rectangle(20, 20, 100, 60); },
        [](CDrawContext& dc) {
            dc.FillSolidRect({0, 0, 8, 8}, RGB(1, 2, 3));
        },
        [](CDrawContext& dc) { dc.Rectangle(25, 25, 95, 55); },
        [](CDrawContext& dc) {
            dc.SetROP2(R2_COPYPEN), dc.SelectPen({PS_SOLID, 3, RGB(0, 90, 90)});
        },
        [](CDrawContext& dc) {
            const QPoint line[] = {{5, 30}, {60, 80}, {120, 30}};
            dc.Polyline(line, 3);
        },
    };
}

TEST(DrawContextPainterSetUp, ARunOfCallsDrawsAsCallsFromFreshContexts) {
    const std::vector<Step> steps = Steps();
    QImage reused = WhiteImage(140, 90);
    {
        QPainter painter(&reused);
        CDrawContext dc(painter);
        for (const Step& step : steps) step(dc);
    }
    // Each call from its own context, given the selections the run has made by then.
    QImage fresh = WhiteImage(140, 90);
    {
        QPainter painter(&fresh);
        QImage scratch = WhiteImage(1, 1);
        CDrawContext state(scratch);  // keeps the selections only; draws nowhere that matters
        for (const Step& step : steps) {
            step(state);
            CDrawContext dc(painter);
            dc.SelectPen(state.GetPen());
            dc.SelectBrush(state.GetBrush());
            dc.SetBkMode(state.GetBkMode());
            dc.SetROP2(state.GetROP2());
            dc.MoveTo(state.GetCurrentPosition().x(), state.GetCurrentPosition().y());
            step(dc);
        }
    }
    EXPECT_EQ(DifferingPixels(reused, fresh), 0);
}

}  // namespace
