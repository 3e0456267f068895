/*
 * Supplies the about box and the splash window, which share the version and suffix strings. The
 * about box only hands its template and string ids to its base. The splash is reached through
 * static functions that find the existing window with Current(): ShowSplashScreen creates it, its
 * constructor prepares fonts and text, and PaintOver then draws the version line over the picture.
 */
#include "preprocessor/ui/PreQuorlAbout.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include "platform/ProgramVersion.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "preprocessor/ui/PreQuorlBitmaps.h"

using platform::ControlKind;

namespace {

constexpr unsigned kVersionString = 3;  // "Versión "
constexpr unsigned kBetaString = 6;     // " Beta"
constexpr unsigned kDebugString = 7;    // " Debug (Uso interno, no distribuir)"
constexpr QPoint kShadowAt(18, 100);
constexpr QPoint kTextAt(17, 99);

constexpr platform::ControlTemplate kAboutControls[] = {
    {platform::kIdStatic, ControlKind::Icon, "#2", 11, 12, 0, 0},
    {platform::kIdStatic, ControlKind::Text, "TK-Quorl Preproceso", 44, 10, 186, 9, platform::kNoPrefix},
    {platform::kIdStatic, ControlKind::Text,
     "Editor de problemas de conducción del calor en dos dimensiones: malla, materiales y condiciones de "
     "contorno para el cálculo por elementos finitos.",
     44, 22, 186, 26, platform::kNoPrefix},
    {CAboutDlg::IDC_VERSION, ControlKind::Text, "Versión ", 44, 50, 186, 9, platform::kNoPrefix},
    {platform::kIdStatic, ControlKind::EtchedFrame, "", 44, 63, 186, 1},
    {platform::kIdStatic, ControlKind::Text, "Programa docente de la familia TK-Quorl.\nVorna", 44, 69, 186,
     18, platform::kNoPrefix},
    {1, ControlKind::PushButton, "Aceptar", 180, 92, 50, 14, platform::kDefault | platform::kGroup},
};
constexpr platform::DialogTemplate kAboutTemplate{CAboutDlg::IDD, "Acerca de TK-Quorl Preproceso...", 240,
                                                  114, kAboutControls};
const platform::HelpContext kAboutTemplateHelp{platform::HelpProgram::PreQuorl, kAboutTemplate};

// The icon must be registered before the base builds the controls.
const platform::DialogTemplate& AboutTemplate() {
    // Runs while the base's constructor arguments are evaluated; a call in the CAboutDlg
    // constructor body would come too late for the icon.
    prequorl::RegisterPictures();
    return kAboutTemplate;
}

QFont SplashFont(int weight) {
    FontDescription description;
    // Without Verdana the request names Arial, which Qt may replace by a similar font.
    description.faceName = QFontDatabase::hasFamily(QStringLiteral("Verdana")) ? "Verdana" : "Arial";
    description.height = 14;
    description.weight = weight;
    return MakeFont(description);
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : platform::AboutDialog(AboutTemplate(), IDC_VERSION, {kBetaString, kDebugString}, parent) {}

// --- Splash --------------------------------------------------------------------------------------------

CSplashWnd::CSplashWnd(QWidget* frame) : platform::SplashWindow(frame) {
    m_Font = SplashFont(0);
    m_BoldFont = SplashFont(700);
    // Built once here, so that later paints only read the text and the flag.
    BuildVersionText();
}

void CSplashWnd::EnableSplashScreen(bool enable) { Enable(enable); }

void CSplashWnd::ShowSplashScreen(QWidget* frame) {
    if (!CanShow())
        return;
    // The picture is registered at start-up; without it there is no splash, and no message.
    auto* splash = new CSplashWnd(frame);
    if (!splash->Create(platform::LoadBitmap(prequorl::kSplashBitmap), kTimerMs)) {
        // After a failed Create the object still belongs to this function. After success no
        // pointer is kept here; later calls go through Current().
        delete splash;
        return;
    }
    // repaint() draws at once, whereas update() would wait for the event loop, which may not run
    // yet during start-up.
    splash->repaint();
}

bool CSplashWnd::PreTranslateAppMessage(QEvent* event) { return PreTranslate(event); }

void CSplashWnd::HideSplashScreen() {
    if (SplashWindow* splash = Current())
        splash->CloseSplash();
}

// Null when there is no splash or when the current one is of another class.
CSplashWnd* CSplashWnd::Active() { return qobject_cast<CSplashWnd*>(Current()); }

void CSplashWnd::BuildVersionText() {
    // Flag and text both start afresh, so a second call neither keeps an old flag nor appends the
    // suffix twice.
    m_bPreRelease = 0;
    m_strVersion = CTaggedString(kVersionString);
    m_strVersion.AppendText(VersionSuffix(kBetaString, kDebugString, &m_bPreRelease));
}

void CSplashWnd::PaintOver(QPainter& painter) {
    painter.setFont(m_Font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QString text = QString::fromStdString(m_strVersion.Text());
    // The box is measured at the origin with the font used for drawing, so both passes use the
    // same size and differ only in their offset.
    const QRect box(QPoint(0, 0), QFontMetrics(m_Font).size(Qt::TextSingleLine, text));
    painter.setPen(QColor(192, 192, 192));
    // The grey copy goes first; the text painted afterwards must lie on top of it.
    painter.drawText(box.translated(kShadowAt), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.setPen(m_bPreRelease ? QColor(255, 0, 0) : QColor(0, 0, 0));
    painter.drawText(box.translated(kTextAt), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CSplashWnd::OnSplashClosed() {
    // The splash may have been created without a parent, in which case there is nothing to
    // repaint.
    if (QWidget* frame = parentWidget())
        frame->repaint();
}
