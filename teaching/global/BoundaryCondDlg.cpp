/*
 * Steps through the elimination of one node's prescribed equations on a coloured grid of the
 * global system. The constructor lists those equations and saves both state tables; the cursor or
 * the automatic step then picks an equation, and Eliminate writes its codes straight into the
 * caller's tables. The code on the diagonal is the only record that an equation is done, and the
 * checks and the automatic step rest on it. Commit or Restore runs before the dialog ends, so that
 * codes of an unfinished run do not stay in the tables.
 */
#include "teaching/global/BoundaryCondDlg.h"

#include <QKeyEvent>
#include <algorithm>
#include <cmath>

#include "core/BandMatrix.h"
#include "core/ElementLookup.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"
#include "teaching/global/NodeInfoDlg.h"

namespace {

using platform::ControlKind;

// The three pad buttons lie on a falling diagonal, at (283, 166), (300, 182) and (317, 198),
// matching a cursor that moves only along the diagonal of the matrix.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 282, 13, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 282, 29, 50, 14},
    {platform::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 282, 45, 50, 14},
    {CBoundaryCondDlg::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 282, 61, 50, 14},
    {CBoundaryCondDlg::kIdNodeInfo, ControlKind::OwnerDrawButton, "Num.", 282, 92, 50, 14},
    {CBoundaryCondDlg::kIdUpLeft, ControlKind::OwnerDrawButton, "RV_11", 283, 166, 16, 15},
    {CBoundaryCondDlg::kIdMagnifier, ControlKind::OwnerDrawButton, "RVC", 300, 182, 16, 15},
    {CBoundaryCondDlg::kIdDownRight, ControlKind::OwnerDrawButton, "RV1_1", 317, 198, 16, 15},
    {CBoundaryCondDlg::kIdSquare, ControlKind::GroupBox, "", 13, 12, 192, 192, platform::kHidden},
    {CBoundaryCondDlg::kIdLabel, ControlKind::Text, "", 15, 5, 185, 8, platform::kCentre},
    {CBoundaryCondDlg::kIdSpace, ControlKind::GreyFrame, "", 0, 2, 273, 215, platform::kHidden},
};
constexpr platform::DialogTemplate kTemplate{
    CBoundaryCondDlg::kTemplateId, "Imposición de las condiciones de contorno", 339, 218, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kLabelText = 33;   // "Numeración global: "
constexpr unsigned kCaption = 35;     // "Condiciones de contorno - Nodo %d"
constexpr unsigned kAllDone = 36;     // "Proceso finalizado correctamente ... Quiere salir?"
constexpr unsigned kUnfinished = 37;  // "Proceso inacabado.\nPulse Cancelar si quiere salir"
constexpr unsigned kCancelAsk = 66;   // "Está seguro de que quiere anular el cálculo ?"
constexpr int kBmpUpLeft = 576;
constexpr int kBmpDownRight = 573;
constexpr int kBmpMagnifier = 562;

// The fill of a cell code; false for a code that draws nothing.
bool CodeBrush(int code, DrawBrush& brush) {
    // No start value is needed: each case that breaks sets the colour, and the default returns
    // before it is used.
    COLORREF colour;
    switch (code) {
        case CBoundaryCondDlg::kAssembled:
            colour = RGB(127, 127, 127);
            break;
        case CBoundaryCondDlg::kZero:
            colour = RGB(0, 255, 0);
            break;
        case CBoundaryCondDlg::kNonZero:
            colour = RGB(0, 128, 0);
            break;
        case CBoundaryCondDlg::kAcceptedZero:
            colour = RGB(255, 0, 255);
            break;
        case CBoundaryCondDlg::kAcceptedNonZero:
            colour = RGB(128, 0, 128);
            break;
        default:
            return false;
    }
    brush = DrawBrush::Solid(colour);
    return true;
}

// This run's code of an eliminated cell settled as an accepted one.
int Committed(int code) {
    // 20 becomes 2 and 10 becomes 1. Other codes pass through unchanged, so settling a cell twice
    // does no harm.
    if (code == CBoundaryCondDlg::kNonZero)
        return CBoundaryCondDlg::kAcceptedNonZero;
    if (code == CBoundaryCondDlg::kZero)
        return CBoundaryCondDlg::kAcceptedZero;
    return code;
}

// Every prescribed equation of the problem, whatever its node.
std::vector<int> PrescribedEquations(const FEM_Base& problem) {
    std::vector<int> equations;
    // Row p of the code table belongs to node vPrescribedNodes(p). With 2 unknowns per node, node
    // 4 with code 1 in column 2 gives equation (4 - 1) * 2 + 2 = 8.
    for (int p = 1; p <= problem.nPrescribed; ++p)
        for (int d = 1; d <= problem.nDofNode; ++d)
            if (problem.mPrescribedCodes(p, d) == 1)
                equations.push_back((problem.vPrescribedNodes(p) - 1) * problem.nDofNode + d);
    return equations;
}

}  // namespace

// The problem and both state tables are dereferenced at once, so none of the three may be null.
// The tables are saved here, before any elimination can change them.
CBoundaryCondDlg::CBoundaryCondDlg(FEM_Base* problem, int node, CBandMatrix*, CVector*, CStateTable* states,
                                   CIntVectorHandle* vectorStates, QWidget* parent)
    : TeachingDialogBase(kTemplate, TeachingCommands{platform::IDOK, 0, 0}, parent),
      bExample(ExampleMode() ? 1 : 0),
      m_n(problem->nEquations),
      m_nDofNode(problem->nDofNode),
      m_pProblem(problem),
      m_pStates(states),
      m_savedStates(*states),
      m_pVectorStates(vectorStates),
      m_savedVectorStates(*vectorStates),
      m_nNode(node),
      m_nM(problem->BandWidth()),
      m_pNodeInfo(std::make_unique<CNodeInfoDlg>(node, problem, this)) {
    m_grid.SetSize(m_n, m_nM);
    // An elimination marks a full row and column, beyond the band too. The grid gets the equations
    // of all prescribed nodes, not just this one's, because the tables may already hold lines from
    // accepted runs for other nodes.
    m_grid.SetFullLines(PrescribedEquations(*problem));
    m_nodeEquations = NodeEquations();
    OnCommand(kIdMagnifier, &CBoundaryCondDlg::OnArrow00);
    OnCommand(kIdDownRight, &CBoundaryCondDlg::OnArrow1_1);
    OnCommand(kIdUpLeft, &CBoundaryCondDlg::OnArrow_11);
    OnCommand(kIdNodeInfo, &CBoundaryCondDlg::OnNodeInfo);
    OnCommand(kIdAuto, &CBoundaryCondDlg::OnAuto);
}

CBoundaryCondDlg::~CBoundaryCondDlg() = default;

int CBoundaryCondDlg::FindNodeEntry() { return PrescribedEntry(*m_pProblem, m_nNode); }

// --- Opening ------------------------------------------------------------------------------------------

bool CBoundaryCondDlg::OnInitDialog() {
    TeachingDialogBase::OnInitDialog();
    SetupButtons();
    Layout();
    // In example mode OK performs the steps, so the pad is disabled; "Auto" and "Num." stay
    // usable.
    if (bExample)
        for (int id : {kIdUpLeft, kIdMagnifier, kIdDownRight}) EnableDlgItem(id, false);
    // FrameRect needs the geometry that Layout has just given the grid, so this must come after
    // it.
    m_cursorRect = m_grid.FrameRect(m_nCursorColumn, m_nCursorRow);
    InvalidateCursor();
    SetWindowText(teaching::LoadFilled(kCaption, "%d", m_nNode));
    UpdateLabel();
    // Created once with the dialog, so that OnNodeInfo only has to show it.
    m_pNodeInfo->Create();
    return true;
}

void CBoundaryCondDlg::SetupButtons() {
    // In exercise mode OK starts disabled. OnAuto enables it, and the magnifier reaches OnOkButton
    // by a direct call after the last elimination.
    SetupCommandButton(m_ok, platform::IDOK, bExample ? teaching::kBmpNextStep : teaching::kBmpAccept);
    if (!bExample)
        EnableDlgItem(platform::IDOK, false);
    SetupCommandButton(m_cancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupCommandButton(m_help, platform::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(m_nodeInfo, kIdNodeInfo, teaching::kBmpNumbers);
    SetupCommandButton(m_auto, kIdAuto, teaching::kBmpAuto);
    const std::pair<CImageButton*, std::pair<int, int>> arrows[] = {
        {&m_magnifier, {kIdMagnifier, kBmpMagnifier}},
        {&m_upLeft, {kIdUpLeft, kBmpUpLeft}},
        {&m_downRight, {kIdDownRight, kBmpDownRight}},
    };
    for (const auto& [button, ids] : arrows) {
        // The bitmap number has to be in place before LoadBitmaps is called.
        button->nBitmapId = ids.second;
        Attach(ids.first, *button);
        button->LoadBitmaps();
    }
}

void CBoundaryCondDlg::Layout() {
    const PixelRect client = DrawWindow()->GetClientRect();
    // The square and the space frame are hidden controls that serve as measures: one gives the
    // height of the grid, the other its right limit.
    const PixelRect square = FromQRect(DlgItemRect(kIdSquare));
    const PixelRect space = FromQRect(DlgItemRect(kIdSpace));
    m_grid.LayoutSquare(client.Height(), square.Height(), space.right);
}

// --- Painting -----------------------------------------------------------------------------------------

void CBoundaryCondDlg::OnDraw(CDrawContext& dc) {
    const CStateTable& states = *m_pStates;
    const CIntVectorHandle& vectorStates = *m_pVectorStates;
    // Cells are filled first, because the lines, the staircase, the band outline and the cursor
    // frame must lie on top. The second callback paints only in the column of f and takes its
    // codes from the vector's states.
    m_grid.FillCells(
        dc, [&](int i, int j, DrawBrush& brush) { return CodeBrush(states(i, j), brush); },
        [&](int column, int i, DrawBrush& brush) {
            return column == m_grid.ColumnF() && CodeBrush(vectorStates(i), brush);
        });
    m_grid.DrawLines(dc);
    m_grid.DrawStaircase(dc);
    m_grid.DrawBandOutline(dc);
    if (!bExample)
        GlobalSystemGrid::DrawCursorFrame(dc, m_cursorRect);
}

void CBoundaryCondDlg::InvalidateCursor() { Invalidate(m_cursorRect); }

void CBoundaryCondDlg::UpdateLabel() {
    // The label never names an equation beyond the last one, n.
    const int column = m_nCursorColumn > m_n ? m_n : m_nCursorColumn;
    SetDlgItemText(kIdLabel, platform::LoadString(kLabelText) + teaching::FormatInt("%d", column));
}

// --- Eliminations -------------------------------------------------------------------------------------

std::vector<int> CBoundaryCondDlg::NodeEquations() const {
    std::vector<int> equations;
    for (int p = 1; p <= m_pProblem->nPrescribed; ++p) {
        // The search goes on after a match, so a node listed in several rows yields the equations
        // of all of them. A repeated number is harmless, as the list is only used to look up
        // equations and test their diagonals.
        if (m_pProblem->vPrescribedNodes(p) != m_nNode)
            continue;
        for (int d = 1; d <= m_nDofNode; ++d)
            if (m_pProblem->mPrescribedCodes(p, d) == 1)
                equations.push_back((m_nNode - 1) * m_nDofNode + d);
    }
    return equations;
}

// An eliminated equation is known by its diagonal's code, whichever value the diagonal holds: a zero
// diagonal (a matrix without the imposed 1.0) must not leave the equation eliminable for ever, or
// "Auto" and example mode's OK would eliminate it again and again.
bool CBoundaryCondDlg::IsEliminated(int i) const {
    // Eliminate writes the diagonal together with the rest of the line, so this one cell can stand
    // for the whole equation.
    const int diagonal = (*m_pStates)(i, i);
    return diagonal == kNonZero || diagonal == kAcceptedNonZero || diagonal == kZero ||
           diagonal == kAcceptedZero;
}

bool CBoundaryCondDlg::CanEliminate(int i) const {
    // The magnifier and the automatic step both ask here first, which keeps an equation from being
    // eliminated twice or taken from another node.
    if (IsEliminated(i))
        return false;
    return std::find(m_nodeEquations.begin(), m_nodeEquations.end(), i) != m_nodeEquations.end();
}

bool CBoundaryCondDlg::AllEliminated() const {
    // With no prescribed equation in the list the answer is true, so there is nothing left to ask
    // of the student.
    for (int e : m_nodeEquations)
        if (!IsEliminated(e))
            return false;
    return true;
}

void CBoundaryCondDlg::Eliminate(int i) {
    const CBandMatrix& K = m_pProblem->K;
    CStateTable& states = *m_pStates;
    for (int k = 1; k <= m_n; ++k) {
        // One value of column i decides both (k, i) and its mirror (i, k), which relies on a
        // symmetric matrix. The test is exact, so even 1e-12 counts as non-zero. Where the line
        // crosses an earlier elimination the old code is overwritten, but no diagonal other than
        // that of i changes, so the other equations keep their status.
        const int code = std::fabs(K(k, i)) > 0.0 ? kNonZero : kZero;
        states(k, i) = code;
        states(i, k) = code;
    }
    (*m_pVectorStates)(i) = std::fabs(m_pProblem->vF(i)) > 0.0 ? kNonZero : kZero;
    // Only the strips of this row and column are repainted, not the whole grid.
    for (const PixelRect& strip : m_grid.EliminationStrips(i)) Invalidate(strip);
}

bool CBoundaryCondDlg::AutoStep() {
    // Once round from the cursor: an equation the student passed with the cursor is found too.
    for (int t = 0; t < m_n; ++t) {
        // With n = 5 and the cursor at 4, the values of t from 0 to 4 give 4, 5, 1, 2, 3, so each
        // equation is tried once.
        const int i = (m_nCursorRow - 1 + t) % m_n + 1;
        if (!CanEliminate(i))
            continue;
        // The cursor moves along, so the next step searches on from here.
        m_nCursorRow = m_nCursorColumn = i;
        Eliminate(i);
        // True means that more remains. The last elimination gives false, as does a round that
        // finds nothing, and both callers read false as finished.
        return !AllEliminated();
    }
    return false;
}

void CBoundaryCondDlg::Commit() {
    CStateTable& states = *m_pStates;
    // The matrix is visited only where the grid can fill a cell, while the vector below is visited
    // in full. A matrix cell is written only if its code changes.
    m_grid.ForEachFillableCell([&states](int i, int j) {
        const int code = states(i, j);
        if (Committed(code) != code)
            states(i, j) = Committed(code);
    });
    for (int i = 1; i <= m_pVectorStates->Count(); ++i)
        (*m_pVectorStates)(i) = Committed((*m_pVectorStates)(i));
}

void CBoundaryCondDlg::Restore() {
    *m_pStates = m_savedStates;
    *m_pVectorStates = m_savedVectorStates;
}

// --- Commands -----------------------------------------------------------------------------------------

void CBoundaryCondDlg::OnOkButton() {
    // Exercise mode accepts complete work only; otherwise the message appears and the dialog stays
    // open with its tables untouched.
    if (!bExample) {
        if (!AllEliminated()) {
            platform::ShowMessageBox(platform::LoadString(kUnfinished),
                                     platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return;
        }
        Commit();
        EndDialog(platform::IDOK);
        return;
    }
    // Example mode needs one press more than there are equations. With two of them, the first
    // press eliminates one, the second eliminates the other and shows the check mark, and the
    // third commits and closes.
    if (m_bFinished) {
        Commit();
        EndDialog(platform::IDOK);
        return;
    }
    if (!AutoStep()) {
        SetButtonLook(m_ok, teaching::kBmpAccept);
        m_bFinished = 1;
    }
}

void CBoundaryCondDlg::OnAuto() {
    // The loop ends because each true result has eliminated one more equation of a finite list.
    while (AutoStep()) {
    }
    EnableDlgItem(kIdAuto, false);
    EnableDlgItem(platform::IDOK, true);
}

void CBoundaryCondDlg::OnCancel() {
    // Only example mode asks first, and any answer but Yes keeps the dialog open. Exercise mode
    // cancels without a question.
    if (bExample &&
        platform::ShowMessageBox(platform::LoadString(kCancelAsk),
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return;
    // The saved tables go back before the dialog ends, so the caller finds the old codes. Whole
    // tables are needed, since an elimination can overwrite codes from accepted runs where lines
    // cross.
    Restore();
    EndDialog(platform::IDCANCEL);
}

void CBoundaryCondDlg::OnArrow00() {
    // The cursor's row is used directly as the equation number, which works because row and column
    // are always equal.
    if (!CanEliminate(m_nCursorRow)) {
        Refuse();
        return;
    }
    Eliminate(m_nCursorRow);
    // The question appears only once the last equation is done. In exercise mode Yes commits and
    // closes through OnOkButton, while No leaves the dialog open.
    if (AllEliminated() && platform::ShowMessageBox(platform::LoadString(kAllDone),
                                                    platform::MB_YESNO | platform::MB_ICONQUESTION |
                                                        platform::MB_TASKMODAL) == platform::IDYES)
        OnOkButton();
}

void CBoundaryCondDlg::OnArrow1_1() {
    // The cursor stops at equation n, and in the other direction at 1; unlike the automatic step
    // it does not wrap round.
    if (m_nCursorRow + 1 > m_n) {
        Refuse();
        return;
    }
    MoveCursor(m_nCursorRow + 1);
}

void CBoundaryCondDlg::OnArrow_11() {
    if (m_nCursorRow - 1 < 1) {
        Refuse();
        return;
    }
    MoveCursor(m_nCursorRow - 1);
}

void CBoundaryCondDlg::MoveCursor(int row) {
    // The old frame is invalidated before the rectangle changes and the new one after it; without
    // the first call the old frame would stay on the screen.
    InvalidateCursor();
    m_nCursorRow = m_nCursorColumn = std::min(row, m_n);
    m_cursorRect = m_grid.FrameRect(m_nCursorColumn, m_nCursorRow);
    InvalidateCursor();
    UpdateLabel();
}

void CBoundaryCondDlg::OnNodeInfo() { m_pNodeInfo->show(); }

void CBoundaryCondDlg::OnLButtonDown(const QPoint& point) {
    int column = 0, row = 0;
    // Only the clicked row counts, and the cursor lands on its diagonal: a click on row 3, column
    // 7 moves it to (3, 3). A column outside 1..n is ignored.
    if (m_grid.HitTest(point, GlobalSystemGrid::kMatrixOnly, column, row) && column >= 1 && column <= m_n)
        MoveCursor(row);
}

void CBoundaryCondDlg::OnLButtonDblClk(const QPoint& point) {
    // The cursor has to move first, because OnArrow00 eliminates the equation at the cursor.
    OnLButtonDown(point);
    OnArrow00();
}

void CBoundaryCondDlg::keyPressEvent(QKeyEvent* event) {
    // Enter on "Auto" (id 9 here) acts as its click, as on the other command buttons.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The keypad flag was masked out, so both Enter keys count, while Enter with Shift, Ctrl or
    // Alt goes to the base. The return after OnAuto keeps the base from handling the same key
    // again.
    if (modifiers == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        GetDlgCtrlID(focusWidget()) == kIdAuto) {
        OnAuto();
        event->accept();
        return;
    }
    TeachingDialogBase::keyPressEvent(event);
}

// --- Creator ------------------------------------------------------------------------------------------

std::unique_ptr<CTeachingDialog> CreateBoundaryCondDlg(ElementVariant variant,
                                                       const TeachingDialogArgs& args) {
    // The constructor dereferences these three pointers, so without one of them no dialog is made
    // and the caller gets null. The matrix and load vector are not checked, as the constructor
    // ignores them.
    if (!args.problem || !args.conditionMatrixStates || !args.conditionVectorStates)
        return nullptr;
    return TeachingVariants<CBoundaryCondDlg>::Make(variant, args.problem, args.node, args.systemMatrix,
                                                    args.loadVector, args.conditionMatrixStates,
                                                    args.conditionVectorStates, args.parent);
}
