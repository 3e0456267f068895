#pragma once
// CBoxIndex: which of many numbered boxes of the world plane may meet a rectangle, found without
// looking at every box. The mesh views keep one of their elements' boxes and one of their nodes'
// points, so that a repaint, a pick or a click costs what lies under it, not the whole mesh.
//
// The boxes are binned into a uniform grid of cells over their common bounds, about one cell per box;
// a query reads the cells it covers. A box that would cover more than a few cells, or that has a
// bound that is not finite, is kept on a short list that every query reads. A query that covers most
// of the cells reads the boxes themselves instead.
//
// A query answers a superset of the boxes that meet the rectangle (edges included), in ascending
// number without repeats; a box without finite bounds is always in it. Numbers are the positions of
// the boxes in the vector given to Build.
#include <vector>

class CBoxIndex {
public:
    struct Box {
        double xmin, ymin, xmax, ymax;
    };

    // Replaces the index with one of boxes (number i is boxes[i]).
    void Build(std::vector<Box> boxes);
    // Adds a box with the next number; the boxes added since the last Build are read by every query,
    // and after a few hundred of them the index is built again.
    void Append(const Box& box);
    void Clear();
    bool IsBuilt() const { return m_bBuilt; }
    int Size() const { return static_cast<int>(m_boxes.size()); }
    const Box& BoxOf(int number) const { return m_boxes[static_cast<size_t>(number)]; }

    // Appends to numbers the boxes that may meet [xmin, xmax] x [ymin, ymax] (either order of the
    // bounds); a bound that is not finite asks for every box.
    void Query(double xmin, double ymin, double xmax, double ymax, std::vector<int>& numbers) const;

private:
    int CellX(double x) const;
    int CellY(double y) const;

    std::vector<Box> m_boxes;
    // Cell c = j * m_nx + i holds m_items[m_cellStart[c] .. m_cellStart[c + 1]).
    std::vector<int> m_cellStart;
    std::vector<int> m_items;
    std::vector<int> m_wide;
    std::vector<int> m_added;
    // Cells per world unit along x and y.
    double m_x0 = 0.0, m_y0 = 0.0, m_xScale = 1.0, m_yScale = 1.0;
    int m_nx = 0, m_ny = 0;
    bool m_bBuilt = false;
};
