/*
 * Implements floating panels that hold their contents as an image, so drawing can happen at any
 * time after Create and a paint only copies the result. Drawing calls convert plot coordinates to
 * pixels of the client area, paint into the image and record the text, and Clear resets both. The
 * panel base class also places a window at its corner on first showing and brings it back to its
 * last place later. The free functions at the end fill the information panel from theModel and
 * keep the model's infoShown flag, the menu label and the panel's visibility in step.
 */
#include "postprocessor/ui/ViewerPanels.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>

#include "core/TaggedString.h"
#include "platform/StringTable.h"
#include "platform/qt/FramePlacement.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/OwnerCentring.h"
#include "platform/qt/WindowFrame.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"
#include "postprocessor/ui/PostVarnView.h"
#include "postprocessor/ui/ScreenMenus.h"

namespace {

constexpr float kLeft = 0.65f, kWidth = 0.145f, kTop = 0.1775f, kHeight = 0.1225f;

constexpr platform::DialogTemplate kMaterialsTemplate{139, "Materiales", 76, 74, {}};
const platform::HelpContext kMaterialsTemplateHelp{platform::HelpProgram::PostQuorl, kMaterialsTemplate};
constexpr platform::DialogTemplate kInfoTemplate{138, "Información", 184, 50, {}};
const platform::HelpContext kInfoTemplateHelp{platform::HelpProgram::PostQuorl, kInfoTemplate};

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

// The legend frame's point in pixels of a client area of width w and height h.
QPoint ToPixels(const QRect& client, float x, float y) {
    // Scales the distance from the left edge by the frame's width and truncates: x = 0.7225 is
    // halfway, so a client 201 pixels wide gives 100.5 and then 100. The y axis is turned over,
    // because plot y grows upwards and pixel y downwards.
    const int px = static_cast<int>(static_cast<float>(client.width()) * (x - kLeft) / kWidth);
    const int py = static_cast<int>(static_cast<float>(client.height()) * (kTop - y) / kHeight);
    return {px, py};
}

// Gives null while there is no application object, so callers test the result before using it.
CMainFrame* Frame() {
    CPostVarnApp* app = PostApp();
    return app ? app->MainFrame() : nullptr;
}

}  // namespace

CPanelWindow::CPanelWindow(const platform::DialogTemplate& dialogTemplate, Corner corner, QWidget* frame)
    : TemplateDialog(dialogTemplate, frame), m_corner(corner) {
    setWindowFlag(Qt::Tool);
}

// The window has to exist before its client area can be measured, and the image takes that size. A
// new QImage has undefined contents, so Clear must fill it before the first paint.
bool CPanelWindow::Create() {
    const bool made = TemplateDialog::Create();
    m_rcClient = rect();
    m_image = QImage(m_rcClient.size(), QImage::Format_RGB32);
    Clear();
    return made;
}

// Image and text list are emptied together, so Texts() does not report lines that are no longer in
// the picture.
void CPanelWindow::Clear() {
    m_image.fill(ButtonFace());
    m_texts.clear();
    update();
}

void CPanelWindow::OnPaint(QPainter& painter) { painter.drawImage(0, 0, m_image); }

// Returns early until Create has made the image. For a placed top-right panel that grows by 15
// pixels, growth / 2 is 7, so the window moves left by the remaining 8; subtracting keeps odd
// growths exact.
void CPanelWindow::resizeEvent(QResizeEvent* event) {
    TemplateDialog::resizeEvent(event);
    // Widened for a longer title: the picture keeps what it shows and grows with the window, and a
    // panel placed at a right-hand corner keeps its right edge there.
    const QSize old = event->oldSize();
    if (m_image.isNull() || !old.isValid())
        return;
    if (width() > m_image.width() || height() > m_image.height()) {
        // The larger of each dimension is taken so that nothing already drawn is cut: a 120 x 60
        // image in a 150 x 50 window becomes 150 x 60. Old contents are copied unscaled, while
        // later drawing uses the new client size.
        QImage grown(size().expandedTo(m_image.size()), QImage::Format_RGB32);
        grown.fill(ButtonFace());
        QPainter(&grown).drawImage(0, 0, m_image);
        m_image = grown;
        m_rcClient = rect();
    }
    // (A dialog widened for its title keeps its centre afterwards, half of the growth: the other
    // half is moved here.)
    const int growth = width() - old.width();
    // (A panel kept at the frame's corner keeps its corner by its placement.)
    if (m_bPlaced && m_corner == Corner::TopRight && growth > 0)
        move(pos() - QPoint(growth - growth / 2, 0));
}

void CPanelWindow::setVisible(bool visible) {
    // The place must be read before the base hides the window, while its frame is still on the
    // screen. A panel that was never placed has nothing worth keeping.
    if (!visible && isVisible() && m_bPlaced) {
        m_keptPlace = platform::OuterRectangle(*this).topLeft();
        m_hasKeptPlace = true;
    }
    TemplateDialog::setVisible(visible);
}

// The first showing computes a corner position; later ones return to the place setVisible kept, so
// a panel the user has moved is not pulled back to its corner.
void CPanelWindow::OnShowWindow(bool show) {
    TemplateDialog::OnShowWindow(show);
    if (show && m_bPlaced && m_hasKeptPlace)
        platform::KeepFrameAt(this, m_keptPlace);
    if (!show || m_bPlaced)
        return;
    m_bPlaced = 1;
    CMainFrame* frame = Frame();
    QWidget* view = frame ? static_cast<QWidget*>(frame->View()) : nullptr;
    if (!view)
        return;
    const QSize size = frameGeometry().size();
    const QScreen* at = screen() ? screen() : QGuiApplication::primaryScreen();
    if (m_corner == Corner::FrameBottomRight) {
        // The frame as the server holds it: Qt's copy can still be the one before the window
        // manager placed the window. The panel's own frame is not known yet (it gets its title bar
        // once it is up), so its bottom-right corner is what is kept there.
        const QRect outer = platform::OuterRectangle(*frame);
        // QRect's bottomRight() is the last pixel inside, hence the - 1: with the frame ending at
        // (999, 799) and a panel of 200 x 100, the top left is (800, 700) and both end on the same
        // pixel.
        QRect wanted(outer.bottomRight() - QPoint(size.width() - 1, size.height() - 1), size);
        if (at)
            wanted = platform::FramePlacement::FitInto(wanted, at->availableGeometry());
        platform::KeepFrameCornerAt(this, wanted.bottomRight());
        return;
    }
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    // right() and bottom() are inclusive, so + 1 gives the edge itself. A view from x = 100 and
    // 800 wide has right() = 899; a panel 160 wide then starts at 740 and ends at 899.
    QPoint corner = m_corner == Corner::TopRight ? QPoint(area.right() + 1 - size.width(), area.top())
                                                 : QPoint(area.left(), area.bottom() + 1 - size.height());
    // Whole on the screen, whatever room the main window leaves there.
    if (at)
        corner = platform::FramePlacement::FitInto(QRect(corner, size), at->availableGeometry()).topLeft();
    platform::KeepFrameAt(this, corner);
}

CMaterialsPanel::CMaterialsPanel(QWidget* frame)
    : CPanelWindow(kMaterialsTemplate, Corner::TopRight, frame) {}

void CMaterialsPanel::DrawSwatch(float x1, float y1, float x2, float y2) {
    QPoint a = ToPixels(m_rcClient, x1, y1);
    QPoint b = ToPixels(m_rcClient, x2, y2);
    // Plot y runs opposite to pixel y, so the corners may arrive in either vertical order; a must
    // be the upper one for the rectangle below.
    if (b.y() < a.y())
        std::swap(a, b);
    QPainter painter(&m_image);
    painter.setPen(Qt::black);
    painter.setBrush(m_crSwatch);
    // A one-pixel outline extends one pixel beyond the QRect on the right and bottom. From a =
    // (10, 10) to b = (30, 20) the QRect is 20 x 10 and the outline ends exactly on column 30 and
    // row 20.
    painter.drawRect(QRect(a, b - QPoint(1, 1)));
    update();
}

void CMaterialsPanel::DrawText(float x, float y, const std::string& text) {
    m_texts.push_back(text);
    const QPoint at = ToPixels(m_rcClient, x, y);
    QPainter painter(&m_image);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // One line standing on the point: the bottom of a one-pixel rectangle, not clipped.
    painter.drawText(QRect(at.x(), at.y(), m_rcClient.width() - at.x(), 1),
                     Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::fromStdString(text));
    update();
}

void CMaterialsPanel::OnCancel() {
    // Closing the panel by hand must also clear the frame's flag, or the frame would still count
    // the panel as on.
    if (CMainFrame* frame = Frame())
        frame->m_bMaterialsPanelOn = 0;
    TemplateDialog::OnCancel();
}

CInfoPanel::CInfoPanel(QWidget* frame) : CPanelWindow(kInfoTemplate, Corner::BottomLeft, frame) {}

// Maps y linearly from top (pixel 0) to bottom (pixel H), then shifts the line up by a tenth of
// the height and indents it by the same amount. The caller supplies the range, so top and bottom
// must differ.
void CInfoPanel::DrawLine(float y, float top, float bottom, const std::string& text) {
    const int H = m_rcClient.height();
    const int py = static_cast<int>(static_cast<float>(H) * (y - top) / (bottom - top));
    const int d = H / 10;
    const QRect line(m_rcClient.left() + d, py - d, m_rcClient.width(), 1);
    // A line that falls outside the client area is dropped entirely: it is neither drawn nor added
    // to Texts().
    if (line.top() < m_rcClient.top() || line.top() > m_rcClient.bottom())
        return;
    m_texts.push_back(text);
    QPainter painter(&m_image);
    painter.setFont(font());
    painter.setPen(Qt::black);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::fromStdString(text));
}

void CInfoPanel::OnCancel() {
    // Closing goes through the toggle, which hides the panel and also resets infoShown and the
    // menu label. It flips the state, so it counts on infoShown being set while the panel is open.
    ToggleModelInfo();
    OnMenuPostprocess();
}

namespace {

// A text of the table with its "%s" replaced by outside text (never used as a format).
std::string WithName(unsigned id, const std::string& name) {
    std::string text = platform::LoadString(id);
    // Only the first "%s" is replaced, and a text without one is returned unchanged. A percent
    // sign in the name stays as it is.
    if (const auto at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, name);
    return text;
}

std::string Formatted(unsigned id, int a, int b = 0) {
    CTaggedString text;
    text.AppendFormat(platform::LoadString(id).c_str(), a, b);
    return text.Text();
}

}  // namespace

void ShowModelInfo() {
    CMainFrame* frame = Frame();
    const ViewerModel* m = theModel;
    if (!frame || !m)
        return;
    CInfoPanel& panel = frame->InfoPanel();
    panel.Clear();
    const float top = 0.1775f, bottom = 0.055f, h = (top - bottom) / 7;
    std::vector<std::string> lines = {
        WithName(20124, m->fileName), Formatted(20125, m->pointCount, m->elementCount),
        Formatted(20126, m->nodesPerElement), Formatted(20127, m->gaussPerElement)};
    // An index beyond the list counts as no analysis, so a stale selection cannot read past the
    // end.
    const bool analysis =
        m->currentAnalysis != kNone && m->currentAnalysis < static_cast<int>(m->analyses.size());
    if (!analysis) {
        lines.push_back(platform::LoadString(20129));
    } else {
        lines.push_back(WithName(20128, m->analyses[static_cast<std::size_t>(m->currentAnalysis)].name));
    }
    const AnalysisEntry* entry =
        analysis ? &m->analyses[static_cast<std::size_t>(m->currentAnalysis)] : nullptr;
    // The null test comes first because the step tests read entry. Either branch adds one line, as
    // does the analysis choice above, so there are always six.
    if (!entry || m->currentStep == kNoStep || m->currentStep >= static_cast<int>(entry->steps.size())) {
        lines.push_back(platform::LoadString(20131));
    } else {
        CTaggedString text;
        text.AppendFormat(platform::LoadString(20130).c_str(),
                          static_cast<double>(entry->steps[static_cast<std::size_t>(m->currentStep)].value));
        lines.push_back(text.Text());
    }
    // Line i sits (1.5 + i) / 7 of the way down. In a panel 100 pixels high the first gives 21,
    // less the shift of 10, so 11; the sixth gives 92 and then 82.
    for (std::size_t i = 0; i < lines.size(); ++i)
        panel.DrawLine(top - 1.5f * h - static_cast<float>(i) * h, top, bottom, lines[i]);
    if (panel.isVisible())
        panel.update();
}

// Without a model nothing changes. Each SetMenuItem call passes this same function again, so only
// the label alternates and the item keeps its action.
int ToggleModelInfo() {
    ViewerModel* m = theModel;
    CMainFrame* frame = Frame();
    if (!m)
        return MENU_BACK;
    if (m->infoShown) {
        m->infoShown = 0;
        SetMenuItem(12, 3, platform::LoadString(20095), ToggleModelInfo);
        if (frame)
            frame->InfoPanel().hide();
    } else {
        m->infoShown = 1;
        ShowModelInfo();
        SetMenuItem(12, 3, platform::LoadString(20093), ToggleModelInfo);
        if (frame) {
            frame->InfoPanel().show();
            frame->InfoPanel().update();
            // Showing the panel can take the activation, so the main frame is made active again.
            frame->activateWindow();
        }
    }
    return MENU_BACK;
}
