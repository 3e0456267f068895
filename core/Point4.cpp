/*
 * Does the vector arithmetic of points and the composition of 4 x 4 transforms. The compound
 * operators change the point in place, while the others build a new one through the constructor
 * that sets w to 1. Matrix cells are addressed here directly as m[row * 4 + column], counted from
 * 0.
 */
#include "core/Point4.h"

#include <cmath>

CPoint4& CPoint4::operator+=(const CPoint4& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    w = 1.0;
    return *this;
}

CPoint4& CPoint4::operator-=(const CPoint4& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    w = 1.0;
    return *this;
}

CPoint4& CPoint4::operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    w = 1.0;
    return *this;
}

CPoint4& CPoint4::operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    w = 1.0;
    return *this;
}

CPoint4 CPoint4::operator+(const CPoint4& p) const { return CPoint4(x + p.x, y + p.y, z + p.z); }
CPoint4 CPoint4::operator-(const CPoint4& p) const { return CPoint4(x - p.x, y - p.y, z - p.z); }
CPoint4 CPoint4::operator*(double s) const { return CPoint4(x * s, y * s, z * s); }
CPoint4 CPoint4::operator/(double s) const { return CPoint4(x / s, y / s, z / s); }

double CPoint4::Dot(const CPoint4& p) const { return x * p.x + y * p.y + z * p.z; }

// The order of the operands sets the sign: (1, 0, 0) cross (0, 1, 0) is (0, 0, 1), and swapped it
// is (0, 0, -1).
CPoint4 CPoint4::Cross(const CPoint4& p) const {
    return CPoint4(y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x);
}

double CPoint4::Length() const { return std::sqrt(x * x + y * y + z * z); }

void CPoint4::Normalize() {
    // Taken once beforehand, since dividing x already changes what Length() would return.
    const double length = Length();
    x /= length;
    y /= length;
    z /= length;
    w = 1.0;
}

double DegToRad(double degrees) { return degrees * 0.017453292519944444; }

CMatrix4::CMatrix4() : m{} {
    // Steps of 5 hit cells 0, 5, 10 and 15, the diagonal.
    for (int i = 0; i < 4; ++i) m[i * 5] = 1.0;
}

CPoint4 CMatrix4::operator*(const CPoint4& p) const {
    const double v[4] = {p.x, p.y, p.z, p.w};
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = m[i * 4] * v[0] + m[i * 4 + 1] * v[1] + m[i * 4 + 2] * v[2] + m[i * 4 + 3] * v[3];
    return CPoint4(r[0], r[1], r[2]);
}

// The right factor acts first: (A * B) * p equals A * (B * p) when the fourth row of B is 0, 0, 0,
// 1.
CMatrix4 CMatrix4::operator*(const CMatrix4& other) const {
    CMatrix4 product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k) s += m[i * 4 + k] * other.m[k * 4 + j];
            product.m[i * 4 + j] = s;
        }
    return product;
}

CMatrix4 CMatrix4::Transpose() const {
    CMatrix4 t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) t.m[j * 4 + i] = m[i * 4 + j];
    return t;
}
