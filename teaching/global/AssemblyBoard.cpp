/*
 * Runs the dialog in which a student puts the entries of an element's matrix or vector, shown as
 * tiles of a local picture, onto the cells of the global one. Painting and hit testing share the
 * pixel geometry that ComputeBoard sets up in OnInitDialog, so it has to run before either. A
 * mouse press picks a tile into q and p, the release hands it to Drop, and a right cell leads to
 * Place, which writes through SetState; example mode reaches Place through Step, and Auto calls it
 * directly. mTaken tells which tiles have left the picture and decides completion, while mPlaced
 * marks accepted drops. States change as soon as an entry is placed, so OK has to commit them and
 * Cancel has to restore them.
 */
#include "teaching/global/AssemblyBoard.h"

#include <QKeyEvent>
#include <algorithm>

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/Bitmaps.h"
#include "platform/qt/DrawContext.h"
#include "teaching/common/TeachingPictures.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/global/ElemNodeInfoDlg.h"

namespace {

constexpr unsigned kAllTakenQuestion =
    23;                               // "Proceso de ensamblaje\nfinalitzado correctamente\nQuiere salir?"
constexpr unsigned kUnfinished = 27;  // "Proceso de ensamblaje inacabado.\nPulse Cancelar si quiere salir"
constexpr unsigned kCancelQuestion = 57;  // "Está seguro de que quiere abandonar\nel ensamblaje ..."

constexpr COLORREF kGrey = RGB(127, 127, 127);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
// Indexed by the state value itself, so a further state needs an entry here and a wider range
// check in StateColour.
constexpr COLORREF kStateColour[5] = {RGB(192, 192, 192), RGB(255, 0, 255), RGB(128, 0, 128), RGB(0, 255, 0),
                                      RGB(0, 128, 0)};

// A state outside 0 to 4 falls back to light grey, the colour of state 0, instead of reading past
// the table.
COLORREF StateColour(int state) { return state >= 0 && state <= 4 ? kStateColour[state] : kLightGrey; }

// The arrow pad: control, picture and move (x to the right, y downwards; the centre is the magnifier).
struct PadButton {
    int id;
    int bitmap;
    int dx, dy;
};
// OnInitDialog pairs entry k with btnPad[k], so the length of this table and that of btnPad must
// stay equal.
constexpr PadButton kPad[9] = {
    {CAssemblyBoardDlg::kIdUpLeft, 576, -1, -1},  {CAssemblyBoardDlg::kIdUp, 564, 0, -1},
    {CAssemblyBoardDlg::kIdUpRight, 571, 1, -1},  {CAssemblyBoardDlg::kIdLeft, 575, -1, 0},
    {CAssemblyBoardDlg::kIdMagnifier, 562, 0, 0}, {CAssemblyBoardDlg::kIdRight, 569, 1, 0},
    {CAssemblyBoardDlg::kIdDownLeft, 577, -1, 1}, {CAssemblyBoardDlg::kIdDown, 567, 0, 1},
    {CAssemblyBoardDlg::kIdDownRight, 573, 1, 1},
};

// Pixels kept free between the vector column and its row labels, and between the local picture and
// the dialog's right edge.
constexpr int kColumnGap = 4;

// PixelRect excludes its right and bottom edge, while a QRect built from two points includes both.
// A PixelRect from 10 to 20 thus becomes a QRect with right() 19 and width 10, and ToPixelRect
// adds the 1 back.
QRect FromPixels(const PixelRect& r) {
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
PixelRect ToPixelRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

// m_shape is kept as a reference, so the shape passed in must outlive the dialog; the pictures are
// copied.
CAssemblyBoardDlg::CAssemblyBoardDlg(const AssemblyBoardShape& shape, const AssemblyPictures& pictures,
                                     ElementVariant variant, FEM_Base* problem, int element,
                                     std::string className)
    : TeachingDialogBase(*shape.dialogTemplate, {platform::IDOK, 0, 0}),
      pProblem(problem),
      nElement(element),
      m_shape(shape),
      m_pictures(pictures),
      m_className(std::move(className)),
      nMagWidth(shape.minMagnifierWidth),
      nMagHeight(shape.minMagnifierHeight) {
    const FEM_Element* E = problem ? problem->Element(element) : nullptr;
    // N is at least 1 because the geometry divides by it, even with no problem loaded.
    N = problem ? std::max(problem->nEquations, 1) : 1;
    n = E ? E->nNodes : 1;
    nCols = shape.column ? 1 : n;
    const int d = problem ? problem->nDofNode : 1;
    // Each node owns d consecutive equations. With d = 2, global node 5 gives (5 - 1) * 2 + 1 = 9,
    // so its equations are 9 and 10. Without an element, local node k simply starts at equation k.
    for (int k = 1; k <= n; ++k)
        m_equation.push_back(E ? (problem->mConnectivity(element, k) - 1) * d + 1 : k);
    mTaken = CIntMatrixHandle(n, nCols);
    mPlaced = CIntMatrixHandle(n, nCols);
    m_pNodeInfo = CElemNodeInfoDlg::Make(variant, problem, element, this);

    OnCommand(kIdAuto, &CAssemblyBoardDlg::OnAuto);
    OnCommand(kIdNodeInfo, [this] {
        m_pNodeInfo->show();
        m_pNodeInfo->raise();
    });
    // The lambda takes its own copy of the pad entry, so each button keeps its own dx and dy after
    // the loop.
    for (const PadButton& pad : kPad) {
        if (pad.id == kIdMagnifier)
            OnCommand(pad.id, &CAssemblyBoardDlg::ToggleMagnifier);
        else
            OnCommand(pad.id, [this, pad] { Move(pad.dx, pad.dy); });
    }
    setMouseTracking(true);
}

// Defined here and not in the header because unique_ptr needs the complete CElemNodeInfoDlg to
// delete it, and the header only declares that class.
CAssemblyBoardDlg::~CAssemblyBoardDlg() = default;

// The const_cast only serves to call the handle's operator() from a const method; the value is
// read, not changed.
bool CAssemblyBoardDlg::Taken(int row, int column) const {
    return const_cast<CIntMatrixHandle&>(mTaken)(row, column) == 1;
}

// --- Opening -----------------------------------------------------------------------------------------

bool CAssemblyBoardDlg::OnInitDialog() {
    TeachingDialogBase::OnInitDialog();
    SetWindowText(teaching::LoadFilled(m_shape.caption, "%d", nElement));
    SetupCommandButton(btnOk, platform::IDOK, ExampleMode() ? teaching::kBmpNextStep : teaching::kBmpAccept);
    // In exercise mode OK stays disabled until OnLButtonUp finds all tiles taken or OnAuto has
    // placed them.
    if (!ExampleMode())
        EnableDlgItem(platform::IDOK, false);
    SetupCommandButton(btnCancel, platform::IDCANCEL, teaching::kBmpCancel);
    SetupCommandButton(btnHelp, teaching::kIdHelp, teaching::kBmpHelp);
    SetupCommandButton(btnAuto, kIdAuto, teaching::kBmpAuto);
    SetupCommandButton(btnNum, kIdNodeInfo, teaching::kBmpNumbers);
    for (int k = 0; k < 9; ++k) {
        // Pad buttons that the dialog template does not contain are skipped, so both boards can
        // share the one pad table.
        if (!GetDlgItem(kPad[k].id))
            continue;
        btnPad[k].nBitmapId = kPad[k].bitmap;
        btnPad[k].nAlign = CImageButton::kAlignCentre;
        Attach(kPad[k].id, btnPad[k]);
        btnPad[k].LoadBitmaps();
    }
    ComputeBoard();
    WriteLabels();
    m_pNodeInfo->Create();
    return true;
}

// --- Geometry ----------------------------------------------------------------------------------------

void CAssemblyBoardDlg::ComputeBoard() {
    // Only the height of the board control is used. The board is centred vertically from it, and
    // the margin m also sets the horizontal position.
    const int h = DlgItemRect(kIdBoard).height();
    const int H = height();
    const int m = (H - h) / 2;
    S = std::max(h, 1);
    T = m;
    if (m_shape.column) {
        // The column is h / N pixels wide: 0 for N above h. It is drawn one pixel wide at least, and
        // no position is ever divided by that width. It stands further right the wider it is, so for
        // a few equations the width is limited to keep it clear of its row labels (and so of the pad
        // and the local picture beyond them).
        const int labels = GetDlgItem(kIdRowLabels) ? DlgItemRect(kIdRowLabels).left() : width();
        // For a column of 30 pixels or more the right edge lies at L + W = 4m + 2c, hence the
        // halving. With labels at 300 and m = 20, widest is (300 - 4 - 80) / 2 = 108, and the
        // column ends at 80 + 108 + 108 = 296, kColumnGap before the labels.
        const int widest = std::max(1, (labels - kColumnGap - 4 * m) / 2);
        const int c = std::min(S / N, widest);
        L = 4 * m + std::max(c, 30);
        W = std::max(c, 1);
    } else {
        L = m;
        W = S;
        // The size in pixels of n cells on the board. The magnifier never gets smaller than that:
        // with S = 300, n = 3 and N = 6 the block is 150 pixels, which replaces any smaller
        // minimum from the shape.
        const int block = static_cast<int>(static_cast<long long>(S) * n / N);
        nMagWidth = std::max(m_shape.minMagnifierWidth, block);
        nMagHeight = std::max(m_shape.minMagnifierHeight, block);
    }
    m_rcBoard = QRect(L, T, W, S);
    ComputeMagnifier();
}

int CAssemblyBoardDlg::CellX(int j) const {
    if (m_shape.column)
        return j <= 1 ? L : L + W;
    // Multiplying before dividing spreads the rounding over the board, so that column N + 1 lands
    // exactly on L + S. With S = 300 and N = 7 the first edges are at 0, 42 and 85, which makes
    // cells 42 or 43 pixels wide; the product is 64-bit so that it cannot overflow for large N.
    return L + static_cast<int>(static_cast<long long>(j - 1) * S / N);
}

int CAssemblyBoardDlg::CellY(int i) const {
    return T + static_cast<int>(static_cast<long long>(i - 1) * S / N);
}

QRect CAssemblyBoardDlg::CellRect(int row, int column) const {
    return FromPixels(PixelRect{CellX(column), CellY(row), CellX(column + 1), CellY(row + 1)});
}

// The size comes from the blank bitmap and not from the control, which only supplies the corner.
// The picture never starts to the right of the frame's left edge.
QRect CAssemblyBoardDlg::PictureRect() const {
    const QRect frame = DlgItemRect(kIdPicture);
    const QSize size = platform::LoadBitmap(m_pictures.blank).size();
    // At the frame's corner, moved left where a picture wider than its frame would leave the dialog.
    const int left =
        frame.left() + size.width() <= width() ? frame.left() : width() - kColumnGap - size.width();
    return QRect(QPoint(left, frame.top()), size);
}

// The rounded-down tile size must match the one DrawPicture cuts with, since this rectangle is
// what gets repainted when a tile is picked up or given back.
QRect CAssemblyBoardDlg::TileRect(int row, int column) const {
    const QRect picture = PictureRect();
    const int cw = picture.width() / nCols;
    const int ch = picture.height() / n;
    return QRect(picture.left() + (column - 1) * cw, picture.top() + (row - 1) * ch, cw, ch);
}

QRect CAssemblyBoardDlg::BlockRect() const {
    // The position is limited so that all n rows and columns of the frame fit on the board: with N
    // = 10 and n = 3 the offset is at most 7, framing cells 8 to 10.
    const long long aa = std::min(a - 1, N - n);
    const long long bb = std::min(b - 1, N - n);
    const int top = T + static_cast<int>(S * bb / N) - 1;
    const int bottom = T + static_cast<int>(S * (bb + n) / N) + 1;
    if (m_shape.column)
        return FromPixels(PixelRect{L - 1, top, L + W + 1, bottom});
    // T serves as the left edge here because ComputeBoard gives the matrix board the same margin
    // on the left and at the top.
    return FromPixels(PixelRect{T + static_cast<int>(S * aa / N) - 1, top,
                                T + static_cast<int>(S * (aa + n) / N) + 1, bottom});
}

// Opens the magnifier at the block's top-left cell and pushes it back up, and left for the matrix,
// where it would pass the board's edge. Depends on a, b and the geometry, so it must be called
// again after any of them changes.
void CAssemblyBoardDlg::ComputeMagnifier() {
    const int right = L + W;
    const int bottom = T + S;
    int y0 = CellY(b);
    if (y0 + nMagHeight > bottom)
        y0 = bottom - nMagHeight;
    // The column's magnifier may be wider than the column itself, so it starts at the column's
    // left edge and is not limited on the right.
    int x0 = L;
    if (!m_shape.column) {
        x0 = CellX(a);
        if (x0 + nMagWidth > right)
            x0 = right - nMagWidth;
    }
    m_rcMagnifier = FromPixels(PixelRect{x0 - 1, y0 - 1, x0 + nMagWidth + 1, y0 + nMagHeight + 1});
}

bool CAssemblyBoardDlg::CellAt(const QPoint& point, int& row, int& column) const {
    if (!m_rcBoard.contains(point))
        return false;
    // The inverse of CellY, rounding down. When N exceeds S not every cell has a pixel of its own:
    // with N = 1000 and S = 250, offset 10 gives row 41 and offset 11 gives row 45. The rows
    // between can be reached through the magnifier.
    row = static_cast<int>(static_cast<long long>(point.y() - T) * N / S) + 1;
    column = m_shape.column ? 1 : static_cast<int>(static_cast<long long>(point.x() - L) * N / S) + 1;
    return row >= 1 && row <= N && column >= 1 && column <= N;
}

bool CAssemblyBoardDlg::TileAt(const QPoint& point, int& tileRow, int& tileColumn) const {
    const QRect picture = PictureRect();
    // A point counts if it lies in the control or in the picture, as either may be the larger.
    if (!DlgItemRect(kIdPicture).contains(point) && !picture.contains(point))
        return false;
    const QSize size = picture.size();
    // Guards the divisions below when the blank bitmap has no size.
    if (size.isEmpty())
        return false;
    tileColumn = nCols * (point.x() - picture.left()) / size.width() + 1;
    tileRow = n * (point.y() - picture.top()) / size.height() + 1;
    // Rejects points in the control but beyond a smaller picture: with 3 tiles across 90 pixels,
    // offset 95 gives 3 * 95 / 90 + 1 = 4.
    return tileRow >= 1 && tileRow <= n && tileColumn >= 1 && tileColumn <= nCols;
}

// --- Placing -----------------------------------------------------------------------------------------

int CAssemblyBoardDlg::FirstEquation(int k) const { return m_equation[static_cast<size_t>(k - 1)]; }

// Writes all d x d entries of one node pair, or the d entries of one node for the vector. With d =
// 2, tile (2, 3) covers element rows 3 and 4 and columns 5 and 6, which go to the global cells
// starting at the first equations of local nodes 2 and 3. It leaves mTaken and mPlaced alone; the
// callers keep those.
void CAssemblyBoardDlg::Place(int row, int column) {
    const int d = pProblem ? pProblem->nDofNode : 1;
    const int gq = FirstEquation(row);
    const int gp = m_shape.column ? 1 : FirstEquation(column);
    for (int r = 0; r < d; ++r) {
        if (m_shape.column) {
            SetState(gq + r, 1, Entry((row - 1) * d + 1 + r, 1) != 0.0 ? 4 : 3);
            continue;
        }
        for (int c = 0; c < d; ++c)
            SetState(gq + r, gp + c, Entry((row - 1) * d + 1 + r, (column - 1) * d + 1 + c) != 0.0 ? 4 : 3);
    }
    Invalidate();
}

// The next entry in reading order; true when the walk has reached its end.
bool CAssemblyBoardDlg::Step() {
    // q and p start at 0, so the first call raises q to 1 and p to 1 and places entry (1, 1). For
    // a 3 x 3 element (1, 2), (1, 3) and (2, 1) follow.
    q = std::max(q, 1);
    if (++p > nCols) {
        p = 1;
        ++q;
    }
    // Reached after OnAuto, which leaves q and p past the end. Nothing is left to place, so only
    // the end is reported.
    if (q > n) {
        p = q = 1;
        return true;
    }
    mTaken(q, p) = 1;
    Place(q, p);
    // True together with the last entry, so the press that places it also changes the button
    // through FinishLook.
    return p == nCols && q == n;
}

void CAssemblyBoardDlg::FinishLook() {
    EnableDlgItem(kIdAuto, false);
    SetButtonLook(btnOk, teaching::kBmpAccept);
    // Makes the next OK press in OnOkButton commit and close instead of stepping.
    bFinished = 1;
}

void CAssemblyBoardDlg::Commit() { CommitStates(); }

// Looks at mTaken, where a tile still being dragged also counts. OnLButtonUp therefore asks only
// after Drop has settled that tile.
bool CAssemblyBoardDlg::IsComplete() const {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= nCols; ++j)
            if (!Taken(i, j))
                return false;
    return true;
}

void CAssemblyBoardDlg::OnOkButton() {
    if (!ExampleMode()) {
        if (!IsComplete()) {
            platform::ShowMessageBox(platform::LoadString(kUnfinished),
                                     platform::MB_OK | platform::MB_ICONEXCLAMATION);
            return;
        }
        Commit();
        EndDialog(platform::IDOK);
        return;
    }
    if (bFinished) {
        Commit();
        EndDialog(platform::IDOK);
        return;
    }
    if (Step())
        FinishLook();
}

void CAssemblyBoardDlg::OnAuto() {
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= nCols; ++j) {
            mTaken(i, j) = 1;
            Place(i, j);
        }
    // Moves the walk past its end, so that the next Step in example mode places nothing and
    // reports completion.
    q = n + 1;
    p = nCols + 1;
    EnableDlgItem(kIdAuto, false);
    EnableDlgItem(platform::IDOK, true);
}

void CAssemblyBoardDlg::OnCancel() {
    if (ExampleMode()) {
        const int answer = platform::ShowMessageBox(platform::LoadString(kCancelQuestion),
                                                    platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer != platform::IDYES)
            return;
    }
    // Placed entries have already been written through SetState, so leaving without this call
    // would keep them.
    RestoreStates();
    EndDialog(platform::IDCANCEL);
}

// "Auto" is control 9 in these templates: Enter on it places everything, as a click does; every
// other focus follows the teaching dialogs' Enter rule.
void CAssemblyBoardDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter key of the numeric keypad arrives with KeypadModifier set, so that bit is masked
    // out before testing for other modifiers.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        GetDlgCtrlID(focusWidget()) == kIdAuto) {
        if (GetDlgItem(kIdAuto)->isEnabled())
            OnAuto();
        // Accepted even when Auto is disabled, so that Enter on it does not go on to the base
        // class.
        event->accept();
        return;
    }
    TeachingDialogBase::keyPressEvent(event);
}

// --- Dragging ----------------------------------------------------------------------------------------

void CAssemblyBoardDlg::OnLButtonDown(const QPoint& point) {
    // The picture is tested first and this branch always returns, so a press there never moves the
    // block, not even in example mode.
    if (DlgItemRect(kIdPicture).contains(point) || PictureRect().contains(point)) {
        int row = 0, column = 0;
        if (ExampleMode() || !TileAt(point, row, column) || Taken(row, column))
            return;
        // Marked as taken at pick-up, so the tile shows as removed while it is dragged. Drop
        // clears the mark again if the cell is wrong.
        mTaken(row, column) = 1;
        q = row;
        p = column;
        bDragging = 1;
        setCursor(teaching::TeachingCursor(m_shape.dragCursor));
        Invalidate(ToPixelRect(TileRect(row, column)));
        return;
    }
    int row = 0, column = 0;
    if (!CellAt(point, row, column))
        return;
    // With the magnifier open, a click on the board only closes it; the block stays where it is.
    if (bMagnified) {
        ToggleMagnifier();
        return;
    }
    // Limits the block's top-left cell so that the block fits: with N = 10 and n = 3, a click on
    // column 10 moves it to column 8.
    MoveTo(std::min(column, N - n + 1), std::min(row, N - n + 1));
}

void CAssemblyBoardDlg::OnMouseMove(const QPoint&, Qt::MouseButtons) {
    if (bDragging)
        setCursor(teaching::TeachingCursor(m_shape.dragCursor));
}

void CAssemblyBoardDlg::OnLButtonUp(const QPoint& point) {
    if (!bDragging)
        return;
    // Cleared before the question box opens, so that mouse events arriving meanwhile find no drag
    // in progress.
    bDragging = 0;
    unsetCursor();
    Drop(point);
    if (!IsComplete())
        return;
    EnableDlgItem(kIdAuto, false);
    EnableDlgItem(platform::IDOK, true);
    const int answer =
        platform::ShowMessageBox(platform::LoadString(kAllTakenQuestion),
                                 platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_TASKMODAL);
    // After No the dialog stays open with OK enabled, so the student can still close it later.
    if (answer == platform::IDYES)
        OnOkButton();
}

// Turns the release point into a global cell and accepts it only if it is the first equation of
// the tile's nodes. With d = 2 and a node owning rows 9 and 10, only row 9 is right, though Place
// then fills both.
void CAssemblyBoardDlg::Drop(const QPoint& point) {
    int row = 0, column = 0;
    bool target = false;
    if (!bMagnified) {
        // Without the magnifier the whole board is a target; with it, only the magnified view is,
        // and the board around it refuses the tile.
        target = CellAt(point, row, column);
    } else if (m_rcMagnifier.contains(point)) {
        const PixelRect Z = ToPixelRect(m_rcMagnifier);
        // The view shows n rows starting at row b. With b = 5, n = 3 and a height of 62, a drop 30
        // pixels down gives 5 + 30 * 3 / 62 = 6.
        row = b + (point.y() - Z.top) * n / Z.Height();
        column = m_shape.column ? 1 : a + (point.x() - Z.left) * n / Z.Width();
        target = row >= 1 && row <= N && column >= 1 && column <= N;
    }
    const bool right = target && mPlaced(q, p) == 0 && row == FirstEquation(q) &&
                       (m_shape.column || column == FirstEquation(p));
    if (right) {
        Place(q, p);
        mPlaced(q, p) = 1;
        return;
    }
    // Gives the tile back: it can be picked again, and only its own part of the picture is
    // repainted.
    mTaken(q, p) = 0;
    Invalidate(ToPixelRect(TileRect(q, p)));
    Refuse();
}

// --- The block ---------------------------------------------------------------------------------------

void CAssemblyBoardDlg::Move(int dx, int dy) {
    const int column = a + dx;
    const int row = b + dy;
    const int last = N - n + 1;
    if (column < 1 || column > last || row < 1 || row > last) {
        Refuse();
        return;
    }
    MoveTo(column, row);
}

// Does not check its arguments, so callers must pass a position where the block fits. The
// magnifier is recomputed before the repaint, because it follows the block.
void CAssemblyBoardDlg::MoveTo(int column, int row) {
    a = column;
    b = row;
    ComputeMagnifier();
    WriteLabels();
    Invalidate();
}

void CAssemblyBoardDlg::ToggleMagnifier() {
    bMagnified = !bMagnified;
    ComputeMagnifier();
    Invalidate();
}

void CAssemblyBoardDlg::WriteLabels() {
    const int first = N - n + 1;
    // Lists the n consecutive numbers from the given start, with no separator after the last: from
    // 4 with n = 3 the columns read "4, 5, 6", and the rows stand one below the other.
    auto list = [this](int from, const char* separator) {
        std::string text;
        for (int k = from; k < from + n; ++k) {
            text += teaching::FormatInt("%d", k);
            if (k < from + n - 1)
                text += separator;
        }
        return text;
    };
    if (!m_shape.column)
        SetDlgItemText(kIdColumnLabels, list(std::min(a, first), ", "));
    SetDlgItemText(kIdRowLabels, list(std::min(b, first), "\n"));
}

// --- Painting ----------------------------------------------------------------------------------------

void CAssemblyBoardDlg::OnDraw(CDrawContext& dc) {
    // The order matters: the block frame or the magnifier lies over the board and has to be
    // painted after it.
    DrawBoard(dc);
    DrawBlock(dc);
    DrawPicture(dc);
}

void CAssemblyBoardDlg::DrawBoard(CDrawContext& dc) {
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 1, kGrey});
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Null());
    const int columns = m_shape.column ? 1 : N;
    const int band = std::max(StoredBand(), 1);
    // Cells of a pixel or more get their outline; smaller ones are filled one pixel, and a pixel
    // shared by several cells is filled once, with the highest state (the current element first).
    const bool outlined = S / N >= 3;
    // On a fine board pixelState collects one row of pixels from all matrix rows that share the
    // same top. With N = 1000 and S = 250, rows 1 to 4 fall on the first pixel row and row 5
    // starts the next; -1 means that no row has been started.
    int lastTop = -1;
    std::vector<int> pixelState;
    // Fills each run of equal states with a single rectangle, leaves out state 0 and makes every
    // strip at least one pixel high.
    auto flushRow = [&](int top, int bottom) {
        for (size_t x = 0; x < pixelState.size();) {
            size_t end = x;
            while (end < pixelState.size() && pixelState[end] == pixelState[x]) ++end;
            if (pixelState[x] > 0)
                dc.FillSolidRect(
                    {L + static_cast<int>(x), top, L + static_cast<int>(end), std::max(bottom, top + 1)},
                    StateColour(pixelState[x]));
            x = end;
        }
    };
    for (int i = 1; i <= N; ++i) {
        const int top = CellY(i);
        const int bottom = CellY(i + 1);
        if (!outlined && top != lastTop) {
            // The finished pixel row is painted when the top changes. The last one has no
            // successor and is flushed after the loop.
            if (lastTop >= 0)
                flushRow(lastTop, top);
            pixelState.assign(static_cast<size_t>(W), 0);
            lastTop = top;
        }
        // Visits only the stored diagonals: with a band of 3, row 10 covers columns 8 to 12. For
        // the vector this works only while StoredBand is at least N, since a smaller band would
        // start beyond column 1 in the lower rows.
        const int from = std::max(1, i - band + 1);
        const int to = std::min(columns, i + band - 1);
        for (int j = from; j <= to; ++j) {
            const int state = State(i, j);
            if (state == 0)
                continue;
            if (outlined) {
                dc.SelectBrush(DrawBrush::Solid(StateColour(state)));
                // The extra pixel lets each cell reach the next one's first pixel, so neighbours
                // share one border line.
                dc.Rectangle(CellX(j), top, CellX(j + 1) + 1, bottom + 1);
                continue;
            }
            const size_t x = static_cast<size_t>(std::clamp(CellX(j) - L, 0, W - 1));
            pixelState[x] = std::max(pixelState[x], state);
        }
    }
    if (!outlined && lastTop >= 0)
        flushRow(lastTop, T + S);

    // Grid lines: one per pixel at most.
    dc.SelectBrush(DrawBrush::Null());
    dc.Rectangle(L, T, L + W + 1, T + S + 1);
    // Below two pixels a cell is all boundary: the inner lines would paint the board grey and hide
    // the states, so a board that fine shows its outline only.
    const bool lined = S / N >= 2;
    int last = T;
    for (int i = 2; lined && i <= N; ++i) {
        const int y = CellY(i);
        if (y == last)
            continue;
        last = y;
        dc.MoveTo(L, y);
        dc.LineTo(L + W, y);
    }
    if (!m_shape.column) {
        last = L;
        for (int j = 2; lined && j <= N; ++j) {
            const int x = CellX(j);
            if (x == last)
                continue;
            last = x;
            dc.MoveTo(x, T);
            dc.LineTo(x, T + S);
        }
        dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
        // Runs along the lower edge of the diagonal cells: from below cell (1, 1) it goes right,
        // then down the left side of cell (2, 2), and so on.
        DrawStaircase(dc, 0, 1, true);
        const int bw = HalfBand();
        // The red lines enclose the cells closer than bw to the diagonal. With bw = 3 the upper
        // one passes to the right of cell (1, 3) and the lower one below cell (3, 1). With bw = N
        // there is nothing outside to mark off, so none are drawn.
        if (bw < N) {
            dc.SelectPen({PS_SOLID, 1, RGB(255, 0, 0)});
            DrawStaircase(dc, bw, 0, false);
            DrawStaircase(dc, 0, bw, true);
        }
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// A staircase from the cell boundary (column c0, row r0) to the board's edge: alternately one
// column right and one row down (rightFirst), or one row down and one column right.
void CAssemblyBoardDlg::DrawStaircase(CDrawContext& dc, int c0, int r0, bool rightFirst) {
    std::vector<QPoint> points;
    // c and r count cell boundaries from 0, hence the + 1 for CellX and CellY. When several
    // boundaries fall on the same pixel, the repeated points are dropped.
    auto add = [&](int c, int r) {
        const QPoint pixel(CellX(c + 1), CellY(r + 1));
        if (points.empty() || points.back() != pixel)
            points.push_back(pixel);
    };
    int c = c0, r = r0;
    add(c, r);
    while (c < N && r < N) {
        if (rightFirst) {
            add(++c, r);
            if (r < N)
                add(c, ++r);
        } else {
            add(c, ++r);
            if (c < N)
                add(++c, r);
        }
    }
    // Collinear runs of a pixel staircase are the same line drawn twice: keep the corners only.
    std::vector<QPoint> corners;
    for (const QPoint& point : points) {
        // If the last two corners and the new point lie on one horizontal or vertical line, the
        // last corner is moved on instead of adding another: x = 0, 5, 9 at the same y leaves only
        // 0 and 9.
        if (corners.size() >= 2) {
            const QPoint& p1 = corners[corners.size() - 2];
            const QPoint& p2 = corners.back();
            if ((p1.x() == p2.x() && p2.x() == point.x()) || (p1.y() == p2.y() && p2.y() == point.y())) {
                corners.back() = point;
                continue;
            }
        }
        corners.push_back(point);
    }
    if (corners.size() >= 2)
        dc.Polyline(corners.data(), static_cast<int>(corners.size()));
}

void CAssemblyBoardDlg::DrawBlock(CDrawContext& dc) {
    const DrawPen oldPen = dc.SelectPen({PS_SOLID, 1, RGB(0, 0, 0)});
    const DrawBrush oldBrush = dc.SelectBrush(DrawBrush::Null());
    if (!bMagnified) {
        const PixelRect r = ToPixelRect(BlockRect());
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
    } else {
        const PixelRect Z = ToPixelRect(m_rcMagnifier);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= nCols; ++j) {
                const int row = b + i - 1;
                const int column = m_shape.column ? 1 : a + j - 1;
                // Cells outside the board are shown as state 0, so State is never asked for them
                // here.
                const int state = row <= N && column <= N ? State(row, column) : 0;
                dc.SelectBrush(DrawBrush::Solid(StateColour(state)));
                // Each edge is computed from the full width or height, so the cells fill the view
                // without a gap: 3 cells across 100 pixels have edges at 0, 33, 66 and 100.
                dc.Rectangle(Z.left + (j - 1) * Z.Width() / nCols, Z.top + (i - 1) * Z.Height() / n,
                             Z.left + j * Z.Width() / nCols + 1, Z.top + i * Z.Height() / n + 1);
            }
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void CAssemblyBoardDlg::DrawPicture(CDrawContext& dc) {
    const QRect frame = PictureRect();
    const QImage blank = platform::LoadBitmap(m_pictures.blank);
    const QImage taken = platform::LoadBitmap(m_pictures.taken);
    // The whole blank picture goes down first and taken tiles are copied over it from the same
    // place in the second bitmap, so both bitmaps need the same size and tile layout.
    dc.BitBlt(frame.left(), frame.top(), blank.width(), blank.height(), blank, 0, 0, SRCCOPY);
    const int cw = blank.width() / nCols;
    const int ch = blank.height() / n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= nCols; ++j)
            if (Taken(i, j))
                dc.BitBlt(frame.left() + (j - 1) * cw, frame.top() + (i - 1) * ch, cw, ch, taken,
                          (j - 1) * cw, (i - 1) * ch, SRCCOPY);
}
