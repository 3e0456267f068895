/*
 * Walks a student through the products that, added over an element's nodes, give its flux or
 * gradient vector at one Gauss point. The methods share the selected node, the current Gauss point
 * (a plain number for triangles, a grid pair for quadrilaterals) and mDone, the table of pairs
 * already shown. Lists, mouse clicks and the OK-button walk change the selection first and then
 * call Refresh, which brings lists, buttons and captions into line, records the pair and asks for
 * a repaint. Terms and sums are not stored: NodeTerm and TermSum compute them for the current
 * selection when asked, and D alone is fetched once, in the constructor.
 */
#include "teaching/global/NodalTermDlg.h"

#include <QCoreApplication>
#include <QPalette>
#include <cmath>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/DrawContext.h"
#include "shell/ui/TipDlg.h"
#include "teaching/common/ConstitutiveMatrixDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/StrainMatrixDlg.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/global/VectorTermPictures.h"

namespace {

constexpr unsigned kSingleGaussTip = 2003;
constexpr unsigned kNodeValueTitle = 43;  // "Valor del campo - Nodo %d"

// The node list: the template's three entries, then the string-table texts of nodes 4 to 9.
constexpr const char* kTemplateNodes[] = {"Nodo 1", "Nodo 2", "Nodo 3"};
constexpr unsigned kNodeTexts[] = {168, 169, 171, 205, 208, 210};

// k is a node number from 1 to 9 and is not checked here. Node 3 takes the last template entry,
// node 4 gives index 0 and so text 168, node 9 gives index 5 and so text 210.
std::string NodeListText(int k) {
    if (k <= 3)
        return kTemplateNodes[k - 1];
    return platform::LoadString(kNodeTexts[k - 4]);
}

}  // namespace

// Without a problem pElement is null, so no sketch is built and the node and Gauss counts keep
// their default of 1. Code that reaches into the problem or the element has to test for that state
// first.
CNodalTermDlg::CNodalTermDlg(const NodalTermFamily& family, ElementVariant variant, FEM_Base* problem,
                             int element)
    : TeachingDialogBase(*family.dialogTemplate, {platform::IDOK, family.helpContext, family.cancelQuestion}),
      m_family(family),
      m_className(TeachingClassName(family.family, variant)),
      pProblem(problem),
      nElement(element),
      pElement(problem ? problem->Element(element) : nullptr) {
    teaching::RegisterVectorTermPictures();
    if (pElement) {
        nElemNodes = pElement->nNodes;
        nElemGauss = pElement->nGauss;
        m_bSketched = m_sketch.Build(problem->mConnectivity, problem->mCoordinates, element, *pElement);
        m_sketch.globalPane.gaussHalfSize = ElementPane::kNodeRadius;
        m_sketch.localPane.gaussHalfSize = ElementPane::kNodeRadius;
        // Gradients hold no D, so mD is filled for the constitutive family only; code that reads
        // mD must test the same flag.
        if (m_family.constitutive)
            mD = problem->SetMaterial(problem->vElemMaterial(element));
    }
    // One row per node and one column per Gauss point, 1 meaning shown. It has to be created after
    // the counts were read from the element.
    mDone = CIntMatrixHandle(nElemNodes, nElemGauss);
    // Must follow the sketch's Build: SelectGaussPoint asks Quadrilateral(), which reads
    // m_sketch.row, to decide how the point is stored.
    SelectGaussPoint(1);

    OnCommand(m_family.sumButton, &CNodalTermDlg::OnShowSum);
    OnCommand(kIdBi, &CNodalTermDlg::OnShowBi);
    OnCommand(kIdA, &CNodalTermDlg::OnShowA);
    if (m_family.constitutive)
        OnCommand(kIdD, &CNodalTermDlg::OnShowD);
    OnCommand(kIdNodeList, &CNodalTermDlg::OnNodeListChange, platform::Notify::SelChange);
    OnCommand(kIdGaussList, &CNodalTermDlg::OnGaussListChange, platform::Notify::SelChange);
    // Qt reports moves without a pressed button only when tracking is on; the coordinate readouts
    // need them while the pointer merely hovers.
    setMouseTracking(true);
}

CNodalTermDlg::~CNodalTermDlg() = default;

bool CNodalTermDlg::Quadrilateral() const { return m_sketch.row && m_sketch.row->Quadrilateral(); }

// Gives the running number 1..nElemGauss that GradientMatrix, mDone and the list use. For
// triangles nGaussI already is that number; for quadrilaterals the element turns the grid pair
// into it.
int CNodalTermDlg::GaussPoint() const {
    if (!Quadrilateral())
        return nGaussI;
    return pElement ? pElement->GaussIndex(nGaussI, nGaussJ) : 0;
}

// The reverse of GaussPoint: takes a running number and stores it in the form the element type
// needs. A number out of range returns false and leaves the selection as it was. It neither
// updates controls nor records anything, so callers follow it with Refresh.
bool CNodalTermDlg::SelectGaussPoint(int g) {
    if (g < 1 || g > nElemGauss)
        return false;
    if (!Quadrilateral()) {
        nGaussI = g;
        nStepGauss = g;
        return true;
    }
    if (!m_sketch.row || static_cast<size_t>(g) > m_sketch.row->GaussGrid().size())
        return false;
    // Point numbers start at 1 and the grid list at 0: g = 3 reads entry 2, and if that holds {2,
    // 1} then nGaussI becomes 2 and nGaussJ 1.
    const auto& grid = m_sketch.row->GaussGrid()[static_cast<size_t>(g - 1)];
    nGaussI = grid[0];
    nGaussJ = grid[1];
    return true;
}

// The range tests stand before the table access, so any pair of numbers may be asked about without
// indexing outside mDone.
bool CNodalTermDlg::IsRecorded(int node, int gaussPoint) const {
    return node >= 1 && node <= nElemNodes && gaussPoint >= 1 && gaussPoint <= nElemGauss &&
           mDone(node, gaussPoint) == 1;
}

bool CNodalTermDlg::AllTermsRecorded() const {
    for (int i = 1; i <= nElemNodes; ++i)
        for (int p = 1; p <= nElemGauss; ++p)
            if (mDone(i, p) != 1)
                return false;
    return true;
}

// --- The term ------------------------------------------------------------------------------------------

CVector CNodalTermDlg::NodalValue(int i) const {
    // i is the node's position within the element, 1..nElemNodes; nodeNumbers translates it to the
    // number in the whole mesh, which is what the problem expects.
    if (!pProblem || i < 1 || i > nElemNodes)
        return CVector(1);
    return pProblem->GetNodeValues(m_sketch.nodeNumbers[static_cast<size_t>(i - 1)]);
}

// Depends on the current Gauss point as well as on i, so the same node gives another term after
// SelectGaussPoint. B has one column per degree of freedom of the node, which the product with the
// nodal value uses up, leaving one entry per flux or gradient component.
CVector CNodalTermDlg::NodeTerm(int i) const {
    if (!pProblem || !pElement)
        return CVector(2);
    const CMatrixHandle B = pProblem->GradientMatrix(nElement, i, GaussPoint());
    const CVector a = NodalValue(i);
    return m_family.constitutive ? (mD * B) * a : B * a;
}

// Adds two things side by side: the signed terms, and the absolute values of the products behind
// them. The second is the scale against which a leftover is judged: products 2 and -2 may leave a
// tiny remainder, while their magnitude is 4.
CVector CNodalTermDlg::TermSum() const {
    CVector sum(pProblem ? pProblem->nFluxComp : 2);
    CVector magnitude(sum.Count());
    for (int i = 1; i <= nElemNodes; ++i) {
        sum = sum + NodeTerm(i);
        if (pProblem && pElement)
            AddTermMagnitudes(i, magnitude);
    }
    // A component whose terms cancel (the flux across a field that does not vary that way) is shown
    // as 0, not as the rounding left of its terms.
    for (int k = 1; k <= sum.Count(); ++k) sum(k) = ShownSum(sum(k), magnitude(k));
    return sum;
}

// Must form the same products as NodeTerm, with the same B, D and nodal value; a change to the
// term's formula in one of them has to be made in the other too. It adds to magnitude without
// clearing it, so the caller starts from a fresh vector.
void CNodalTermDlg::AddTermMagnitudes(int i, CVector& magnitude) const {
    const CMatrixHandle B = pProblem->GradientMatrix(nElement, i, GaussPoint());
    const CVector a = NodalValue(i);
    for (int k = 1; k <= magnitude.Count(); ++k)
        for (int d = 1; d <= B.Columns() && d <= a.Count(); ++d) {
            if (!m_family.constitutive) {
                magnitude(k) += std::fabs(B(k, d) * a(d));
                continue;
            }
            // The products inside D B a are taken one by one, not as the finished entry of D B,
            // because cancelling can already happen in that inner sum. With D(k,l) B(l,d) of 3 and
            // -3 and a value of 2, the term is 0 but the magnitude grows by 12.
            for (int l = 1; l <= B.Rows() && l <= mD.Columns(); ++l)
                magnitude(k) += std::fabs(mD(k, l) * B(l, d) * a(d));
        }
}

// --- Opening -------------------------------------------------------------------------------------------

bool CNodalTermDlg::OnInitDialog() {
    TeachingDialogBase::OnInitDialog();
    SetWindowText(teaching::LoadFilled(m_family.caption, "%d", nElement));
    if (m_bSketched)
        m_sketch.Attach(DrawWindow(), teaching::kIdGlobalPane, teaching::kIdLocalPane);
    SetupCommandButton(btnOk, platform::IDOK, ExampleMode() ? teaching::kBmpNextStep : teaching::kBmpAccept);
    // In exercise mode OK stays disabled until AllTermsDone finds every pair recorded; in example
    // mode it is the button that drives the walk, so it stays usable.
    if (!ExampleMode())
        EnableDlgItem(platform::IDOK, false);
    SetupCommandButton(btnCancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupCommandButton(btnHelp, teaching::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(btnAuto, teaching::kIdAuto, teaching::kBmpAuto);
    auto term = [this](CImageButton& button, int id, int bitmap, int align, int margin) {
        button.nBitmapId = bitmap;
        button.nAlign = align;
        button.bMarginFromHeight = margin;
        Attach(id, button);
        button.LoadBitmaps();
    };
    term(btnSum, m_family.sumButton, m_family.sumBitmap, CImageButton::kAlignLeft, 0);
    term(btnA, kIdA, 534, CImageButton::kAlignLeft, 0);
    term(btnBi, kIdBi, 516, CImageButton::kAlignCentre, 1);
    if (m_family.constitutive)
        term(btnD, kIdD, 430, CImageButton::kAlignCentre, 1);
    // The lists are filled before Refresh, which sets their current entries.
    FillLists();
    // In example mode the walk alone moves the selection, so the lists only display it.
    if (ExampleMode()) {
        EnableDlgItem(kIdGaussList, false);
        EnableDlgItem(kIdNodeList, false);
    }
    // Besides setting up the controls this records the first pair, node 1 at Gauss point 1, since
    // it is on view from the start.
    Refresh();
    return true;
}

void CNodalTermDlg::FillLists() {
    ResetContent(kIdNodeList);
    for (int k = 1; k <= nElemNodes; ++k) AddString(kIdNodeList, NodeListText(k));
    ResetContent(kIdGaussList);
    for (int k = 1; k <= nElemGauss; ++k)
        AddString(kIdGaussList, m_sketch.row ? GaussListText(*m_sketch.row, k) : NodeListText(1));
    SetCurSel(kIdNodeList, 0);
    SetCurSel(kIdGaussList, 0);
}

// --- The selection -------------------------------------------------------------------------------------

void CNodalTermDlg::Refresh() {
    if (GetCurSel(kIdNodeList) + 1 != nSelNode)
        SetCurSel(kIdNodeList, nSelNode - 1);
    SetCurSel(kIdGaussList, GaussPoint() - 1);
    const bool selected = nSelNode >= 1 && nGaussI >= 1;
    for (int id : {m_family.sumButton, int(kIdBi), int(kIdA)}) EnableDlgItem(id, selected);
    if (m_family.constitutive)
        EnableDlgItem(kIdD, selected);
    const std::string node = selected ? teaching::FormatInt("%d", nSelNode) : "i";
    btnBi.SetLowerCaption(node);
    btnA.SetLowerCaption(node);
    // With several Gauss points the caption is the point's number, or for a quadrilateral its two
    // grid indices run together: row 2, column 1 gives "21". With a single point the caption is
    // left untouched.
    if (!selected)
        btnSum.SetLowerCaption("");
    else if (nElemGauss > 1)
        btnSum.SetLowerCaption(Quadrilateral()
                                   ? teaching::FormatInt("%d", nGaussI) + teaching::FormatInt("%d", nGaussJ)
                                   : teaching::FormatInt("%d", GaussPoint()));
    for (CImageButton* button : {&btnSum, &btnBi, &btnA}) button->update();
    // Being displayed is what counts as done: the pair is marked here, without a detail dialog
    // having to be opened. Marking comes before the check so that the last missing pair releases
    // OK at once.
    if (selected) {
        mDone(nSelNode, GaussPoint()) = 1;
        AllTermsDone();
    }
    Invalidate();
}

// Once nothing is left to show, Auto is switched off and OK on. In example mode this happens when
// the last pair comes on view, before its explanations have been stepped through.
bool CNodalTermDlg::AllTermsDone() {
    if (!AllTermsRecorded())
        return false;
    EnableDlgItem(teaching::kIdAuto, false);
    EnableDlgItem(platform::IDOK, true);
    return true;
}

void CNodalTermDlg::OnNodeListChange() {
    if (ExampleMode())
        return;
    nSelNode = GetCurSel(kIdNodeList) + 1;
    Refresh();
}

void CNodalTermDlg::OnGaussListChange() {
    if (ExampleMode())
        return;
    SelectGaussPoint(GetCurSel(kIdGaussList) + 1);
    Refresh();
}

void CNodalTermDlg::OnLButtonDown(const QPoint& point) {
    if (ExampleMode() || !m_bSketched)
        return;
    // The first pane that contains the point settles the click. Nodes are tried before Gauss
    // points, so a node wins where both marks are hit; 0 means no hit, as numbers start at 1. A
    // miss inside a pane is refused, a click outside both is ignored.
    for (const ElementPane* pane : {&m_sketch.globalPane, &m_sketch.localPane}) {
        if (!pane->Contains(point))
            continue;
        if (const int node = pane->HitNode(point)) {
            nSelNode = node;
            Refresh();
        } else if (const int g = pane->HitGauss(point)) {
            SelectGaussPoint(g);
            Refresh();
        } else {
            Refuse();
        }
        return;
    }
}

void CNodalTermDlg::OnMouseMove(const QPoint& point, Qt::MouseButtons) {
    if (!m_bSketched)
        return;
    // The triangles map the pointer between the panes; the quadrilaterals read the pane under it,
    // both in plain coordinates.
    const bool quad = Quadrilateral();
    const SketchTrack track = m_sketch.Track(point, quad ? PaneLink::OwnPaneOnly : PaneLink::Linked);
    if (!track.inGlobal && !track.inLocal) {
        unsetCursor();
        SetDlgItemText(teaching::kIdGlobalReadout, "");
        SetDlgItemText(teaching::kIdLocalReadout, "");
        Invalidate();
        return;
    }
    setCursor(teaching::TeachingCursor(teaching::kCursorPane));
    SetDlgItemText(teaching::kIdGlobalReadout, track.global ? GlobalReadout(*track.global) : "");
    std::string local;
    if (track.local)
        local = quad ? GlobalReadout(*track.local) : LocalReadout(*track.local);
    SetDlgItemText(teaching::kIdLocalReadout, local);
    Invalidate();
}

// --- Painting ------------------------------------------------------------------------------------------

void CNodalTermDlg::OnDraw(CDrawContext& dc) {
    if (m_bSketched) {
        m_sketch.globalPane.Draw(dc);
        m_sketch.localPane.Draw(dc);
    }
    DrawFormulaPane(dc);
    DrawTermPane(dc);
}

namespace {
// A picture centred in a pane, ANDed with what is there (black on white pictures).
void DrawCentred(CDrawContext& dc, const QRect& pane, int pictureId) {
    const QImage picture = platform::LoadBitmap(pictureId);
    dc.BitBlt(pane.left() + (pane.width() - picture.width()) / 2,
              pane.top() + (pane.height() - picture.height()) / 2, picture.width(), picture.height(), picture,
              0, 0, SRCAND);
}
}  // namespace

void CNodalTermDlg::DrawFormulaPane(CDrawContext& dc) {
    DrawCentred(dc, DlgItemRect(kIdFormulaPane), m_family.formulaPictures[Quadrilateral() ? 1 : 0]);
}

std::array<std::string, 3> CNodalTermDlg::TermIndexTexts() const {
    if (nSelNode < 1 || nGaussI < 1)
        return {};
    const std::string node = teaching::FormatInt("%d", nSelNode);
    std::string gauss = teaching::FormatInt("%d", GaussPoint());
    if (Quadrilateral())
        gauss =
            nGaussJ >= 1 ? teaching::FormatInt("%d", nGaussI) + "," + teaching::FormatInt("%d", nGaussJ) : "";
    return {node, node, gauss};
}

std::string CNodalTermDlg::SumCaption() const { return btnSum.LowerCaption.Text(); }

void CNodalTermDlg::DrawTermPane(CDrawContext& dc) {
    const QRect pane = DlgItemRect(kIdTermPane);
    const int L = pane.left(), T = pane.top(), W = pane.width(), H = pane.height();
    dc.FillSolidRect({L, T, L + W, T + H}, FromQColor(palette().color(QPalette::Button)));
    if (nSelNode < 1 || nGaussI < 1)
        return;
    // The test for node 1 comes first. In a six-node element node 1 takes the first picture, node
    // 6 the last and nodes 2 to 5 share the middle one.
    const int picture = nSelNode == 1            ? m_family.termPictures[0]
                        : nSelNode == nElemNodes ? m_family.termPictures[2]
                                                 : m_family.termPictures[1];
    DrawCentred(dc, pane, picture);
    // Box positions are fractions of the pane, so the indices stay on the picture's gaps when the
    // pane is scaled. Multiplying before dividing keeps the integer result from collapsing to 0: W
    // = 264 and H = 70 give w = 32, h = 30 and a top 30 pixels below T.
    const int w = 16 * W / 132;
    const int h = 15 * H / 35;
    const int top = T + 15 * H / 35;
    PixelRect boxes[3] = {{L + 48 * W / 132, top, L + 48 * W / 132 + w, top + h},
                          {L + 96 * W / 132, top, L + 96 * W / 132 + w, top + h},
                          {L + 68 * W / 132, T + 21 * H / 35, L + 68 * W / 132 + w, T + 21 * H / 35 + h}};
    const std::array<std::string, 3> texts = TermIndexTexts();
    const QFont oldFont = dc.SelectFont(teaching::PaneNumberFont());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int k = 0; k < 3; ++k)
        dc.DrawText(texts[static_cast<size_t>(k)], boxes[k], DT_CENTER | DT_VCENTER | DT_NOCLIP);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
}

// --- The walk ------------------------------------------------------------------------------------------

void CNodalTermDlg::OnOkButton() {
    // In example mode each press advances one step; when Advance has nothing left, that press only
    // changes the button to the check mark, and the next one closes. With three nodes, one Gauss
    // point and fluxes, each node takes four explanations and one moving press, so press 15 brings
    // the check mark and press 16 ends the dialog.
    if (!ExampleMode() && AllTermsRecorded()) {
        EndDialog(platform::IDOK);
        return;
    }
    if (bFinished) {
        EndDialog(platform::IDOK);
        return;
    }
    if (Advance())
        return;
    SetButtonLook(btnOk, teaching::kBmpAccept);
    bFinished = 1;
}

void CNodalTermDlg::OnAuto() { EndDialog(platform::IDOK); }

bool CNodalTermDlg::Advance() {
    if (bFinished)
        return false;
    // The tip for elements with one Gauss point appears on the first press only; clearing
    // bFirstStep keeps it from returning.
    if (ExampleMode() && bFirstStep) {
        if (nElemGauss == 1)
            CTipDlg::ShowTip(kSingleGaussTip, platform::LoadString(kSingleGaussTip),
                             QCoreApplication::applicationName().toStdString(), platform::MB_ICONINFORMATION);
        bFirstStep = 0;
    }
    const int subSteps = m_family.constitutive ? 4 : 3;
    if (ExampleMode() && nSelNode >= 1 && nSelNode <= nElemNodes && nGaussI >= 1 && nGaussI <= nElemGauss) {
        if (++nSubStep <= subSteps) {
            // Gradients have no D to explain, so their sub-steps 1 to 3 are shifted to
            // explanations 2 to 4.
            OpenSubStep(m_family.constitutive ? nSubStep : nSubStep + 1);
            return true;
        }
        nSubStep = 0;
    }
    if (nStepGauss == 0)
        nStepGauss = 1;
    // Nodes run fastest, Gauss points slowest. With three nodes, leaving node 3 at point 1 gives
    // node 1 at point 2. nStepGauss keeps the running number because nGaussI alone is only one
    // grid index on quadrilaterals.
    if (++nSelNode > nElemNodes) {
        ++nStepGauss;
        nSelNode = 1;
        if (nStepGauss > nElemGauss) {
            // The walk is over: the last Gauss point stays the current one, with its last node.
            nStepGauss = nElemGauss;
            nSelNode = nElemNodes;
            return false;
        }
        SelectGaussPoint(nStepGauss);
    }
    Refresh();
    return true;
}

// The explanations of a node in the walk's order: 1 D, 2 B, 3 the nodal value, 4 the sum.
void CNodalTermDlg::OpenSubStep(int step) {
    switch (step) {
        case 1:
            OnShowD();
            break;
        case 2:
            OnShowBi();
            break;
        case 3:
            OnShowA();
            break;
        default:
            OnShowSum();
            break;
    }
}

// --- Detail dialogs ------------------------------------------------------------------------------------

void CNodalTermDlg::OnShowD() {
    // The explanation handlers read the selection as it stands and leave it unchanged, so the
    // buttons and the walk can share them.
    CConstitutiveMatrixDlg dlg(pProblem, nElement, mD);
    dlg.DoModal();
}

void CNodalTermDlg::OnShowBi() {
    CStrainMatrixDlg dlg(pProblem, nElement, GaussPoint(), nSelNode, 0);
    dlg.DoModal();
}

void CNodalTermDlg::OnShowA() {
    const CVector value = NodalValue(nSelNode);
    CShowMatrixDlg dlg(CTaggedString(teaching::LoadFilled(kNodeValueTitle, "%d", nSelNode)), value);
    dlg.DoModal();
}

void CNodalTermDlg::OnShowSum() {
    // Both vectors are taken at the same Gauss point, so the partial is one of the terms in the
    // total. The total is handed over by address and must outlive the dialog, which it does
    // because DoModal returns before this method ends.
    const CVector partial = NodeTerm(nSelNode);
    const CVector total = TermSum();
    CShowMatrixDlg dlg(CTaggedString(m_family.sumTitle), partial, m_family.sumFormula, nullptr, &total);
    dlg.DoModal();
}
