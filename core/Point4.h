#pragma once
// Points and transforms of the drawing kit. CPoint4 carries x, y, z in homogeneous form with w kept
// at 1: every constructor, copy and operation leaves w = 1 and all arithmetic uses x, y, z only.
// CMatrix4 is a 4 x 4 transform, row by row, addressed with 1-based (row, column).
#include <cassert>

class CPoint4 {
public:
    CPoint4() : x(0.0), y(0.0), z(0.0), w(1.0) {}
    CPoint4(double px, double py, double pz) : x(px), y(py), z(pz), w(1.0) {}
    CPoint4(const CPoint4& p) : x(p.x), y(p.y), z(p.z), w(1.0) {}
    CPoint4& operator=(const CPoint4& p) {
        x = p.x;
        y = p.y;
        z = p.z;
        w = 1.0;
        return *this;
    }

    CPoint4& operator+=(const CPoint4& p);
    CPoint4& operator-=(const CPoint4& p);
    CPoint4& operator*=(double s);
    CPoint4& operator/=(double s);
    CPoint4 operator+(const CPoint4& p) const;
    CPoint4 operator-(const CPoint4& p) const;
    CPoint4 operator*(double s) const;
    CPoint4 operator/(double s) const;

    double Dot(const CPoint4& p) const;
    CPoint4 Cross(const CPoint4& p) const;
    double Length() const;
    // No test for zero length: the zero vector gives non-numbers.
    void Normalize();

    double x, y, z, w;
};

// Degrees to radians with the 12-digit pi (3.14159265359) that the drawing code was tuned with.
double DegToRad(double degrees);

class CMatrix4 {
public:
    CMatrix4();  // identity
    // No range test in release builds: callers address rows and columns 1..4.
    double& operator()(int row, int column) {
        assert(row >= 1 && row <= 4 && column >= 1 && column <= 4);
        return m[(row - 1) * 4 + (column - 1)];
    }
    double operator()(int row, int column) const {
        assert(row >= 1 && row <= 4 && column >= 1 && column <= 4);
        return m[(row - 1) * 4 + (column - 1)];
    }

    // r_i = sum_j M(i, j) p_j over x, y, z, w (w enters, so a fourth column translates); r_4 is dropped.
    CPoint4 operator*(const CPoint4& p) const;
    CMatrix4 operator*(const CMatrix4& other) const;
    CMatrix4 Transpose() const;

    double m[16];
};
