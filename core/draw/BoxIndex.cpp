/*
 * Finds candidate boxes through a grid stored as two flat arrays, one of cell offsets and one of
 * box numbers. Build orders each box's bounds, sizes the grid and sorts the boxes into cells or
 * onto the wide list, while Append extends the vector without touching the grid. Query reads the
 * covered cells plus both side lists, or scans the boxes directly, and tests finite boxes against
 * the rectangle. Build and Query must map coordinates through the same CellX and CellY, or a box
 * could be missed.
 */
#include "core/draw/BoxIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A box spread over more cells than this goes on the list every query reads: a few such boxes would
// otherwise fill the cells with copies of themselves.
constexpr long long kMostCells = 16;
constexpr int kMostCellsPerSide = 4096;
// Boxes added one by one are read by every query until there are this many of them.
constexpr size_t kMostAdded = 256;

// Comparisons with NaN are false, so Meets would drop such a box; callers test this first to keep
// it in the answer.
bool Finite(const CBoxIndex::Box& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax);
}

bool Meets(const CBoxIndex::Box& b, double xmin, double ymin, double xmax, double ymax) {
    return b.xmax >= xmin && b.xmin <= xmax && b.ymax >= ymin && b.ymin <= ymax;
}

}  // namespace

void CBoxIndex::Clear() {
    m_boxes.clear();
    m_cellStart.clear();
    m_items.clear();
    m_wide.clear();
    m_added.clear();
    m_nx = m_ny = 0;
    m_bBuilt = false;
}

// The grid's greatest x maps to m_nx itself, one past the last column, so it is clamped back to
// m_nx - 1.
int CBoxIndex::CellX(double x) const {
    // Truncation is the floor for the positive quotients kept; the rest clamp to the edge cells.
    const double i = (x - m_x0) * m_xScale;
    return i > 0.0 ? (i < m_nx ? static_cast<int>(i) : m_nx - 1) : 0;
}

int CBoxIndex::CellY(double y) const {
    const double j = (y - m_y0) * m_yScale;
    return j > 0.0 ? (j < m_ny ? static_cast<int>(j) : m_ny - 1) : 0;
}

void CBoxIndex::Build(std::vector<Box> boxes) {
    Clear();
    m_boxes = std::move(boxes);
    m_bBuilt = true;
    for (Box& b : m_boxes) {
        if (b.xmin > b.xmax)
            std::swap(b.xmin, b.xmax);
        if (b.ymin > b.ymax)
            std::swap(b.ymin, b.ymax);
    }
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = -x0, y1 = -x0;
    long long finite = 0;
    for (const Box& b : m_boxes) {
        if (!Finite(b))
            continue;
        x0 = std::min(x0, b.xmin);
        y0 = std::min(y0, b.ymin);
        x1 = std::max(x1, b.xmax);
        y1 = std::max(y1, b.ymax);
        ++finite;
    }
    // With no finite box there are no bounds to divide; m_nx stays 0, which Query takes as the
    // sign that there is no grid.
    if (finite == 0) {
        for (int n = 0; n < Size(); ++n) m_wide.push_back(n);
        return;
    }
    // About one cell per box, the cells as square as the bounds allow.
    const double width = x1 - x0, height = y1 - y0;
    const double side = std::max(width, height) > 0.0 ? std::max(width, height) : 1.0;
    const double w = width > 0.0 ? width : side * 1e-9, h = height > 0.0 ? height : side * 1e-9;
    const double cells = static_cast<double>(finite);
    // For example, 100 boxes over 200 x 50 give sqrt(100 * 200 / 50) = 20 columns and 100 / 20 = 5
    // rows.
    m_nx = static_cast<int>(std::clamp(std::ceil(std::sqrt(cells * w / h)), 1.0, double(kMostCellsPerSide)));
    m_ny = static_cast<int>(std::clamp(std::ceil(cells / m_nx), 1.0, double(kMostCellsPerSide)));
    m_x0 = x0;
    m_y0 = y0;
    // A flat extent would divide by zero; with scale 1 its boxes, all at offset 0, fall in cell 0.
    m_xScale = width > 0.0 ? m_nx / width : 1.0;
    m_yScale = height > 0.0 ? m_ny / height : 1.0;

    std::vector<int> counts(static_cast<size_t>(m_nx) * m_ny + 1, 0);
    auto forCells = [this](const Box& b, auto&& visit) {
        const int i0 = CellX(b.xmin), i1 = CellX(b.xmax), j0 = CellY(b.ymin), j1 = CellY(b.ymax);
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) visit(static_cast<size_t>(j) * m_nx + i);
    };
    std::vector<char> wide(m_boxes.size(), 0);
    for (size_t n = 0; n < m_boxes.size(); ++n) {
        const Box& b = m_boxes[n];
        // A box over 4 x 4 cells is still binned, one over 4 x 5 goes on the wide list.
        if (!Finite(b) ||
            static_cast<long long>(CellX(b.xmax) - CellX(b.xmin) + 1) * (CellY(b.ymax) - CellY(b.ymin) + 1) >
                kMostCells) {
            wide[n] = 1;
            m_wide.push_back(static_cast<int>(n));
            continue;
        }
        // Counting one place further on makes the running sum give each cell's start: cells
        // holding 2, 0 and 1 items become 0, 2, 2, 3.
        forCells(b, [&](size_t c) { ++counts[c + 1]; });
    }
    for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    // Copied before the fill below, which advances counts as write positions and so destroys the
    // starts.
    m_cellStart = counts;
    m_items.resize(static_cast<size_t>(counts.back()));
    for (size_t n = 0; n < m_boxes.size(); ++n)
        if (!wide[n])
            forCells(m_boxes[n],
                     [&](size_t c) { m_items[static_cast<size_t>(counts[c]++)] = static_cast<int>(n); });
}

// A new box may lie outside the grid's bounds, since it is found through m_added and not through a
// cell. With 256 boxes waiting, the next one rebuilds the whole grid; numbers stay the same
// because the order is kept.
void CBoxIndex::Append(const Box& box) {
    if (!m_bBuilt || m_added.size() >= kMostAdded) {
        std::vector<Box> boxes = std::move(m_boxes);
        boxes.push_back(box);
        Build(std::move(boxes));
        return;
    }
    Box b = box;
    if (b.xmin > b.xmax)
        std::swap(b.xmin, b.xmax);
    if (b.ymin > b.ymax)
        std::swap(b.ymin, b.ymax);
    m_added.push_back(Size());
    m_boxes.push_back(b);
}

void CBoxIndex::Query(double xmin, double ymin, double xmax, double ymax, std::vector<int>& numbers) const {
    if (xmin > xmax)
        std::swap(xmin, xmax);
    if (ymin > ymax)
        std::swap(ymin, ymax);
    // Entries the caller already had in numbers lie before this position and are left out of the
    // sorting and removal of repeats.
    const size_t first = numbers.size();
    const bool finiteQuery =
        std::isfinite(xmin) && std::isfinite(ymin) && std::isfinite(xmax) && std::isfinite(ymax);
    if (!finiteQuery) {
        for (int n = 0; n < Size(); ++n) numbers.push_back(n);
        return;
    }
    // No sorting is needed here: added numbers all follow those of the last Build.
    if (m_nx == 0) {
        numbers.insert(numbers.end(), m_wide.begin(), m_wide.end());
        for (const int n : m_added) {
            const Box& b = m_boxes[static_cast<size_t>(n)];
            if (!Finite(b) || Meets(b, xmin, ymin, xmax, ymax))
                numbers.push_back(n);
        }
        return;
    }
    const int i0 = CellX(xmin), i1 = CellX(xmax), j0 = CellY(ymin), j1 = CellY(ymax);
    const long long covered = static_cast<long long>(i1 - i0 + 1) * (j1 - j0 + 1);
    // The direct scan starts at a quarter of the grid: in 100 x 100 cells, a query over 50 x 50
    // gives 4 * 2500 = 10000 and takes it.
    if (4 * covered >= static_cast<long long>(m_nx) * m_ny) {
        // Most of the cells: the boxes in order are read faster than the cells.
        for (int n = 0; n < Size(); ++n) {
            const Box& b = m_boxes[static_cast<size_t>(n)];
            if (!Finite(b) || Meets(b, xmin, ymin, xmax, ymax))
                numbers.push_back(n);
        }
        return;
    }
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) {
            const size_t c = static_cast<size_t>(j) * m_nx + i;
            for (int k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k) {
                const int n = m_items[static_cast<size_t>(k)];
                // Only finite boxes were binned, so no Finite test is needed here.
                if (Meets(m_boxes[static_cast<size_t>(n)], xmin, ymin, xmax, ymax))
                    numbers.push_back(n);
            }
        }
    for (const std::vector<int>* list : {&m_wide, &m_added})
        for (const int n : *list) {
            const Box& b = m_boxes[static_cast<size_t>(n)];
            if (!Finite(b) || Meets(b, xmin, ymin, xmax, ymax))
                numbers.push_back(n);
        }
    // A box spanning several covered cells was pushed once for each, and sorting brings those
    // copies together for unique to drop.
    std::sort(numbers.begin() + static_cast<std::ptrdiff_t>(first), numbers.end());
    numbers.erase(std::unique(numbers.begin() + static_cast<std::ptrdiff_t>(first), numbers.end()),
                  numbers.end());
}
