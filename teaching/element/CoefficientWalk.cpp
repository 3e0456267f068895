/*
 * Steps through the coefficients of an element matrix, one Gauss point after another, and
 * remembers which have been explained. In example mode each OK press enters through PressOk and
 * runs NextStep, which first uses up the term explanations of the current coefficient and then
 * lets Advance find the next one. In exercise mode PickNode and PickCell set the same selection
 * and OK only tests for completeness. Dialog work goes out through CoefficientWalkHost, while
 * captions and grid geometry are computed here without drawing.
 */
#include "teaching/element/CoefficientWalk.h"

CoefficientWalk::CoefficientWalk(int nodes, std::span<const std::array<int, 2>> gaussGrid,
                                 std::span<const CoefficientTerm> terms, bool example)
    : m_nNodes(nodes > 0 ? nodes : 0),
      m_gaussGrid(gaussGrid),
      m_terms(terms),
      bExample(example),
      mDone(m_nNodes, m_nNodes) {
    SelectGaussPoint(1);
}

// --- Selection ------------------------------------------------------------------------------------

bool CoefficientWalk::SelectGaussPoint(int k) {
    // A refused k leaves the earlier point selected. k counts from 1, the table from 0. The
    // example's own position, nStepGauss, is not touched here.
    if (k < 1 || k > GaussCount()) {
        return false;
    }
    m_nGauss = k;
    nGaussI = m_gaussGrid[k - 1][0];
    nGaussJ = m_gaussGrid[k - 1][1];
    return true;
}

int CoefficientWalk::ShownNode() const {
    if (HasCoefficient()) {
        return nSelJ;
    }
    return RowPending() ? nSelI : 0;
}

void CoefficientWalk::PickNode(int k) {
    if (!IsNode(k)) {
        return;
    }
    // Picks alternate between row and column: 2 then 3 selects and marks K_23, and a following 1
    // starts row 1 with its column pending.
    if (RowPending()) {
        nSelJ = k;
        MarkDone(nSelI, nSelJ);
    } else {
        nSelI = k;
        nSelJ = kPendingColumn;
    }
}

bool CoefficientWalk::PickCell(int i, int j) {
    // False means nothing changed, which includes a pick of the cell already current.
    if (!IsNode(i) || !IsNode(j) || (i == nSelI && j == nSelJ)) {
        return false;
    }
    nSelI = i;
    nSelJ = j;
    MarkDone(i, j);
    return true;
}

bool CoefficientWalk::ClearSelection() {
    if (nSelI == 0) {
        return false;
    }
    nSelI = 0;
    nSelJ = 0;
    return true;
}

// --- Progress -------------------------------------------------------------------------------------

void CoefficientWalk::MarkDone(int i, int j) {
    if (IsNode(i) && IsNode(j)) {
        // The matrix is symmetric: visiting K_ij explains K_ji as well.
        mDone(i, j) = 1;
        mDone(j, i) = 1;
    }
}

void CoefficientWalk::MarkAll() {
    for (int i = 1; i <= m_nNodes; ++i) {
        for (int j = 1; j <= m_nNodes; ++j) {
            mDone(i, j) = 1;
        }
    }
    // With the steps flagged as done, the next OK in example mode goes straight to the closing
    // look and OpenTotal is not called from here.
    bStepsDone = true;
}

bool CoefficientWalk::AllCoefficientsDone() const {
    for (int i = 1; i <= m_nNodes; ++i) {
        for (int j = 1; j <= m_nNodes; ++j) {
            if (mDone(i, j) != 1) {
                return false;
            }
        }
    }
    return true;
}

// --- The walk -------------------------------------------------------------------------------------

CoefficientWalk::OkResult CoefficientWalk::PressOk(CoefficientWalkHost& host) {
    if (!bExample) {
        return AllCoefficientsDone() ? OkResult::Close : OkResult::Unfinished;
    }
    if (bFinished) {
        return OkResult::Close;
    }
    // The press that runs Finish still counts as a step. The closing look therefore takes one more
    // press, and closing another after that.
    if (NextStep(host)) {
        return OkResult::Stepped;
    }
    bFinished = true;
    return OkResult::ClosingLook;
}

bool CoefficientWalk::NextStep(CoefficientWalkHost& host) {
    // The tip appears at most once and does not use up the press: the step below follows at once.
    if (bExample && bTipPending) {
        if (GaussCount() == 1) {
            host.ShowSinglePointTip();
        }
        bTipPending = false;
    }
    if (bStepsDone) {
        return false;
    }
    if (NextSubStep(host)) {
        return true;
    }
    // Advance works on copies, so the selection stays intact when no coefficient is left.
    int i = nSelI, j = nSelJ, gauss = nStepGauss;
    if (!Advance(i, j, gauss)) {
        Finish(host);
        return true;
    }
    nSelI = i;
    nSelJ = j;
    nStepGauss = gauss;
    // Brings the selected point back to the walk's own, in case another was chosen in between.
    SelectGaussPoint(gauss);
    MarkDone(i, j);
    return true;
}

bool CoefficientWalk::NextSubStep(CoefficientWalkHost& host) {
    if (!bExample || !TermsEnabled()) {
        return false;
    }
    // With n terms, n presses open explanations. The next one resets the counter and returns
    // false, so that same press moves on to the next coefficient.
    if (nSubStep < 0 || nSubStep >= static_cast<int>(m_terms.size())) {
        nSubStep = 0;
        return false;
    }
    // The counter is already advanced when the host runs.
    host.OpenTerm(m_terms[nSubStep++]);
    return true;
}

std::vector<int> CoefficientWalk::NodesAt(int k) const {
    // A point without an entry of its own gets all nodes 1..n, whereas an empty entry stays empty
    // and Advance passes over that point.
    if (k >= 1 && k <= static_cast<int>(m_pointNodes.size()))
        return m_pointNodes[static_cast<size_t>(k - 1)];
    std::vector<int> all(static_cast<size_t>(m_nNodes));
    for (int a = 0; a < m_nNodes; ++a) all[static_cast<size_t>(a)] = a + 1;
    return all;
}

bool CoefficientWalk::Advance(int& i, int& j, int& gauss) const {
    if (gauss < 1) {
        gauss = 1;
    }
    // Positions of (i, j) in the point's node list; j runs fastest, then i, then the Gauss point.
    // A start (no row) or a pending row (j = 999) counts as before the first column.
    std::vector<int> nodes = NodesAt(gauss);
    auto position = [&nodes](int k) {
        for (size_t a = 0; a < nodes.size(); ++a)
            if (nodes[a] == k)
                return static_cast<int>(a);
        return -1;
    };
    int a = position(i), b = position(j);
    // A row missing from this point's list restarts at the list's first pair. A valid row with a
    // pending column keeps a, and b = -1 becomes its first column.
    if (a < 0) {
        a = 0;
        b = -1;
    }
    ++b;
    // With nodes {2, 3} the order is (2,2), (2,3), (3,2), (3,3), then the next point.
    if (b >= static_cast<int>(nodes.size())) {
        b = 0;
        ++a;
    }
    // A loop rather than a single test, because the next point's list may be empty too.
    while (a >= static_cast<int>(nodes.size())) {
        ++gauss;
        if (gauss > GaussCount())
            return false;
        nodes = NodesAt(gauss);
        a = 0;
        b = 0;
    }
    i = nodes[static_cast<size_t>(a)];
    j = nodes[static_cast<size_t>(b)];
    return m_nNodes > 0;
}

void CoefficientWalk::Finish(CoefficientWalkHost& host) {
    // The last coefficient is left as the Gauss point's step draws it: no cell current, the term
    // buttons off, so nothing can explain a point past the element's last.
    bStepsDone = true;
    nSelI = 0;
    nSelJ = 0;
    nSubStep = 0;
    // Called last, so the host already sees the finished state.
    host.OpenTotal();
}

// --- Captions -------------------------------------------------------------------------------------

TermCaption TermButtonCaption(const CoefficientWalk& walk, CoefficientTerm term, bool gridIndices) {
    const bool on = walk.TermsEnabled();
    const auto number = [](int k) { return std::to_string(k); };
    switch (term) {
        case CoefficientTerm::Kij: {
            if (!on) {
                return {"i,j", ""};
            }
            TermCaption caption{number(walk.nSelI) + number(walk.nSelJ), ""};
            // For K_23 at p = 1, q = 2 the upper text is "12" with grid indices and "(1)" without.
            // A single point needs none.
            if (walk.GaussCount() > 1) {
                caption.upper = gridIndices ? number(walk.GaussP()) + number(walk.GaussQ())
                                            : "(" + number(walk.GaussP()) + ")";
            }
            return caption;
        }
        case CoefficientTerm::Bi:
            return {on ? number(walk.nSelI) : "i", "T"};
        case CoefficientTerm::Bj:
            return {on ? number(walk.nSelJ) : "j", ""};
        case CoefficientTerm::W:
            return {on ? number(walk.GaussP()) : "", ""};
        case CoefficientTerm::W2:
            return {on && gridIndices ? number(walk.GaussQ()) : "", ""};
        case CoefficientTerm::D:
        case CoefficientTerm::Alpha:
        case CoefficientTerm::J:
            break;
    }
    return {};
}

// --- Grid -----------------------------------------------------------------------------------------

PixelRect CoefficientGrid::Cell(int i, int j) const {
    // Indices outside 1..n give a default rectangle.
    if (i < 1 || j < 1 || i > n || j > n) {
        return {};
    }
    const int w = CellWidth(), h = CellHeight();
    const int x = left + w * (j - 1), y = top + h * (i - 1);
    return {x, y, x + w, y + h};
}

bool CoefficientGrid::Hit(int x, int y, int& i, int& j) const {
    const int w = CellWidth(), h = CellHeight();
    // Rejecting a zero cell size first protects the divisions below. On a miss i and j keep their
    // values.
    if (w <= 0 || h <= 0 || x < left || y < top || x >= left + n * w || y >= top + n * h) {
        return false;
    }
    // Rows come from y and columns from x. A shared edge belongs to the later cell: with left = 10
    // and w = 20, x = 30 gives column 2, matching Cell.
    i = 1 + (y - top) / h;
    j = 1 + (x - left) / w;
    return true;
}
