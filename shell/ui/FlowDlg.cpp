/*
 * Lays out the calculation-flow dialog from a fixed template and paints its six pictures with
 * QPainter. The constructor registers the painters under their bitmap ids, and OnInitDialog then
 * ties each picture button to its id and derives the two fonts from the heading's own.
 * OnShowWindow comes last, because it uses the bold font made there for the highlighted step. The
 * control table here and the id arrays in the header describe the same rows and have to change
 * together.
 */
#include "shell/ui/FlowDlg.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/qt/Bitmaps.h"
#include "platform/qt/HelpContexts.h"
#include "shell/ui/SplashWnd.h"

using platform::ControlKind;

namespace {

// Rows of 28 dialog units: the picture at the left, the step's text beside it.
constexpr int kRowTop = 24;
// Row k starts at 24 + 28k, so the 24-unit buttons leave a gap of 4 units; the sixth row starts at
// 164.
constexpr int kRowHeight = 28;

// The button ids are those of kFlowStepButtons and the text ids those of kFlowStepTexts. An id
// changed only here would no longer be found by OnInitDialog or by callers that name a bold step.
constexpr platform::ControlTemplate kControls[] = {
    {IDC_FLOW_HEADING, ControlKind::Text, "El flujo de cálculo del programa es el siguiente:", 8, 6, 214, 14,
     platform::kNoPrefix},
    {304, ControlKind::OwnerDrawButton, "FSINICIRIGID", 10, kRowTop + 0 * kRowHeight, 34, 24,
     platform::kNoTabStop},
    {450, ControlKind::Text, "1- Cálculo y ensamblaje de la matriz de rigidez\n    de cada elemento.", 50,
     kRowTop + 0 * kRowHeight + 4, 176, 20, platform::kNoPrefix},
    {310, ControlKind::OwnerDrawButton, "FSINICIFORCE", 10, kRowTop + 1 * kRowHeight, 34, 24,
     platform::kNoTabStop},
    {453, ControlKind::Text, "2- Cálculo y ensamblaje del vector de\n    temperaturas de cada elemento.", 50,
     kRowTop + 1 * kRowHeight + 4, 176, 20, platform::kNoPrefix},
    {330, ControlKind::OwnerDrawButton, "FSINICICONTORN", 10, kRowTop + 2 * kRowHeight, 34, 24,
     platform::kNoTabStop},
    {456, ControlKind::Text,
     "3- Imposición de las condiciones de contorno\n     en los nodos con temperatura prescrita", 50,
     kRowTop + 2 * kRowHeight + 4, 176, 20, platform::kNoPrefix},
    {336, ControlKind::OwnerDrawButton, "FSINICIRESOLUCIO", 10, kRowTop + 3 * kRowHeight, 34, 24,
     platform::kNoTabStop},
    // Room for a second line: a step set in bold may wrap.
    {538, ControlKind::Text, "4- Resolución del sistema lineal.", 50, kRowTop + 3 * kRowHeight + 8, 176, 20,
     platform::kNoPrefix},
    {341, ControlKind::OwnerDrawButton, "FSINICITENS", 10, kRowTop + 4 * kRowHeight, 34, 24,
     platform::kNoTabStop},
    {539, ControlKind::Text, "5- Cálculo del vector de flujos de cada elemento.", 50,
     kRowTop + 4 * kRowHeight + 8, 176, 20, platform::kNoPrefix},
    {348, ControlKind::OwnerDrawButton, "FSINICIREACC", 10, kRowTop + 5 * kRowHeight, 34, 24,
     platform::kNoTabStop},
    {541, ControlKind::Text, "6- Cálculo de las reacciones en los nodos\n     prescritos.", 50,
     kRowTop + 5 * kRowHeight + 4, 176, 20, platform::kNoPrefix},
    {1, ControlKind::PushButton, "Aceptar", 118, kRowTop + 6 * kRowHeight + 4, 50, 14,
     platform::kDefault | platform::kGroup},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 174, kRowTop + 6 * kRowHeight + 4, 50, 14},
};

// The height follows the rows: 24 + 6 * 28 + 24 = 216. The push buttons span 196 to 210, which
// leaves 6 units below them.
constexpr platform::DialogTemplate kTemplate{IDD_FLOW, "Flujo de cálculo", 232, kRowTop + 6 * kRowHeight + 24,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// --- The six pictures, 51 x 36 pixels (a 34 x 24 dialog-unit button at base units 6 x 13, less
// its border) -------------------------------------------------------------------------------------------
constexpr int kPictureWidth = 48;
constexpr int kPictureHeight = 36;
const QColor kInk(20, 20, 20);
const QColor kCell(90, 120, 200);
const QColor kMark(210, 40, 30);
const QColor kPaper(255, 255, 255);

// Sized in pixels, not points, so that the letters keep fitting the fixed pixel rectangles below
// whatever the screen resolution.
QFont Letters(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Has to come first in a painter, since it covers the whole picture. It leaves the ink pen and no
// brush set, which the grid outlines rely on. Painters that want antialiasing turn it on
// afterwards, so the border stays sharp. The 1 is subtracted because drawRect with a thin pen
// reaches one pixel past the given width and height.
void Frame(QPainter& p, const QSize& size) {
    p.fillRect(QRect(QPoint(0, 0), size), kPaper);
    p.setPen(kInk);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
}

// A small band matrix: grid cells with the band filled.
void MatrixGlyph(QPainter& p, QRect area, int n) {
    // Integer division keeps the cells equal and square: 26 / 4 gives 6, so the grid takes 24 of
    // the 26 pixels. n must not be 0.
    const int cell = std::min(area.width(), area.height()) / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const QRect r(area.left() + j * cell, area.top() + i * cell, cell, cell);
            // The diagonal and its two neighbours: for n = 4 that fills 4 + 3 + 3 = 10 of the 16
            // cells.
            if (std::abs(i - j) <= 1)
                p.fillRect(r, kCell);
            p.setPen(kInk);
            // Drawn after the fill, and with no brush, or the outline would paint over the band
            // colour. Adjacent cells share their border line.
            p.drawRect(r);
        }
}

void PaintStiffness(QPainter& p, const QSize& size) {
    Frame(p, size);
    MatrixGlyph(p, QRect(4, 5, 26, 26), 4);
    p.setFont(Letters(16));
    p.setPen(kMark);
    p.drawText(QRect(30, 4, 16, 28), Qt::AlignCenter, QStringLiteral("K"));
}

void PaintLoads(QPainter& p, const QSize& size) {
    Frame(p, size);
    // Four stacked cells with tops at 5, 11, 17 and 23; the step equals the cell height, so they
    // touch. Only the third is filled.
    for (int i = 0; i < 4; ++i) {
        const QRect r(10, 5 + i * 6, 7, 6);
        p.fillRect(r, i == 2 ? kCell : kPaper);
        p.setPen(kInk);
        p.drawRect(r);
    }
    p.setFont(Letters(16));
    p.setPen(kMark);
    p.drawText(QRect(22, 4, 22, 28), Qt::AlignCenter, QStringLiteral("f"));
}

void PaintConditions(QPainter& p, const QSize& size) {
    Frame(p, size);
    // A node on a hatched support.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kCell);
    p.drawPolygon(QPolygonF({QPointF(24, 9), QPointF(14, 25), QPointF(34, 25)}));
    p.drawLine(QPointF(10, 27), QPointF(38, 27));
    // Five strokes, from x = 12, 17, 22, 27 and 32, each running 4 pixels left and 5 down from the
    // ground line.
    for (int x = 12; x <= 36; x += 5) p.drawLine(QPointF(x, 27), QPointF(x - 4, 32));
    p.setBrush(kMark);
    // Centred on the triangle's apex and drawn last, so that the node covers the tip.
    p.drawEllipse(QPointF(24, 9), 3.5, 3.5);
}

void PaintSolution(QPainter& p, const QSize& size) {
    Frame(p, size);
    p.setFont(Letters(13));
    p.setPen(kInk);
    p.drawText(QRect(1, 2, size.width() - 2, size.height() - 4), Qt::AlignCenter, QStringLiteral("Ku=f"));
}

void PaintFluxes(QPainter& p, const QSize& size) {
    Frame(p, size);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 215, 240));
    p.drawRect(QRectF(5, 8, 20, 20));
    p.setPen(QPen(kMark, 2));
    // Each arrow starts inside the square, at x = 12, and ends at 30, beyond its right edge at 25.
    for (int y : {13, 23}) {
        p.drawLine(QPointF(12, y), QPointF(30, y));
        p.drawLine(QPointF(30, y), QPointF(26, y - 3));
        p.drawLine(QPointF(30, y), QPointF(26, y + 3));
    }
    p.setFont(Letters(14));
    p.setPen(kMark);
    p.drawText(QRect(31, 4, 15, 28), Qt::AlignCenter, QStringLiteral("q"));
}

void PaintReactions(QPainter& p, const QSize& size) {
    Frame(p, size);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kCell);
    p.drawPolygon(QPolygonF({QPointF(16, 14), QPointF(8, 28), QPointF(24, 28)}));
    p.setPen(QPen(kMark, 2));
    // The shaft is drawn over the triangle, from below its base at 28 up past its apex at 14. The
    // red pen set for it also colours the letter.
    p.drawLine(QPointF(16, 32), QPointF(16, 4));
    p.drawLine(QPointF(16, 4), QPointF(12, 9));
    p.drawLine(QPointF(16, 4), QPointF(20, 9));
    p.setFont(Letters(16));
    p.drawText(QRect(26, 4, 20, 28), Qt::AlignCenter, QStringLiteral("R"));
}

// The ids are those of kFlowStepPictures, which OnInitDialog pairs with the buttons by index; each
// painter must stay with the id of its step.
const platform::BitmapEntry kPictures[] = {
    {676, nullptr, kPictureWidth, kPictureHeight, 0xffffffff, PaintStiffness},
    {677, nullptr, kPictureWidth, kPictureHeight, 0xffffffff, PaintLoads},
    {678, nullptr, kPictureWidth, kPictureHeight, 0xffffffff, PaintConditions},
    {679, nullptr, kPictureWidth, kPictureHeight, 0xffffffff, PaintSolution},
    {680, nullptr, kPictureWidth, kPictureHeight, 0xffffffff, PaintFluxes},
    {681, nullptr, kPictureWidth, kPictureHeight, 0xffffffff, PaintReactions},
};

}  // namespace

void RegisterFlowBitmaps() {
    // A local static is initialised once, even with concurrent first calls, so later dialogs do
    // not register the table again.
    static const bool registered = [] {
        platform::RegisterBitmaps(kPictures);
        return true;
    }();
    (void)registered;
}

// A null heading becomes an empty string, because std::string may not be built from a null
// pointer; empty then means that the template's text stays.
CFlowDlg::CFlowDlg(const char* heading, int boldStep, QWidget* parent)
    : platform::TemplateDialog(kTemplate, parent),
      m_nBoldStep(boldStep),
      m_strHeading(heading ? heading : "") {
    RegisterFlowBitmaps();
}

CFlowDlg::~CFlowDlg() = default;

bool CFlowDlg::OnInitDialog() {
    platform::TemplateDialog::OnInitDialog();
    // The button, its control id and its picture id share the index k. The picture id is set
    // before LoadBitmaps is called.
    for (size_t k = 0; k < m_buttons.size(); ++k) {
        CImageButton& button = m_buttons[k];
        Attach(kFlowStepButtons[k], button);
        button.bPlainImage = 1;
        button.nBitmapId = kFlowStepPictures[k];
        button.LoadBitmaps();
    }
    if (!m_strHeading.empty())
        SetDlgItemText(IDC_FLOW_HEADING, m_strHeading);
    if (QWidget* heading = GetDlgItem(IDC_FLOW_HEADING)) {
        m_fontBold = heading->font();
        m_fontBold.setWeight(QFont::Bold);
        // pixelSize() is -1 for a font specified in points, hence the two branches. For example,
        // 13 pixels become 15 and 10.5 points become 12. m_fontBold keeps the normal size for the
        // highlighted step.
        m_fontHeading = m_fontBold;
        // The height times 1.2, truncated, as the font description's height is an integer.
        if (m_fontBold.pixelSize() > 0)
            m_fontHeading.setPixelSize(static_cast<int>(m_fontBold.pixelSize() * 1.2));
        else
            m_fontHeading.setPointSize(static_cast<int>(m_fontBold.pointSizeF() * 1.2));
        heading->setFont(m_fontHeading);
        heading->update();
    }
    return true;
}

// The splash is closed before the base class handles the showing. Hiding only passes through to
// the base class.
void CFlowDlg::OnShowWindow(bool show) {
    if (show)
        if (CSplashWnd* splash = CSplashWnd::GetActiveSplash())
            splash->close();
    platform::TemplateDialog::OnShowWindow(show);
    if (!show)
        return;
    CenterOnOwner();
    // Takes the control id of a step text, not its position: 453 sets step 2 in bold. An id
    // without a control is ignored, and showing the dialog again just sets the same font.
    if (m_nBoldStep != 0)
        if (QWidget* step = GetDlgItem(m_nBoldStep)) {
            step->setFont(m_fontBold);
            step->update();
        }
}
