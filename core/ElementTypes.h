#pragma once
// The five area elements and the two side elements. Each class is its type's ElementTable (local
// node positions, Gauss rule, shape functions, sides, outline) handed to FEM_Element, which holds
// every algorithm; see Element.h for the operations.
//
// Local nodes run counter-clockwise in the (xi, eta) plane, corner and mid-side nodes alternating in
// the quadratic elements, the centre node last in QU9:
//
//   TRI3  1 (0,0)  2 (1,0)  3 (0,1)                                    1 Gauss point, W = 1/2
//   TRI6  1 (0,0)  2 (1/2,0)  3 (1,0)  4 (1/2,1/2)  5 (0,1)  6 (0,1/2)   3 points at the mid-sides, W = 1/6
//   QU4   1 (-1,-1)  2 (1,-1)  3 (1,1)  4 (-1,1)                        2 x 2, a = 0.577350269189626, W = 1
//   QU8   1 (-1,-1) 2 (0,-1) 3 (1,-1) 4 (1,0) 5 (1,1) 6 (0,1) 7 (-1,1) 8 (-1,0)
//                                                                       3 x 3, b = 0.774596669241483,
//   QU9   as QU8, and 9 (0,0)                                           W = (5/9 or 8/9)^2 products
//   LIN2  1 (xi = -1)  2 (xi = 1)                                        1 point xi = 0, W = 2
//   LIN3  1 (xi = -1)  2 (xi = 0)  3 (xi = 1)                            xi = -+0.577350269189626, W = 1
//
// The 15-digit abscissae are the rule the program has always integrated with, not 1/sqrt(3) and
// sqrt(0.6) to full precision.
//
// Every constructor takes (element number, the problem's coordinate matrix, node list of nNodes
// entries or null, nodal-value matrix or null); number 0 builds an element without work storage.
// The copy constructor rebuilds the element from the source's number, coordinates, nodes and nodal
// values (the thermal copies of the flux smoothing are made this way).
#include "core/Element.h"

class FEM_ElemTri3 : public FEM_Element {
public:
    FEM_ElemTri3(int number, const CMatrixHandle* coordinates, const int* nodes = nullptr,
                 const CMatrixHandle* nodalValues = nullptr);
    FEM_ElemTri3(const FEM_ElemTri3& source) : FEM_Element(source) {}
    static const ElementTable& TypeTable();
};

class FEM_ElemTri6 : public FEM_Element {
public:
    FEM_ElemTri6(int number, const CMatrixHandle* coordinates, const int* nodes = nullptr,
                 const CMatrixHandle* nodalValues = nullptr);
    FEM_ElemTri6(const FEM_ElemTri6& source) : FEM_Element(source) {}
    static const ElementTable& TypeTable();
};

class FEM_ElemQu4 : public FEM_Element {
public:
    FEM_ElemQu4(int number, const CMatrixHandle* coordinates, const int* nodes = nullptr,
                const CMatrixHandle* nodalValues = nullptr);
    FEM_ElemQu4(const FEM_ElemQu4& source) : FEM_Element(source) {}
    static const ElementTable& TypeTable();
};

class FEM_ElemQu8 : public FEM_Element {
public:
    FEM_ElemQu8(int number, const CMatrixHandle* coordinates, const int* nodes = nullptr,
                const CMatrixHandle* nodalValues = nullptr);
    FEM_ElemQu8(const FEM_ElemQu8& source) : FEM_Element(source) {}
    static const ElementTable& TypeTable();
};

class FEM_ElemQu9 : public FEM_Element {
public:
    FEM_ElemQu9(int number, const CMatrixHandle* coordinates, const int* nodes = nullptr,
                const CMatrixHandle* nodalValues = nullptr);
    FEM_ElemQu9(const FEM_ElemQu9& source) : FEM_Element(source) {}
    static const ElementTable& TypeTable();
};

class FEM_ElemLin2 : public FEM_Element {
public:
    FEM_ElemLin2(int number, const CMatrixHandle* coordinates, const int* nodes = nullptr,
                 const CMatrixHandle* nodalValues = nullptr);
    FEM_ElemLin2(const FEM_ElemLin2& source) : FEM_Element(source) {}
    static const ElementTable& TypeTable();
};

class FEM_ElemLin3 : public FEM_Element {
public:
    FEM_ElemLin3(int number, const CMatrixHandle* coordinates, const int* nodes = nullptr,
                 const CMatrixHandle* nodalValues = nullptr);
    FEM_ElemLin3(const FEM_ElemLin3& source) : FEM_Element(source) {}
    static const ElementTable& TypeTable();
};

// The five area element types' tables, TRI3 to QU9 (type codes 10000 to 10004). A type's place here
// is its place in every per-type list of the programs (the teaching dialogs' variants, the element
// sketches, the mesh editor's types).
std::span<const ElementTable* const> AreaElementTables();
// The place of an area element type code in AreaElementTables(); -1 for any other code.
int AreaElementPlace(int type);

// What make.template operator()<T>() gives, T the class of the area element type code given
// (10000..10004); for any other code, what otherwise() gives. The one place that names the class of
// each area type code, for whoever makes elements.
template <class Make, class Otherwise>
decltype(auto) WithAreaElementClass(int type, Make&& make, Otherwise&& otherwise) {
    switch (type) {
        case kElemTri3:
            return make.template operator()<FEM_ElemTri3>();
        case kElemTri6:
            return make.template operator()<FEM_ElemTri6>();
        case kElemQu4:
            return make.template operator()<FEM_ElemQu4>();
        case kElemQu8:
            return make.template operator()<FEM_ElemQu8>();
        case kElemQu9:
            return make.template operator()<FEM_ElemQu9>();
        default:
            return otherwise();
    }
}

// A new element of the given type code (10000..10004, 1, 2), or nullptr for any other code.
std::unique_ptr<FEM_Element> CreateElement(int type, int number, const CMatrixHandle* coordinates,
                                           const int* nodes = nullptr,
                                           const CMatrixHandle* nodalValues = nullptr);
