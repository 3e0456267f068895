/*
 * Shows how the nodal vector of an internal source is built in one element, as a product of
 * factors summed over the Gauss points. A table row per element type selects the pictures and
 * whether a point has one weight or two, and that choice runs through the buttons, the captions
 * and the guided walk. The total vector is computed in the constructor, while the partial for a
 * point is requested when its button is opened. The three-node triangle alone gets a drawn 3-D
 * view of the shape function with a probe that follows the pointer; the other types show ready
 * pictures.
 */
#include "teaching/element/SourceLoadDlg.h"

#include <algorithm>
#include <cmath>

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "shell/model/TamberlexDoc.h"
#include "teaching/common/GaussWeightDlg.h"
#include "teaching/common/JacobianDlg.h"
#include "teaching/common/ShapeFunctionDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/SourceConstDlg.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"
#include "teaching/element/LoadPictures.h"

namespace {

using platform::ControlKind;

constexpr unsigned kCaption = 21;  // "Generación interna - Elemento %1"
constexpr unsigned kVectorTitle = 52;
constexpr unsigned kCancelQuestion = 66;

// The formula and terms pictures adjoin without a gap, 109 + 130 = 239, so they read as one line.
// A change to the width of the first has to move the second.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 320, 12, 47, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancel", 320, 31, 47, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 320, 50, 47, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 320, 69, 47, 14},
    {CElementLoadDlg::kIdTotal, ControlKind::PushButton, "Total", 320, 88, 47, 14, platform::kDisabled},
    {platform::kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 2, 100, 8},
    {platform::kIdStatic, ControlKind::Text, "Coordenadas Locales", 111, 2, 100, 8},
    {platform::kIdStatic, ControlKind::Text, "Funciones de forma", 215, 2, 100, 8},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 12, 100, 90, platform::kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 110, 12, 100, 90, platform::kHidden},
    {CElementLoadDlg::kIdShapePane, ControlKind::BlackFrame, "", 215, 12, 100, 90, platform::kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 104, 91, 12, platform::kCentre},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 111, 104, 91, 13, platform::kCentre},
    {CElementLoadDlg::kIdShapeName, ControlKind::Text, "", 216, 104, 91, 13, platform::kCentre},
    {platform::kIdStatic, ControlKind::Text, "Cálculo del coeficiente fi", 109, 123, 90, 9},
    {CElementLoadDlg::kIdVectorPane, ControlKind::BlackFrame, "", 7, 123, 96, 92, platform::kHidden},
    {CElementLoadDlg::kIdFormulaPicture, ControlKind::OwnerDrawButton, "", 109, 140, 130, 24,
     platform::kDisabled},
    {CElementLoadDlg::kIdTermsPicture, ControlKind::OwnerDrawButton, "", 239, 140, 130, 24,
     platform::kDisabled},
    {CElementLoadDlg::kIdFi, ControlKind::OwnerDrawButton, "Fi", 109, 178, 23, 31, platform::kDisabled},
    {platform::kIdStatic, ControlKind::Text, "=", 136, 190, 8, 8},
    {CSourceLoadDlg::kIdNip, ControlKind::OwnerDrawButton, "Nip", 147, 184, 23, 20, platform::kDisabled},
    {CSourceLoadDlg::kIdRo, ControlKind::OwnerDrawButton, "ro", 177, 184, 23, 20, platform::kDisabled},
    {CSourceLoadDlg::kIdJ, ControlKind::OwnerDrawButton, "J", 208, 184, 28, 20, platform::kDisabled},
    {CSourceLoadDlg::kIdW, ControlKind::OwnerDrawButton, "W", 243, 184, 23, 20, platform::kDisabled},
    {CSourceLoadDlg::kIdW2, ControlKind::OwnerDrawButton, "W", 276, 184, 23, 20, platform::kDisabled},
    {CElementLoadDlg::kIdGaussList, ControlKind::ComboBox, "", 265, 125, 99, 62},
};

constexpr platform::DialogTemplate kTemplate{CSourceLoadDlg::kTemplateId, "Cálculo del vector de acciones",
                                             370, 223, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, CSourceLoadDlg::kHelpContext,
                                       "Intro con el foco en Ayuda"};

using teaching::kBmpSourceFormula;
using teaching::kBmpSourceFormulaQuad;

// clang-format off
constexpr SourceLoadRow kRows[] = {
    {.nType = kElemTri3, .termsPicture = teaching::kBmpSourceTerm,
     .formulaPicture = kBmpSourceFormula, .twoWeights = false},
    {.nType = kElemTri6, .termsPicture = teaching::kBmpSourceTerms3,
     .formulaPicture = kBmpSourceFormula, .twoWeights = false},
    {.nType = kElemQu4, .termsPicture = teaching::kBmpSourceTerms4,
     .formulaPicture = kBmpSourceFormulaQuad, .twoWeights = true},
    {.nType = kElemQu8, .termsPicture = teaching::kBmpSourceTerms9,
     .formulaPicture = kBmpSourceFormulaQuad, .twoWeights = true},
    {.nType = kElemQu9, .termsPicture = teaching::kBmpSourceTerms9,
     .formulaPicture = kBmpSourceFormulaQuad, .twoWeights = true},
};
// clang-format on

// Pictures of the letter buttons (teaching/common/TeachingPictures.cpp).
constexpr int kBmpF = 523, kBmpN = 527, kBmpRo = 531, kBmpJ = 519, kBmpW = 521;

// Both weight buttons use the same letter picture; only the indices set in FactorCaptions tell
// them apart.
constexpr LoadFactorButton kQuadButtons[] = {
    {CElementLoadDlg::kIdFi, kBmpF, true}, {CSourceLoadDlg::kIdNip, kBmpN}, {CSourceLoadDlg::kIdRo, kBmpRo},
    {CSourceLoadDlg::kIdJ, kBmpJ},         {CSourceLoadDlg::kIdW, kBmpW},   {CSourceLoadDlg::kIdW2, kBmpW},
};
// The triangles' second "W" is blank and inert: no picture.
constexpr LoadFactorButton kTriangleButtons[] = {
    {CElementLoadDlg::kIdFi, kBmpF, true}, {CSourceLoadDlg::kIdNip, kBmpN}, {CSourceLoadDlg::kIdRo, kBmpRo},
    {CSourceLoadDlg::kIdJ, kBmpJ},         {CSourceLoadDlg::kIdW, kBmpW},   {CSourceLoadDlg::kIdW2, -1},
};

// The one-entry vector of a value, as the matrix display shows it.
CVector One(double value) {
    CVector v(1);
    v(1) = value;
    return v;
}

}  // namespace

// The base class of the variants is also the three-node triangle dialog and takes row 0.
CSourceLoadDlg::CSourceLoadDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CSourceLoadDlg(kRows[0], problem, element, parent) {}

CSourceLoadDlg::CSourceLoadDlg(const SourceLoadRow& row, FEM_Base* problem, int element, QWidget* parent)
    : CElementLoadDlg(kTemplate, TeachingCommands{platform::IDOK, kHelpContext, kCancelQuestion},
                      TeachingFamily::SourceLoad, row.nType, problem, element, parent),
      m_source(row) {
    // Point 0 asks for the sum over the Gauss points, whereas OpenFactor passes a real point
    // number to get one term. The vector stays unset without a problem or element, a case in which
    // OpenFactor returns before reading it.
    if (problem && Element())
        vElemLoad = problem->SourceVectorByGaussPoint(element, 0);
    // The panes show no Gauss marks of their own beyond the kit's; the shape pane is drawn here.
}

CSourceLoadDlg::~CSourceLoadDlg() = default;

std::string CSourceLoadDlg::Caption() const { return teaching::LoadFilled(kCaption, "%d", ElementNumber()); }

// Only the three-node triangle links its panes. Without a table row the answer is the unlinked
// one.
PaneLink CSourceLoadDlg::Link() const {
    return Row() && Row()->table.nType == kElemTri3 ? PaneLink::Linked : PaneLink::OwnPaneOnly;
}

bool CSourceLoadDlg::OnInitDialog() {
    // The base class opens first; the pictures and the shape viewport are then set up for the
    // element type.
    CElementLoadDlg::OnInitDialog();
    for (auto [picture, id, bitmap] :
         {std::tuple{&picFormula, int(kIdFormulaPicture), m_source.formulaPicture},
          std::tuple{&picTerms, int(kIdTermsPicture), m_source.termsPicture}}) {
        // The picture controls are created disabled, so both states are given the same bitmap.
        picture->nBitmapId = bitmap;
        picture->nDisabledBitmapId = bitmap;
        Attach(id, *picture);
    }
    // A triangle has one weight per point: its second W is a blank area, as in the coefficient dialogs.
    if (!m_source.twoWeights)
        ShowDlgItem(kIdW2, false);
    // The view direction has to be set before the box is measured, because RotatePoint depends on
    // it. The box is then fitted to the rotated points, and the viewport is attached last, once
    // its settings are complete.
    if (Row() && Row()->table.nType == kElemTri3) {
        vpShape.m_bCentreBitmap = false;
        vpShape.SetViewDirection(1.7, -1.0, 1.0);
        vpShape.m_vLight = CPoint4(1.0, 0.3, 0.7);
        // The box of the rotated base and top points of the reference nodes and of the axes' ends, so
        // that the axes stay inside the pane and the apex clears its top.
        CPoint4 low(1e30, 1e30, 0), high(-1e30, -1e30, 0);
        // Widens the box to take in one more rotated point. The huge starting values, with low
        // above high, make the first point set both corners.
        auto hold = [&](const CPoint4& p) {
            const CPoint4 r = vpShape.RotatePoint(p);
            low = CPoint4(std::min(low.x, r.x), std::min(low.y, r.y), 0);
            high = CPoint4(std::max(high.x, r.x), std::max(high.y, r.y), 0);
        };
        // Each node is held at the base and at full height, because the apex stands over whichever
        // node is selected. The box then fits all three surfaces and doesn't jump when the
        // selection changes.
        for (const auto& node : Row()->table.localNodes)
            for (double z : {0.0, kHeightScale}) hold(CPoint4(node[0], node[1], z));
        // These are the ends of the axes that DrawShapePane draws. A longer axis there needs the
        // same value here, or it would run past the fitted box.
        for (const CPoint4& end :
             {CPoint4(1.05, 0, 0), CPoint4(0, 1.15, 0), CPoint4(0, 0, 1.5 * kHeightScale)})
            hold(end);
        vpShape.SetWorldBox(low, high);
    } else {
        // Other element types only show bitmaps, so a plain unit box is enough.
        vpShape.SetWorldBox(CPoint4(0, 0, 0), CPoint4(1, 1, 0));
    }
    vpShape.Attach(DrawWindow(), kIdShapePane);
    return true;
}

// --- Geometry and factors ---------------------------------------------------------------------------------

int CSourceLoadDlg::PointCount() const {
    if (!Element() || !Row())
        return 0;
    // The smaller of the two counts is used so that a valid point number can index both the
    // element's points and the grid table. Four points with a grid of three rows would give 3.
    // Without an element or row the count is 0 and OpenFactor refuses every point.
    return std::min<int>(Element()->nGauss, static_cast<int>(Row()->GaussGrid().size()));
}

std::string CSourceLoadDlg::PointText(int p) const {
    return Row() ? GaussListText(*Row(), p) : std::string();
}

std::pair<int, int> CSourceLoadDlg::PointGrid(int p) const {
    // For a point outside the table, its own number serves as the first index and 0 as the second.
    // Inside it, p - 1 selects the row, since points count from 1.
    if (!Row() || p < 1 || p > static_cast<int>(Row()->GaussGrid().size()))
        return {p, 0};
    const auto& grid = Row()->GaussGrid()[static_cast<size_t>(p - 1)];
    return {grid[0], grid[1]};
}

std::span<const LoadFactorButton> CSourceLoadDlg::FactorButtons() const {
    // The triangle set still contains the second weight, but with -1 in place of a picture,
    // matching the control hidden in OnInitDialog.
    if (m_source.twoWeights)
        return kQuadButtons;
    return kTriangleButtons;
}

std::vector<int> CSourceLoadDlg::WalkFactors() const {
    // The walk visits the factors from left to right and ends with their product. For triangles
    // the second weight is left out, because OpenFactor does nothing for it and the walk would
    // have a step without a window.
    if (m_source.twoWeights)
        return {kIdNip, kIdRo, kIdJ, kIdW, kIdW2, kIdFi};
    return {kIdNip, kIdRo, kIdJ, kIdW, kIdFi};
}

void CSourceLoadDlg::FactorCaptions(int id, bool enabled, std::string& lower, std::string& upper) const {
    const int i = SelectedNode();
    switch (id) {
        case kIdFi:
            lower = enabled ? std::to_string(i) : "i";
            // With two weights the point is named by its grid indices, so i = 1 and j = 2 give
            // "12"; a triangle's third point gives "(3)". An element with a single point needs no
            // mark.
            if (enabled && PointCount() > 1)
                upper = m_source.twoWeights
                            ? teaching::FormatInt("%d", GaussI()) + teaching::FormatInt("%d", GaussJ())
                            : teaching::FormatInt("(%d)", GaussPoint());
            return;
        case kIdNip:
            lower = enabled ? std::to_string(i) : "i";
            return;
        case kIdW:
            lower = enabled ? std::to_string(GaussI()) : "";
            return;
        case kIdW2:
            // For a triangle, or while the button is disabled, the caption is left as the caller
            // passed it.
            if (m_source.twoWeights && enabled)
                lower = std::to_string(GaussJ());
            return;
        default:
            return;
    }
}

void CSourceLoadDlg::OpenFactor(int id) {
    FEM_Base* problem = Problem();
    FEM_Element* E = Element();
    const int e = ElementNumber();
    const int i = SelectedNode();
    const int p = GaussPoint();
    // Past this check the node and point are at least 1 and the point is inside the counts, so the
    // branches test only what is particular to them.
    if (!problem || !E || i < 1 || p < 1 || p > PointCount())
        return;
    switch (id) {
        case kIdNip: {
            Log("Nip(" + std::to_string(i) + ")");
            // The shape functions are evaluated at the local coordinates of the current Gauss
            // point. A null result, or one with fewer entries than the node number, is shown as 0.
            const CPoint4 at = E->GaussPoint(p);
            const CVector* N = E->ShapeFunctions(at.x, at.y);
            CShapeFunctionDlg dlg(problem, e, p, i, N && i <= N->Count() ? (*N)(i) : 0.0);
            dlg.DoModal();
            return;
        }
        case kIdRo: {
            Log("ro");
            const CMatrixHandle materials = problem->GetMaterials();
            // The element's material number selects the row of the material table, and column 4
            // holds the value handed to the dialog.
            CSourceConstDlg dlg(problem, materials(problem->vElemMaterial(e), 4));
            dlg.DoModal();
            return;
        }
        case kIdJ: {
            Log("J");
            // Jacobian takes the point first and the element second, the reverse of
            // SourceVectorByGaussPoint. Both are plain integers, so the compiler wouldn't notice a
            // swap.
            CJacobianDlg dlg(problem, e, problem->Jacobian(p, e));
            dlg.DoModal();
            return;
        }
        case kIdW:
        case kIdW2: {
            // Triangles have no second weight, so the request is dropped before anything is
            // logged.
            if (id == kIdW2 && !m_source.twoWeights)
                return;
            const int index = id == kIdW ? GaussI() : GaussJ();
            Log((id == kIdW ? "W(" : "W2(") + std::to_string(index) + ")");
            CGaussWeightDlg dlg(problem, e, GaussI(), GaussJ());
            // The dialog receives both grid indices; this field tells it which of the two weights
            // was asked for and must be set before DoModal.
            dlg.nWeightIndex = index;
            dlg.DoModal();
            return;
        }
        case kIdFi: {
            Log("Fi");
            const CTaggedString title(kVectorTitle);
            const CVector total = One(vElemLoad(i));
            // One point means one term, equal to the total, so a single value is shown. Otherwise
            // the partial is displayed, with the total passed along by address for the duration of
            // the modal call.
            if (PointCount() == 1) {
                CShowMatrixDlg dlg(title, total);
                dlg.DoModal();
                return;
            }
            const CVector partial = One(problem->SourceVectorByGaussPoint(e, p)(i));
            CShowMatrixDlg dlg(title, partial, 0, nullptr, &total);
            dlg.DoModal();
            return;
        }
        default:
            return;
    }
}

// --- Panes ------------------------------------------------------------------------------------------------

// The red centre mark: a square of half size 10 at the mean of the node pixels.
void CSourceLoadDlg::DrawGlobalExtras(CDrawContext& dc) {
    const auto& nodes = m_sketch.globalPane.nodes;
    // Without nodes there is no centre, and the divisions below would be by zero.
    if (nodes.empty())
        return;
    int x = 0, y = 0;
    for (const CPoint4& node : nodes) {
        const QPoint pixel = m_sketch.globalPane.Pixel(node);
        x += pixel.x();
        y += pixel.y();
    }
    // The division is in whole pixels: x values of 10, 20 and 31 add up to 61 and give 20.
    x /= static_cast<int>(nodes.size());
    y /= static_cast<int>(nodes.size());
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 0, RGB(255, 0, 0)});
    const QPoint square[] = {
        {x - 10, y - 10}, {x + 10, y - 10}, {x + 10, y + 10}, {x - 10, y + 10}, {x - 10, y - 10}};
    // The first corner is repeated as the fifth point because a polyline doesn't close itself.
    dc.Polyline(square, 5);
    dc.SelectPen(oldPen);
}

double CSourceLoadDlg::Tri3ShapeValue(double xi, double eta) const {
    // Points on the edges count as inside. The shape functions are never negative within the
    // triangle, so -1 can stand for "outside" and, in the default case, for "no node". At ξ = 0.25
    // and η = 0.25, node 1 gives 0.5 and nodes 2 and 3 give 0.25.
    if (xi < 0.0 || eta < 0.0 || xi + eta > 1.0)
        return -1.0;
    switch (SelectedNode()) {
        case 1:
            return 1.0 - xi - eta;
        case 2:
            return xi;
        case 3:
            return eta;
        default:
            return -1.0;
    }
}

double CSourceLoadDlg::ProbeHeight() const {
    if (!m_probe)
        return -1.0;
    const double v = Tri3ShapeValue(m_probe->x, m_probe->y);
    // A value of exactly 0, as on the edge opposite the node, also gives -1, because a vertical
    // line of no height needn't be drawn.
    return v > 0.0 ? v * kHeightScale : -1.0;
}

void CSourceLoadDlg::OnProbe(const CPoint4* local) {
    // The point is copied, so the caller's object may go away afterwards. Other element types
    // never hold a probe, and a null pointer clears the present one.
    if (local && Row() && Row()->table.nType == kElemTri3)
        m_probe = *local;
    else
        m_probe.reset();
}

// Builds the surface of the selected node's function over the reference triangle: height h at that
// node and 0 at the other two. Without a node the list stays empty, so only the fill colour is
// switched and restored.
void CSourceLoadDlg::DrawPyramid(CDrawContext& dc) {
    const double h = kHeightScale;
    using P = CPoint4;
    struct Facet {
        P a, b, c;
    };
    std::vector<Facet> facets;
    int colour = 0;
    switch (SelectedNode()) {
        case 1:
            colour = 25;
            // The first facet is the upright wall over the edge η = 0, the second the sloping
            // surface itself. The wall over ξ = 0 isn't drawn, neither here nor for node 3.
            facets = {{P(0, 0, 0), P(1, 0, 0), P(0, 0, h)}, {P(0, 1, 0), P(0, 0, h), P(1, 0, 0)}};
            break;
        case 2:
            colour = 24;
            // Here the walls stand over η = 0 and over the slanted edge from node 2 to node 3. The
            // sloping surface comes last, so it is painted over them where they overlap.
            facets = {{P(0, 0, 0), P(1, 0, 0), P(1, 0, h)},
                      {P(1, 0, 0), P(1, 0, h), P(0, 1, 0)},
                      {P(0, 0, 0), P(1, 0, h), P(0, 1, 0)}};
            break;
        case 3:
            colour = 28;
            // The sloping surface rises from the edge η = 0 to the apex at node 3, and the wall
            // stands over the slanted edge.
            facets = {{P(0, 0, 0), P(1, 0, 0), P(0, 1, h)}, {P(1, 0, 0), P(0, 1, h), P(0, 1, 0)}};
            break;
        default:
            break;
    }
    const COLORREF oldFill = vpShape.SetFillColor(colour);
    for (const Facet& f : facets) {
        const P points[] = {f.a, f.b, f.c};
        vpShape.DrawPolygon(points, 3, &dc);
    }
    vpShape.m_crFill = oldFill;
}

void CSourceLoadDlg::DrawShapePane(CDrawContext& dc) {
    if (!vpShape.m_bAttached || !Row())
        return;
    const PixelRect pane = vpShape.m_rcClient;
    // This branch fills the pane and frames it with grey on the left and top and white on the
    // right and bottom. The -1 keeps the lines within the rectangle, whose right and bottom lie
    // just outside it.
    if (Row()->table.nType != kElemTri3) {
        dc.FillSolidRect(pane, RGB(0, 0, 0));
        const DrawPen old = dc.SelectPen({PS_SOLID, 0, RGB(127, 127, 127)});
        dc.MoveTo(pane.left, pane.bottom - 1);
        dc.LineTo(pane.left, pane.top);
        dc.LineTo(pane.right - 1, pane.top);
        dc.SelectPen({PS_SOLID, 0, RGB(255, 255, 255)});
        dc.LineTo(pane.right - 1, pane.bottom - 1);
        dc.LineTo(pane.left, pane.bottom - 1);
        dc.SelectPen(old);
        const int node = SelectedNode();
        // Node numbers count from 1 and the picture list from 0. A node without a picture, or no
        // selection, falls back to the row's picture for that case.
        const int picture = node >= 1 && node <= static_cast<int>(Row()->shapePictures.size())
                                ? Row()->shapePictures[static_cast<size_t>(node - 1)]
                                : Row()->noNodePicture;
        vpShape.DrawBitmap(dc, picture, 0, 0);
        return;
    }
    vpShape.DrawBitmap(dc, teaching::kBmpBlackPane, 0, 0);
    // The surface is drawn over the black background and before the axes, so the lines stay
    // visible on top of the filled facets.
    DrawPyramid(dc);
    const double h = kHeightScale;
    const DrawPen old = dc.SelectPen({PS_SOLID, 0, CTamberlexDoc::crShapeLine});
    // The 3-D view: points are rotated before they are mapped.
    auto pixel = [&](const CPoint4& p) { return vpShape.WorldToClient(vpShape.RotatePoint(p)); };
    auto line = [&](const CPoint4& a, const CPoint4& b) {
        const QPoint pa = pixel(a), pb = pixel(b);
        dc.MoveTo(pa.x(), pa.y());
        dc.LineTo(pb.x(), pb.y());
    };
    // The two base axes run a little past the nodes at 1, and the vertical one to one and a half
    // times the apex height. The fourth line closes the base triangle between nodes 2 and 3.
    line(CPoint4(0, 0, 0), CPoint4(1.05, 0, 0));
    line(CPoint4(0, 1.15, 0), CPoint4(0, 0, 0));
    line(CPoint4(0, 0, 0), CPoint4(0, 0, 1.5 * h));
    line(CPoint4(1, 0, 0), CPoint4(0, 1, 0));
    if (m_probe) {
        // Inverted pixels, as the pointer's crosses: the probe is overlay state of the paint.
        const int oldRop = dc.SetROP2(R2_NOT);
        const CPoint4& q = *m_probe;
        // The probe is drawn only if its base point falls inside the pane. The short strokes lie
        // in the base plane, and the upright one rises to the surface, so its length shows the
        // function's value there.
        if (const QPoint at = pixel(q); pane.Contains(at.x(), at.y())) {
            line(CPoint4(q.x - 0.1, q.y, 0), CPoint4(q.x + 0.1, q.y, 0));
            line(CPoint4(q.x, q.y - 0.1, 0), CPoint4(q.x, q.y + 0.1, 0));
            if (const double height = ProbeHeight(); height > 0.0)
                line(CPoint4(q.x, q.y, 0), CPoint4(q.x, q.y, height));
        }
        // The inverting mode must be undone, or later drawing with this context would invert
        // pixels too.
        dc.SetROP2(oldRop);
    }
    dc.SelectPen(old);
}

// --- Variants ------------------------------------------------------------------------------------------

CSourceLoadDlgTri6::CSourceLoadDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CSourceLoadDlg(kRows[1], problem, element, parent) {}

CSourceLoadDlgQu4::CSourceLoadDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CSourceLoadDlg(kRows[2], problem, element, parent) {}

// The quadrilaterals form a chain, each passing its own row through its parent's row constructor,
// so the row's type and pictures win over the parent's.
CSourceLoadDlgQu8::CSourceLoadDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CSourceLoadDlgQu4(kRows[3], problem, element, parent) {}

CSourceLoadDlgQu9::CSourceLoadDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CSourceLoadDlgQu8(kRows[4], problem, element, parent) {}

// The classes stand in the same element order as kRows. No side is passed, because the source acts
// on the whole element.
std::unique_ptr<CTeachingDialog> CreateSourceLoadDlg(ElementVariant variant, const TeachingDialogArgs& args) {
    return TeachingVariants<CSourceLoadDlg, CSourceLoadDlgTri6, CSourceLoadDlgQu4, CSourceLoadDlgQu8,
                            CSourceLoadDlgQu9>::Make(variant, args.document, args.problem, args.element,
                                                     args.parent);
}
