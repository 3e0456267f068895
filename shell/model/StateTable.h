#pragma once
// CStateTable: the n x n table of cell states that the assembly and boundary-condition teaching
// dialogs colour (the document's mAssemblyState and mBoundaryState). Only cells that can ever be
// non-zero are stored: those within the band of the global matrix (|i - j| < m, m the stored
// diagonals of K, above and below the main diagonal) and the whole rows and columns of the
// equations named at construction (the prescribed ones, which the imposition of boundary conditions
// marks from end to end). Memory and copies thus grow with n times the band width, not with n^2.
//
// Access is by 1-based (i, j) as on an n x n integer matrix. A cell that is not stored reads 0 and
// a write to it is dropped; (i, j) outside 1..n reads -1, the convention of the integer matrices.
// Storage is by diagonal (and by line) and made on the first write of a non-zero value, so an
// untouched table costs almost nothing. Values are kept in one byte: -128..127 (the state codes
// are 0..20).
#include <cstddef>
#include <cstdint>
#include <vector>

class CStateTable {
public:
    // What the non-const (i, j) returns: reads and assigns the cell like an int&.
    class Cell {
    public:
        Cell(CStateTable& table, int i, int j) : m_table(table), m_i(i), m_j(j) {}
        operator int() const { return m_table.Get(m_i, m_j); }
        Cell& operator=(int value) {
            m_table.Set(m_i, m_j, value);
            return *this;
        }
        Cell& operator=(const Cell& other) { return *this = static_cast<int>(other); }

    private:
        CStateTable& m_table;
        int m_i, m_j;
    };

    // A 1 x 1 zero table.
    CStateTable() : CStateTable(1, 1) {}
    // n x n, all zero; band: the stored diagonals of the global matrix (at least 1); fullLines: the
    // equations whose whole row and column are kept (out-of-range entries ignored).
    CStateTable(int n, int band, const std::vector<int>& fullLines = {});

    bool operator==(const CStateTable&) const = default;

    int Rows() const { return m_n; }
    int Columns() const { return m_n; }
    int Band() const { return m_m; }
    bool IsStored(int i, int j) const;

    int Get(int i, int j) const;
    void Set(int i, int j, int value);
    int operator()(int i, int j) const { return Get(i, j); }
    Cell operator()(int i, int j) { return Cell(*this, i, j); }

    // Every stored cell back to 0 (the storage is released).
    void Clear();
    // The number of cells whose state is not 0.
    long long CountNonZero() const;
    // visit(i, j, state) for every cell whose state is not 0, each once, in no particular order;
    // only the storage made so far is read.
    template <class Visit>
    void ForEachNonZero(Visit visit) const;
    // Bytes held by the cells (for the memory figures).
    long long StorageBytes() const;

private:
    using Line = std::vector<std::int8_t>;
    // The line and index of a stored cell; nullptr when the cell is not stored. Made on demand
    // when make is true.
    std::int8_t* Slot(int i, int j, bool make);
    const std::int8_t* Slot(int i, int j) const;

    int m_n = 1;
    int m_m = 1;
    std::vector<Line> m_upper;    // diagonal d >= 0: cell (i, i + d) at index i - 1
    std::vector<Line> m_lower;    // diagonal d >= 1: cell (j + d, j) at index j - 1
    std::vector<int> m_lineOf;    // per equation: index into m_rows/m_columns, or -1
    std::vector<Line> m_rows;     // whole row of a kept equation
    std::vector<Line> m_columns;  // whole column of a kept equation
};

template <class Visit>
void CStateTable::ForEachNonZero(Visit visit) const {
    for (int d = 0; d < m_m; ++d) {
        const Line& upper = m_upper[static_cast<size_t>(d)];
        for (size_t k = 0; k < upper.size(); ++k)
            if (upper[k] != 0)
                visit(static_cast<int>(k) + 1, static_cast<int>(k) + 1 + d, int(upper[k]));
        if (d == 0)
            continue;
        const Line& lower = m_lower[static_cast<size_t>(d)];
        for (size_t k = 0; k < lower.size(); ++k)
            if (lower[k] != 0)
                visit(static_cast<int>(k) + 1 + d, static_cast<int>(k) + 1, int(lower[k]));
    }
    // Outside the band a cell of a kept row lives in the row, any other in its kept column.
    for (int e = 1; e <= m_n; ++e) {
        const int r = m_lineOf[static_cast<size_t>(e - 1)];
        if (r < 0)
            continue;
        const Line& row = m_rows[static_cast<size_t>(r)];
        for (size_t k = 0; k < row.size(); ++k) {
            const int j = static_cast<int>(k) + 1;
            if (row[k] != 0 && (j - e >= m_m || e - j >= m_m))
                visit(e, j, int(row[k]));
        }
        const Line& column = m_columns[static_cast<size_t>(r)];
        for (size_t k = 0; k < column.size(); ++k) {
            const int i = static_cast<int>(k) + 1;
            if (column[k] != 0 && (i - e >= m_m || e - i >= m_m) && m_lineOf[static_cast<size_t>(i - 1)] < 0)
                visit(i, e, int(column[k]));
        }
    }
}
