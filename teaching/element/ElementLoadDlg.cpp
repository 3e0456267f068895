/*
 * Runs the shared mechanics of the load-vector dialogs: choosing an entry and a Gauss point,
 * drawing the vector column, enabling the factor buttons and stepping through the explanation on
 * OK. Clicks, the point list and the walk in NextStep all end in SelectNode and SelectGaussPoint,
 * which hold the current pair and repaint. SelectNode also marks the entry done, and
 * CompletenessTest unlocks Total and OK from those marks. Points, active entries and factors come
 * from the derived class through virtual methods, so the constructor calls none of them and
 * OnInitDialog does the setup that needs them.
 */
#include "teaching/element/ElementLoadDlg.h"

#include <QComboBox>
#include <algorithm>

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/DrawContext.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/element/LoadPictures.h"
#include "teaching/element/ShapePictures.h"

CElementLoadDlg::CElementLoadDlg(const platform::DialogTemplate& dialogTemplate,
                                 const TeachingCommands& commands, TeachingFamily family, int variantType,
                                 FEM_Base* problem, int element, QWidget* parent)
    : TeachingDialogBase(dialogTemplate, commands, parent),
      m_className(TeachingClassName(family, VariantForType(family, variantType))),
      m_row(SketchRow(variantType)),
      pProblem(problem),
      pElement(problem ? problem->Element(element) : nullptr),
      nElement(element) {
    teaching::RegisterTeachingPictures();
    teaching::RegisterLoadPictures();
    teaching::RegisterShapePictures();
    if (pElement) {
        // Without an element nElemNodes stays 0, so the loops over entries do nothing and each
        // node number is refused as out of range.
        nElemNodes = pElement->nNodes;
        // The document's connectivity and coordinates are the problem's own tables.
        m_bSketch = m_sketch.Build(problem->mConnectivity, problem->mCoordinates, element, *pElement);
        // The row chosen from variantType is only the fallback; once the sketch is built, its own
        // row decides pictures and pane link.
        if (m_bSketch)
            m_row = m_sketch.row;
    }
    vNodeDone.assign(static_cast<size_t>(nElemNodes), 0);
    OnCommand(kIdTotal, &CElementLoadDlg::ShowTotal);
    OnCommand(kIdGaussList, &CElementLoadDlg::OnGaussPointChange, platform::Notify::SelChange);
}

CElementLoadDlg::~CElementLoadDlg() = default;

PaneLink CElementLoadDlg::Link() const {
    // Only the 3-node triangle links the panes; the other types, and a missing row, track the
    // pointer in its own pane.
    return m_row && m_row->table.nType == kElemTri3 ? PaneLink::Linked : PaneLink::OwnPaneOnly;
}

bool CElementLoadDlg::IsDone(int node) const {
    return node >= 1 && node <= nElemNodes && vNodeDone[static_cast<size_t>(node - 1)] != 0;
}

bool CElementLoadDlg::AllDone() const {
    // Inactive entries are skipped, as they can never be selected and would block completion for
    // good. With no entries the answer is true.
    for (int i = 1; i <= nElemNodes; ++i)
        if (IsActiveNode(i) && !IsDone(i))
            return false;
    return true;
}

bool CElementLoadDlg::OnInitDialog() {
    TeachingDialogBase::OnInitDialog();
    SetWindowText(Caption());
    if (m_bSketch)
        m_sketch.Attach(DrawWindow(), teaching::kIdGlobalPane, teaching::kIdLocalPane);
    vpShape.m_bCentreBitmap = true;
    vpShape.m_nMargin = 5;
    QRect rect = DlgItemRect(kIdVectorPane);
    // Right and bottom are left + width and top + height, one past the last pixel; QRect::right()
    // would give one less.
    m_vectorRect = {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};

    SetupCommandButton(btnOk, platform::IDOK, ExampleMode() ? teaching::kBmpNextStep : teaching::kBmpAccept);
    SetupCommandButton(btnCancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupCommandButton(btnHelp, teaching::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(btnAuto, teaching::kIdAuto, teaching::kBmpAuto);
    if (!ExampleMode() && !OkBeforeComplete())
        EnableDlgItem(platform::IDOK, false);
    for (const LoadFactorButton& factor : FactorButtons()) {
        auto button = std::make_unique<CImageButton>();
        button->nBitmapId = factor.bitmapId;
        button->nAlign = factor.alignLeft ? CImageButton::kAlignLeft : CImageButton::kAlignCentre;
        // "Fi" is taller than wide: a margin from its height would push the picture over the
        // captions' room at the right.
        button->bMarginFromHeight = factor.alignLeft ? 0 : 1;
        Attach(factor.id, *button);
        button->LoadBitmaps();
        const int id = factor.id;
        // The id is copied into the lambda because the handler runs long after this loop has
        // ended.
        OnCommand(id, [this, id] { OpenFactor(id); });
        // The plain pointer must be taken before the move empties the unique_ptr. The button lives
        // on the heap, so its address holds when the vectors grow.
        m_factorButtons.push_back(button.get());
        m_ownedButtons.push_back(std::move(button));
    }
    std::tie(nGaussI, nGaussJ) = PointGrid(nGaussPoint);
    ResetContent(kIdGaussList);
    for (int p = 1; p <= PointCount(); ++p) AddString(kIdGaussList, PointText(p));
    SetCurSel(kIdGaussList, 0);
    // In example mode the walk sets the point, so the list only shows it.
    EnableDlgItem(kIdGaussList, !ExampleMode());
    EnableFactorButtons(false);
    return true;
}

// --- Vector pane -------------------------------------------------------------------------------------

PixelRect CElementLoadDlg::VectorCell(int i) const {
    const int height = m_row ? m_row->vectorPictureSize.height() : 150;
    const int width = m_row ? m_row->vectorPictureSize.width() : 150;
    // A picture 150 high with 3 nodes gives cells of 50, so cell 2 covers 50 to 100 below the
    // pane's top.
    const int h = nElemNodes > 0 ? height / nElemNodes : 0;
    return {m_vectorRect.left, m_vectorRect.top + (i - 1) * h, m_vectorRect.left + width,
            m_vectorRect.top + i * h};
}

int CElementLoadDlg::VectorCellPicture(int i) const {
    if (!m_row)
        return 0;
    if (!IsActiveNode(i))
        return m_row->vectorPictures[3];
    // The current entry is tested before the done mark, because SelectNode has already marked it
    // done and the highlight would otherwise never show.
    if (i == nSelNode)
        return m_row->vectorPictures[2];
    return IsDone(i) ? m_row->vectorPictures[1] : m_row->vectorPictures[0];
}

void CElementLoadDlg::HitVectorPane(const QPoint& point) {
    if (!m_row || !m_vectorRect.Contains(point.x(), point.y()) || nElemNodes < 1)
        return;
    // Multiplying before dividing keeps the precision: 60 pixels down a 150-pixel picture with 3
    // nodes gives 180 / 150 + 1 = row 2.
    const int row = ((point.y() - m_vectorRect.top) * nElemNodes) / m_row->vectorPictureSize.height() + 1;
    const bool inside = point.x() - m_vectorRect.left < m_row->vectorPictureSize.width();
    if (row >= 1 && row <= nElemNodes && inside && IsActiveNode(row))
        SelectNode(row);
}

// --- Drawing -------------------------------------------------------------------------------------------

void CElementLoadDlg::DrawElementPanes(CDrawContext& dc) {
    m_sketch.globalPane.Draw(dc);
    DrawGlobalExtras(dc);
    m_sketch.localPane.Draw(dc);
}

void CElementLoadDlg::OnDraw(CDrawContext& dc) {
    if (m_bSketch)
        DrawElementPanes(dc);
    DrawShapePane(dc);
    for (int i = 1; i <= nElemNodes; ++i) {
        const QImage picture = platform::LoadBitmap(VectorCellPicture(i));
        const PixelRect cell = VectorCell(i);
        // Each picture holds the whole column, so a cell copies the strip at its own height: the
        // second of three 50-pixel cells reads from picture row 50.
        dc.BitBlt(cell.left, cell.top, cell.Width(), cell.Height(), picture, 0, cell.top - m_vectorRect.top,
                  SRCCOPY);
    }
}

// --- Selection, points and factor buttons ---------------------------------------------------------------

void CElementLoadDlg::SelectNode(int i) {
    if (i < 1 || i > nElemNodes || !IsActiveNode(i)) {
        nSelNode = 0;
        SetDlgItemText(kIdShapeName, "");
        EnableFactorButtons(false);
    } else {
        nSelNode = i;
        SetDlgItemText(kIdShapeName, "Func. Forma N" + std::to_string(i));
        // Selecting an entry is what counts as visiting it; opening its factors is not required.
        // The mark must be set before CompletenessTest reads it.
        vNodeDone[static_cast<size_t>(i - 1)] = 1;
        CompletenessTest();
        EnableFactorButtons(true);
    }
    OnSelectionChanged();
    Invalidate();
}

bool CElementLoadDlg::SelectGaussPoint(int p) {
    if (p < 1 || p > PointCount()) {
        EnableFactorButtons(false);
        return false;
    }
    // From here on the point has changed even if the result is false, which then means that no
    // node is selected yet.
    nGaussPoint = p;
    std::tie(nGaussI, nGaussJ) = PointGrid(p);
    EnableFactorButtons(nSelNode != 0);
    OnSelectionChanged();
    Invalidate();
    return nSelNode != 0;
}

void CElementLoadDlg::OnGaussPointChange() {
    // List positions count from 0 and points from 1, hence the + 1.
    SelectGaussPoint(GetCurSel(kIdGaussList) + 1);
    RefreshFactorButtons();
}

void CElementLoadDlg::EnableFactorButtons(bool on) {
    const bool enable = on && nGaussPoint >= 1 && nGaussPoint <= PointCount() && nSelNode != 0;
    for (CImageButton* button : m_factorButtons) button->setEnabled(enable);
    // Captions depend on whether a button is enabled, so they are rebuilt after the state is set.
    RefreshFactorButtons();
}

void CElementLoadDlg::RefreshFactorButtons() {
    for (CImageButton* button : m_factorButtons) {
        std::string lower, upper;
        FactorCaptions(GetDlgCtrlID(button), button->isEnabled(), lower, upper);
        button->SetLowerCaption(CTaggedString(lower));
        button->SetUpperCaption(CTaggedString(upper));
        button->update();
    }
}

bool CElementLoadDlg::CompletenessTest() {
    if (!AllDone())
        return false;
    // This only enables, so calling it again after completion does no harm.
    EnableDlgItem(kIdTotal, true);
    EnableDlgItem(platform::IDOK, true);
    return true;
}

// --- Commands ------------------------------------------------------------------------------------------

void CElementLoadDlg::OnAuto() {
    VisitAll(
        vNodeDone, [this] { CompletenessTest(); }, bStepsDone);
}

void CElementLoadDlg::ShowTotal() {
    ShowTotalVector([this] { return TotalVector(); });
}

void CElementLoadDlg::OnActivate(bool active) {
    TeachingDialogBase::OnActivate(active);
    // A member whose OK answers an unfinished exercise with a message keeps OK enabled.
    if (active && !ExampleMode() && OkBeforeComplete())
        EnableDlgItem(platform::IDOK, true);
}

void CElementLoadDlg::StepOrClose() {
    if (!ExampleMode()) {
        // Unfinished exercise work goes to the member's own answer and leaves the walk untouched.
        if (!AllDone()) {
            OnUnfinishedOk();
            return;
        }
        // Complete: OK closes, or (a member that answers unfinished work) steps through the entries
        // without explanations first.
        if (!OkBeforeComplete()) {
            EndDialog(platform::IDOK);
            return;
        }
    }
    if (bFinished) {
        EndDialog(platform::IDOK);
        return;
    }
    // After the total has been shown, one press turns the button into the check mark and the next
    // one closes the dialog.
    if (!NextStep()) {
        SetButtonLook(btnOk, teaching::kBmpAccept);
        bFinished = 1;
    }
}

// One press of the walk: the next factor of the selected node, else the next entry, else the total.
bool CElementLoadDlg::NextStep() {
    if (bStepsDone)
        return false;
    const std::vector<int> factors = WalkFactors();
    // In example mode an entry with 5 factors takes 6 presses, one to select it and one per
    // factor. With 3 active nodes and 3 points that makes 54 presses, and the 55th shows the
    // total.
    if (ExampleMode() && nSelNode != 0 && nGaussPoint >= 1 && nGaussPoint <= PointCount() &&
        nSubStep < static_cast<int>(factors.size())) {
        // The counter moves on before the explanation opens, so the next press takes the following
        // factor.
        OpenFactor(factors[static_cast<size_t>(nSubStep++)]);
        return true;
    }
    nSubStep = 0;
    // The next active entry after the selected one, at this point or the next.
    int node = nSelNode;
    // Passing the last node wraps to node 1 and advances the point. The end test sits inside the
    // loop, so it also stops when no node is active.
    for (;;) {
        ++node;
        if (node > nElemNodes) {
            node = 1;
            ++nStepGauss;
        }
        if (nStepGauss > PointCount()) {
            bStepsDone = 1;
            SelectNode(0);
            ShowTotal();
            return true;
        }
        if (IsActiveNode(node))
            break;
    }
    // The point is set before the node, so that SelectNode refreshes buttons and captions for the
    // new pair.
    SelectGaussPoint(nStepGauss);
    SetCurSel(kIdGaussList, nStepGauss - 1);
    SelectNode(node);
    return true;
}

// --- Mouse ---------------------------------------------------------------------------------------------

void CElementLoadDlg::OnMouseMove(const QPoint& point, Qt::MouseButtons) {
    if (!m_bSketch)
        return;
    if (m_sketch.OverPanes(point))
        setCursor(teaching::TeachingCursor(teaching::kCursorPane));
    else
        unsetCursor();
    const PaneLink link = Link();
    const SketchTrack track = m_sketch.Track(point, link);
    const SketchReadouts texts = Readouts(track, link);
    SetDlgItemText(teaching::kIdGlobalReadout, texts.global);
    SetDlgItemText(teaching::kIdLocalReadout, texts.local);
    // The probe gets a pointer into the local track, valid only during this call; an override that
    // needs the point later must copy it.
    OnProbe(track.local && (track.inGlobal || track.inLocal) ? &*track.local : nullptr);
    Invalidate();
}

bool CElementLoadDlg::HitPane(const ElementPane& pane, const QPoint& point) {
    // Nodes are tried before Gauss points, so a node wins where both would be hit.
    if (int node = pane.HitNode(point)) {
        // Panes are told apart by address, so callers must pass the sketch's own pane and not a
        // copy. Only local-pane numbers need translating to element nodes.
        if (&pane == &m_sketch.localPane)
            node = ElementNodeOfLocal(node);
        if (IsActiveNode(node))
            SelectNode(node);
        else
            OnMissedNode();
        return true;
    }
    if (const int g = pane.HitGauss(point)) {
        SelectGaussPoint(g);
        SetCurSel(kIdGaussList, g - 1);
        RefreshFactorButtons();
        return true;
    }
    OnMissedNode();
    return false;
}

void CElementLoadDlg::OnLButtonDown(const QPoint& point) {
    // Clicks would disturb the walk's position in example mode, as NextStep continues from the
    // selected node. Without a sketch the vector rows ignore clicks too.
    if (ExampleMode() || !m_bSketch)
        return;
    if (m_sketch.globalPane.Contains(point))
        HitPane(m_sketch.globalPane, point);
    else if (m_sketch.localPane.Contains(point))
        HitPane(m_sketch.localPane, point);
    else
        HitVectorPane(point);
}
