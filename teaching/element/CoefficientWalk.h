#pragma once
// CoefficientWalk: what a coefficient-matrix teaching dialog (the element conductivity matrix, the
// convection/radiation matrix) knows without its widgets: the current coefficient K_ij and Gauss
// point, which coefficients have been visited, and the guided walk of example mode, press by press.
//
// The walk of example mode, one OK press at a time:
//
//     for each Gauss point k, in the order of the dialog's list,
//         for each row i = 1..n, for each column j = 1..n:
//             one press makes K_ij current (K_ij and its mirror K_ji count as visited),
//             one press per explanation of the family's term list (Bi, D, Bj, J, W [, W2], Kij);
//     one press opens the element-matrix viewer, one gives OK its closing look, one closes.
//
// A walk therefore takes g n^2 (t + 1) + 3 presses for n nodes, g Gauss points and t explanations
// per coefficient: 66 for the 3-node triangle (t = 6), 515 for the 4-node quadrilateral (t = 7).
//
// Gauss points are numbered k = 1..g in list order; point k stands at the one-dimensional indices
// (p, q) of entry k - 1 of the grid table (q = 0 for triangles), so that FEM_Element::GaussIndex(p, q)
// gives k back. A point outside 1..g is refused for every element type: that refusal is what ends
// the walk, and no term is ever explained at a point the element does not have.
//
// Rows and columns are 1-based; 0 means none, and a column of kPendingColumn means that row i is
// chosen and its column is still open (the student picked one node of the pair).
#include <array>
#include <span>
#include <string>
#include <vector>

#include "core/Matrix.h"
#include "platform/DrawTypes.h"

// The explanations a coefficient can open, one per term button of the formula.
enum class CoefficientTerm {
    Bi,     // B_i (transposed) of the conductivity matrix, N_i of the convection matrix
    Bj,     // B_j, or N_j
    D,      // the constitutive matrix
    Alpha,  // the convection/radiation coefficient
    J,      // the Jacobian
    W,      // the first one-dimensional Gauss weight, index p
    W2,     // the second one, index q (quadrilaterals)
    Kij,    // the coefficient: the Gauss point's term and the complete coefficient
};

// What the walk asks of its dialog while it steps.
class CoefficientWalkHost {
public:
    virtual ~CoefficientWalkHost() = default;
    // The tip of an element with a single Gauss point (the host decides whether tips show).
    virtual void ShowSinglePointTip() = 0;
    // The explanation of one term of the current coefficient at the current Gauss point.
    virtual void OpenTerm(CoefficientTerm term) = 0;
    // The element-matrix viewer.
    virtual void OpenTotal() = 0;
};

class CoefficientWalk {
public:
    static constexpr int kPendingColumn = 999;

    // What an OK press led to.
    enum class OkResult {
        Stepped,      // example mode: an explanation, the next coefficient, or the viewer
        ClosingLook,  // example mode: the walk is over; OK now reads "Ensam." or "Conv."
        Close,        // the dialog ends with OK's id
        Unfinished,   // exercise mode before every coefficient is visited: nothing changes
    };

    // nodes: n; gaussGrid: (p, q) of Gauss point k at k - 1; terms: the explanations of one
    // coefficient in walk order; example: example mode (the walk) rather than exercise mode.
    // Every coefficient starts pending, Gauss point 1 is chosen and no coefficient is current.
    CoefficientWalk(int nodes, std::span<const std::array<int, 2>> gaussGrid,
                    std::span<const CoefficientTerm> terms, bool example);

    // The nodes whose pairs the walk visits at Gauss point k (entry k - 1, ascending local node
    // numbers): the convection matrix walks, at a side's point, only the pairs of that side's
    // nodes. Without it (or for a point past the list) the walk visits every pair.
    void SetPointNodes(std::vector<std::vector<int>> pointNodes) { m_pointNodes = std::move(pointNodes); }

    // --- Selection ---------------------------------------------------------------------------
    // Chooses Gauss point k; false, and nothing changes, for k outside 1..g.
    bool SelectGaussPoint(int k);
    // The current Gauss point k (1..g) and its one-dimensional indices.
    int GaussPoint() const { return m_nGauss; }
    int GaussP() const { return nGaussI; }
    int GaussQ() const { return nGaussJ; }
    // A coefficient is current: row and column both in 1..n.
    bool HasCoefficient() const { return IsNode(nSelI) && IsNode(nSelJ); }
    bool RowPending() const { return IsNode(nSelI) && nSelJ == kPendingColumn; }
    // The term buttons explain something only with a current coefficient at a point of the element.
    bool TermsEnabled() const { return HasCoefficient() && m_nGauss >= 1; }
    // The node whose shape function the panes show: j of a current coefficient, i while the row is
    // pending, 0 without a selection.
    int ShownNode() const;

    // A node picked in an element pane: completes a pending row (K_ik current), or starts row k.
    void PickNode(int k);
    // A cell of the grid picked: (i, j) becomes current; false, and nothing changes, for the current
    // cell or a cell outside the grid.
    bool PickCell(int i, int j);
    // A click on nothing: no coefficient is current any more; false when none was.
    bool ClearSelection();

    // --- Progress ----------------------------------------------------------------------------
    bool IsDone(int i, int j) const { return mDone(i, j) == 1; }
    // Marks K_ij and its mirror visited (also: coefficients that need no work start so).
    void MarkDone(int i, int j);
    // "Auto": every coefficient visited and the walk counts as done.
    void MarkAll();
    bool AllCoefficientsDone() const;

    // --- The walk ----------------------------------------------------------------------------
    // The OK button: example mode steps (NextStep), then takes the closing look, then closes;
    // exercise mode closes once every coefficient is visited.
    OkResult PressOk(CoefficientWalkHost& host);
    // One step of the walk; false when the walk is over.
    bool NextStep(CoefficientWalkHost& host);
    // The next explanation of the current coefficient; false (and back to the first) after the last.
    bool NextSubStep(CoefficientWalkHost& host);
    bool StepsDone() const { return bStepsDone; }
    bool Finished() const { return bFinished; }
    // The Gauss point the walk is at (the list follows it in example mode).
    int StepGauss() const { return nStepGauss; }

    int Nodes() const { return m_nNodes; }
    int GaussCount() const { return static_cast<int>(m_gaussGrid.size()); }
    bool Example() const { return bExample; }

    int nSelI = 0;
    int nSelJ = 0;
    int nGaussI = 0;  // p
    int nGaussJ = 0;  // q (quadrilaterals)
    int nStepGauss = 1;
    int nSubStep = 0;

private:
    bool IsNode(int k) const { return k >= 1 && k <= m_nNodes; }
    // The coefficient after (i, j) in the walk (row by row, then the next Gauss point); false when
    // the walk has no further coefficient.
    bool Advance(int& i, int& j, int& gauss) const;
    void Finish(CoefficientWalkHost& host);
    // The nodes walked at Gauss point k.
    std::vector<int> NodesAt(int k) const;

    int m_nNodes;
    std::span<const std::array<int, 2>> m_gaussGrid;
    std::span<const CoefficientTerm> m_terms;
    bool bExample;
    bool bFinished = false;
    bool bTipPending = true;
    bool bStepsDone = false;
    int m_nGauss = 0;  // k of (p, q); 0 before any choice
    std::vector<std::vector<int>> m_pointNodes;
    CIntMatrixHandle mDone;
};

// The captions of a term button for the walk's state: below and above its picture. Enabled (a
// coefficient is current at a point of the element): Kij "ij" below and, with several Gauss
// points, "(p)" above, or "pq" with gridIndices (quadrilaterals); Bi "i" below and "T" above; Bj
// "j"; W "p"; W2 "q" with gridIndices, nothing otherwise. Disabled: Kij "i,j", Bi the letter "i"
// (still with "T"), Bj "j", the weights nothing. The other terms have no captions.
struct TermCaption {
    std::string lower;
    std::string upper;
    bool operator==(const TermCaption&) const = default;
};
TermCaption TermButtonCaption(const CoefficientWalk& walk, CoefficientTerm term, bool gridIndices);

// The coefficient grid: n x n cells copied from pictures of the type (pending, done, current) of
// pictureWidth x pictureHeight pixels; cell (i, j) stands at column j, row i, and is
// pictureWidth / n by pictureHeight / n pixels (integer division), the grid's top-left corner at
// (left, top) of the dialog. Clicks are hit with the same cell size, so a click near a cell's top or
// left edge picks that cell, and a click past the drawn cells (the remainder of the division, or
// the rest of the pane) picks none.
struct CoefficientGrid {
    int left = 0;
    int top = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int n = 0;

    int CellWidth() const { return n > 0 ? pictureWidth / n : 0; }
    int CellHeight() const { return n > 0 ? pictureHeight / n : 0; }
    // The rectangle of cell (i, j) in the dialog, and the same place in the pictures when shifted
    // by (-left, -top); empty outside 1..n.
    PixelRect Cell(int i, int j) const;
    // The cell under (x, y): true with its row and column, false (i and j unchanged) past the cells.
    bool Hit(int x, int y, int& i, int& j) const;
};
