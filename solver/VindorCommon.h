#pragma once
// The state of the batch solver VINDOR: every value and table that its routines share, in one struct
// so that a run can reset it. Reals are 32-bit; counts and node, element and material numbers are
// 32-bit integers (the deck's five-column fields reach 99,999), the small codes 16-bit. Tables are
// indexed from 1 and stored column by column (the first index runs fastest).
//
// What belongs to one element (its nodes, integration points, matrices) has the fixed size of the
// largest element: 20 nodes and variables, 27 integration points, 120 variables in the flux smoothing
// of one element. What belongs to the deck (nodes, elements, prescribed nodes, convection sides,
// materials, the global band and the smoothed fluxes) is sized from the deck when it is read, with no
// limit but the deck format's own (kMaxDeckNumber) and the machine's memory.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "solver/ChannelTable.h"

namespace vindor {

using int16 = std::int16_t;
using int32 = std::int32_t;

// The largest number a five-column field holds: the deck's limit on every count and number.
inline constexpr int kMaxDeckNumber = 99999;
inline constexpr int kMaxElementNodes = 20;  // and variables per element (one per node)
inline constexpr int kMaxSideNodes = 9;      // nodes of a convection/radiation side or face
inline constexpr int kMaxProps = 6;          // NDIME + 3
inline constexpr int kMaxDofs = 1;           // degrees of freedom per node
inline constexpr int kMaxGauss = 27;         // integration points per element
inline constexpr int kMaxLineRule = 3;       // points of the line rule
inline constexpr int kMaxSmoothVars = 120;   // NEVAC
inline constexpr int kTitleLength = 80;
inline constexpr int kPathLength = 255;

// A 1-based vector of fixed size.
template <class T, int N>
struct Vec {
    T v[N];
    T& operator()(int i) {
        assert(i >= 1 && i <= N);
        return v[i - 1];
    }
    const T& operator()(int i) const {
        assert(i >= 1 && i <= N);
        return v[i - 1];
    }
};

// A 1-based matrix of fixed size, stored column by column.
template <class T, int R, int C>
struct Mat {
    T v[R * C];
    T& operator()(int i, int j) {
        assert(i >= 1 && i <= R && j >= 1 && j <= C);
        return v[(i - 1) + (j - 1) * R];
    }
    const T& operator()(int i, int j) const {
        assert(i >= 1 && i <= R && j >= 1 && j <= C);
        return v[(i - 1) + (j - 1) * R];
    }
};

// A 1-based three-index array of fixed size, first index fastest.
template <class T, int R, int C, int P>
struct Arr3 {
    T v[R * C * P];
    T& operator()(int i, int j, int k) {
        assert(i >= 1 && i <= R && j >= 1 && j <= C && k >= 1 && k <= P);
        return v[(i - 1) + (j - 1) * R + (k - 1) * R * C];
    }
    const T& operator()(int i, int j, int k) const {
        assert(i >= 1 && i <= R && j >= 1 && j <= C && k >= 1 && k <= P);
        return v[(i - 1) + (j - 1) * R + (k - 1) * R * C];
    }
};

// A 1-based vector sized from the deck (Size), zero-filled when sized.
template <class T>
struct DeckVec {
    std::vector<T> v;
    void Size(int n) { v.assign(static_cast<std::size_t>(n), T{}); }
    int Count() const { return static_cast<int>(v.size()); }
    T& operator()(int i) {
        assert(i >= 1 && i <= Count());
        return v[static_cast<std::size_t>(i - 1)];
    }
    const T& operator()(int i) const {
        assert(i >= 1 && i <= Count());
        return v[static_cast<std::size_t>(i - 1)];
    }
};

// A 1-based table of rows sized from the deck and C columns (a row per node, element or side),
// stored column by column; zero-filled when sized.
template <class T, int C>
struct DeckMat {
    std::vector<T> v;
    int rows = 0;
    void Size(int r) {
        rows = r;
        v.assign(static_cast<std::size_t>(r) * C, T{});
    }
    T& operator()(int i, int j) {
        assert(i >= 1 && i <= rows && j >= 1 && j <= C);
        return v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * rows];
    }
    const T& operator()(int i, int j) const {
        assert(i >= 1 && i <= rows && j >= 1 && j <= C);
        return v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * rows];
    }
};

// The global matrix held by its band: the cells (i, j) with |i - j| <= half of n equations, row by
// row. A cell outside the band is zero for good: the elimination without row exchanges fills only
// within it, so the band gives every cell the dense matrix would hold, in the same order.
struct BandMat {
    std::vector<float> v;
    int n = 0;
    int half = 0;  // the half bandwidth
    int Width() const { return 2 * half + 1; }
    void Size(int equations, int halfBand) {
        n = equations;
        half = halfBand;
        v.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(Width()), 0.0f);
    }
    // The cells of row i within the band and the matrix: columns First(i)..Last(i).
    int First(int i) const { return i - half > 1 ? i - half : 1; }
    int Last(int i) const { return i + half < n ? i + half : n; }
    bool InBand(int i, int j) const { return j - i <= half && i - j <= half; }
    float& operator()(int i, int j) {
        assert(i >= 1 && i <= n && j >= 1 && j <= n && InBand(i, j));
        return v[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(Width()) +
                 static_cast<std::size_t>(j - i + half)];
    }
    // Any cell, zero outside the band.
    float At(int i, int j) const {
        assert(i >= 1 && i <= n && j >= 1 && j <= n);
        return InBand(i, j) ? v[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(Width()) +
                                static_cast<std::size_t>(j - i + half)]
                            : 0.0f;
    }
};

// A character variable of fixed length, blank-padded as read under Aw (no terminating zero).
template <int N>
struct Text {
    char c[N];
    void Set(std::string_view s) {
        for (int i = 0; i < N; ++i) {
            c[i] = i < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(i)] : ' ';
        }
    }
    std::string_view View() const { return std::string_view(c, N); }
    // Without the trailing blanks (the path of a name-file record).
    std::string_view Trimmed() const {
        int n = N;
        while (n > 0 && (c[n - 1] == ' ' || c[n - 1] == '\0')) {
            --n;
        }
        return std::string_view(c, static_cast<std::size_t>(n));
    }
};

struct Common {
    // Driver (name file, problem count, step counter).
    int16 NPROB;
    int16 ISTEP;
    Text<kTitleLength> TITLE;
    Text<kPathLength> DECK;    // project file, the input deck
    Text<kPathLength> LISTNG;  // listing
    Text<kPathLength> MESHF;   // mesh file for the postprocessor
    Text<kPathLength> RESULF;  // results file for the postprocessor

    // Control card and derived control values.
    int32 NPNOD, NELEM, NPRES, NMATS;
    int16 NTRAN, NNODE, NGAUS, NDIME, IWRIT;
    int16 NTIPO, NGDLN, NPROP, NTENS, NEVAB;
    int16 NPASOS;
    float DELTAT, ALFAT;
    int32 NCONV;
    int16 NNCON;
    float TOTMAS;

    // Deck tables.
    DeckMat<int32, kMaxElementNodes> LNODS;
    DeckVec<int32> MATNO;
    DeckMat<float, 3> COORD;
    DeckVec<int32> NOFIX;
    DeckMat<int16, kMaxDofs> IFPRE;
    DeckMat<float, kMaxDofs> PRESC;
    DeckMat<float, kMaxProps> PROPS;
    int32 NINIC;
    float TINIC;
    DeckVec<float> TOLD;
    DeckMat<int32, kMaxSideNodes + 1> LCONV;

    // Element technology.
    Vec<float, kMaxLineRule> POSGP, WEIGP;
    Vec<float, 14> POSTR;
    Vec<float, 7> WEITR;
    Mat<float, 3, kMaxElementNodes> ELCOD;
    Vec<float, kMaxElementNodes> SHAPE;
    Mat<float, 3, kMaxElementNodes> DERIV;
    Mat<float, 3, 3> XJACM, XJACI;
    float DJACB;
    Mat<float, 3, kMaxElementNodes> CARTD;
    Mat<float, 3, kMaxGauss> GPCOD;
    Mat<float, 6, 6> DMATX;
    Mat<float, 6, 60> BMATX;
    Mat<float, 6, 60> DBMAT;
    Mat<float, kMaxElementNodes, kMaxElementNodes> ECONV;

    // Element loop.
    Mat<float, kMaxElementNodes, kMaxElementNodes> ESTIF, EMASS;
    Arr3<float, 6, 60, kMaxGauss> DBGAU;
    int16 KGASP;
    int32 LPROP;
    float DVOLU;

    // Load vector.
    DeckMat<float, kMaxElementNodes> ELOAD;

    // Assembly and elimination.
    int32 NEQ, NEQNS;
    BandMat ASTIF;
    DeckVec<float> ASLOD, FIXED, TEMPE, REACT;
    DeckVec<int16> IFFIX, IFREE;

    // Time stepping.
    DeckVec<float> FLOAD;
    float BETA;

    // Temperature listing, fluxes and smoothing.
    Vec<float, kMaxElementNodes> ELTEM;
    Vec<float, 3> FLUXG;
    int16 NEVAC;
    Mat<float, kMaxSmoothVars, kMaxSmoothVars> SMMAT, SMINV;
    Vec<float, kMaxSmoothVars> SMVEC;
    DeckVec<float> FLUSM, WEISM;  // NPNOD x NTENS positions
    DeckVec<int32> NCONT;
    int32 NSMAX;
};

// The solver's state, zero (and its deck tables empty) at start-up and after every reset.
extern Common S;
void ResetCommon();

// The solver's channels.
recio::ChannelTable& Channels();

// Channel numbers.
inline constexpr int kNameFileUnit = 2;
inline constexpr int kDeckUnit = 5;
inline constexpr int kListingUnit = 6;
inline constexpr int kStiffnessUnit = 1;    // "TEMP1.TMP"
inline constexpr int kFluxMatrixUnit = 3;   // "TEMP3.TMP"
inline constexpr int kCapacityUnit = 4;     // "TEMP4.TMP"
inline constexpr int kSmoothedUnit = 8;     // "TEMP8.TMP"
inline constexpr int kGaussFluxUnit = 10;   // "TEMP10.TMP"
inline constexpr int kSmoothWorkUnit = 11;  // "TENS.TMP"
inline constexpr int kBremalUnit = 29;      // "BREMAL.POS"
inline constexpr int kMeshUnit = 39;
inline constexpr int kResultsUnit = 40;

}  // namespace vindor
