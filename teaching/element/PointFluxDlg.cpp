/*
 * Shows the point fluxes on the nodes of one element and how each enters the element's load
 * vector. The constructor reads the flux table and builds the sketch, and OnInitDialog attaches
 * the panes and buttons. In exercise mode the user clicks nodes, and Select marks them visited
 * until VisitedTest opens "Ok" and "Total"; in example mode NextStep drives Advance over the
 * loaded nodes and ends with the total vector. Drawing reads the current node and the "Fórmula"
 * check box, so whatever changes either one calls Invalidate.
 */
#include "teaching/element/PointFluxDlg.h"

#include <QPalette>
#include <algorithm>

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"
#include "teaching/element/LoadPictures.h"

namespace {

using platform::ControlKind;

constexpr unsigned kCaption = 18;     // "Flujos puntuales nodales - Elemento %1"
constexpr unsigned kNodeText = 19;    // "Nodo: %1"
constexpr unsigned kNoNodeText = 20;  // "Ningún nodo seleccionado"
constexpr unsigned kCancelQuestion = 66;

// The hidden frames only reserve room: the sketch panes and the viewports are attached by their
// ids. The formula area of 86 x 92 units is 129 x 150 pixels at base units 6 x 13 (86 * 6 / 4 =
// 129, 92 * 13 / 8 = 149.5), the size its pictures are painted for. "Total" starts disabled until
// VisitedTest enables it.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 198, 12, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancel", 198, 30, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 198, 48, 50, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 198, 66, 50, 14},
    {CPointFluxDlg::kIdTotal, ControlKind::PushButton, "Total", 198, 84, 50, 14, platform::kDisabled},
    {platform::kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 2, 90, 8},
    {platform::kIdStatic, ControlKind::Text, "Coordenadas Locales", 100, 2, 90, 8},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 12, 90, 85, platform::kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 100, 12, 90, 85, platform::kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 100, 91, 13, platform::kCentre},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 100, 100, 91, 13, platform::kCentre},
    {platform::kIdStatic, ControlKind::Text, "Los flujos actuan sobre un nodo. Simplemente:", 0, 115, 185, 9,
     platform::kCentre},
    {CPointFluxDlg::kIdFormulaPicture, ControlKind::BlackFrame, "", 33, 126, 118, 22, platform::kHidden},
    {CPointFluxDlg::kIdFormulaArea, ControlKind::BlackFrame, "", 49, 152, 86, 92, platform::kHidden},
    {CPointFluxDlg::kIdFormula, ControlKind::CheckBox, "Fórmula", 153, 179, 50, 10},
    {CPointFluxDlg::kIdNodeText, ControlKind::Text, "Ningún nodo seleccionado", 153, 229, 92, 10},
};

constexpr platform::DialogTemplate kTemplate{CPointFluxDlg::kTemplateId, "Cálculo del vector de acciones",
                                             253, 248, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, CPointFluxDlg::kHelpContext,
                                       "Intro con el foco en Ayuda"};

// The constructors pick their row by its index, so the order here must stay Tri3, Tri6, Qu4, Qu8,
// Qu9. The link of the row decides how OnMouseMove tracks the pointer in the two panes.
constexpr PointFluxRow kRows[] = {
    {kElemTri3, PaneLink::Linked},     {kElemTri6, PaneLink::Linked},     {kElemQu4, PaneLink::OwnPaneOnly},
    {kElemQu8, PaneLink::OwnPaneOnly}, {kElemQu9, PaneLink::OwnPaneOnly},
};

// The "System" font of the formula area: digits, a sign and a point, written by a plain sans serif
// font at the one size that font had.
QFont FormulaFont() {
    FontDescription description;
    description.faceName = "DejaVu Sans";
    description.height = -13;
    description.weight = 400;
    return MakeFont(description);
}

}  // namespace

CPointFluxDlg::CPointFluxDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CPointFluxDlg(kRows[0], problem, element, parent) {}

// The name follows the element type of the row, so the variants need no override of their own.
std::string CPointFluxDlg::ClassName() const {
    return TeachingClassName(TeachingFamily::PointFlux,
                             VariantForType(TeachingFamily::PointFlux, m_row.nType));
}

CPointFluxDlg::CPointFluxDlg(const PointFluxRow& row, FEM_Base* problem, int element, QWidget* parent)
    : TeachingDialogBase(kTemplate, TeachingCommands{platform::IDOK, kHelpContext, kCancelQuestion}, parent),
      m_row(row),
      pProblem(problem),
      nElement(element),
      fontFormula(FormulaFont()) {
    teaching::RegisterTeachingPictures();
    teaching::RegisterLoadPictures();
    FEM_Element* E = problem ? problem->Element(element) : nullptr;
    if (E) {
        n = E->nNodes;
        // nDofs is held at 1 or more because DrawFormulaArea divides the height of its box by it.
        nDofs = std::max(1, problem->nDofNode);
        // The document's connectivity and coordinates are the problem's own tables.
        m_bSketch = m_sketch.Build(problem->mConnectivity, problem->mCoordinates, element, *E);
        // This dialog evaluates nothing at Gauss points, so both panes are drawn without them.
        m_sketch.globalPane.gauss.clear();
        m_sketch.localPane.gauss.clear();
        mPointFlux = problem->PointFluxTable(element);
    }
    // One mark per node, with node k at index k - 1. Select writes these marks and relies on this
    // size.
    aVisited.assign(static_cast<size_t>(n), 0);
    OnCommand(kIdTotal, &CPointFluxDlg::OnTotal);
    OnCommand(kIdFormula, &CPointFluxDlg::OnFormulaToggled);
}

CPointFluxDlg::~CPointFluxDlg() = default;

// Node and dof count from 1. Anything outside the table reads as zero flux, so the callers can
// loop over n and nDofs even when no table was loaded.
double CPointFluxDlg::Flux(int node, int dof) const {
    if (node < 1 || node > mPointFlux.Rows() || dof < 1 || dof > mPointFlux.Columns())
        return 0.0;
    return mPointFlux(node, dof);
}

// A table that is empty or holds only zeros counts as having no values.
bool CPointFluxDlg::HasValues() {
    for (int i = 1; i <= mPointFlux.Rows(); ++i)
        for (int d = 1; d <= mPointFlux.Columns(); ++d)
            if (mPointFlux(i, d) != 0.0)
                return true;
    return false;
}

bool CPointFluxDlg::AllVisited() const {
    return std::all_of(aVisited.begin(), aVisited.end(), [](int v) { return v != 0; });
}

// The components of a node lie side by side: with 2 dofs per node, dof 1 of node 3 goes to (3 - 1)
// * 2 + 1 = 5. Nodes without a flux leave zeros, so the length is always n * nDofs.
CVector CPointFluxDlg::TotalVector() const {
    CVector total(n * nDofs);
    for (int i = 1; i <= n; ++i)
        for (int d = 1; d <= nDofs; ++d) total((i - 1) * nDofs + d) = Flux(i, d);
    return total;
}

bool CPointFluxDlg::OnInitDialog() {
    TeachingDialogBase::OnInitDialog();
    SetWindowText(teaching::LoadFilled(kCaption, "%d", nElement));
    if (m_bSketch)
        m_sketch.Attach(DrawWindow(), teaching::kIdGlobalPane, teaching::kIdLocalPane);
    // Both viewports show only a picture, so a unit box serves as their world. The AND mode lets
    // the dialog's face show through the white of the pictures.
    for (CViewport* vp : {&vpFormulaPicture, &vpFormulaArea}) {
        vp->m_bCentreBitmap = true;
        vp->m_bAndBitmap = true;
        vp->SetWorldBox(CPoint4(0, 0, 0), CPoint4(1, 1, 0));
    }
    vpFormulaPicture.Attach(DrawWindow(), kIdFormulaPicture);
    vpFormulaArea.Attach(DrawWindow(), kIdFormulaArea);
    SetupCommandButton(btnOk, platform::IDOK, ExampleMode() ? teaching::kBmpNextStep : teaching::kBmpAccept);
    SetupCommandButton(btnCancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupCommandButton(btnHelp, teaching::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(btnAuto, teaching::kIdAuto, teaching::kBmpAuto);
    // In exercise mode "Ok" stays closed until VisitedTest finds every node visited. In example
    // mode it has to work from the start, since it is the button that steps the walk.
    if (!ExampleMode())
        EnableDlgItem(platform::IDOK, false);
    CheckDlgButton(kIdFormula, 1);
    return true;
}

// --- Drawing -------------------------------------------------------------------------------------

void CPointFluxDlg::DrawFluxSymbol(CDrawContext& dc, const QPoint& c) const {
    // Two equal zigzags, the left one 12 pixels from the right one, each 16 pixels high and
    // centred on the height of the node.
    const QPoint right[] = {c + QPoint(8, 8), c + QPoint(4, 2), c + QPoint(8, -2), c + QPoint(4, -8)};
    const QPoint left[] = {c + QPoint(-4, 8), c + QPoint(-8, 2), c + QPoint(-4, -2), c + QPoint(-8, -8)};
    dc.Polyline(right, 4);
    dc.Polyline(left, 4);
}

void CPointFluxDlg::OnDraw(CDrawContext& dc) {
    if (m_bSketch) {
        // The flux symbols under the node circles, so the loaded node's number stays readable.
        m_sketch.globalPane.Draw(dc, [this](CDrawContext& under) {
            // The wide red pen is put back after the loop, because the pane goes on drawing with
            // the same context. A node counts as loaded if at least one of its dofs is not zero,
            // the same test that Advance uses to choose its stops.
            const DrawPen oldPen = under.SelectPen({PS_SOLID, 5, RGB(255, 0, 0)});
            for (int k = 1; k <= n; ++k) {
                bool loaded = false;
                for (int d = 1; d <= nDofs; ++d) loaded = loaded || Flux(k, d) != 0.0;
                if (loaded)
                    DrawFluxSymbol(under, m_sketch.globalPane.Pixel(
                                              m_sketch.globalPane.nodes[static_cast<size_t>(k - 1)]));
            }
            under.SelectPen(oldPen);
        });
        m_sketch.localPane.Draw(dc);
    }
    vpFormulaPicture.DrawBitmap(dc, teaching::kBmpPointFluxFormula, 0, 0);
    DrawFormulaArea(dc);
}

// The picture must agree with FormulaAreaTexts: the equation picture leaves its right half free
// for a number, and the value picture is an empty pair of brackets for a centred text.
int CPointFluxDlg::FormulaAreaPicture() const {
    if (nCurrentNode < 1)
        return teaching::kBmpFluxNone;
    return IsDlgButtonChecked(kIdFormula) ? teaching::kBmpFluxEquation : teaching::kBmpFluxValue;
}

std::vector<std::string> CPointFluxDlg::FormulaAreaTexts() const {
    std::vector<std::string> texts;
    if (nCurrentNode < 1 || nCurrentNode > n)
        return texts;
    // Equation numbers belong to the whole problem and so need the global node number, while Flux
    // takes the local one. Without a built sketch there are no global numbers, and the local
    // number stands in.
    const int node = m_sketch.nodeNumbers.empty()
                         ? nCurrentNode
                         : m_sketch.nodeNumbers[static_cast<size_t>(nCurrentNode - 1)];
    // One text per dof. With 2 dofs per node, global node 12 gives the equations (12 - 1) * 2 + 1
    // = 23 and 24; with the box unticked the same rows hold the flux values to five decimals.
    for (int d = 1; d <= nDofs; ++d) {
        if (IsDlgButtonChecked(kIdFormula))
            texts.push_back(teaching::FormatInt("%d", (node - 1) * nDofs + d));
        else
            texts.push_back(teaching::FormatReal("%5.5f", Flux(nCurrentNode, d)));
    }
    return texts;
}

void CPointFluxDlg::DrawFormulaArea(CDrawContext& dc) {
    const QRect area = DlgItemRect(kIdFormulaArea);
    // QRect::right() and bottom() name the last pixel inside the rectangle, so 1 is added to get
    // the exclusive edges of the box.
    const PixelRect box{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
    // The fill comes first: it wipes the previous text, and the picture is ANDed onto it, so
    // without it old and new contents would mix.
    dc.FillSolidRect(box, FromQColor(palette().color(QPalette::Button)));
    vpFormulaArea.DrawBitmap(dc, FormulaAreaPicture(), 0, 0);
    const std::vector<std::string> texts = FormulaAreaTexts();
    if (texts.empty())
        return;
    const QFont oldFont = dc.SelectFont(fontFormula);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const int textHeight = dc.GetTextExtent("0").height();
    // The box is cut into one band per dof and each text is centred in its band: a 150-pixel box
    // with one dof and text 16 pixels high starts the text (150 - 16) / 2 = 67 pixels down.
    const int rowHeight = box.Height() / nDofs;
    const int middle = box.left + box.Width() / 2;
    const bool equation = IsDlgButtonChecked(kIdFormula) != 0;
    for (size_t d = 0; d < texts.size(); ++d) {
        const int y = box.top + static_cast<int>(d) * rowHeight + (rowHeight - textHeight) / 2;
        const int width = dc.GetTextExtent(texts[d]).width();
        // An equation number starts at the middle, just right of the f in the picture; a value is
        // centred on it.
        dc.TextOut(equation ? middle : middle - width / 2, y, texts[d]);
    }
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
}

// --- Selection and the walk ----------------------------------------------------------------------

void CPointFluxDlg::Select(int node) {
    // A number outside 1 to n means no selection. Every selection goes through here, so the node
    // text, the visited mark and the redraw stay in step.
    nCurrentNode = (node >= 1 && node <= n) ? node : 0;
    if (nCurrentNode > 0) {
        SetDlgItemText(kIdNodeText, teaching::LoadFilled(
                                        kNodeText, "%d",
                                        m_sketch.nodeNumbers.empty()
                                            ? nCurrentNode
                                            : m_sketch.nodeNumbers[static_cast<size_t>(nCurrentNode - 1)]));
        aVisited[static_cast<size_t>(nCurrentNode - 1)] = 1;
        VisitedTest();
    } else {
        SetDlgItemText(kIdNodeText, platform::LoadString(kNoNodeText));
    }
    Invalidate();
}

// Opens "Total" and "Ok" and closes "Auto" once the last node is marked. It may run again on later
// selections, since it only sets the same states.
bool CPointFluxDlg::VisitedTest() {
    if (!AllVisited())
        return false;
    EnableDlgItem(kIdTotal, true);
    EnableDlgItem(teaching::kIdAuto, false);
    EnableDlgItem(platform::IDOK, true);
    return true;
}

// Makes one step of the walk and returns false only when the walk was already over, which NextStep
// takes as its sign to offer closing.
bool CPointFluxDlg::Advance() {
    if (bFinished)
        return false;
    if (ExampleMode() && nCurrentNode >= 1 && nCurrentNode <= n) {
        // nToggle counts the presses made at the current node: the first unticks "Fórmula" so that
        // the flux value shows, the second resets the count and moves on.
        if (++nToggle == 1) {
            CheckDlgButton(kIdFormula, 0);
            Invalidate();
            return true;
        }
        nToggle = 0;
    }
    // The search starts after the current node and skips nodes without a flux, so the walk only
    // goes forward.
    for (int k = nCurrentNode + 1; k <= n; ++k) {
        bool loaded = false;
        for (int d = 1; d <= nDofs; ++d) loaded = loaded || Flux(k, d) != 0.0;
        if (loaded) {
            Select(k);
            return true;
        }
    }
    // No loaded node is left: the selection is cleared and the total shown as a step of its own.
    // The result is still true, so the button changes its look only on the next press.
    Select(0);
    bFinished = 1;
    OnTotal();
    return true;
}

// In exercise mode "Ok" simply closes. In example mode, with only node 2 of 3 loaded and nothing
// selected yet, press 1 selects node 2, press 2 shows its value, press 3 shows the total, press 4
// turns the button into the accept picture and press 5 ends the dialog.
void CPointFluxDlg::NextStep() {
    if (!ExampleMode() || bClosing) {
        EndDialog(platform::IDOK);
        return;
    }
    if (!Advance()) {
        SetButtonLook(btnOk, teaching::kBmpAccept);
        bClosing = 1;
    }
}

void CPointFluxDlg::OnAuto() {
    VisitAll(
        aVisited, [this] { VisitedTest(); }, bFinished);
}

void CPointFluxDlg::OnTotal() {
    ShowTotalVector([this] { return TotalVector(); });
}

void CPointFluxDlg::OnFormulaToggled() { Invalidate(); }

// --- Mouse -----------------------------------------------------------------------------------------

void CPointFluxDlg::OnMouseMove(const QPoint& point, Qt::MouseButtons) {
    if (!m_bSketch)
        return;
    const bool over = m_sketch.OverPanes(point);
    if (over)
        setCursor(teaching::TeachingCursor(teaching::kCursorPane));
    else
        unsetCursor();
    // Track and Readouts must get the same link, since the readouts are written from what the
    // tracking found.
    const SketchTrack track = m_sketch.Track(point, m_row.link);
    const SketchReadouts texts = Readouts(track, m_row.link);
    SetDlgItemText(teaching::kIdGlobalReadout, texts.global);
    SetDlgItemText(teaching::kIdLocalReadout, texts.local);
    Invalidate();
}

void CPointFluxDlg::OnLButtonDown(const QPoint& point) {
    // In example mode the walk owns the selection, so clicks are ignored; a click there would move
    // the place from which Advance continues.
    if (ExampleMode() || !m_bSketch)
        return;
    int node = 0;
    if (m_sketch.globalPane.Contains(point))
        node = m_sketch.globalPane.HitNode(point);
    else if (m_sketch.localPane.Contains(point))
        node = m_sketch.localPane.HitNode(point);
    // A click that misses the nodes, inside a pane or outside both, is refused and also clears the
    // selection, because Select gets 0.
    if (node == 0)
        Refuse();
    Select(node);
}

// --- Variants ----------------------------------------------------------------------------------------

CPointFluxDlgTri6::CPointFluxDlgTri6(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CPointFluxDlg(kRows[1], problem, element, parent) {}

CPointFluxDlgQu4::CPointFluxDlgQu4(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CPointFluxDlg(kRows[2], problem, element, parent) {}

// Qu8 and Qu9 go through the row constructor of the Qu4 class and differ from it here only in
// their row.
CPointFluxDlgQu8::CPointFluxDlgQu8(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CPointFluxDlgQu4(kRows[3], problem, element, parent) {}

CPointFluxDlgQu9::CPointFluxDlgQu9(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CPointFluxDlgQu4(kRows[4], problem, element, parent) {}

// The variant chooses among the five classes, which is why their public constructors take the same
// arguments in the same order.
std::unique_ptr<CTeachingDialog> CreatePointFluxDlg(ElementVariant variant, const TeachingDialogArgs& args) {
    return TeachingVariants<CPointFluxDlg, CPointFluxDlgTri6, CPointFluxDlgQu4, CPointFluxDlgQu8,
                            CPointFluxDlgQu9>::Make(variant, args.document, args.problem, args.element,
                                                    args.parent);
}
