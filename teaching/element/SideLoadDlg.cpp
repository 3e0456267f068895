/*
 * Shows how the nodal load vector of one loaded element side is built, factor by factor, at the
 * side's Gauss points. The constructor reads the side once into node columns, chord data and the
 * vector of totals, and opening the dialog turns those into the contents of the panes. After that
 * the selected node and Gauss point, kept by the base class, decide which values the buttons,
 * captions and pop-ups fetch from the problem. Pointer moves go through the chord mapping, which
 * ties the global pane, the reference segment and the shape pane together. If the side can't be
 * read, the counts stay zero and the dialog has no active nodes or points.
 */
#include "teaching/element/SideLoadDlg.h"

#include <algorithm>
#include <cmath>

#include "core/Element.h"
#include "core/FemBase.h"
#include "core/draw/Arrows.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/SideValuesDlg.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"
#include "teaching/element/LoadPictures.h"

namespace {

using platform::ControlKind;

constexpr unsigned kShapeName = 12;   // "Func. Forma %1"
constexpr unsigned kCaption = 17;     // "Temperatura y flujo repartido sobre un lado - Elemento "
constexpr unsigned kLengthText = 24;  // |J| of a side
constexpr unsigned kWeightText = 25;  // "... W = %g"
constexpr unsigned kUnfinished = 37;
constexpr unsigned kVectorTitle = 52;
constexpr unsigned kShapeValue = 55;
constexpr unsigned kCancelQuestion = 66;
constexpr unsigned kSecondPoint = 163;

// Positions and sizes are in template units, before any scaling to pixels. The Gauss list
// nominally ends at 121 + 30 = 151, below the top of the terms picture at 134, which is why
// KeepGaussListClear looks at the real rectangles once the controls exist.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 320, 12, 47, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancel", 320, 31, 47, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 320, 50, 47, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 320, 69, 47, 14},
    {CElementLoadDlg::kIdTotal, ControlKind::PushButton, "Total", 320, 88, 47, 14, platform::kDisabled},
    {platform::kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 2, 90, 10},
    {platform::kIdStatic, ControlKind::Text, "Coordenadas Locales", 110, 2, 90, 9},
    {platform::kIdStatic, ControlKind::Text, "Funciones de forma", 215, 2, 90, 8},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 12, 100, 90, platform::kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 110, 12, 100, 90, platform::kHidden},
    {CElementLoadDlg::kIdShapePane, ControlKind::BlackFrame, "", 215, 12, 100, 90, platform::kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 104, 91, 12, platform::kCentre},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 100, 104, 91, 13, platform::kCentre},
    {CElementLoadDlg::kIdShapeName, ControlKind::Text, "", 195, 104, 91, 13, platform::kCentre},
    {CElementLoadDlg::kIdVectorPane, ControlKind::BlackFrame, "", 7, 123, 86, 92, platform::kHidden},
    {platform::kIdStatic, ControlKind::Text, "Cálculo del coeficiente fi", 110, 120, 83, 8},
    {CElementLoadDlg::kIdGaussList, ControlKind::ComboBox, "", 265, 121, 99, 30},
    // The side formula needs more room than the 130 x 24 units of the other load dialogs: it takes
    // part of the terms picture's width and the free band above the factor buttons.
    {CElementLoadDlg::kIdFormulaPicture, ControlKind::OwnerDrawButton, "", 109, 134, 170, 32,
     platform::kDisabled},
    {CElementLoadDlg::kIdTermsPicture, ControlKind::OwnerDrawButton, "", 281, 134, 86, 32,
     platform::kDisabled},
    {CElementLoadDlg::kIdFi, ControlKind::OwnerDrawButton, "Fi", 110, 170, 32, 40, platform::kDisabled},
    {platform::kIdStatic, ControlKind::Text, "=", 150, 185, 8, 8, platform::kCentre},
    {CSideLoadDlg::kIdNip, ControlKind::OwnerDrawButton, "Nip", 165, 180, 25, 20, platform::kDisabled},
    {CSideLoadDlg::kIdJT, ControlKind::OwnerDrawButton, "JT", 199, 180, 65, 21, platform::kDisabled},
    {CSideLoadDlg::kIdC1, ControlKind::OwnerDrawButton, "c1", 273, 180, 25, 20, platform::kDisabled},
    {CSideLoadDlg::kIdW, ControlKind::OwnerDrawButton, "W", 305, 180, 30, 20, platform::kDisabled},
};

constexpr platform::DialogTemplate kTemplate{
    CSideLoadDlg::kTemplateId, "Cálculo del vector de temperaturas nodales", 370, 224, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, CSideLoadDlg::kHelpContext,
                                       "Intro con el foco en Ayuda"};

// The constructors pick their row by index, so the order matters: 0 and 1 are the triangles, 2 to
// 4 the quadrilaterals. A row inserted in the middle would give the later classes the wrong
// element type.
constexpr SideLoadRow kRows[] = {
    {kElemTri3}, {kElemTri6}, {kElemQu4}, {kElemQu8}, {kElemQu9},
};

constexpr LoadFactorButton kButtons[] = {
    {CElementLoadDlg::kIdFi, 523, true}, {CSideLoadDlg::kIdNip, 527}, {CSideLoadDlg::kIdJT, 529},
    {CSideLoadDlg::kIdC1, 519},          {CSideLoadDlg::kIdW, 521},
};

// The reference segment, side-local node k at k - 1: 1 at ξ = -1, 2 at ξ = 1, 3 at ξ = 0.
constexpr int kSegmentOutline[] = {1, 2};

// CVector counts from 1, so the single value goes to v(1). The matrix display takes vectors, so a
// lone coefficient has to be wrapped before it can be shown.
CVector One(double value) {
    CVector v(1);
    v(1) = value;
    return v;
}

// Reads a 1-based entry and gives 0 for an index outside the vector, so the factor formulas below
// need no length checks of their own.
double Entry(const CVector& v, int i) { return i >= 1 && i <= v.Count() ? v(i) : 0.0; }

}  // namespace

// The base class of the variants is itself the three-node triangle dialog, hence row 0. The
// unnamed document argument keeps the signature equal to that of the other variants.
CSideLoadDlg::CSideLoadDlg(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent)
    : CSideLoadDlg(kRows[0], problem, element, side, parent) {}

// The base is constructed first, so Problem() and Element() can already be used in BuildSide.
// BuildSide runs in the body rather than in an initialiser because it fills members declared after
// nSide, whose default initialisers would otherwise overwrite its results.
CSideLoadDlg::CSideLoadDlg(const SideLoadRow& row, FEM_Base* problem, int element, int side, QWidget* parent)
    : CElementLoadDlg(kTemplate, TeachingCommands{platform::IDOK, kHelpContext, kCancelQuestion},
                      TeachingFamily::SideLoad, row.nType, problem, element, parent),
      m_side(row),
      nSide(side) {
    BuildSide();
}

CSideLoadDlg::~CSideLoadDlg() = default;

// The side's nodes and points from its own side element only, so a mesh of mixed types or an
// unknown type code never reaches past the three side columns or the two side points.
void CSideLoadDlg::BuildSide() {
    FEM_Base* problem = Problem();
    FEM_Element* E = Element();
    // Returning here leaves the defaults in place: no side nodes, no Gauss points, indices of -1
    // and a chord scale of 0. The other methods test these values instead of a separate error
    // flag.
    if (!problem || !E || nSide < 1 || nSide > problem->nLoadedSides)
        return;
    // Sides are numbered from 1 in the dialog and in mLoadedSideNodes, but the array counts from
    // 0.
    pSideElem = problem->aLoadedSides.GetAt(nSide - 1);
    if (!pSideElem)
        return;
    nSideNodes = std::clamp(pSideElem->nNodes, 0, 3);
    nSideGauss = std::clamp(pSideElem->nGauss, 0, 2);
    // Finds each side node among the element's own nodes by its global number. If column 1 holds
    // node 17 and node 17 is the element's third node, aSideIndex[0] becomes 2. A node that isn't
    // found keeps -1, while its coordinates are stored all the same.
    for (int c = 1; c <= nSideNodes; ++c) {
        const int node = problem->mLoadedSideNodes(nSide, c);
        for (int k = 1; k <= E->nNodes; ++k)
            if (E->Node(k) == node)
                aSideIndex[static_cast<size_t>(c - 1)] = k - 1;
        aSidePoints[static_cast<size_t>(c - 1)] =
            CPoint4(problem->mCoordinates(node, 1), problem->mCoordinates(node, 2), 0.0);
    }
    // The columns run along the side, so the last node is column 2 on a two-node side and column 3
    // on a three-node side, where column 2 is the middle node. The chord joins the first and last
    // nodes and ignores the middle one.
    if (nSideNodes >= 2) {
        m_P1 = aSidePoints[0];
        const CPoint4& last = aSidePoints[static_cast<size_t>(nSideNodes == 3 ? 2 : 1)];
        dChordX = last.x - m_P1.x;
        dChordY = last.y - m_P1.y;
        const double L2 = dChordX * dChordX + dChordY * dChordY;
        // The factor 2/L² makes the chord span ξ from -1 to 1. For a side from (0, 0) to (4, 0),
        // L² is 16 and the factor 0.125. A side of no length gets 0, which avoids the division and
        // makes OnMouseMove ignore the pointer.
        dScale = L2 > 0.0 ? 2.0 / L2 : 0.0;
    }
    // The totals are fetched once here. TotalVector and the "Fi" display both read this member, so
    // they agree for as long as the dialog is open.
    vSideTerms = problem->SideTerms(nSide);
}

std::string CSideLoadDlg::Caption() const {
    return platform::LoadString(kCaption) + teaching::FormatInt("%d", ElementNumber());
}

// Only two texts are needed because the point count is clamped to 2. A p other than 1 gets the
// second text.
std::string CSideLoadDlg::PointText(int p) const {
    return p == 1 ? std::string("Punto de Gauss 1") : platform::LoadString(kSecondPoint);
}

int CSideLoadDlg::SideNodeOfElementNode(int i) const {
    // The lower bound on i matters because unmatched columns hold -1: with i = 0 the comparison
    // with i - 1 would succeed and an absent node would count as being on the side.
    if (i < 1 || nSideNodes < 2)
        return 0;
    if (aSideIndex[0] == i - 1)
        return 1;
    // A two-node side is settled here, since its last node sits in the second column and the third
    // column is unused. On a three-node side with indices {0, 3, 1}, element node 1 gives 1, node
    // 2 gives 2 and node 4, the middle one, gives 3.
    if (nSideNodes == 2)
        return aSideIndex[1] == i - 1 ? 2 : 0;
    if (aSideIndex[2] == i - 1)
        return 2;
    return aSideIndex[1] == i - 1 ? 3 : 0;
}

// The inverse of SideNodeOfElementNode. With indices {0, 3, 1}, local 2 goes to column 3 and so to
// element node 2, and local 3 goes to column 2 and so to element node 4.
int CSideLoadDlg::ElementNodeOfLocal(int k) const {
    // Side-local 1 is column 1, 2 the last column, 3 the middle column.
    const int column = k == 1 ? 1 : k == 2 ? nSideNodes : k == 3 && nSideNodes == 3 ? 2 : 0;
    if (column < 1)
        return 0;
    // An unmatched column holds -1, so adding 1 yields 0, the same "no node" answer as the early
    // return above.
    return aSideIndex[static_cast<size_t>(column - 1)] + 1;
}

// The dot product with the chord gives ξ and the cross product gives η, both scaled by 2/L². For
// the chord (0, 0) to (4, 0), the point (1, -2) gives ξ = 4 · 0.125 - 1 = -0.5 and η = 8 · 0.125 =
// 1. Positive η therefore lies to the right of the direction from first to last node, the side on
// which the load arrows stand.
CPoint4 CSideLoadDlg::ChordToLocal(const CPoint4& global) const {
    const double u = global.x - m_P1.x, v = global.y - m_P1.y;
    return CPoint4((u * dChordX + v * dChordY) * dScale - 1.0, (u * dChordY - v * dChordX) * dScale, 0.0);
}

// Undoes ChordToLocal: ξ = -0.5 and η = 1 give s = 0.25 and t = 0.5, which on the chord (0, 0) to
// (4, 0) leads back to (1, -2). With η = 0 the result lies on the straight chord, even where a
// middle node bends the side away from it.
CPoint4 CSideLoadDlg::ChordToGlobal(const CPoint4& local) const {
    const double s = (local.x + 1.0) / 2.0, t = local.y / 2.0;
    return CPoint4(m_P1.x + s * dChordX + t * dChordY, m_P1.y + s * dChordY - t * dChordX, 0.0);
}

// --- Factors -------------------------------------------------------------------------------------------

CVector CSideLoadDlg::GaussValues() const {
    FEM_Base* problem = Problem();
    // Without a valid node and point the problem isn't asked at all. The caller still gets a
    // vector of eight entries, long enough for the indices that FactorValues and PartialTerm read.
    if (!problem || !pSideElem || SelectedNode() < 1 || GaussPoint() < 1 || GaussPoint() > nSideGauss)
        return CVector(8);
    return problem->SideGaussValues(nSide, SelectedNode(), GaussPoint());
}

// N_i, α φext − q̄, |J| (entry 4 is |J| W_p), W_p: their product is the "Fi" partial.
std::array<double, 4> CSideLoadDlg::FactorValues() const {
    // Entry 4 already contains the weight, so |J| alone is recovered by dividing by entry 7: a
    // stored 5 with a weight of 2 shows as 2.5. A zero weight gives 0 instead of a division by
    // zero.
    const CVector v = GaussValues();
    const double W = Entry(v, 7);
    return {Entry(v, 5), Entry(v, 2) * Entry(v, 1) - Entry(v, 3), W != 0.0 ? Entry(v, 4) / W : 0.0, W};
}

double CSideLoadDlg::PartialTerm() const {
    const CVector v = GaussValues();
    // Uses entry 4 as it is, because it already includes the weight; multiplying by W here would
    // count it twice. With a bracket of 90, a shape value of 0.5 and |J| W of 2, the term is 90.
    return (Entry(v, 2) * Entry(v, 1) - Entry(v, 3)) * Entry(v, 5) * Entry(v, 4);
}

std::span<const LoadFactorButton> CSideLoadDlg::FactorButtons() const { return kButtons; }

void CSideLoadDlg::FactorCaptions(int id, bool enabled, std::string& lower, std::string& upper) const {
    switch (id) {
        case kIdFi:
            lower = enabled ? std::to_string(SelectedNode()) : "i";
            // The point number is added only if there is more than one point, since otherwise the
            // partial and the total are the same thing.
            if (enabled && nSideGauss > 1)
                upper = teaching::FormatInt("(%d)", GaussPoint());
            return;
        // This index is the side-local number, while "Fi" carries the element's node number. If
        // element node 4 is the middle of the side, the buttons read 4 under F and 3 under N.
        case kIdNip:
            lower = enabled ? std::to_string(SideNodeOfElementNode(SelectedNode())) : "i";
            return;
        case kIdW:
            lower = enabled ? std::to_string(GaussPoint()) : "";
            return;
        // The length and the bracket don't depend on a node index, so their captions are left as
        // the caller passed them.
        default:
            return;
    }
}

// Opens the explanation of one factor for the current node and point. Each branch logs the step
// before it shows its window, so the log entry exists while the modal window is still open.
void CSideLoadDlg::OpenFactor(int id) {
    const int i = SelectedNode();
    if (!Problem() || i < 1 || GaussPoint() < 1 || GaussPoint() > nSideGauss)
        return;
    // The side-values dialog needs the raw entries, while the message boxes use the derived
    // factors. Both are read for the same selection before any window opens.
    const CVector values = GaussValues();
    const std::array<double, 4> factors = FactorValues();
    using platform::MB_ICONINFORMATION;
    using platform::MB_OK;
    switch (id) {
        case kIdC1:
            Log("c1");
            platform::ShowMessageBox(
                platform::LoadString(kLengthText) + teaching::FormatReal("%f", factors[2]),
                MB_OK | MB_ICONINFORMATION);
            return;
        case kIdNip:
            Log("Nip(" + std::to_string(i) + ")");
            platform::ShowMessageBox(platform::LoadString(kShapeValue) + std::to_string(i) + ":\nN(" +
                                         std::to_string(i) + "): " + teaching::FormatReal("%.2f", factors[0]),
                                     MB_OK | MB_ICONINFORMATION | platform::MB_TASKMODAL);
            return;
        case kIdJT: {
            Log("JT");
            CSideValuesDlg dlg(values, this);
            dlg.DoModal();
            return;
        }
        case kIdW:
            Log("W(" + std::to_string(GaussPoint()) + ")");
            platform::ShowMessageBox(teaching::LoadFilled(kWeightText, "%g", factors[3]),
                                     MB_OK | MB_ICONINFORMATION);
            return;
        case kIdFi: {
            Log("Fi");
            const CTaggedString title(kVectorTitle);
            const CVector total = One(Entry(vSideTerms, i));
            // With a single Gauss point the sum has one term, so only the total is displayed. With
            // two points the partial is shown and the total passed along by address; it is a
            // local, which is enough because DoModal returns before it goes out of scope.
            if (nSideGauss == 1) {
                CShowMatrixDlg dlg(title, total);
                dlg.DoModal();
                return;
            }
            const CVector partial = One(PartialTerm());
            CShowMatrixDlg dlg(title, partial, 0, nullptr, &total);
            dlg.DoModal();
            return;
        }
        default:
            return;
    }
}

void CSideLoadDlg::OnUnfinishedOk() {
    // This only informs the user; it neither closes the dialog nor changes the selection.
    platform::ShowMessageBox(platform::LoadString(kUnfinished),
                             platform::MB_OK | platform::MB_ICONINFORMATION);
}

// A click away from every side node and Gauss point: no selection, Gauss point 1.
void CSideLoadDlg::OnMissedNode() {
    // The node is cleared only if one is selected. The list counts from 0, so entry 0 is Gauss
    // point 1. The buttons are refreshed last because their captions read the node and the point
    // set just before.
    if (SelectedNode() != 0)
        SelectNode(0);
    SelectGaussPoint(1);
    SetCurSel(kIdGaussList, 0);
    RefreshFactorButtons();
}

// --- Opening and panes ------------------------------------------------------------------------------------

bool CSideLoadDlg::OnInitDialog() {
    // The base class must open first, because the code below replaces the contents of the local
    // pane and the Gauss marks of the global pane.
    CElementLoadDlg::OnInitDialog();
    // The picture controls are created disabled, so the same bitmap is set for both states; with
    // only the normal one they would depend on being enabled. The terms picture spells out a sum
    // and is chosen only for sides with more than one point.
    picFormula.nBitmapId = picFormula.nDisabledBitmapId = teaching::kBmpSideFormula;
    picTerms.nBitmapId = picTerms.nDisabledBitmapId = nSideGauss > 1 ? teaching::kBmpSideTerms : 0;
    for (auto [picture, id] :
         {std::pair{&picFormula, int(kIdFormulaPicture)}, std::pair{&picTerms, int(kIdTermsPicture)}}) {
        Attach(id, *picture);
    }
    KeepGaussListClear();
    // The global pane marks the side's Gauss points on the chord; the local pane is the reference
    // segment with the side-local numbers.
    ElementPane& local = m_sketch.localPane;
    local.nodes.clear();
    local.labels.clear();
    local.gauss.clear();
    m_sketch.globalPane.gauss.clear();
    // Indexed by side-local number, not by column: 1 and 2 are the ends and 3 is the middle. This
    // must stay in step with SideNodeOfElementNode, or the labels would name the wrong nodes.
    const double positions[] = {-1.0, 1.0, 0.0};
    for (int k = 1; k <= nSideNodes; ++k) {
        local.nodes.emplace_back(positions[k - 1], 0.0, 0.0);
        local.labels.push_back(std::to_string(k));
    }
    for (int p = 1; p <= nSideGauss; ++p) {
        // pSideElem needs no check here: nSideGauss is above 0 only when BuildSide found the side
        // element. The point is marked at ξ on the segment and at its chord image in the global
        // pane, so ξ = 0 falls halfway between the end nodes.
        const double xi = pSideElem->GaussPoint(p).x;
        local.gauss.emplace_back(xi, 0.0, 0.0);
        m_sketch.globalPane.gauss.push_back(ChordToGlobal(CPoint4(xi, 0.0, 0.0)));
    }
    local.outline = kSegmentOutline;
    local.circledNodes = nSideNodes;
    local.background = teaching::kBmpSegmentPane;
    if (HasSketch())
        local.Attach(DrawWindow(), teaching::kIdLocalPane, CPoint4(1, 0.5, 0), CPoint4(-1, -0.5, 0));
    vpShape.m_bCentreBitmap = false;
    vpShape.m_nMargin = 20;
    // The world box spans ξ from -1 to 1 and heights from 0 to 1, which are the limits of the
    // triangles that DrawShapePane draws for a two-node side.
    vpShape.SetWorldBox(CPoint4(-1, 0, 0), CPoint4(1, 1, 0));
    vpShape.Attach(DrawWindow(), kIdShapePane);
    return true;
}

void CSideLoadDlg::KeepGaussListClear() {
    // The list box is as high as the style makes a one-line combo box, which can reach past its
    // place onto the terms picture below it and lose its bottom edge there: it is lifted to end a
    // pixel above the picture, no higher than the readouts above it allow.
    QWidget* list = GetDlgItem(kIdGaussList);
    if (!list)
        return;
    QRect place = list->geometry();
    // QRect::bottom() is the last row inside the rectangle. With the picture's top at 200, below
    // is 199: a list ending at 198 or higher stays, and one ending at 210 is moved to end at 198,
    // leaving row 199 free.
    const int below = DlgItemRect(kIdTermsPicture).top() - 1;
    if (place.bottom() < below)
        return;
    const int above =
        std::max(DlgItemRect(teaching::kIdLocalReadout).bottom(), DlgItemRect(kIdShapeName).bottom()) + 1;
    place.moveBottom(below - 1);
    // setTop moves only the upper edge, so a list that would now cover the readouts becomes
    // shorter while its bottom stays clear of the picture.
    if (place.top() < above)
        place.setTop(above);
    list->setGeometry(place);
}

// Repeats the geometry of DrawSideArrows without a drawing context. The two must be changed
// together, otherwise the reported arrows no longer match the painted ones.
std::vector<std::pair<CPoint4, CPoint4>> CSideLoadDlg::SideArrows() const {
    std::vector<std::pair<CPoint4, CPoint4>> arrows;
    const CViewport& vp = m_sketch.globalPane.viewport;
    // The arrow length is a tenth of the larger world extent of the global pane, so arrows look
    // alike whatever the size of the element. Before the viewport has an extent this is 0 and no
    // arrows result.
    const double h = 0.1 * std::max(std::fabs(vp.m_ptCorner1.x - vp.m_ptCorner2.x),
                                    std::fabs(vp.m_ptCorner1.y - vp.m_ptCorner2.y));
    if (h <= 0.0 || nSideNodes < 2)
        return arrows;
    std::vector<std::pair<CPoint4, CPoint4>> pieces;
    if (nSideNodes == 2)
        pieces.push_back({aSidePoints[0], aSidePoints[1]});
    else
        pieces = {{aSidePoints[0], aSidePoints[1]}, {aSidePoints[1], aSidePoints[2]}};
    for (const auto& [a, b] : pieces) {
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
        if (length <= 0.0)
            continue;
        // The normal on the right of the direction from a to b: (b - a) x (0, 0, 1).
        const double nx = dy / length, ny = -dx / length;
        // Spaces the arrows about a third of their length apart. A piece of length 4 with h = 1
        // gives 12 intervals and 13 arrows; one of length 0.2 truncates to 0 and is raised to 1,
        // which leaves an arrow at each end and keeps the divisions by k valid.
        const int k = std::max(1, static_cast<int>(3.0 * length / h));
        for (int j = 0; j <= k; ++j) {
            const CPoint4 onSide(a.x + j * dx / k, a.y + j * dy / k, 0.0);
            // The pair runs from the outer end to the point on the side, so the arrow points at
            // the side. On a three-node side the middle node ends one piece and begins the next,
            // so it gets two arrows, each along its own piece's normal.
            arrows.push_back({CPoint4(onSide.x + h * nx, onSide.y + h * ny, 0.0), onSide});
        }
    }
    return arrows;
}

void CSideLoadDlg::DrawSideArrows(CDrawContext& dc, const CPoint4& a, const CPoint4& b) {
    const CViewport& vp = m_sketch.globalPane.viewport;
    const double h = 0.1 * std::max(std::fabs(vp.m_ptCorner1.x - vp.m_ptCorner2.x),
                                    std::fabs(vp.m_ptCorner1.y - vp.m_ptCorner2.y));
    const double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    if (h <= 0.0 || length <= 0.0)
        return;
    const double nx = dy / length, ny = -dx / length;
    // The strip runs from a outwards, along the arrow tails and back to b. The edge on the side
    // itself is left open because DrawGlobalSide has already drawn it in cyan.
    const QPoint strip[] = {vp.WorldToClient(a), vp.WorldToClient(CPoint4(a.x + h * nx, a.y + h * ny, 0)),
                            vp.WorldToClient(CPoint4(b.x + h * nx, b.y + h * ny, 0)), vp.WorldToClient(b)};
    dc.Polyline(strip, 4);
    const int k = std::max(1, static_cast<int>(3.0 * length / h));
    for (int j = 0; j <= k; ++j) {
        const CPoint4 onSide(a.x + j * dx / k, a.y + j * dy / k, 0.0);
        DrawArrow(dc, vp, CPoint4(onSide.x + h * nx, onSide.y + h * ny, 0.0), onSide);
    }
}

void CSideLoadDlg::DrawGlobalSide(CDrawContext& dc) {
    ElementPane& pane = m_sketch.globalPane;
    // The font, brush and pen found in the context are kept and put back at the end, because the
    // local pane is drawn next with the same context.
    const QFont oldFont = dc.SelectFont(teaching::PaneNumberFont());
    pane.viewport.DrawBitmap(dc, teaching::kBmpGlobalBackground, 0, 0);
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Solid(RGB(0, 0, 0)));
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 0, RGB(127, 127, 127)});
    std::vector<QPoint> outline;
    // Outline entries are 1-based node numbers; those without a node are skipped. The first pixel
    // is appended again afterwards because a polyline doesn't close itself.
    for (int k : pane.outline)
        if (k >= 1 && k <= static_cast<int>(pane.nodes.size()))
            outline.push_back(pane.Pixel(pane.nodes[static_cast<size_t>(k - 1)]));
    if (!outline.empty()) {
        outline.push_back(outline.front());
        dc.Polyline(outline.data(), static_cast<int>(outline.size()));
    }
    if (nSideNodes >= 2) {
        // A three-node side as two straight pieces through its middle node.
        std::vector<QPoint> side;
        for (int c = 0; c < nSideNodes; ++c) side.push_back(pane.Pixel(aSidePoints[static_cast<size_t>(c)]));
        // Drawn after the grey outline, so the loaded side covers its part of it. The arrows
        // follow in green, and the node circles come later so that their black fill hides the line
        // ends beneath them.
        dc.SelectPen({PS_SOLID, 0, RGB(0, 255, 255)});
        dc.Polyline(side.data(), static_cast<int>(side.size()));
        dc.SelectPen({PS_SOLID, 0, RGB(0, 255, 0)});
        if (nSideNodes == 2) {
            DrawSideArrows(dc, aSidePoints[0], aSidePoints[1]);
        } else {
            DrawSideArrows(dc, aSidePoints[0], aSidePoints[1]);
            DrawSideArrows(dc, aSidePoints[1], aSidePoints[2]);
        }
    }
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (size_t k = 0; k < pane.nodes.size(); ++k) {
        const bool onSide = IsActiveNode(static_cast<int>(k) + 1);
        dc.SelectPen({PS_SOLID, 0, onSide ? RGB(0, 255, 255) : RGB(127, 127, 127)});
        const COLORREF oldText = dc.SetTextColor(onSide ? RGB(0, 255, 0) : RGB(127, 127, 127));
        const QPoint p = pane.Pixel(pane.nodes[k]);
        const int r = ElementPane::kNodeRadius;
        PixelRect box{p.x() - r, p.y() - r, p.x() + r, p.y() + r};
        dc.Ellipse(box.left, box.top, box.right, box.bottom);
        if (k < pane.labels.size())
            dc.DrawText(pane.labels[k], box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        dc.SetTextColor(oldText);
    }
    dc.SelectPen({PS_SOLID, 0, RGB(0, 255, 255)});
    for (const CPoint4& g : pane.gauss) {
        const QPoint p = pane.Pixel(g);
        dc.Rectangle(p.x() - 8, p.y() - 8, p.x() + 8, p.y() + 8);
    }
    dc.SetBkMode(oldMode);
    // The cross is drawn last and inverts what lies under it, so it stays visible on the black
    // background as well as on coloured lines.
    if (pane.cross) {
        const int oldRop = dc.SetROP2(R2_NOT);
        const QPoint c = *pane.cross;
        dc.MoveTo(c.x() - 10, c.y());
        dc.LineTo(c.x() + 10, c.y());
        dc.MoveTo(c.x(), c.y() - 10);
        dc.LineTo(c.x(), c.y() + 10);
        dc.SetROP2(oldRop);
    }
    dc.SelectPen(oldPen);
    dc.SelectBrush(oldBrush);
    dc.SelectFont(oldFont);
}

void CSideLoadDlg::DrawElementPanes(CDrawContext& dc) {
    DrawGlobalSide(dc);
    m_sketch.localPane.Draw(dc);
}

void CSideLoadDlg::DrawShapePane(CDrawContext& dc) {
    if (!vpShape.m_bAttached)
        return;
    // k is the side-local number, 0 for no selection or a node off the side. The name below the
    // pane is set during painting, so it follows the selection without a separate update.
    const int k = SideNodeOfElementNode(SelectedNode());
    SetDlgItemText(
        kIdShapeName,
        k > 0 ? teaching::FillPlaceholder(platform::LoadString(kShapeName), "N" + std::to_string(k)) : "");
    // Three-node sides use ready pictures for their curved functions. On a two-node side the
    // function is a straight line from 1 at its own node to 0 at the other, so a triangle with its
    // apex over node k is drawn: at (-1, 1) for k = 1 and (1, 1) for k = 2.
    if (nSideNodes == 3) {
        const int pictures[] = {teaching::kBmpSideShapeN1, teaching::kBmpSideShapeN2,
                                teaching::kBmpSideShapeN3};
        vpShape.DrawBitmap(dc, k > 0 ? pictures[k - 1] : teaching::kBmpSideShapePane, 0, 0);
    } else {
        vpShape.DrawBitmap(dc, teaching::kBmpSideShapePane, 0, 0);
        if (k > 0) {
            const CPoint4 triangle[] = {CPoint4(-1, 0, 0), CPoint4(1, 0, 0),
                                        k == 1 ? CPoint4(-1, 1, 0) : CPoint4(1, 1, 0)};
            vpShape.m_crPen = RGB(127, 127, 127);
            const COLORREF oldFill = vpShape.SetFillColor(24);
            vpShape.DrawPolygon(triangle, 3, &dc);
            vpShape.m_crFill = oldFill;
        }
    }
    if (m_shapeCross && vpShape.m_rcClient.Contains(m_shapeCross->x(), m_shapeCross->y())) {
        const int oldRop = dc.SetROP2(R2_NOT);
        const QPoint c = *m_shapeCross;
        dc.MoveTo(c.x() - 10, c.y());
        dc.LineTo(c.x() + 10, c.y());
        dc.MoveTo(c.x(), c.y() - 10);
        dc.LineTo(c.x(), c.y() + 10);
        dc.SetROP2(oldRop);
    }
}

// --- Mouse -------------------------------------------------------------------------------------------------

void CSideLoadDlg::OnMouseMove(const QPoint& point, Qt::MouseButtons) {
    // A scale of 0 means there is no usable chord, so no position could be converted between the
    // panes.
    if (!HasSketch() || dScale == 0.0)
        return;
    ElementPane& global = m_sketch.globalPane;
    ElementPane& local = m_sketch.localPane;
    // The old crosses are removed first, since the branches below set a cross only in the pane
    // opposite the pointer. Leaving both panes thus clears everything.
    global.ClearCross();
    local.ClearCross();
    m_shapeCross.reset();
    std::string globalText, localText;
    std::optional<CPoint4> at;
    if (global.Contains(point)) {
        // The pixel of a node reads the node itself: the chord map doubles the pixel's width in ξ,
        // which would otherwise move a side end off ±1.
        CPoint4 P = global.World(point);
        for (const CPoint4& node : global.nodes)
            if (global.Pixel(node) == point)
                P = node;
        at = ChordToLocal(P);
        globalText = GlobalReadout(P);
        local.SetCross(local.Pixel(*at));
    } else if (local.Contains(point)) {
        at = local.World(point);
        const CPoint4 P = ChordToGlobal(*at);
        globalText = GlobalReadout(P);
        global.SetCross(global.Pixel(P));
    }
    if (at) {
        localText = LocalReadout(*at);
        // The shape pane shows heights 0 to 1 only, so a point with a larger or negative η may map
        // outside it and then gets no cross there.
        const QPoint shape = vpShape.WorldToClient(CPoint4(at->x, at->y, 0.0));
        if (vpShape.m_rcClient.Contains(shape.x(), shape.y()))
            m_shapeCross = shape;
        setCursor(teaching::TeachingCursor(teaching::kCursorPane));
    } else {
        unsetCursor();
    }
    // Both texts are still empty when the pointer is outside the two panes, which wipes the
    // previous readout.
    SetDlgItemText(teaching::kIdGlobalReadout, globalText);
    SetDlgItemText(teaching::kIdLocalReadout, localText);
    Invalidate();
}

// --- Variants
// ------------------------------------------------------------------------------------------------

CSideLoadDlgQu4::CSideLoadDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent)
    : CSideLoadDlg(kRows[2], problem, element, side, parent) {}

CSideLoadDlgTri6::CSideLoadDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent)
    : CSideLoadDlg(kRows[1], problem, element, side, parent) {}

// Goes through the row constructor that the six-node triangle class inherits with its using
// declaration, so this class's own row reaches the base instead of the triangle's.
CSideLoadDlgQu8::CSideLoadDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent)
    : CSideLoadDlgTri6(kRows[3], problem, element, side, parent) {}

CSideLoadDlgQu9::CSideLoadDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, int side, QWidget* parent)
    : CSideLoadDlgTri6(kRows[4], problem, element, side, parent) {}

// The classes are listed in the same element order as kRows. Unlike the source-load creator, this
// one also passes on the loaded side, which the constructors need.
std::unique_ptr<CTeachingDialog> CreateSideLoadDlg(ElementVariant variant, const TeachingDialogArgs& args) {
    return TeachingVariants<CSideLoadDlg, CSideLoadDlgTri6, CSideLoadDlgQu4, CSideLoadDlgQu8,
                            CSideLoadDlgQu9>::Make(variant, args.document, args.problem, args.element,
                                                   args.loadedSide, args.parent);
}
