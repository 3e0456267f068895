#include "shell/ui/ColorView.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "core/Element.h"
#include "core/FemBase.h"
#include "core/WorkerPool.h"
#include "core/draw/BandPainting.h"
#include "core/draw/DetailLevel.h"
#include "core/draw/ElementFace.h"
#include "core/draw/PixelPolygon.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "platform/qt/WindowSurface.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/MeshViewDocument.h"
#include "shell/model/ProgramConfig.h"

namespace {

// From this many elements on, a view whose elements are smaller than a pixel shows their outlines
// from a fine picture drawn once (a repaint then costs the window's pixels, not the elements). A
// smaller mesh is drawn element by element at every repaint, within a frame's time on the core's
// threads, and so shows exactly the pixels of its own elements.
constexpr int kFineOutlineElements = 1 << 17;

// Palette indices of the viewport's own lines and fills in the mesh view.
constexpr int kViewportPenColour = 29;
constexpr int kViewportFillColour = 24;
// Below this client size the restored zoom keeps a usable picture.
constexpr int kMinRestoreSize = 150;
// The automatic completion of skipped phases keeps the wait cursor at least this long, so that the
// student sees that work was done for them.
constexpr int kNodePickHalfSize = 10;

constexpr unsigned kAskCompleteElements = 138;
constexpr unsigned kAskEliminateConditions = 140;
constexpr unsigned kAskSolve = 143;
constexpr unsigned kNodeLine = 104;
constexpr unsigned kElementLine = 108;

// "%d" of a string-table text replaced by the number: the text is never used as a format.
std::string WithNumber(unsigned stringId, int number) {
    std::string text = platform::LoadString(stringId);
    const auto at = text.find("%d");
    const std::string digits = std::to_string(number);
    if (at == std::string::npos)
        return text + digits;
    return text.replace(at, 2, digits);
}

std::string Fixed(const char* label, double value, bool padded) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, padded ? "%7.2f" : "%.2f", value);
    return std::string(label) + buffer;
}

// Pixels round a node within which its support square (pen 2) and its point-flux zigzags (pen 3)
// are drawn.
constexpr int kSupportReach = 9;
constexpr int kPointFluxReach = 11;
// An element's heat mark (centre +- (12, 10), pen 1) and its nodes' truncation.
constexpr int kHeatMarkReach = 14;

// How far from the point it is centred on a number of that many characters may reach, in the font
// on painter's device: half its width, its outline, and a line's height for the overhang of a glyph.
int NumberReach(QPainter& painter, const FontDescription& font, int chars) {
    const QFontMetrics metrics(MakeFont(font), painter.device());
    return (chars * metrics.maxWidth() + 1) / 2 + metrics.height() + 2;
}

// Half the side of the box, from the node's pixel right and down, in which its number is centred.
int NodeNumberHalfBox(const FontDescription& elementFont) {
    const int s = std::max(std::abs(elementFont.height), std::abs(elementFont.width));
    const int d = (s + 1) / 2;
    return d < 10 ? 10 : d + 3;
}

int Characters(long long number) { return static_cast<int>(std::to_string(number).size()); }

bool AskYesNo(unsigned question) {
    return platform::ShowMessageBox(platform::LoadString(question),
                                    platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
}

// --- Cursors: 32 x 32 monochrome pictures drawn here ---------------------------------------------

QCursor MakeCursor(const std::function<void(QPainter&)>& draw, int hotX, int hotY) {
    QBitmap bits(32, 32);
    QBitmap mask(32, 32);
    bits.fill(Qt::color0);
    mask.fill(Qt::color0);
    {
        QPainter p(&mask);
        p.setPen(QPen(Qt::color1, 3));
        draw(p);
    }
    {
        QPainter p(&bits);
        p.setPen(QPen(Qt::color1, 1));
        draw(p);
    }
    return QCursor(bits, mask, hotX, hotY);
}

void DrawArrowShape(QPainter& p) {
    const QPoint arrow[] = {{0, 0}, {0, 14}, {4, 10}, {7, 16}, {9, 15}, {6, 9}, {11, 9}};
    p.drawPolygon(arrow, 7);
}

QCursor ZoomCursor() {
    return MakeCursor(
        [](QPainter& p) {
            p.drawEllipse(QRect(4, 4, 14, 14));
            p.drawLine(16, 16, 26, 26);
            p.drawLine(0, 3, 6, 3);  // the plus sign, where the hot spot is
            p.drawLine(3, 0, 3, 6);
        },
        3, 3);
}

QCursor LetterCursor(const char* letter) {
    return MakeCursor(
        [letter](QPainter& p) {
            DrawArrowShape(p);
            QFont font = p.font();
            font.setPixelSize(12);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRect(14, 14, 14, 14), Qt::AlignCenter, QString::fromLatin1(letter));
        },
        0, 0);
}

QCursor SupportCursor() {
    return MakeCursor(
        [](QPainter& p) {
            DrawArrowShape(p);
            p.drawEllipse(QRect(18, 14, 5, 5));
            p.drawLine(14, 22, 28, 22);
            for (int x = 14; x <= 26; x += 4) p.drawLine(x, 26, x + 3, 22);
        },
        0, 0);
}

}  // namespace

// --- CPickTipDlg -----------------------------------------------------------------------------------------

namespace {
constexpr platform::ControlTemplate kPickTipControls[] = {
    {platform::kIdStatic, platform::ControlKind::WhiteFrame, "", 0, 0, 99, 41},
    {platform::kIdStatic, platform::ControlKind::BlackFrame, "", 4, 4, 43, 14},
    {platform::kIdStatic, platform::ControlKind::BlackFrame, "", 51, 4, 43, 14},
    {platform::kIdStatic, platform::ControlKind::BlackFrame, "", 4, 23, 89, 14},
    {CPickTipDlg::kXTextId, platform::ControlKind::Text, "", 5, 7, 40, 9, platform::kNoWrap},
    {CPickTipDlg::kYTextId, platform::ControlKind::Text, "", 52, 7, 40, 9, platform::kNoWrap},
    {CPickTipDlg::kPickTextId, platform::ControlKind::Text, "", 5, 25, 87, 9, platform::kNoWrap},
};
constexpr platform::DialogTemplate kPickTipTemplate{CPickTipDlg::kTemplateId, "", 99, 41, kPickTipControls,
                                                    platform::kDialogChild};
const platform::HelpContext kPickTipTemplateHelp{platform::HelpProgram::Quorl, kPickTipTemplate};
}  // namespace

CPickTipDlg::CPickTipDlg(QWidget* parentView) : platform::TemplateDialog(kPickTipTemplate, parentView) {}

bool CPickTipDlg::Create() {
    // A pop-up over the view with a thin border and no caption, never taking the focus.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("CPickTipDlg { border: 1px solid black; }"));
    return platform::TemplateDialog::Create();
}

void CPickTipDlg::ShowPick(const QPoint& screenPoint, const CPoint4& world, int node, int element) {
    m_ptScreen = screenPoint;
    m_ptWorld = world;
    m_nNode = node;
    m_nElement = element;
    SetDlgItemText(kXTextId, Fixed("x: ", world.x, true));
    SetDlgItemText(kYTextId, Fixed("y: ", world.y, true));
    std::string line;
    if (node > 0)
        line = WithNumber(kNodeLine, node);
    else if (element > 0)
        line = WithNumber(kElementLine, element);
    SetDlgItemText(kPickTextId, line);
}

void CPickTipDlg::OnShowWindow(bool show) {
    platform::TemplateDialog::OnShowWindow(show);
    if (!show)
        return;
    const QSize size = frameGeometry().size();
    QPoint corner = m_ptScreen;
    if (const QScreen* screen = QGuiApplication::screenAt(m_ptScreen) ? QGuiApplication::screenAt(m_ptScreen)
                                                                      : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        if (corner.y() + size.height() > area.bottom() + 1)
            corner.setY(area.bottom() + 1 - size.height());
        if (corner.x() + size.width() > area.right() + 1)
            corner.setX(area.right() + 1 - size.width());
    }
    move(corner);
    update();
}

// --- CColorView: construction and drawing ---------------------------------------------------------------

CColorView::CColorView(const CProgramConfig& config, QWidget* parent) : QWidget(parent), m_config(config) {
    MakeDrawingObjects(1);
    m_pSurface = std::make_unique<CWindowSurface>(this, m_config.Background);
    m_pSurface->SetPaintHandler([this](CDrawContext& dc) { OnDraw(dc); });
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_pPickTip = std::make_unique<CPickTipDlg>(this);
    m_pPickTip->Create();
    m_pPickTip->hide();
}

CColorView::~CColorView() {
    if (m_bRightHeld)
        QGuiApplication::restoreOverrideCursor();
}

void CColorView::MakeDrawingObjects(int distrLoadWidth) {
    m_brBackground = DrawBrush::Solid(m_config.Background);
    m_brElem = DrawBrush::Solid(m_config.ElemBrush);
    m_penElem = {PS_SOLID, 1, m_config.ElemPen};
    m_penWeightLoad = {PS_SOLID, 1, m_config.WeightLoad};
    m_brNode = DrawBrush::Solid(m_config.NodeBrush);
    m_penNode = {PS_SOLID, 1, m_config.NodePen};
    m_brDistrLoad = DrawBrush::Solid(m_config.DistrLoad);
    m_penDistrLoad = {PS_SOLID, distrLoadWidth, m_config.DistrLoad};
    m_penSupport = {PS_SOLID, 2, m_config.Supports};
    m_penPointLoad = {PS_SOLID, 3, m_config.PunctualLoad};
    if (m_pSurface)
        m_pSurface->SetBackground(m_config.Background);
}

void CColorView::OnInitialUpdate() {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    // Without a problem (a refused open) the view is empty: no coordinates of the problem before.
    m_mCoords = problem ? problem->GetCoordinates() : CMatrixHandle();
    ComputeWorldBox();
    m_viewport.SetWorldBox(m_ptMeshMax, m_ptMeshMin);
    m_viewport.m_nMargin = kMargin;
    m_viewport.AttachClient(m_pSurface.get());
    m_viewport.SetPenColor(kViewportPenColour);
    m_viewport.SetFillColor(kViewportFillColour);
    m_bWorldSet = true;
    ++m_nInitialUpdates;
    m_fineOutlines.Clear();
    BuildPickIndex();
    if (m_pDocument) {
        m_pDocument->ComputeLoadScale();
        m_pDocument->EnsureLoadScale();
    }
    m_pSurface->Invalidate();
    update();
}

void CColorView::OnUpdate() {
    MakeDrawingObjects(2);
    m_pSurface->Invalidate();
    update();
}

void CColorView::ComputeWorldBox() {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    if (!problem) {
        m_ptMeshMax = CPoint4(10.0, 10.0, 0.0);
        m_ptMeshMin = CPoint4(0.0, 0.0, 0.0);
    } else {
        const double big = std::numeric_limits<double>::max();
        double maxX = -big, maxY = -big, minX = big, minY = big;
        const CMatrixHandle coords = problem->GetCoordinates();
        for (int node = 1; node <= problem->nNodes; ++node) {
            const double x = coords(node, 1);
            const double y = coords(node, 2);
            if (x >= maxX)
                maxX = x;
            if (x <= minX)
                minX = x;
            if (y >= maxY)
                maxY = y;
            if (y <= minY)
                minY = y;
        }
        // A problem without nodes would leave the box inside out; it is read as a point.
        if (problem->nNodes < 1)
            maxX = maxY = minX = minY = 0.0;
        m_ptMeshMax = CPoint4(maxX, maxY, 0.0);
        m_ptMeshMin = CPoint4(minX, minY, 0.0);
    }
    m_ptMeshCentre = (m_ptMeshMax + m_ptMeshMin) / 2.0;
    if (m_pDocument)
        m_pDocument->SetModelSize(
            std::max(std::fabs(m_ptMeshMax.x - m_ptMeshMin.x), std::fabs(m_ptMeshMax.y - m_ptMeshMin.y)));
}

bool CColorView::DrawElementNumbers() const { return m_config.DrawNosElem != 0; }
bool CColorView::DrawHeatGenerationMark() const { return m_config.DrawForcesPes != 0; }
bool CColorView::DrawCurvedSides() const { return m_config.DrawCostatsCorbs != 0; }

int CColorView::GetLoadFlag(int entry) const {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    if (!problem)
        return 0;
    const CIntVectorHandle flags = problem->GetLoadFlags();
    return entry >= 1 && entry <= flags.Count() ? flags(entry) : 0;
}

QPoint CColorView::NodePixel(int node) const {
    return m_viewport.WorldToClient(CPoint4(m_mCoords(node, 1), m_mCoords(node, 2), 0.0));
}

void CColorView::paintEvent(QPaintEvent* event) { m_pSurface->OnPaint(event); }

void CColorView::OnDraw(CDrawContext& dc) {
    if (!m_pDocument || !m_bWorldSet)
        return;
    const FEM_Base* problem = m_pDocument->GetProblem();
    if (!problem || problem->nError != 0)
        return;
    const CMeshViewDocument& doc = *m_pDocument;
    ++m_nMeshDrawings;
    m_bOutlinesShownFine = false;
    // Elements too small to carry numbers and markers are drawn as outlines alone (the supports
    // stay: they show where the temperature is held).
    const bool details = ShowsElementDetails();
    dc.SetBkMode(TRANSPARENT);
    const COLORREF previousText = dc.SetTextColor(m_config.TextElem);
    const QFont previousFont = dc.SelectFont(MakeFont(m_config.FontElements));
    // Only what reaches the paint's area is laid out, in the order of the walk of every item.
    const std::optional<PixelRect> area = PaintArea(dc, *problem);
    if (details && area) {
        std::vector<int> near;
        double xmin, ymin, xmax, ymax;
        m_viewport.WorldWindow(*area, ElementReach(dc.Painter()), xmin, ymin, xmax, ymax);
        m_elementIndex.Query(xmin, ymin, xmax, ymax, near);
        for (const int index : near)
            if (const FEM_Element* element = problem->aElements.GetAt(index))
                element->Draw(dc, *this);
    } else if (details) {
        for (const FEM_Element* element : problem->aElements)
            if (element)
                element->Draw(dc, *this);
    } else {
        DrawElementOutlines(dc, *problem, area);
    }
    dc.SetBkMode(TRANSPARENT);
    if (details && m_config.DrawForcesPunt)
        for (int i = 1; i <= problem->nPointFluxes; ++i)
            if (!area || NodeReaches(problem->vPointFluxNodes(i), kPointFluxReach, *area))
                DrawPointFlux(dc, doc, i);
    if (details && m_config.DrawForcesCostat) {
        // The nodes each side's drawing reads, as DrawLoadedSide and DrawConvectionSide take them.
        auto threeNodes = [](const FEM_Element* side) { return side && side->nNodes == 3; };
        for (int s = 1; s <= problem->nLoadedSides; ++s) {
            const CIntMatrixHandle& nodes = problem->mLoadedSideNodes;
            const int c = threeNodes(problem->aLoadedSides.GetAt(s - 1)) ? nodes(s, 3) : 0;
            if (!area || (c != 0 ? SideReaches({nodes(s, 1), nodes(s, 2), c}, doc.GetModelSize(), *area)
                                 : SideReaches({nodes(s, 1), nodes(s, 2)}, doc.GetModelSize(), *area)))
                DrawLoadedSide(dc, doc, s);
        }
        for (int c = 1; c <= problem->nConvSides; ++c) {
            const CIntMatrixHandle& sides = problem->mConvSides;
            if (!area ||
                (threeNodes(problem->aConvSides.GetAt(c - 1))
                     ? SideReaches({sides(c, 2), sides(c, 3), sides(c, 4)}, doc.GetModelSize(), *area)
                     : SideReaches({sides(c, 2), sides(c, 3)}, doc.GetModelSize(), *area)))
                DrawConvectionSide(dc, doc, c);
        }
    }
    if (m_config.DrawRecolcaments) {
        // Where nodes lie closer than a pixel, a support often stands on the pixel of the one drawn
        // just before it and would paint the same pixels again: it is left out (on the screen, where
        // painting the same square twice in a row changes nothing).
        const bool leaveRepeats =
            area && dc.GetROP2() == R2_COPYPEN && !dc.Painter().testRenderHint(QPainter::Antialiasing);
        bool followsSupport = false;
        QPoint lastSupport;
        for (int i = 1; i <= problem->nPrescribed; ++i) {
            const int node = problem->vPrescribedNodes(i);
            if (area && !NodeReaches(node, kSupportReach, *area))
                continue;
            if (leaveRepeats && node >= 1 && node <= m_mCoords.Rows() &&
                problem->mPrescribedCodes(i, 1) != 0) {
                const QPoint p = NodePixel(node);
                if (followsSupport && lastSupport == p)
                    continue;
                followsSupport = true;
                lastSupport = p;
            } else {
                followsSupport = false;
            }
            DrawSupport(dc, doc, i);
        }
    }
    // The nodes near the area, or every node, in number order.
    std::vector<int> nodes;
    const bool nodeDetails = details && (m_config.DrawShowNodes || m_config.DrawNosNodes);
    if (nodeDetails && area) {
        double xmin, ymin, xmax, ymax;
        m_viewport.WorldWindow(*area, NodeReach(dc.Painter()), xmin, ymin, xmax, ymax);
        m_nodeIndex.Query(xmin, ymin, xmax, ymax, nodes);
        for (int& n : nodes) ++n;
    } else if (nodeDetails) {
        nodes.resize(static_cast<size_t>(std::max(problem->nNodes, 0)));
        for (size_t n = 0; n < nodes.size(); ++n) nodes[n] = static_cast<int>(n) + 1;
    }
    if (m_config.DrawShowNodes)
        for (const int n : nodes) DrawNode(dc, doc, n);
    dc.SetTextColor(m_config.TextNodes);
    dc.SelectFont(MakeFont(m_config.FontNodes));
    if (m_config.DrawNosNodes)
        for (const int n : nodes) DrawNodeNumber(dc, doc, n);
    // The first drawing of a freshly opened problem starts its calculation flow.
    if (const CCalcFlow* flow = m_pDocument->GetFlow(); flow && flow->nPhase == 0)
        m_pDocument->EnterCurrentStep();
    dc.SetTextColor(previousText);
    dc.SelectFont(previousFont);
}

double CColorView::PixelsPerElement() const {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    if (!problem || !m_bWorldSet)
        return 0.0;
    const QPoint a = m_viewport.WorldToClient(m_ptMeshMin);
    const QPoint b = m_viewport.WorldToClient(m_ptMeshMax);
    return meshdetail::PixelsPerElement(b.x() - a.x(), b.y() - a.y(), problem->nElements);
}

bool CColorView::ShowsElementDetails() const {
    return m_nDetailOverride > 0 ||
           (m_nDetailOverride == 0 && meshdetail::ShowsElementDetails(PixelsPerElement()));
}

std::optional<PixelRect> CColorView::PaintArea(CDrawContext& dc, const FEM_Base& problem) const {
    if (!m_bSharedDrawing || m_bPrinting || !PickIndexHolds(problem))
        return std::nullopt;
    PixelRect area = m_pSurface->GetClientRect();
    if (const CDrawContext::ClipState clip = dc.GetClip(); clip.on) {
        const QRect box = clip.region.boundingRect();
        area = {std::max(area.left, box.left()), std::max(area.top, box.top()),
                std::min(area.right, box.right() + 1), std::min(area.bottom, box.bottom() + 1)};
    }
    return area;
}

bool CColorView::WorldBoxReaches(double xmin, double ymin, double xmax, double ymax, int margin,
                                 const PixelRect& area) const {
    if (!std::isfinite(xmin) || !std::isfinite(ymin) || !std::isfinite(xmax) || !std::isfinite(ymax))
        return true;
    // The mapping keeps the order of x and reverses that of y, so whatever lies in the box maps
    // between its corners' pixels.
    const QPoint a = m_viewport.WorldToClient(CPoint4(xmin, ymax, 0.0));
    const QPoint b = m_viewport.WorldToClient(CPoint4(xmax, ymin, 0.0));
    return PixelRect{a.x() - margin, a.y() - margin, b.x() + margin + 1, b.y() + margin + 1}.Intersects(area);
}

bool CColorView::NodeReaches(int node, int reach, const PixelRect& area) const {
    if (node < 1 || node > m_mCoords.Rows())
        return true;
    const QPoint p = NodePixel(node);
    return PixelRect{p.x() - reach, p.y() - reach, p.x() + reach + 1, p.y() + reach + 1}.Intersects(area);
}

bool CColorView::SideReaches(std::initializer_list<int> nodes, double modelSize,
                             const PixelRect& area) const {
    const CMatrixHandle& coords = m_mCoords;
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin, xmax = -xmin, ymax = -xmin;
    for (const int node : nodes) {
        // The drawing reads a node the coordinates do not hold from elsewhere: such a side is always
        // drawn.
        if (node < 1 || node > coords.Rows())
            return true;
        xmin = std::min(xmin, coords(node, 1));
        xmax = std::max(xmax, coords(node, 1));
        ymin = std::min(ymin, coords(node, 2));
        ymax = std::max(ymax, coords(node, 2));
    }
    // The band stands a tenth of the model's size off the side, and the teeth of its end arrows a
    // quarter of that beyond the side's ends.
    const double h = std::fabs(0.1 * modelSize) * 1.25;
    return WorldBoxReaches(xmin - h, ymin - h, xmax + h, ymax + h, std::max(m_penDistrLoad.width, 1) + 2,
                           area);
}

int CColorView::ElementReach(QPainter& painter) const {
    return std::max({NumberReach(painter, m_config.FontElements, m_nElementNumberChars), kHeatMarkReach,
                     m_penElem.width + 1}) +
           4;
}

int CColorView::NodeReach(QPainter& painter) const {
    // The number stands centred in the box from the node's pixel to 2 d pixels right of it and below.
    const int d = NodeNumberHalfBox(m_config.FontElements);
    return std::max(2 * d + NumberReach(painter, m_config.FontNodes, m_nNodeNumberChars),
                    4 + m_penNode.width) +
           2;
}

void CColorView::DrawElementOutlines(CDrawContext& dc, const FEM_Base& problem,
                                     const std::optional<PixelRect>& area) {
    m_bOutlinesShownFine = area && ShowOutlinesFine(dc, problem, *area);
    if (m_bOutlinesShownFine)
        return;
    // The elements are drawn straight with a painter into an image of the client area, the sides all
    // in one call, and the image is laid over the picture: at a few pixels per element the pen and
    // brush set-up of a drawing call per element cost more than the pixels themselves.
    const PixelRect client = m_pSurface->GetClientRect();
    if (client.Width() < 1 || client.Height() < 1)
        return;
    // On paper the image is made at the page's resolution (held to a size that stays affordable).
    constexpr double kMaxImagePixels = 16.0e6;
    double scale = std::max(1.0, m_dOutlineScale);
    const double pixels = double(client.Width()) * client.Height();
    if (pixels * scale * scale > kMaxImagePixels)
        scale = std::max(1.0, std::sqrt(kMaxImagePixels / pixels));
    const int width = static_cast<int>(std::ceil(client.Width() * scale));
    const int height = static_cast<int>(std::ceil(client.Height() * scale));

    MakeOutlineGeometry(problem, m_outlines, nullptr, OutlinesNear(problem, area));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.scale(double(width) / client.Width(), double(height) / client.Height());
        PaintOutlines(painter, m_outlines, width, height);
    }
    dc.StretchBlt(client.left, client.top, client.Width(), client.Height(), image, 0, 0, width, height,
                  SRCCOPY);
}

const std::vector<int>* CColorView::OutlinesNear(const FEM_Base& problem,
                                                 const std::optional<PixelRect>& area) {
    // An element whose nodes all map farther than a pixel from the area lights none of its pixels.
    // Worth a query only when the window shows a part of the mesh.
    if (!area || m_mCoords.Rows() < problem.nNodes)
        return nullptr;
    double xmin, ymin, xmax, ymax;
    m_viewport.WorldWindow(*area, m_penElem.width + 1, xmin, ymin, xmax, ymax);
    const double meshArea = (m_ptMeshMax.x - m_ptMeshMin.x) * (m_ptMeshMax.y - m_ptMeshMin.y);
    const double shownArea = std::max(0.0, std::min(xmax, m_ptMeshMax.x) - std::max(xmin, m_ptMeshMin.x)) *
                             std::max(0.0, std::min(ymax, m_ptMeshMax.y) - std::max(ymin, m_ptMeshMin.y));
    if (!(meshArea > 0.0) || !(shownArea < 0.5 * meshArea))
        return nullptr;
    m_nearElements.clear();
    m_elementIndex.Query(xmin, ymin, xmax, ymax, m_nearElements);
    return &m_nearElements;
}

bool CColorView::ShowOutlinesFine(CDrawContext& dc, const FEM_Base& problem, const PixelRect& area) {
    if (problem.aElements.GetSize() < kFineOutlineElements)
        return false;
    // The picture is laid straight onto the pixels of the view's image, which must be those of the
    // client area.
    QPainter& painter = dc.Painter();
    const QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.deviceTransform().isIdentity())
        return false;
    const QImage::Format format = static_cast<const QImage*>(device)->format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const finepicture::Layout layout = finepicture::LayoutFor(
        m_ptMeshMin.x, m_ptMeshMin.y, m_ptMeshMax.x, m_ptMeshMax.y, problem.aElements.GetSize(), true);
    const finepicture::LinearMap view = m_viewport.UntruncatedMap();
    if (!finepicture::ShowsFine(layout, view.sx))
        return false;
    const OutlineInputs inputs{
        m_pDocument,    &problem,         m_nInitialUpdates, problem.aElements.GetSize(),
        problem.nNodes, m_mCoords.Rows(), m_penElem,         m_brElem};
    if (!(inputs == m_outlineInputs)) {
        m_outlineInputs = inputs;
        ++m_nOutlineKey;
    }
    if (!m_fineOutlines.Holds(m_nOutlineKey, layout)) {
        m_fineOutlines.Draw(m_nOutlineKey, layout, [&](QPainter& p, const finepicture::LinearMap& map) {
            p.setRenderHint(QPainter::Antialiasing, false);
            MakeOutlineGeometry(problem, m_outlines, &map, nullptr);
            PaintOutlines(p, m_outlines, layout.size.width(), layout.size.height());
        });
        ++m_nFineOutlineDrawings;
        if (!m_fineOutlines.Holds(m_nOutlineKey, layout))
            return false;
    }
    m_fineOutlines.Show(painter, view, ToQRect(area));
    return true;
}

void CColorView::PaintOutlines(QPainter& painter, const OutlineGeometry& outlines, int width,
                               int height) const {
    const bool fill = m_brElem.kind != BS_NULL;
    const bool lines = m_penElem.style != PS_NULL;
    // The fills element by element (a triangle or a quadrilateral through the fast convex fill, a
    // rectangle along the rows written straight where the bands allow), then every side as one
    // batch of lines; on the screen band by band on the core's threads.
    // bandItems: the elements that reach the band's rows (all of them without).
    auto draw = [&](QPainter& p, int top, int bottom, bool shared, const std::vector<int>* bandItems) {
        p.setPen(Qt::NoPen);
        if (fill)
            p.setBrush(QBrush(ToQColor(m_brElem.color)));
        std::vector<QLineF> sides;
        // Shared among bands, a polygon that covers no pixel and a side drawn before are left out.
        std::optional<banddraw::CShortLines> drawnSides;
        std::optional<banddraw::CShortLinePlotter> plotter;
        std::optional<banddraw::CRectangleFiller> filler;
        if (shared) {
            drawnSides.emplace(width, top, bottom);
            if (lines)
                plotter.emplace(p, ToQColor(m_penElem.color));
            if (fill)
                filler.emplace(p, ToQColor(m_brElem.color));
        }
        const int count =
            bandItems ? static_cast<int>(bandItems->size()) : static_cast<int>(outlines.boxes.size());
        for (int i = 0; i < count; ++i) {
            const int k = bandItems ? (*bandItems)[static_cast<size_t>(i)] : i;
            const PixelRect& box = outlines.boxes[static_cast<size_t>(k)];
            // A line may light its end rows, and one more for safety.
            if (box.bottom + 1 < top || box.top - 1 >= bottom)
                continue;
            const QPointF* points = outlines.points.data() + outlines.starts[static_cast<size_t>(k)];
            const int n =
                outlines.starts[static_cast<size_t>(k) + 1] - outlines.starts[static_cast<size_t>(k)];
            if (n < 2)
                continue;
            if (fill && n >= 3 && !(shared && (banddraw::IsFlat(points, n) || filler->Fill(points, n)))) {
                if (n <= 4)
                    p.drawConvexPolygon(points, n);
                else
                    p.drawPolygon(points, n, Qt::WindingFill);
            }
            if (lines)
                for (int i = 0; i < n; ++i) {
                    const QPointF& a = points[i];
                    const QPointF& b = points[(i + 1) % n];
                    if (plotter && plotter->Plot(a, b))
                        continue;
                    if (!drawnSides || drawnSides->FirstTime(a, b))
                        sides.emplace_back(a, b);
                }
        }
        if (lines) {
            // One device pixel wide at any scale, as the element pen of width 0 draws.
            QPen pen(ToQColor(m_penElem.color), 0);
            pen.setCosmetic(true);
            p.setPen(pen);
            p.drawLines(sides.data(), static_cast<int>(sides.size()));
        }
    };
    if (m_bSharedDrawing && banddraw::CanDrawInBands(painter)) {
        std::vector<int> first(outlines.boxes.size()), last(outlines.boxes.size());
        for (size_t k = 0; k < outlines.boxes.size(); ++k) {
            const PixelRect& box = outlines.boxes[k];
            first[k] = box.top == std::numeric_limits<int>::max() ? 0 : box.top - 1;
            last[k] = box.bottom == std::numeric_limits<int>::min() ? -1 : box.bottom + 1;
        }
        const std::vector<std::vector<int>> bands = banddraw::ItemsOfBands(height, first, last);
        banddraw::DrawInBands(painter, static_cast<long long>(outlines.points.size()),
                              [&](QPainter& layer, int band, int top, int bottom) {
                                  draw(layer, top, bottom, true, &bands[static_cast<size_t>(band)]);
                              });
    } else {
        draw(painter, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false, nullptr);
    }
}

void CColorView::MakeOutlineGeometry(const FEM_Base& problem, OutlineGeometry& g,
                                     const finepicture::LinearMap* fine, const std::vector<int>* only) const {
    // The node pixels and then each element's outline, block by block on the core's threads (each
    // block writes only its own entries). The storage is kept from paint to paint: a large mesh's
    // arrays would cost fresh pages every time.
    std::vector<QPoint>& nodePixels = g.nodePixels;
    const int nodes = std::max(problem.nNodes, 0);
    const int mapped = std::min(problem.nNodes, m_mCoords.Rows());
    // On the fine picture a node lands on the pixel that holds its point, as on the view (whose
    // mapping truncates) to within a pixel; the picture holds the mesh's box, so it stays an int.
    auto finePixel = [&](int node) {
        auto at = [](double v) {
            constexpr double kFar = 1 << 20;
            return static_cast<int>(std::isfinite(v) ? std::clamp(std::floor(v), -kFar, kFar) : -kFar);
        };
        return QPoint(at(fine->sx * m_mCoords(node, 1) + fine->ox),
                      at(fine->sy * m_mCoords(node, 2) + fine->oy));
    };
    constexpr int kBlock = 8192;
    // A few elements map their own nodes; the whole mesh maps every node once.
    if (!only) {
        nodePixels.resize(static_cast<size_t>(nodes) + 1);
        workers::ForEachBlock((mapped + kBlock - 1) / kBlock, mapped > kBlock, [&](int b) {
            const int last = std::min(mapped, (b + 1) * kBlock);
            for (int node = b * kBlock + 1; node <= last; ++node)
                nodePixels[static_cast<size_t>(node)] = fine ? finePixel(node) : NodePixel(node);
        });
    }
    auto pixelOf = [&](int node) { return only ? NodePixel(node) : nodePixels[static_cast<size_t>(node)]; };
    // Every element drawn has an entry, in order; one that is not drawn (none, a side element, fewer
    // than two outline nodes) has no points.
    const int elements = only ? static_cast<int>(only->size()) : problem.aElements.GetSize();
    auto elementAt = [&](int k) {
        return problem.aElements.GetAt(only ? (*only)[static_cast<size_t>(k)] : k);
    };
    const int blocks = (elements + kBlock - 1) / kBlock;
    auto drawnNodes = [&](const FEM_Element* element) {
        int n = 0;
        if (element && !element->IsSideElement())
            for (const int local : element->OutlineNodes()) {
                const int node = element->Node(local);
                if (node >= 1 && node <= nodes)
                    ++n;
            }
        return n < 2 ? 0 : n;
    };
    g.starts.resize(static_cast<size_t>(elements) + 1);
    g.starts[0] = 0;
    workers::ForEachBlock(blocks, elements > kBlock, [&](int b) {
        const int last = std::min(elements, (b + 1) * kBlock);
        for (int k = b * kBlock; k < last; ++k)
            g.starts[static_cast<size_t>(k) + 1] = drawnNodes(elementAt(k));
    });
    for (size_t k = 1; k < g.starts.size(); ++k) g.starts[k] += g.starts[k - 1];
    g.points.resize(static_cast<size_t>(g.starts.back()));
    g.boxes.resize(static_cast<size_t>(elements));
    workers::ForEachBlock(blocks, elements > kBlock, [&](int b) {
        const int last = std::min(elements, (b + 1) * kBlock);
        for (int k = b * kBlock; k < last; ++k) {
            PixelRect box{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
                          std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
            if (g.starts[static_cast<size_t>(k) + 1] > g.starts[static_cast<size_t>(k)]) {
                QPointF* out = g.points.data() + g.starts[static_cast<size_t>(k)];
                const FEM_Element* element = elementAt(k);
                for (const int local : element->OutlineNodes()) {
                    const int node = element->Node(local);
                    if (node < 1 || node > nodes)
                        continue;
                    const QPoint p = pixelOf(node);
                    *out++ = QPointF(p);
                    box = {std::min(box.left, p.x()), std::min(box.top, p.y()), std::max(box.right, p.x()),
                           std::max(box.bottom, p.y())};
                }
            }
            g.boxes[static_cast<size_t>(k)] = box;
        }
    });
}

void CColorView::DrawNode(CDrawContext& dc, const CMeshViewDocument&, int node) {
    const QPoint p = NodePixel(node);
    const PixelRect box{p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3};
    if (!box.Intersects(m_viewport.m_rcClient))
        return;
    const DrawBrush previousBrush = dc.SelectBrush(m_brNode);
    const DrawPen previousPen = dc.SelectPen(m_penNode);
    dc.Ellipse(box.left, box.top, box.right, box.bottom);
    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
}

void CColorView::DrawNodeNumber(CDrawContext& dc, const CMeshViewDocument&, int node) {
    const int d = NodeNumberHalfBox(m_config.FontElements);
    const QPoint p = NodePixel(node);
    PixelRect box{p.x(), p.y(), p.x() + 2 * d, p.y() + 2 * d};
    if (!box.Intersects(m_viewport.m_rcClient))
        return;
    const DrawPen previousPen = dc.SelectPen(m_penNode);
    const DrawBrush previousBrush = dc.SelectBrush(m_brNode);
    // Beside the node the number may lie on an element's fill or on the background: outlined, it
    // reads on either.
    DrawTextWithHalo(dc, std::to_string(node), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    dc.SelectBrush(previousBrush);
    dc.SelectPen(previousPen);
}

void CColorView::DrawPointFlux(CDrawContext& dc, const CMeshViewDocument& doc, int flux) {
    const FEM_Base* problem = doc.GetProblem();
    if (!problem || flux < 1 || flux > problem->vPointFluxNodes.Count())
        return;
    const QPoint p = NodePixel(problem->vPointFluxNodes(flux));
    const int x = p.x(), y = p.y();
    const DrawPen previousPen = dc.SelectPen(m_penPointLoad);
    const QPoint right[] = {{x + 8, y + 8}, {x + 4, y + 2}, {x + 8, y - 2}, {x + 4, y - 8}};
    const QPoint left[] = {{x - 4, y + 8}, {x - 8, y + 2}, {x - 4, y - 2}, {x - 8, y - 8}};
    dc.Polyline(right, 4);
    dc.Polyline(left, 4);
    dc.SelectPen(previousPen);
}

void CColorView::DrawSupport(CDrawContext& dc, const CMeshViewDocument& doc, int entry) {
    const FEM_Base* problem = doc.GetProblem();
    if (!problem || entry < 1 || entry > problem->vPrescribedNodes.Count())
        return;
    const DrawPen previousPen = dc.SelectPen(m_penSupport);
    if (problem->mPrescribedCodes(entry, 1) != 0)
        DrawFullSupport(dc, NodePixel(problem->vPrescribedNodes(entry)));
    dc.SelectPen(previousPen);
}

void CColorView::DrawFullSupport(CDrawContext& dc, const QPoint& p) {
    if (!dc.IsValid())
        return;
    dc.Rectangle(p.x() - 7, p.y() - 7, p.x() + 7, p.y() + 7);
}

void CColorView::DrawLoadedSide(CDrawContext& dc, const CMeshViewDocument& doc, int side) {
    const FEM_Base* problem = doc.GetProblem();
    if (!dc.IsValid() || !problem || side < 1 || side > problem->mLoadedSideNodes.Rows())
        return;
    const FEM_Element* sideElement = problem->aLoadedSides.GetAt(side - 1);
    const int a = problem->mLoadedSideNodes(side, 1);
    const int b = problem->mLoadedSideNodes(side, 2);
    const int c = sideElement && sideElement->nNodes == 3 ? problem->mLoadedSideNodes(side, 3) : 0;
    auto world = [this](int node) { return CPoint4(m_mCoords(node, 1), m_mCoords(node, 2), 0.0); };
    const DrawBrush previousBrush = dc.SelectBrush(m_brDistrLoad);
    const DrawPen previousPen = dc.SelectPen(m_penDistrLoad);
    if (DrawSideBand(dc, m_viewport, doc.GetModelSize(), world(a), world(b)) == 1 && c != 0)
        DrawSideBand(dc, m_viewport, doc.GetModelSize(), world(b), world(c));
    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
}

void CColorView::DrawConvectionSide(CDrawContext& dc, const CMeshViewDocument& doc, int side) {
    const FEM_Base* problem = doc.GetProblem();
    if (!dc.IsValid() || !problem || side < 1 || side > problem->mConvSides.Rows())
        return;
    const FEM_Element* sideElement = problem->aConvSides.GetAt(side - 1);
    const int p2 = problem->mConvSides(side, 2);
    const int p3 = problem->mConvSides(side, 3);
    const bool threeNodes = sideElement && sideElement->nNodes == 3;
    const int p4 = threeNodes ? problem->mConvSides(side, 4) : 0;
    auto world = [this](int node) { return CPoint4(m_mCoords(node, 1), m_mCoords(node, 2), 0.0); };
    const DrawBrush previousBrush = dc.SelectBrush(DrawBrush::Solid(m_config.DistrLoad));
    const DrawPen previousPen = dc.SelectPen({PS_SOLID, 1, m_config.DistrLoadTan});
    if (!threeNodes)
        DrawSideBand(dc, m_viewport, doc.GetModelSize(), world(p3), world(p2));
    else if (DrawSideBand(dc, m_viewport, doc.GetModelSize(), world(p4), world(p3)) == 1)
        DrawSideBand(dc, m_viewport, doc.GetModelSize(), world(p3), world(p2));
    dc.SelectPen(previousPen);
    dc.SelectBrush(previousBrush);
}

void CColorView::OnPrint(CDrawContext& dc, const PixelRect& page) {
    const PixelRect client = m_pSurface->GetClientRect();
    dc.SetIsotropicMapping(client.Width(), client.Height(), page.Width(), page.Height());
    if (client.Width() > 0 && client.Height() > 0)
        m_dOutlineScale =
            std::min(double(page.Width()) / client.Width(), double(page.Height()) / client.Height());
    // The page may show more of the world than the window: everything is drawn there.
    m_bPrinting = true;
    OnDraw(dc);
    m_bPrinting = false;
    m_dOutlineScale = 1.0;
}

platform::PagePainter CColorView::PagePainter() {
    return [this](QPainter& painter, const QRect& page) {
        CDrawContext dc(painter);
        OnPrint(dc, PixelRect{0, 0, page.width(), page.height()});
    };
}

void CColorView::PrintTo(QPrinter& printer) { platform::PrintService::PrintTo(printer, PagePainter()); }

void CColorView::OnFilePrint() { platform::Printing().Print(this, PagePainter()); }

void CColorView::OnFilePrintPreview() { platform::Printing().Preview(this, PagePainter()); }

// --- Zoom, picking and phase checks -----------------------------------------------------------------------

void CColorView::SetStatus(unsigned stringId) {
    if (m_pFrame && m_pFrame->HasStatusBar())
        m_pFrame->SetStatusText(platform::LoadString(stringId));
}

void CColorView::CancelModes(unsigned stringId) {
    m_bZoomMode = 0;
    if (m_pDocument)
        m_pDocument->ClearPickModes();
    SetStatus(stringId);
    UpdateCursor();
}

void CColorView::OnViewZoom() {
    m_bZoomMode = 1;
    SetStatus(kPromptZoom);
    UpdateCursor();
}

void CColorView::OnViewRestoreZoom() {
    m_viewport.m_nMargin = kMargin;
    PixelRect R = m_pSurface->GetClientRect();
    if (R.Height() < kMinRestoreSize)
        R = {0, 0, R.Width(), kMinRestoreSize};
    if (R.Width() < kMinRestoreSize)
        R = {0, 0, kMinRestoreSize, R.Height()};
    m_viewport.RestoreBox(R.left, R.top, R.right, R.bottom);
    m_pSurface->Invalidate();
    update();
}

void CColorView::ArmPick(PickMode mode, unsigned prompt) {
    CancelModes(kIdleText);
    m_pDocument->SetPickMode(mode);
    SetStatus(prompt);
    UpdateCursor();
    m_pDocument->UpdateAllViewsButProfile();
}

void CColorView::ArmStiffnessPick() {
    if (m_pDocument)
        ArmPick(PickMode::ElementStiffness, kPromptElement);
}

void CColorView::ArmLoadPick() {
    if (m_pDocument)
        ArmPick(PickMode::ElementLoad, kPromptElement);
}

void CColorView::CompletePhases(bool conditions) {
    if (m_pDocument)
        m_pDocument->CompletePhases(conditions);
}

void CColorView::ArmConditionPick() {
    if (!m_pDocument)
        return;
    const CCalcFlow* flow = m_pDocument->GetFlow();
    if (flow && !(flow->AllElementStiffnessDone() && flow->AllElementLoadDone())) {
        if (!AskYesNo(kAskCompleteElements))
            return;
        CompletePhases(false);
    }
    ArmPick(PickMode::BoundaryCondition, kPromptNode);
}

bool CColorView::EnsureConditionsImposed() {
    const CCalcFlow* flow = m_pDocument ? m_pDocument->GetFlow() : nullptr;
    if (!flow || flow->AllNodeConditionsDone())
        return true;
    if (!AskYesNo(kAskSolve))
        return false;
    CompletePhases(true);
    return true;
}

void CColorView::ArmFluxPick() {
    if (m_pDocument && EnsureConditionsImposed())
        ArmPick(PickMode::Flux, kPromptElement);
}

void CColorView::ArmReactionPick() {
    if (m_pDocument && EnsureConditionsImposed())
        ArmPick(PickMode::Reaction, kPromptNode);
}

void CColorView::DoSolveSystem() {
    if (!m_pDocument)
        return;
    const CCalcFlow* flow = m_pDocument->GetFlow();
    if (flow && !flow->AllNodeConditionsDone()) {
        if (!AskYesNo(kAskEliminateConditions))
            return;
        CompletePhases(true);
    }
    CancelModes(kIdleText);
    SetStatus(kIdleText);
    m_pDocument->SetSolutionShown();
    m_pDocument->UpdateAllViewsButProfile();
    m_pDocument->ShowSolvedSystem();
}

void CColorView::BuildPickIndex() {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    m_elementIndex.Clear();
    m_nodeIndex.Clear();
    m_pIndexedProblem = problem;
    m_nElementNumberChars = m_nNodeNumberChars = 1;
    if (!problem)
        return;
    // The coordinates the pick and the elements' drawing read (-1 for a node the matrix lacks).
    const CMatrixHandle& coords = m_mCoords;
    auto x = [&coords](int node) { return coords(node, 1); };
    auto y = [&coords](int node) { return coords(node, 2); };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<CBoxIndex::Box> boxes(static_cast<size_t>(std::max(problem->aElements.GetSize(), 0)),
                                      CBoxIndex::Box{none, none, none, none});
    for (int e = 1; e <= problem->aElements.GetSize(); ++e) {
        const FEM_Element* element = problem->aElements.GetAt(e - 1);
        if (!element)
            continue;
        m_nElementNumberChars = std::max(m_nElementNumberChars, Characters(element->nNumber));
        CBoxIndex::Box box{inf, inf, -inf, -inf};
        for (int i : element->OutlineNodes()) {
            const int node = element->Node(i);
            box = {std::min(box.xmin, x(node)), std::min(box.ymin, y(node)), std::max(box.xmax, x(node)),
                   std::max(box.ymax, y(node))};
        }
        // Curved sides may bulge out of the nodes' box by its diagonal at most; the pick tests the
        // outline itself, so a wider box only adds candidates.
        if (HasCurvableSides(element->nType)) {
            const double grow = std::hypot(box.xmax - box.xmin, box.ymax - box.ymin);
            box = {box.xmin - grow, box.ymin - grow, box.xmax + grow, box.ymax + grow};
        }
        boxes[static_cast<size_t>(e - 1)] = box;
    }
    m_elementIndex.Build(std::move(boxes));
    std::vector<CBoxIndex::Box> points(static_cast<size_t>(std::max(problem->nNodes, 0)));
    for (int n = 1; n <= problem->nNodes; ++n) points[static_cast<size_t>(n - 1)] = {x(n), y(n), x(n), y(n)};
    m_nodeIndex.Build(std::move(points));
    m_nNodeNumberChars = Characters(std::max(problem->nNodes, 1));
}

bool CColorView::PickIndexHolds(const FEM_Base& problem) const {
    return m_pIndexedProblem == &problem && m_elementIndex.Size() == problem.aElements.GetSize() &&
           m_nodeIndex.Size() == std::max(problem.nNodes, 0);
}

void CColorView::PickWindow(const QPoint& point, int tolerance, double& xmin, double& ymin, double& xmax,
                            double& ymax) const {
    // A vertex lands within a pixel of its exact place (the mapping truncates), so whatever contains
    // the point has a corner within a pixel or two of it in the world.
    const CPoint4 a = m_viewport.ClientToWorld(point - QPoint(tolerance, tolerance));
    const CPoint4 b = m_viewport.ClientToWorld(point + QPoint(tolerance, tolerance));
    xmin = std::min(a.x, b.x);
    xmax = std::max(a.x, b.x);
    ymin = std::min(a.y, b.y);
    ymax = std::max(a.y, b.y);
}

int CColorView::PickElement(const QPoint& point) const {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    if (!problem)
        return -1;
    // Every element, or those the index finds near the point, in number order: the first hit wins.
    std::vector<int> candidates;
    if (PickIndexHolds(*problem)) {
        double xmin, ymin, xmax, ymax;
        PickWindow(point, 2, xmin, ymin, xmax, ymax);
        m_elementIndex.Query(xmin, ymin, xmax, ymax, candidates);
    } else {
        for (int e = 0; e < problem->aElements.GetSize(); ++e) candidates.push_back(e);
    }
    for (const int index : candidates) {
        const FEM_Element* element = problem->aElements.GetAt(index);
        if (!element)
            continue;
        // The outline the element is drawn with: running through the 9-node quadrilateral's centre
        // node would cut a triangle at its first corner out of the region a click can hit.
        QPolygon polygon;
        for (int i : element->OutlineNodes()) polygon << NodePixel(element->Node(i));
        if (!polygon.boundingRect().contains(point))
            continue;
        if (PixelPolygonContains(polygon, point))
            return index + 1;
    }
    return -1;
}

int CColorView::PickNode(const QPoint& point) const {
    const FEM_Base* problem = m_pDocument ? m_pDocument->GetProblem() : nullptr;
    if (!problem)
        return -1;
    std::vector<int> candidates;
    if (PickIndexHolds(*problem)) {
        double xmin, ymin, xmax, ymax;
        PickWindow(point, kNodePickHalfSize + 2, xmin, ymin, xmax, ymax);
        m_nodeIndex.Query(xmin, ymin, xmax, ymax, candidates);
    } else {
        for (int n = 0; n < problem->nNodes; ++n) candidates.push_back(n);
    }
    for (const int index : candidates) {
        const QPoint p = NodePixel(index + 1);
        const PixelRect square{p.x() - kNodePickHalfSize, p.y() - kNodePickHalfSize,
                               p.x() + kNodePickHalfSize, p.y() + kNodePickHalfSize};
        if (square.Contains(point.x(), point.y()))
            return index + 1;
    }
    return -1;
}

void CColorView::DrawZoomOutline(CDrawContext& dc) const {
    const PixelRect& r = m_rcZoom;
    const QPoint outline[] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc.Polyline(outline, 5);
}

void CColorView::OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers keys, const QPoint& point) {
    if (m_pFrame && m_pFrame->HasStatusBar()) {
        const CPoint4 w = m_viewport.ClientToWorld(point + ScrollPosition());
        m_pFrame->SetPaneText(1, Fixed("x: ", w.x, false));
        m_pFrame->SetPaneText(2, Fixed("y: ", w.y, false));
    }
    if (m_bZoomMode == 1 && m_rcZoom != PixelRect{}) {
        if (auto dc = m_pSurface->GetDC()) {
            const int previousRop = dc->SetROP2(R2_NOT);
            DrawZoomOutline(*dc);
            if (buttons == Qt::LeftButton && keys == Qt::NoModifier) {
                m_rcZoom.right = point.x();
                m_rcZoom.bottom = point.y();
                DrawZoomOutline(*dc);
            } else {
                m_rcZoom = {};
            }
            dc->SetROP2(previousRop);
        }
    }
}

void CColorView::OnLButtonDown(const QPoint& point) {
    if (m_bZoomMode == 1) {
        m_rcZoom = {point.x(), point.y(), point.x(), point.y()};
        return;
    }
    if (!m_pDocument)
        return;
    m_nPhaseAtPress = CurrentPhase();
    const QPoint p = point + ScrollPosition();
    switch (m_pDocument->GetPickMode()) {
        case PickMode::ElementStiffness:
            m_pDocument->DoElementStiffness(PickElement(p));
            break;
        case PickMode::ElementLoad:
            m_pDocument->DoElementLoad(PickElement(p));
            break;
        case PickMode::BoundaryCondition:
            m_pDocument->DoBoundaryConditions(PickNode(p));
            break;
        case PickMode::Flux:
            m_pDocument->DoElementFlux(PickElement(p));
            break;
        case PickMode::Reaction:
            m_pDocument->DoReactions(PickNode(p));
            break;
        default:
            break;
    }
}

int CColorView::CurrentPhase() const {
    const CCalcFlow* flow = m_pDocument ? m_pDocument->GetFlow() : nullptr;
    return flow ? flow->nPhase : -1;
}

void CColorView::OnLButtonUp(const QPoint& point) {
    // The element prompt again after a pick, unless the pick finished a phase: the next phase's
    // introduction has just shown its own prompt (65 on entering phase 2).
    const bool phaseMoved = m_nPhaseAtPress != -1 && m_nPhaseAtPress != CurrentPhase();
    m_nPhaseAtPress = -1;
    if (m_pDocument && !phaseMoved) {
        const PickMode mode = m_pDocument->GetPickMode();
        if (mode == PickMode::ElementStiffness || mode == PickMode::ElementLoad)
            SetStatus(kPromptElement);
    }
    if (m_bZoomMode == 1) {
        std::unique_ptr<CDrawContext> dc = m_pSurface->GetDC();
        if (dc && m_rcZoom != PixelRect{}) {
            const int previousRop = dc->SetROP2(R2_NOT);
            DrawZoomOutline(*dc);
            dc->SetROP2(previousRop);
        }
        dc.reset();
        m_rcZoom.right = point.x();
        m_rcZoom.bottom = point.y();
        const QPoint scroll = ScrollPosition();
        const int savedMargin = m_viewport.m_nMargin;
        m_viewport.m_nMargin = 0;
        if (m_viewport.ZoomRect(m_rcZoom.left + scroll.x(), m_rcZoom.top + scroll.y(),
                                m_rcZoom.right + scroll.x(), m_rcZoom.bottom + scroll.y())) {
            m_pSurface->Invalidate();
            update();
            m_bZoomMode = 0;
            UpdateCursor();
        } else {
            m_viewport.m_nMargin = savedMargin;
        }
    }
    m_rcZoom = {};
}

void CColorView::OnRButtonDown(const QPoint& point) {
    const QPoint p = point + ScrollPosition();
    if (!m_bRightHeld) {
        m_bRightHeld = true;
        grabMouse();
        QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    }
    const CPoint4 w = m_viewport.ClientToWorld(p);
    const int node = PickNode(p);
    const int element = PickElement(p);
    m_pPickTip->ShowPick(mapToGlobal(point), w, node, element);
    m_pPickTip->show();
}

void CColorView::OnRButtonUp() {
    m_pPickTip->hide();
    if (m_bRightHeld) {
        m_bRightHeld = false;
        releaseMouse();
        QGuiApplication::restoreOverrideCursor();
    }
}

void CColorView::UpdateCursor() {
    const PickMode mode = m_pDocument ? m_pDocument->GetPickMode() : PickMode::None;
    if (m_bZoomMode == 1) {
        static const QCursor zoom = ZoomCursor();
        setCursor(zoom);
        return;
    }
    switch (mode) {
        case PickMode::ElementStiffness: {
            static const QCursor k = LetterCursor("K");
            setCursor(k);
            break;
        }
        case PickMode::ElementLoad: {
            static const QCursor f = LetterCursor("f");
            setCursor(f);
            break;
        }
        case PickMode::BoundaryCondition: {
            static const QCursor support = SupportCursor();
            setCursor(support);
            break;
        }
        case PickMode::Flux: {
            static const QCursor q = LetterCursor("q");
            setCursor(q);
            break;
        }
        case PickMode::Reaction: {
            static const QCursor r = LetterCursor("R");
            setCursor(r);
            break;
        }
        default:
            unsetCursor();
    }
}

void CColorView::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove(event->buttons(), event->modifiers(), event->position().toPoint());
    // The document may have armed or cleared a pick mode since the last move.
    UpdateCursor();
}

void CColorView::mousePressEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(point);
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(point);
}

void CColorView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    else if (event->button() == Qt::RightButton)
        OnRButtonUp();
}
