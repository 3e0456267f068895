#pragma once
// Dense matrices and vectors of the core, with 1-based indices.
//
// CMatrix and CIntMatrix are storage, always owned by exactly one handle; the handles are value types
// (copies and assignments copy every cell; a temporary is taken over). An index outside a matrix never
// fails: every access first resets the storage's spare cell to -1 and returns it when the index is
// outside the shape, so a read outside yields -1 and a write outside is lost at the next access. The
// core's loops rely on that.
// CVector has no spare cell: its access is unchecked in release builds.
#include <cassert>
#include <cstddef>

// Storage of a dense double matrix, row by row.
class CMatrix {
public:
    CMatrix(int rows, int columns, int reserved, int count);
    CMatrix(const CMatrix& other);
    CMatrix& operator=(const CMatrix&) = delete;
    virtual ~CMatrix();

    double* m_pData;
    int m_nRows;
    int m_nColumns;
    int m_nReserved;
    int m_nCount;
    double m_Spare;
};

// Storage of a dense int matrix, row by row.
class CIntMatrix {
public:
    CIntMatrix(int rows, int columns);
    CIntMatrix(const CIntMatrix& other);
    CIntMatrix& operator=(const CIntMatrix&) = delete;
    virtual ~CIntMatrix();

    int* m_pData;
    int m_nRows;
    int m_nColumns;
    int m_nCount;
    int m_Spare;
};

class CVector;

// The dense double matrix of the whole program.
class CMatrixHandle {
public:
    CMatrixHandle();
    CMatrixHandle(int rows, int columns);
    CMatrixHandle(const CMatrixHandle& other);
    CMatrixHandle& operator=(const CMatrixHandle& other);
    // A matrix made for a member (a section of the project file sized at its count) is taken over,
    // not copied: a copy of a large one fills as many fresh pages again. The source is left a valid
    // matrix (an empty one, or what the target held).
    CMatrixHandle(CMatrixHandle&& other);
    CMatrixHandle& operator=(CMatrixHandle&& other) noexcept;
    ~CMatrixHandle();

    double& operator()(int i, int j);
    // The same value, -1.0 outside, without touching the spare cell: threads may read one matrix at
    // once.
    double operator()(int i, int j) const;

    CMatrixHandle operator+(const CMatrixHandle& other) const;
    CMatrixHandle operator*(double scalar) const;
    CMatrixHandle operator*(const CMatrixHandle& other) const;
    CVector operator*(const CVector& v) const;

    // Orders 1..3 (Sarrus for 3); 0.0 for any other order or a non-square matrix.
    double Determinant() const;
    // Orders 2 and 3 by the adjugate; an unchanged copy for other orders or a determinant of exactly 0.
    CMatrixHandle Inverse() const;

    int Rows() const { return m_pMatrix->m_nRows; }
    int Columns() const { return m_pMatrix->m_nColumns; }
    CMatrix* Storage() const { return m_pMatrix; }

private:
    CMatrix* m_pMatrix;
};

// A two-dimensional int table.
class CIntMatrixHandle {
public:
    CIntMatrixHandle();
    CIntMatrixHandle(int rows, int columns);
    CIntMatrixHandle(const CIntMatrixHandle& other);
    CIntMatrixHandle& operator=(const CIntMatrixHandle& other);
    // Taken over, not copied, as CMatrixHandle.
    CIntMatrixHandle(CIntMatrixHandle&& other);
    CIntMatrixHandle& operator=(CIntMatrixHandle&& other) noexcept;
    ~CIntMatrixHandle();

    int& operator()(int i, int j);
    // The same value, -1 outside, without touching the spare cell.
    int operator()(int i, int j) const;

    int Rows() const { return m_pMatrix->m_nRows; }
    int Columns() const { return m_pMatrix->m_nColumns; }
    CIntMatrix* Storage() const { return m_pMatrix; }

protected:
    CIntMatrix* m_pMatrix;
};

// A 1-based int list: an n x 1 int table.
class CIntVectorHandle : public CIntMatrixHandle {
public:
    CIntVectorHandle() = default;
    explicit CIntVectorHandle(int n);

    int& operator()(int i);
    int operator()(int i) const { return CIntMatrixHandle::operator()(i, 1); }
    int Count() const { return m_pMatrix->m_nRows; }
};

// A counted double array with 1-based, unchecked access.
class CVector {
public:
    CVector();
    explicit CVector(int n);
    CVector(const CVector& other);
    CVector& operator=(const CVector& other);
    // Taken over, not copied (a vector of a million entries is 8 MB of fresh pages): the source is
    // left empty, or holding what the target held.
    CVector(CVector&& other) noexcept;
    CVector& operator=(CVector&& other) noexcept;
    ~CVector();

    double& operator()(int i) {
        assert(i >= 1 && i <= m_nCount);
        return m_pData[i - 1];
    }
    double operator()(int i) const {
        assert(i >= 1 && i <= m_nCount);
        return m_pData[i - 1];
    }

    CVector operator+(const CVector& other) const;
    CVector operator-(const CVector& other) const;
    // Kind 3 or less: Euclidean norm; 4 or more: largest absolute entry. 0.0 when empty. See
    // VectorNorm.
    double Norm(int kind) const;

    int Count() const { return m_nCount; }
    double* Data() { return m_pData; }
    const double* Data() const { return m_pData; }

private:
    int m_nCount;
    double* m_pData;
};

// The norm of count doubles by kind, as CVector::Norm, for the solvers' raw work arrays. A NaN entry
// makes either norm NaN, so that a diverging iteration shows in its norm.
double VectorNorm(const double* values, int count, int kind);
