/*
 * Holds the cells behind the 1-based matrices and vectors and does their small linear algebra.
 * Cells come from NewCells and go back through FreeCells, which works out their origin again from
 * the count, so a pointer and its count must change together. Each handle owns one storage object:
 * copying builds a second one, moving swaps pointers. Matrix arithmetic goes through the checked
 * access operators, so operands of unequal shape read -1 for what they lack. CVector holds its
 * array directly and uses a null pointer when empty.
 */
#include "core/Matrix.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "core/HugePages.h"

// ---------------------------------------------------------------------------------------------------
// Storage

namespace {

// count zeroed cells (one at least). A large table (a mesh's connectivity or coordinates) is a mapping
// of its own (core/HugePages.h); a small one comes from the heap, where the sanitizers see
// its bounds. The choice follows from the count alone, and FreeCells finds it again from the count.
template <class T>
T* NewCells(int count) {
    const size_t cells = count > 0 ? static_cast<size_t>(count) : 1;
    // The limit is in bytes, so it depends on the cell type: with 8-byte doubles 131072 cells make
    // exactly 1048576 bytes and are mapped, while 131071 cells still come from the heap.
    if (cells * sizeof(T) >= core::kMappedArrayBytes) {
        void* memory = core::MapZeroed(cells * sizeof(T));
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    // The empty parentheses zero the cells, so a heap array starts out like a mapped one.
    return new T[cells]();
}

// The count must lead to the same size as the one given to NewCells, or a mapping would reach
// delete[]. A null pointer with count 0 takes the heap branch, where delete[] does nothing; empty
// vectors rely on this.
template <class T>
void FreeCells(T* data, int count) {
    const size_t cells = count > 0 ? static_cast<size_t>(count) : 1;
    if (cells * sizeof(T) >= core::kMappedArrayBytes)
        core::Unmap(data, cells * sizeof(T));
    else
        delete[] data;
}

}  // namespace

// The cell count is given apart from the shape, so a matrix may have fewer cells than rows times
// columns; the access operators test for that. A negative count is stored as 0, which stands for
// the same single cell in FreeCells.
CMatrix::CMatrix(int rows, int columns, int reserved, int count)
    : m_pData(NewCells<double>(count)),
      m_nRows(rows),
      m_nColumns(columns),
      m_nReserved(reserved),
      m_nCount(count > 0 ? count : 0),
      m_Spare(0.0) {}

// m_pData is declared first and therefore initialised first, so the allocation must take its count
// from other: m_nCount is not set yet.
CMatrix::CMatrix(const CMatrix& other)
    : m_pData(NewCells<double>(other.m_nCount)),
      m_nRows(other.m_nRows),
      m_nColumns(other.m_nColumns),
      m_nReserved(other.m_nReserved),
      m_nCount(other.m_nCount),
      m_Spare(other.m_Spare) {
    std::copy(other.m_pData, other.m_pData + m_nCount, m_pData);
}

CMatrix::~CMatrix() { FreeCells(m_pData, m_nCount); }

// The shape is kept as given even when a side is zero or negative; the count then stays 0 and one
// unused cell is allocated.
CIntMatrix::CIntMatrix(int rows, int columns)
    : m_pData(nullptr), m_nRows(rows), m_nColumns(columns), m_nCount(0), m_Spare(0) {
    if (rows > 0 && columns > 0)
        m_nCount = rows * columns;
    m_pData = NewCells<int>(m_nCount);
}

CIntMatrix::CIntMatrix(const CIntMatrix& other)
    : m_pData(NewCells<int>(other.m_nCount)),
      m_nRows(other.m_nRows),
      m_nColumns(other.m_nColumns),
      m_nCount(other.m_nCount),
      m_Spare(other.m_Spare) {
    std::copy(other.m_pData, other.m_pData + m_nCount, m_pData);
}

CIntMatrix::~CIntMatrix() { FreeCells(m_pData, m_nCount); }

// ---------------------------------------------------------------------------------------------------
// CMatrixHandle

namespace {
// Both sides are tested before multiplying, because two negative sides would give a positive
// count: -2 by -3 yields 0 here, not 6.
int CellCount(int rows, int columns) { return (rows > 0 && columns > 0) ? rows * columns : 0; }
}  // namespace

CMatrixHandle::CMatrixHandle() : m_pMatrix(new CMatrix(1, 1, 0, 1)) {}

CMatrixHandle::CMatrixHandle(int rows, int columns)
    : m_pMatrix(new CMatrix(rows, columns, 0, CellCount(rows, columns))) {}

CMatrixHandle::CMatrixHandle(const CMatrixHandle& other) : m_pMatrix(new CMatrix(*other.m_pMatrix)) {}

CMatrixHandle& CMatrixHandle::operator=(const CMatrixHandle& other) {
    if (this != &other) {
        // The copy is made before the old storage is deleted, so a failed allocation leaves this
        // matrix as it was.
        CMatrix* copy = new CMatrix(*other.m_pMatrix);
        delete m_pMatrix;
        m_pMatrix = copy;
    }
    return *this;
}

// The source is left the empty matrix of the default constructor, made first: if that fails, nothing
// has been taken.
CMatrixHandle::CMatrixHandle(CMatrixHandle&& other) : CMatrixHandle() {
    std::swap(m_pMatrix, other.m_pMatrix);
}

CMatrixHandle& CMatrixHandle::operator=(CMatrixHandle&& other) noexcept {
    // Nothing is allocated, so this cannot throw. The target's former storage lives on in other
    // until that is destroyed or assigned to.
    std::swap(m_pMatrix, other.m_pMatrix);
    return *this;
}

CMatrixHandle::~CMatrixHandle() { delete m_pMatrix; }

double& CMatrixHandle::operator()(int i, int j) {
    CMatrix& m = *m_pMatrix;
    // The spare cell is written even when the index is inside, so threads that share a matrix must
    // read through the const overload.
    m.m_Spare = -1.0;
    if (i < 1 || j < 1 || i > m.m_nRows || j > m.m_nColumns)
        return m.m_Spare;
    // Rows lie one after another: with 3 columns, (2, 3) is cell 1 * 3 + 2 = 5.
    const int cell = (i - 1) * m.m_nColumns + (j - 1);
    if (cell >= m.m_nCount)
        return m.m_Spare;
    return m.m_pData[cell];
}

double CMatrixHandle::operator()(int i, int j) const {
    const CMatrix& m = *m_pMatrix;
    if (i < 1 || j < 1 || i > m.m_nRows || j > m.m_nColumns)
        return -1.0;
    const int cell = (i - 1) * m.m_nColumns + (j - 1);
    return cell < m.m_nCount ? m.m_pData[cell] : -1.0;
}

// The sum has the shape of the left operand. Where the right one is smaller, its missing entries
// enter as -1; where it is larger, the surplus is ignored.
CMatrixHandle CMatrixHandle::operator+(const CMatrixHandle& other) const {
    CMatrixHandle sum(Rows(), Columns());
    for (int i = 1; i <= Rows(); ++i)
        for (int j = 1; j <= Columns(); ++j) sum(i, j) = (*this)(i, j) + other(i, j);
    return sum;
}

CMatrixHandle CMatrixHandle::operator*(double scalar) const {
    CMatrixHandle product(Rows(), Columns());
    for (int i = 1; i <= Rows(); ++i)
        for (int j = 1; j <= Columns(); ++j) product(i, j) = (*this)(i, j) * scalar;
    return product;
}

// The inner sum runs over the columns of the left operand, so these should equal the rows of the
// right one: each missing row would contribute a factor of -1.
CMatrixHandle CMatrixHandle::operator*(const CMatrixHandle& other) const {
    CMatrixHandle product(Rows(), other.Columns());
    for (int i = 1; i <= Rows(); ++i)
        for (int j = 1; j <= other.Columns(); ++j) {
            double s = 0.0;
            for (int k = 1; k <= Columns(); ++k) s += (*this)(i, k) * other(k, j);
            product(i, j) = s;
        }
    return product;
}

CVector CMatrixHandle::operator*(const CVector& v) const {
    CVector product(Rows());
    // A vector has no spare cell to catch an outside index, so the sum stops at the shorter of the
    // two; columns beyond the vector add nothing.
    const int n = std::min(Columns(), v.Count());
    for (int i = 1; i <= Rows(); ++i) {
        double s = 0.0;
        for (int k = 1; k <= n; ++k) s += (*this)(i, k) * v(k);
        product(i) = s;
    }
    return product;
}

double CMatrixHandle::Determinant() const {
    if (Rows() != Columns())
        return 0.0;
    const CMatrixHandle& a = *this;
    switch (Rows()) {
        case 1:
            return a(1, 1);
        case 2:
            return a(1, 1) * a(2, 2) - a(2, 1) * a(1, 2);
        case 3:
            return a(1, 1) * a(2, 2) * a(3, 3) + a(1, 2) * a(2, 3) * a(3, 1) + a(1, 3) * a(2, 1) * a(3, 2) -
                   a(1, 3) * a(2, 2) * a(3, 1) - a(1, 1) * a(2, 3) * a(3, 2) - a(1, 2) * a(2, 1) * a(3, 3);
        default:
            // This 0.0 looks like that of a singular matrix, which is why Inverse checks the order
            // itself before it asks for the determinant.
            return 0.0;
    }
}

// For rows (4, 7) and (2, 6) the determinant is 10 and the adjugate has rows (6, -7) and (-2, 4),
// so the inverse has rows (0.6, -0.7) and (-0.2, 0.4). A caller that must tell an inverse from an
// unchanged copy has to test the determinant.
CMatrixHandle CMatrixHandle::Inverse() const {
    const int n = Rows();
    if (n != Columns() || (n != 2 && n != 3))
        return *this;
    const double det = Determinant();
    if (det == 0.0)
        return *this;
    const CMatrixHandle& a = *this;
    CMatrixHandle adj(n, n);
    if (n == 2) {
        adj(1, 1) = a(2, 2);
        adj(1, 2) = -a(1, 2);
        adj(2, 1) = -a(2, 1);
        adj(2, 2) = a(1, 1);
    } else {
        // adj(i, j) is the cofactor of a(j, i); cyclic index order gives the signs.
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                // For i = 1, j = 2 the rows are 3 and 1 and the columns 2 and 3, giving a(3,2) *
                // a(1,3) - a(3,3) * a(1,2): the minor with its sign already turned.
                const int r1 = j % 3 + 1, r2 = (j + 1) % 3 + 1;
                const int c1 = i % 3 + 1, c2 = (i + 1) % 3 + 1;
                adj(i, j) = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
            }
    }
    return adj * (1.0 / det);
}

// ---------------------------------------------------------------------------------------------------
// CIntMatrixHandle and CIntVectorHandle

CIntMatrixHandle::CIntMatrixHandle() : m_pMatrix(new CIntMatrix(1, 1)) {}

CIntMatrixHandle::CIntMatrixHandle(int rows, int columns) : m_pMatrix(new CIntMatrix(rows, columns)) {}

CIntMatrixHandle::CIntMatrixHandle(const CIntMatrixHandle& other)
    : m_pMatrix(new CIntMatrix(*other.m_pMatrix)) {}

CIntMatrixHandle& CIntMatrixHandle::operator=(const CIntMatrixHandle& other) {
    if (this != &other) {
        CIntMatrix* copy = new CIntMatrix(*other.m_pMatrix);
        delete m_pMatrix;
        m_pMatrix = copy;
    }
    return *this;
}

CIntMatrixHandle::CIntMatrixHandle(CIntMatrixHandle&& other) : CIntMatrixHandle() {
    std::swap(m_pMatrix, other.m_pMatrix);
}

CIntMatrixHandle& CIntMatrixHandle::operator=(CIntMatrixHandle&& other) noexcept {
    std::swap(m_pMatrix, other.m_pMatrix);
    return *this;
}

CIntMatrixHandle::~CIntMatrixHandle() { delete m_pMatrix; }

int& CIntMatrixHandle::operator()(int i, int j) {
    CIntMatrix& m = *m_pMatrix;
    m.m_Spare = -1;
    if (i < 1 || j < 1 || i > m.m_nRows || j > m.m_nColumns)
        return m.m_Spare;
    // No test against the count is needed: CIntMatrix derives it from the shape, so an index
    // inside the shape has a cell.
    return m.m_pData[(i - 1) * m.m_nColumns + (j - 1)];
}

int CIntMatrixHandle::operator()(int i, int j) const {
    const CIntMatrix& m = *m_pMatrix;
    if (i < 1 || j < 1 || i > m.m_nRows || j > m.m_nColumns)
        return -1;
    return m.m_pData[(i - 1) * m.m_nColumns + (j - 1)];
}

// Entry i is row i of the single column. A default-constructed list is the 1 x 1 table and so has
// Count() 1, not 0.
CIntVectorHandle::CIntVectorHandle(int n) : CIntMatrixHandle(n, 1) {}

// The call names the base class because the one-argument operator here hides the two-argument
// ones.
int& CIntVectorHandle::operator()(int i) { return CIntMatrixHandle::operator()(i, 1); }

// ---------------------------------------------------------------------------------------------------
// CVector

CVector::CVector() : m_nCount(0), m_pData(nullptr) {}

// m_nCount is declared before m_pData, so the second initialiser can already use the clamped
// count.
CVector::CVector(int n) : m_nCount(n > 0 ? n : 0), m_pData(m_nCount ? NewCells<double>(m_nCount) : nullptr) {}

CVector::CVector(const CVector& other)
    : m_nCount(other.m_nCount), m_pData(m_nCount ? NewCells<double>(m_nCount) : nullptr) {
    std::copy(other.m_pData, other.m_pData + m_nCount, m_pData);
}

CVector::CVector(CVector&& other) noexcept : m_nCount(other.m_nCount), m_pData(other.m_pData) {
    // The source must let go of the array, or both destructors would free it.
    other.m_nCount = 0;
    other.m_pData = nullptr;
}

CVector& CVector::operator=(const CVector& other) {
    if (this == &other)
        return *this;
    if (other.m_nCount == 0) {
        FreeCells(m_pData, m_nCount);
        m_pData = nullptr;
        m_nCount = 0;
        return *this;
    }
    // With equal counts the array is reused, and pointers from Data() stay valid. Otherwise the
    // new array is made first, so a failure changes nothing, and the old one is freed while
    // m_nCount still describes it.
    if (m_nCount != other.m_nCount) {
        double* data = NewCells<double>(other.m_nCount);
        FreeCells(m_pData, m_nCount);
        m_pData = data;
        m_nCount = other.m_nCount;
    }
    std::copy(other.m_pData, other.m_pData + m_nCount, m_pData);
    return *this;
}

CVector& CVector::operator=(CVector&& other) noexcept {
    std::swap(m_nCount, other.m_nCount);
    std::swap(m_pData, other.m_pData);
    return *this;
}

CVector::~CVector() {
    FreeCells(m_pData, m_nCount);
    m_nCount = 0;
}

// Both operands have the same count by contract. A shorter right operand is a programmer's mistake:
// caught by the assertion in debug builds, and in release its missing entries count as 0 rather than
// reading past its array.
CVector CVector::operator+(const CVector& other) const {
    // The result has the count of the left operand; in release builds surplus entries of a longer
    // right one are ignored.
    assert(other.m_nCount == m_nCount);
    CVector sum(*this);
    const int n = std::min(m_nCount, other.m_nCount);
    for (int i = 0; i < n; ++i) sum.m_pData[i] += other.m_pData[i];
    return sum;
}

CVector CVector::operator-(const CVector& other) const {
    assert(other.m_nCount == m_nCount);
    CVector difference(*this);
    const int n = std::min(m_nCount, other.m_nCount);
    for (int i = 0; i < n; ++i) difference.m_pData[i] -= other.m_pData[i];
    return difference;
}

double CVector::Norm(int kind) const { return VectorNorm(m_pData, m_nCount, kind); }

// For the values 3 and -4, kind 3 gives 5 and kind 4 gives 4.
double VectorNorm(const double* values, int count, int kind) {
    double result = 0.0;
    if (kind <= 3) {
        for (int i = 0; i < count; ++i) result += values[i] * values[i];
        return std::sqrt(result);
    }
    for (int i = 0; i < count; ++i) {
        const double value = std::fabs(values[i]);
        // std::max would keep the old result when compared with a NaN, so it is returned at once;
        // in the sum of squares above it carries through by itself.
        if (std::isnan(value))
            return value;
        result = std::max(result, value);
    }
    return result;
}
