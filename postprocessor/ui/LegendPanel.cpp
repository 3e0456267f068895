/*
 * Draws the colour scale of a plot into a panel of the main frame. The free functions find the
 * panel through the application and forward to it, doing nothing when it is not there. Bands,
 * lines and labels are painted into m_image; bands and lines use the colour last set, so SetColour
 * has to come before the fills it is meant for, and Invalidate afterwards asks for the repaint.
 * The caption of the shown result goes to the frame's active-result text and, unless a flag says
 * otherwise, to the panel's title.
 */
#include "postprocessor/ui/LegendPanel.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "core/TaggedString.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "postprocessor/graphics/MswinDevice.h"
#include "postprocessor/ui/MainFrame.h"
#include "postprocessor/ui/PostVarnApp.h"

using platform::ControlKind;

namespace {

constexpr unsigned kMinText = 145;  // "Min: "
constexpr unsigned kMaxText = 146;  // "Max: "

// The maximum above the scale, the minimum below it; the two frames only give the areas their place.
constexpr platform::ControlTemplate kControls[] = {
    {CLegendPanel::IDC_MAX, ControlKind::Text, "Max:", 6, 4, 84, 9, platform::kNoWrap},
    {CLegendPanel::IDC_BANDS, ControlKind::BlackFrame, "", 6, 16, 20, 120, platform::kHidden},
    {CLegendPanel::IDC_LABELS, ControlKind::BlackFrame, "", 30, 16, 60, 120, platform::kHidden},
    {CLegendPanel::IDC_MIN, ControlKind::Text, "Min:", 6, 140, 84, 9, platform::kNoWrap},
};
constexpr platform::DialogTemplate kTemplate{CLegendPanel::IDD, "Valores numéricos", 96, 154, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::PostQuorl, kTemplate};

QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

CLegendPanel* Panel() {
    CPostVarnApp* app = PostApp();
    CMainFrame* frame = app ? app->MainFrame() : nullptr;
    return frame ? &frame->LegendPanel() : nullptr;
}

CMainFrame* Frame() {
    CPostVarnApp* app = PostApp();
    return app ? app->MainFrame() : nullptr;
}

// %g keeps six significant digits, so 1234567 is shown as 1.23457e+06 after the label.
std::string WithValue(unsigned id, double value) {
    CTaggedString text(platform::LoadString(id).c_str());
    text.AppendFormat("%g", value);
    return text.Text();
}

}  // namespace

CLegendPanel::CLegendPanel(QWidget* frame)
    : CPanelWindow(kTemplate, Corner::FrameBottomRight, frame),
      m_strMax(platform::LoadString(kMaxText)),
      m_strMin(platform::LoadString(kMinText)) {}

bool CLegendPanel::OnInitDialog() {
    CPanelWindow::OnInitDialog();
    // The hidden frames are measured once, after the base call; the painting below takes its place
    // from these rectangles.
    m_rcBands = DlgItemRect(IDC_BANDS);
    m_rcLabels = DlgItemRect(IDC_LABELS);
    return true;
}

void CLegendPanel::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(IDC_MAX, m_strMax);
    dx.Text(IDC_MIN, m_strMin);
}

void CLegendPanel::OnShowWindow(bool show) { CPanelWindow::OnShowWindow(show); }

void CLegendPanel::OnCancel() {
    // With the frame's flag at 0, ShowLegendPanel returns before showing the panel for later
    // plots.
    if (CMainFrame* frame = Frame())
        frame->m_bLegendPanelOn = 0;
    TemplateDialog::OnCancel();
}

int CLegendPanel::Row(const QRect& area, float y, float y1, float y2) const {
    // Maps y2 to the top row and y1 to the row just under the area. With top 20, height 240, y1 0
    // and y2 10, the value 7.5 gives 20 + 240 * 2.5 / 10 = 80, and 0 gives 260, one past the last
    // row 259. Equal ends would divide by zero, so they give the top.
    if (!(y2 != y1))
        return area.top();
    return area.top() + static_cast<int>(static_cast<float>(area.height()) * (y2 - y) / (y2 - y1));
}

void CLegendPanel::FillArea(const QRect& area, const QColor& colour) {
    QPainter painter(&m_image);
    painter.fillRect(area, colour);
}

void CLegendPanel::SetColour(int colourIndex) {
    // The mask keeps the index within 0 to 255; 256 would read entry 0.
    const COLORREF c = MswinGetColorTable()[static_cast<std::size_t>(colourIndex & 0xFF)];
    m_crCurrent = QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

void CLegendPanel::FillBand(float yLow, float yHigh, float y1, float y2) {
    int a = Row(m_rcBands, yLow, y1, y2), b = Row(m_rcBands, yHigh, y1, y2);
    // Rows grow downwards, so on a rising scale the higher value gives the smaller row and the two
    // are swapped. The larger row is left out of the fill: rows 80 and 140 paint 80 to 139, so
    // bands that share a value do not overlap.
    if (b < a)
        std::swap(a, b);
    FillArea(QRect(m_rcBands.left(), a, m_rcBands.width(), b - a), m_crCurrent);
}

void CLegendPanel::Line(float y, float y1, float y2) {
    FillArea(QRect(m_rcBands.left(), Row(m_rcBands, y, y1, y2), m_rcBands.width(), 1), m_crCurrent);
}

void CLegendPanel::Label(float y, float y1, float y2, const std::string& text) {
    const int row = Row(m_rcLabels, y, y1, y2);
    // Labels that fall outside the label area (the lowest level's, below it) are not shown.
    if (row < m_rcLabels.top() || row > m_rcLabels.bottom())
        return;
    m_texts.push_back(text);
    QPainter painter(&m_image);
    painter.setFont(font());
    painter.setPen(Qt::black);
    // The box is one pixel high and the text is not clipped, so centring puts the middle of the
    // letters on the level's row.
    painter.drawText(QRect(m_rcLabels.left(), row, m_rcLabels.width(), 1),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                     QString::fromStdString(text));
}

void CLegendPanel::ClearBands() { FillArea(m_rcBands, ButtonFace()); }

// Widens the area upwards to row 0 and downwards by the client height; what falls past the image
// is cut off by the painter.
void CLegendPanel::ClearLabels() {
    // The labels are written a little beyond the area's edges (centred on rows at its ends).
    FillArea(m_rcLabels.adjusted(0, -m_rcLabels.top(), 0, m_rcClient.height()), ButtonFace());
    m_texts.clear();
}

void CLegendPanel::Invalidate() { update(); }

void CLegendPanel::SetTitle(int setIndex, const std::string& setName, const std::string& componentName,
                            double min, double max, int flag) {
    // The modulus of the step's first set (a vector's "|name|") is called by the set's name.
    std::string caption;
    // For set 0 a component "|U|" gives the set's name; for set 1 it stays "|U|". An empty
    // component name leaves the caption empty.
    if (!componentName.empty())
        caption = setIndex == 0 && componentName.front() == '|' ? setName : componentName;
    CMainFrame* frame = Frame();
    // A non-zero flag changes only the frame's text and leaves the panel's extremes and title as
    // they were.
    if (flag) {
        if (frame)
            frame->SetActiveResultText(caption);
        return;
    }
    m_strMax = WithValue(kMaxText, max);
    m_strMin = WithValue(kMinText, min);
    UpdateData(false);
    SetWindowText(caption);
    if (frame)
        frame->SetActiveResultText(caption);
}

void CLegendPanel::SetActive(int flag) {
    m_bActive = flag;
    // The text is cleared for on and off alike, unless MarkLegendActive has set m_bKeepCaption.
    if (!m_bKeepCaption)
        if (CMainFrame* frame = Frame())
            frame->SetActiveResultText({});
}

void LegendSetColour(int colourIndex) {
    if (CLegendPanel* panel = Panel())
        panel->SetColour(colourIndex);
}

void LegendFillBand(float yLow, float yHigh, float y1, float y2) {
    if (CLegendPanel* panel = Panel())
        panel->FillBand(yLow, yHigh, y1, y2);
}

void LegendLine(float y, float y1, float y2) {
    if (CLegendPanel* panel = Panel())
        panel->Line(y, y1, y2);
}

void LegendLabel(float y, float y1, float y2, const std::string& text) {
    if (CLegendPanel* panel = Panel())
        panel->Label(y, y1, y2, text);
}

void LegendClearBands() {
    if (CLegendPanel* panel = Panel())
        panel->ClearBands();
}

void LegendClearLabels() {
    if (CLegendPanel* panel = Panel())
        panel->ClearLabels();
}

void LegendInvalidate() {
    if (CLegendPanel* panel = Panel())
        panel->Invalidate();
}

void LegendSetTitle(int setIndex, const std::string& setName, const std::string& componentName, double min,
                    double max, int flag) {
    if (CLegendPanel* panel = Panel())
        panel->SetTitle(setIndex, setName, componentName, min, max, flag);
}

void ShowLegendPanel(int show) {
    CLegendPanel* panel = Panel();
    CMainFrame* frame = Frame();
    if (!panel || !frame)
        return;
    // Comes before the test of the frame's flag, so the active state is kept up to date even while
    // the panel is switched off.
    panel->SetActive(show);
    if (!frame->m_bLegendPanelOn)
        return;
    if (show) {
        panel->show();
        // Showing the panel may take the activation, so it is given back to the frame.
        frame->activateWindow();
    } else {
        panel->hide();
    }
}

void MarkLegendActive(int flag) {
    if (CLegendPanel* panel = Panel())
        panel->m_bKeepCaption = flag;
}
