#include "shell/ui/SplashWnd.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>

#include "platform/ProgramVersion.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/DrawContext.h"
#include "shell/model/ProgramConfig.h"
#include "shell/model/StartupHost.h"

namespace {

constexpr unsigned kVersionString = 318;  // "Versión "
constexpr unsigned kBetaString = 305;     // " Beta"
constexpr unsigned kDebugString = 313;    // " Debug (Uso interno, no distribuir)"
constexpr int kSplashWidth = 560;
constexpr int kSplashHeight = 275;
// The version line's place: the shadow at (18, 100), the text one pixel up and left of it.
constexpr QPoint kShadowAt(18, 100);
constexpr QPoint kTextAt(17, 99);

// Node positions of the heat-map mesh on the right of the picture (a 4 x 3 patch of quadrilaterals,
// each split into two triangles), and the temperature of each node from 0 (cold) to 1 (hot).
constexpr int kMeshCols = 5;
constexpr int kMeshRows = 4;
// The light panel is wide enough for the longest version line (with " Beta Debug (...)").
constexpr int kPanelSplit = 356;

QColor HeatColour(double t) {
    // Blue - cyan - green - yellow - orange, never pure red, so the version text's red stands alone.
    static const QColor ramp[] = {QColor(40, 70, 200), QColor(40, 170, 220), QColor(70, 190, 110),
                                  QColor(235, 210, 70), QColor(240, 140, 50)};
    t = std::clamp(t, 0.0, 1.0) * 4.0;
    const int i = std::min(3, static_cast<int>(t));
    const double f = t - i;
    const QColor& a = ramp[i];
    const QColor& b = ramp[i + 1];
    return QColor(static_cast<int>(a.red() + f * (b.red() - a.red())),
                  static_cast<int>(a.green() + f * (b.green() - a.green())),
                  static_cast<int>(a.blue() + f * (b.blue() - a.blue())));
}

void PaintSplash(QPainter& p, const QSize& size) {
    p.setRenderHint(QPainter::Antialiasing, true);
    // A pale left panel for the title and the version line, the mesh on a dark panel at the right.
    platform::PaintSplashPanels(p, size, kPanelSplit);

    // The mesh: node temperatures fall off from a hot corner.
    QPointF node[kMeshRows][kMeshCols];
    double temperature[kMeshRows][kMeshCols];
    for (int r = 0; r < kMeshRows; ++r)
        for (int c = 0; c < kMeshCols; ++c) {
            const double wobble = ((r * 7 + c * 3) % 5 - 2) * 3.0;
            node[r][c] = QPointF(kPanelSplit + 22 + c * 42 + wobble, 40 + r * 62 - wobble * 0.7);
            const double dx = c / 4.0, dy = r / 3.0;
            temperature[r][c] = 1.0 - std::sqrt((dx * dx + (1 - dy) * (1 - dy)) / 2.0);
        }
    p.setPen(QPen(QColor(230, 235, 245), 1.2));
    for (int r = 0; r + 1 < kMeshRows; ++r)
        for (int c = 0; c + 1 < kMeshCols; ++c) {
            const QPointF a = node[r][c], b = node[r][c + 1], d = node[r + 1][c], e = node[r + 1][c + 1];
            const double ta = temperature[r][c], tb = temperature[r][c + 1], td = temperature[r + 1][c],
                         te = temperature[r + 1][c + 1];
            p.setBrush(HeatColour((ta + tb + te) / 3.0));
            p.drawPolygon(QPolygonF({a, b, e}));
            p.setBrush(HeatColour((ta + td + te) / 3.0));
            p.drawPolygon(QPolygonF({a, e, d}));
        }
    p.setBrush(QColor(245, 245, 250));
    p.setPen(QPen(QColor(20, 30, 60), 1));
    for (const auto& row : node)
        for (const QPointF& n : row) p.drawEllipse(n, 2.6, 2.6);

    // Title and subtitle; the band from y 96 to 118 stays free for the version line.
    QFont title = VerdanaFont(48, 700);
    p.setFont(title);
    p.setPen(QColor(24, 44, 110));
    p.drawText(QRect(16, 28, 310, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TK-Quorl"));
    p.fillRect(QRect(18, 88, 290, 3), QColor(240, 140, 50));
    QFont subtitle = VerdanaFont(15, 400);
    p.setFont(subtitle);
    p.setPen(QColor(60, 70, 95));
    p.drawText(
        QRect(18, 140, 300, 60), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        QString::fromUtf8("Conducción del calor en dos dimensiones\npor el método de los elementos finitos"));
    QFont maker = VerdanaFont(13, 700);
    p.setFont(maker);
    p.setPen(QColor(110, 120, 140));
    p.drawText(QRect(18, size.height() - 34, 300, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Vorna"));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 100, 120), 1));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
}

const platform::BitmapEntry kSplashPictures[] = {
    {CSplashWnd::kBitmapId, nullptr, kSplashWidth, kSplashHeight, 0xffffffff, PaintSplash},
};

}  // namespace

QFont VerdanaFont(int height, int weight) {
    FontDescription description;
    description.faceName = QFontDatabase::hasFamily(QStringLiteral("Verdana")) ? "Verdana" : "Arial";
    description.height = height;
    description.weight = weight;
    return MakeFont(description);
}

void RegisterSplashBitmap() {
    static const bool registered = [] {
        platform::RegisterBitmaps(kSplashPictures);
        return true;
    }();
    (void)registered;
}

CSplashWnd::CSplashWnd(QWidget* parent) : platform::SplashWindow(parent) {}

void CSplashWnd::EnableSplash(bool enable) { platform::SplashWindow::Enable(enable); }

void CSplashWnd::ShowSplash(QWidget* parent) {
    if (!CanShow())
        return;
    auto* splash = new CSplashWnd(parent);
    if (!splash->Create()) {
        delete splash;
        return;
    }
    splash->repaint();
}

bool CSplashWnd::Create() {
    RegisterSplashBitmap();
    // The font and the version line first: the window paints them as soon as it shows.
    if (!OnCreate())
        return false;
    return platform::SplashWindow::Create(platform::LoadBitmap(kBitmapId), kTimerMs);
}

bool CSplashWnd::OnCreate() {
    m_font = VerdanaFont(14, 0);
    m_strVersion = GetVersionText(CTaggedString(kVersionString), &m_bPreRelease);
    return true;
}

CTaggedString CSplashWnd::GetVersionText(const CTaggedString& start, int* preRelease) {
    CTaggedString text = start;
    text.AppendText(VersionSuffix(kBetaString, kDebugString, preRelease));
    return text;
}

CSplashWnd* CSplashWnd::GetActiveSplash() { return qobject_cast<CSplashWnd*>(Current()); }

bool CSplashWnd::PreTranslateSplash(QEvent* event) { return PreTranslate(event); }

void CSplashWnd::PaintOver(QPainter& painter) {
    painter.setFont(m_font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(m_font);
    const QString text = QString::fromStdString(m_strVersion.Text());
    const QRect box(QPoint(0, 0), metrics.size(Qt::TextSingleLine, text));
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(box.translated(kShadowAt), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.setPen(m_bPreRelease ? QColor(255, 0, 0) : QColor(0, 0, 0));
    painter.drawText(box.translated(kTextAt), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CSplashWnd::OnSplashClosed() {
    CStartupHost* host = StartupHost();
    QWidget* mainWindow = host ? host->MainWindow() : nullptr;
    if (!mainWindow)
        return;
    mainWindow->repaint();
    if (host->Config().ConfigReady == 0)
        host->OnSplashClosed();
}
