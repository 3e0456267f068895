/*
 * Maps a cell (i, j) to one byte in a diagonal, a kept row or a kept column. Get and Set both go
 * through Slot, which gives each stored cell a single home: the band first, then the row, then the
 * column. ForEachNonZero relies on that same order to visit a cell once.
 */
#include "shell/model/StateTable.h"

#include <algorithm>
#include <cstdlib>

CStateTable::CStateTable(int n, int band, const std::vector<int>& fullLines)
    : m_n(std::max(1, n)), m_m(std::clamp(band, 1, std::max(1, n))) {
    m_upper.resize(static_cast<size_t>(m_m));
    m_lower.resize(static_cast<size_t>(m_m));
    m_lineOf.assign(static_cast<size_t>(m_n), -1);
    int lines = 0;
    for (int e : fullLines)
        if (e >= 1 && e <= m_n && m_lineOf[static_cast<size_t>(e - 1)] < 0)
            m_lineOf[static_cast<size_t>(e - 1)] = lines++;
    m_rows.resize(static_cast<size_t>(lines));
    m_columns.resize(static_cast<size_t>(lines));
}

bool CStateTable::IsStored(int i, int j) const {
    if (i < 1 || j < 1 || i > m_n || j > m_n)
        return false;
    return std::abs(i - j) < m_m || m_lineOf[static_cast<size_t>(i - 1)] >= 0 ||
           m_lineOf[static_cast<size_t>(j - 1)] >= 0;
}

std::int8_t* CStateTable::Slot(int i, int j, bool make) {
    if (!IsStored(i, j))
        return nullptr;
    Line* line = nullptr;
    size_t length = 0, index = 0;
    const int d = j - i;
    // With n = 5 and m_m = 2, cell (3, 2) has d = -1: m_lower[1], length 4, index 1.
    if (std::abs(d) < m_m) {
        // The band: diagonal blocks as the band matrix stores them.
        line = d >= 0 ? &m_upper[static_cast<size_t>(d)] : &m_lower[static_cast<size_t>(-d)];
        length = static_cast<size_t>(m_n - std::abs(d));
        index = static_cast<size_t>(std::min(i, j) - 1);
    } else if (const int r = m_lineOf[static_cast<size_t>(i - 1)]; r >= 0) {
        line = &m_rows[static_cast<size_t>(r)];
        length = static_cast<size_t>(m_n);
        index = static_cast<size_t>(j - 1);
    } else {
        // IsStored passed and neither band nor row applies, so equation j must be a kept one.
        line = &m_columns[static_cast<size_t>(m_lineOf[static_cast<size_t>(j - 1)])];
        length = static_cast<size_t>(m_n);
        index = static_cast<size_t>(i - 1);
    }
    // Lengths are at least 1, so an empty line means no non-zero write yet.
    if (line->empty()) {
        if (!make)
            return nullptr;
        line->assign(length, 0);
    }
    return &(*line)[index];
}

const std::int8_t* CStateTable::Slot(int i, int j) const {
    return const_cast<CStateTable*>(this)->Slot(i, j, false);
}

int CStateTable::Get(int i, int j) const {
    if (i < 1 || j < 1 || i > m_n || j > m_n)
        return -1;
    const std::int8_t* cell = Slot(i, j);
    return cell ? *cell : 0;
}

void CStateTable::Set(int i, int j, int value) {
    // A zero makes no line, since an unmade cell already reads 0.
    std::int8_t* cell = Slot(i, j, value != 0);
    if (cell)
        *cell = static_cast<std::int8_t>(std::clamp(value, -128, 127));
}

void CStateTable::Clear() {
    // Swapping with a temporary frees the capacity, which clear() would keep and StorageBytes
    // would still count.
    for (auto* lines : {&m_upper, &m_lower, &m_rows, &m_columns})
        for (Line& line : *lines) Line().swap(line);
}

long long CStateTable::CountNonZero() const {
    long long count = 0;
    for (int i = 1; i <= m_n; ++i)
        for (int j = 1; j <= m_n; ++j)
            if (Get(i, j) != 0)
                ++count;
    return count;
}

long long CStateTable::StorageBytes() const {
    long long bytes = 0;
    for (const auto* lines : {&m_upper, &m_lower, &m_rows, &m_columns})
        for (const Line& line : *lines) bytes += static_cast<long long>(line.capacity());
    return bytes;
}
