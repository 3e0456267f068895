/*
 * Builds the convection/radiation matrix dialog from a list of side points and draws the loaded
 * sides around the element. The constructor computes the points once and derives from them, all in
 * the same order, the Gauss grid, the list texts, the nodes walked at each point, the cells that
 * start done and the marks in both panes. Gauss point k of the walk is therefore entry k - 1 of
 * m_points, and OpenTerm relies on that to find the values it shows.
 */
#include "teaching/element/ConvStiffnessDlg.h"

#include <algorithm>
#include <cmath>

#include "core/Element.h"
#include "core/FemThermal.h"
#include "core/draw/Arrows.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/ShapeFunctionDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"

namespace {

constexpr unsigned kCaptionText =
    286;  // "Matriz de rigidez por efectos de convección/radiación- Elemento %1"
constexpr unsigned kCancelQuestion = 58;
constexpr unsigned kKijTitle = 49;
constexpr unsigned kHelpContext = 131181;
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, kHelpContext,
                                       "Intro con el foco en Ayuda"};
constexpr unsigned kAlphaText = 287;  // "El valor de la constante de convección/radiación es: %f"
constexpr unsigned kSideJacobianText = 24;
constexpr unsigned kWeightText = 25;  // "... W = %g"
constexpr int kSideFormula = 591;
constexpr int kTwoPointTerms = 593;
constexpr int kThreePointTerms = 600;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Walk order: six terms, so a coefficient takes 1 + 6 = 7 OK presses at a point. CoefficientWalk
// keeps its term list as a span, hence the static storage.
constexpr CoefficientTerm kSideTerms[] = {CoefficientTerm::Bi, CoefficientTerm::Bj, CoefficientTerm::Alpha,
                                          CoefficientTerm::J,  CoefficientTerm::W,  CoefficientTerm::Kij};

const platform::DialogTemplate kTemplate{
    CConvStiffnessDlg::kTemplateId,
    "Cálculo de la matriz de rigidez elemental por efectos de convección/radiación", kCoefficientMatrixWidth,
    kCoefficientMatrixHeight, ConvectionMatrixControls()};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// "Lado a-b: Punto de Gauss k", the side's global nodes in its order and the texts of the
// Gauss-point list of the 6-node triangle ("Punto de Gauss 1", strings 163, 166).
std::string ListText(const ConvectionSidePoint& point) {
    std::string nodes;
    for (int node : point.globalNodes) nodes += (nodes.empty() ? "" : "-") + std::to_string(node);
    const ElementSketchRow* tri6 = SketchRow(kElemTri6);
    return "Lado " + nodes + ": " + (tri6 ? GaussListText(*tri6, point.point) : std::string());
}

// One side from end A to end B: the bracket at distance w outside it (away from the element's
// centre (cx, cy), whichever way the element's nodes run), m + 1 arrows from the bracket onto the
// side (m = the integer part of 3 |AB| / w, at least 1), clipped to the strip between side and
// bracket lengthened by 1.5 % of w at both ends.
void DrawConvectionSide(CDrawContext& dc, const ElementPane& pane, const ConvectionSidePoint& side, double w,
                        double cx, double cy) {
    const CPoint4 A = pane.nodes[static_cast<size_t>(side.localNodes.front() - 1)];
    const CPoint4 B = pane.nodes[static_cast<size_t>(side.localNodes.back() - 1)];
    const double dx = B.x - A.x, dy = B.y - A.y;
    const double length = std::hypot(dx, dy);
    // A side of no length has no normal, and the divisions below need both values positive.
    if (length <= 0.0 || w <= 0.0)
        return;
    // Unit normal, turned outward by comparing it with the direction from the centre to the side's
    // midpoint. For A = (0, 0), B = (2, 0) and centre (1, 1) it is (0, -1) and the product is 1,
    // so it stays; with A and B exchanged it starts as (0, 1), the product is -1 and it is
    // flipped.
    double ux = dy / length, uy = -dx / length;
    if (ux * (0.5 * (A.x + B.x) - cx) + uy * (0.5 * (A.y + B.y) - cy) < 0.0) {
        ux = -ux;
        uy = -uy;
    }
    const auto at = [](const CPoint4& p, double ax, double ay) { return CPoint4(p.x + ax, p.y + ay, 0.0); };
    const CPoint4 A2 = at(A, w * ux, w * uy), B2 = at(B, w * ux, w * uy);
    const QPoint bracket[] = {pane.Pixel(A), pane.Pixel(A2), pane.Pixel(B2), pane.Pixel(B)};
    dc.Polyline(bracket, 4);
    const double s = 0.015 * w;
    const QPolygon strip({pane.Pixel(at(A, -s * dx, -s * dy)), pane.Pixel(at(A2, -s * dx, -s * dy)),
                          pane.Pixel(A2), pane.Pixel(B2), pane.Pixel(at(B2, s * dx, s * dy)),
                          pane.Pixel(at(B, s * dx, s * dy))});
    dc.SelectClipRegion(QRegion(strip, Qt::OddEvenFill));
    // A side of length 10 with w = 1 gives m = 30, hence 31 arrows. A side shorter than w / 3
    // would give 0; the minimum of 1 keeps the divisions by m valid.
    const int m = std::max(1, static_cast<int>(3.0 * length / w));
    for (int t = 0; t <= m; ++t) {
        const CPoint4 P = at(A, dx * t / m, dy * t / m);
        DrawArrow(dc, pane.viewport, at(P, w * ux, w * uy), P);
    }
    // The bracket is drawn before the clip is set; a clip left in place would cut the next side's
    // bracket.
    dc.RemoveClip();
}

}  // namespace

CConvStiffnessDlg::CConvStiffnessDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CConvStiffnessDlg(ElementVariant::Tri3, problem, element, parent) {}

CConvStiffnessDlg::CConvStiffnessDlg(ElementVariant variant, FEM_Base* problem, int element, QWidget* parent)
    : CCoefficientMatrixDlg(kTemplate, {teaching::kIdOkStep, kHelpContext, kCancelQuestion}, problem, element,
                            parent),
      pThermal(dynamic_cast<FEM_Thermal*>(problem)) {
    CoefficientMatrixSetup setup;
    setup.className = TeachingClassName(TeachingFamily::ConvStiffness, variant);
    setup.captionText = kCaptionText;
    setup.terms = kSideTerms;
    setup.termBitmaps = {470, 527, 602, 527, 519, 521, 521};
    setup.thirdButtonId = kIdAlpha;
    setup.formulaPicture = kSideFormula;
    std::vector<std::vector<int>> pointNodes;
    if (const ElementSketchRow* row = Sketch().row; row && problem) {
        m_points = ConvectionSidePoints(*problem, element, *row);
        dAlpha = ConvectionCoefficient(*problem, element);
        setup.probe = row->table.nNodes == 3 && variant == ElementVariant::Tri3;
    }
    bool threeNodeSide = false;
    for (const ConvectionSidePoint& point : m_points) {
        // p restarts at 1 on each side: two two-node sides give (1, 0), (2, 0), (1, 0), (2, 0).
        // Only the position k tells the points apart, so OpenTerm looks them up by k and not by p.
        m_grid.push_back({point.point, 0});
        setup.gaussTexts.push_back(ListText(point));
        // Sorts a copy: the walk wants ascending numbers, while point.localNodes must keep the
        // side's order to match N. A side 1, 4, 2 is walked as 1, 2, 4.
        std::vector<int> nodes = point.localNodes;
        std::sort(nodes.begin(), nodes.end());
        pointNodes.push_back(nodes);
        threeNodeSide = threeNodeSide || point.localNodes.size() == 3;
    }
    setup.termPicture = threeNodeSide ? kThreePointTerms : kTwoPointTerms;
    // Assigned once the loop has finished: the walk holds its grid as a span, and a later
    // push_back could move the elements. For the same reason m_grid is a member and not a local.
    setup.gaussGrid = m_grid;
    if (pThermal && ElementBuilt())
        setup.matrix = pThermal->ConvectionMatrix(element);
    Setup(std::move(setup));

    CoefficientWalk& walk = MutableWalk();
    walk.SetPointNodes(pointNodes);
    // A pair of nodes that share no convection side has no term: its cell starts done.
    for (int i = 1; i <= Nodes(); ++i)
        for (int j = 1; j <= Nodes(); ++j) {
            // For a triangle whose only convection side joins nodes 1 and 2, the pairs (1, 1), (1,
            // 2), (2, 1) and (2, 2) stay pending and the other 5 of 9 start done. With no points
            // at all, every cell starts done.
            const bool shared =
                std::any_of(m_points.begin(), m_points.end(),
                            [&](const ConvectionSidePoint& p) { return p.IsSideNode(i) && p.IsSideNode(j); });
            if (!shared)
                walk.MarkDone(i, j);
        }
    // The Gauss marks are the side points: on the side, and on the reference element's edge.
    ElementSketch& sketch = MutableSketch();
    sketch.globalPane.gauss.clear();
    sketch.localPane.gauss.clear();
    for (const ConvectionSidePoint& point : m_points) {
        sketch.globalPane.gauss.push_back(point.global);
        sketch.localPane.gauss.push_back(point.local);
    }
}

CConvStiffnessDlg::~CConvStiffnessDlg() = default;

// Opens nothing unless a coefficient is current and k has an entry in m_points. A cell that
// started done can still be picked; a node off the side then has shape value 0, and so has the
// point's term.
void CConvStiffnessDlg::OpenTerm(CoefficientTerm term) {
    const CoefficientWalk& walk = Walk();
    const int k = walk.GaussPoint();
    if (!walk.TermsEnabled() || k < 1 || k > static_cast<int>(m_points.size()))
        return;
    const ConvectionSidePoint& point = m_points[static_cast<size_t>(k - 1)];
    const int i = walk.nSelI, j = walk.nSelJ;
    const unsigned info = platform::MB_OK | platform::MB_ICONINFORMATION;
    switch (term) {
        case CoefficientTerm::Bi:
        case CoefficientTerm::Bj: {
            const int node = term == CoefficientTerm::Bi ? i : j;
            CShapeFunctionDlg dlg(pProblem, nElement, point.local, node, point.ShapeValue(node));
            dlg.DoModal();
            break;
        }
        // D leads to the same box as Alpha: a scalar coefficient stands here in the place of the
        // constitutive matrix.
        case CoefficientTerm::D:
        case CoefficientTerm::Alpha:
            platform::ShowMessageBox(teaching::LoadFilled(kAlphaText, "%f", dAlpha), info);
            break;
        case CoefficientTerm::J:
            platform::ShowMessageBox(
                platform::LoadString(kSideJacobianText) + teaching::FormatReal("%f", point.detJ), info);
            break;
        case CoefficientTerm::W:
            platform::ShowMessageBox(teaching::LoadFilled(kWeightText, "%g", point.weight), info);
            break;
        case CoefficientTerm::W2:
            break;
        case CoefficientTerm::Kij: {
            // The partial value is this point's term, computed here; the total is read from the
            // dialog's matrix and covers all sides and points. The dialog gets the address of
            // total, which must live until DoModal returns.
            CMatrixHandle partial(1, 1), total(1, 1);
            partial(1, 1) = ConvectionTerm(point, dAlpha, i, j);
            total(1, 1) = Matrix()(i, j);
            CShowMatrixDlg dlg(CTaggedString(kKijTitle), partial, 0, nullptr, &total);
            dlg.DoModal();
            break;
        }
    }
}

void CConvStiffnessDlg::DrawGlobalExtras(CDrawContext& dc) {
    const ElementPane& pane = Sketch().globalPane;
    if (pane.nodes.empty())
        return;
    double xMin = pane.nodes[0].x, xMax = xMin, yMin = pane.nodes[0].y, yMax = yMin, cx = 0, cy = 0;
    for (const CPoint4& p : pane.nodes) {
        xMin = std::min(xMin, p.x);
        xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
        cx += p.x / static_cast<double>(pane.nodes.size());
        cy += p.y / static_cast<double>(pane.nodes.size());
    }
    // The larger extent of the nodes' bounding box sets the scale: an element 4 wide and 2 high
    // gives size 4 and a bracket distance of 0.4. Nodes that all coincide give 0 and draw nothing.
    const double size = std::max(xMax - xMin, yMax - yMin);
    if (size <= 0.0)
        return;
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 0, kMagenta});
    // The points of one side are consecutive, so comparing with the previous row number draws each
    // side once: rows 3, 3, 5, 5 give two brackets. Rows count from 1, so 0 matches none.
    int lastSide = 0;
    for (const ConvectionSidePoint& point : m_points) {
        if (point.side == lastSide)
            continue;
        lastSide = point.side;
        DrawConvectionSide(dc, pane, point, 0.1 * size, cx, cy);
    }
    dc.SelectPen(oldPen);
}

// The five classes share the constructor above and differ only in the variant they pass to it.
std::unique_ptr<CTeachingDialog> CreateConvStiffnessDlg(ElementVariant variant,
                                                        const TeachingDialogArgs& args) {
    return TeachingVariants<CConvStiffnessDlg, CConvStiffnessDlgTri6, CConvStiffnessDlgQu4,
                            CConvStiffnessDlgQu8, CConvStiffnessDlgQu9>::Make(variant, args.document,
                                                                              args.problem, args.element,
                                                                              args.parent);
}
