/*
 * Shows the start-up picture with the version line painted over it, and builds that version text
 * for other callers too. ShowSplashScreen creates the window and publishes it in a static pointer,
 * which HideSplashScreen and Active use and OnSplashClosed clears. Timing and closing belong to
 * the base class.
 */
#include "postprocessor/ui/ViewerSplashWnd.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include "platform/ProgramVersion.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "postprocessor/ui/PostBitmaps.h"

namespace {
constexpr unsigned kVersionString = 135;  // "Versión "
constexpr unsigned kBetaString = 136;     // " Beta"
constexpr unsigned kDebugString = 137;    // " Debug (Uso interno, no distribuir)"
// The shadow at (18, 100), the line itself one pixel up and left of it.
constexpr QPoint kShadowAt(18, 100);
constexpr QPoint kTextAt(17, 99);

// Falls back to Arial where Verdana is not installed. The size is in pixels, so the line keeps its
// size against the bitmap whatever the screen's resolution.
QFont SplashFont(int weight) {
    QFont font(QFontDatabase::hasFamily(QStringLiteral("Verdana")) ? QStringLiteral("Verdana")
                                                                   : QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}
}  // namespace

CViewerSplashWnd* CViewerSplashWnd::c_pSplashWnd = nullptr;

std::string ViewerVersionText(const std::string& start, int* prerelease) {
    return start + VersionSuffix(kBetaString, kDebugString, prerelease);
}

CViewerSplashWnd::CViewerSplashWnd(QWidget* parent) : platform::SplashWindow(parent) {}

void CViewerSplashWnd::EnableSplashScreen(bool enable) { Enable(enable); }

void CViewerSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!CanShow())
        return;
    RegisterPostQuorlBitmaps();
    auto* splash = new CViewerSplashWnd(parent);
    // The fonts and the version line first: the window paints them as soon as it shows.
    if (!splash->OnCreate() || !splash->Create(platform::LoadBitmap(kPostQuorlSplashBitmap), kTimerMs)) {
        delete splash;
        return;
    }
    c_pSplashWnd = splash;
    splash->repaint();
}

bool CViewerSplashWnd::OnCreate() {
    m_normalFont = SplashFont(400);
    m_boldFont = SplashFont(700);
    m_strVersion = ViewerVersionText(platform::LoadString(kVersionString), &m_bPrerelease);
    return true;
}

bool CViewerSplashWnd::PreTranslateAppMessage(QEvent* event) { return PreTranslate(event); }

void CViewerSplashWnd::HideSplashScreen() {
    // The pointer is left alone here, since OnSplashClosed resets it.
    if (c_pSplashWnd)
        c_pSplashWnd->CloseSplash();
}

CViewerSplashWnd* CViewerSplashWnd::Active() { return c_pSplashWnd; }

void CViewerSplashWnd::PaintOver(QPainter& painter) {
    painter.setFont(m_normalFont);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QString text = QString::fromStdString(m_strVersion);
    // The box is measured from the text itself, so suffixes of any length fit. The shadow is
    // painted first so that the line, one pixel up and left, covers it.
    const QRect box(QPoint(0, 0), QFontMetrics(m_normalFont).size(Qt::TextSingleLine, text));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    painter.setPen(QColor(192, 192, 192));
    painter.drawText(box.translated(kShadowAt), flags, text);
    // A pre-release shows its version in red, any other in black.
    painter.setPen(m_bPrerelease ? QColor(255, 0, 0) : QColor(0, 0, 0));
    painter.drawText(box.translated(kTextAt), flags, text);
}

void CViewerSplashWnd::OnSplashClosed() {
    // The comparison keeps a splash that was never published from clearing the pointer to another
    // one.
    if (c_pSplashWnd == this)
        c_pSplashWnd = nullptr;
    if (QWidget* owner = parentWidget())
        owner->window()->update();
}
