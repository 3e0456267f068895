#pragma once
// The static state of the batch solver VINDOR: every value and array that its routines share, in one
// struct so that a run can reset it. Integers are 16-bit and reals 32-bit; arrays are indexed from 1
// and stored column by column (the first index runs fastest), so an array is written to an
// unformatted record as one block, the layout the scratch files hold.
//
// Fixed limits: 200 equations (one per node), 200 elements, 20 variables per element, 100 prescribed
// nodes, 100 convection/radiation sides, 10 materials, 27 integration points per element, and 120
// variables and 1500 positions in the flux smoothing. The deck reader refuses a deck beyond them.
#include <cassert>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "solver/ChannelTable.h"

namespace vindor {

using int16 = std::int16_t;

inline constexpr int kMaxNodes = 200;      // equations: one per node
inline constexpr int kMaxCoordRows = 500;  // rows of the coordinate table
inline constexpr int kMaxElements = 200;
inline constexpr int kMaxElementNodes = 20;  // and variables per element (one per node)
inline constexpr int kMaxPrescribed = 100;
inline constexpr int kMaxConvSides = 100;
inline constexpr int kMaxSideNodes = 9;  // nodes of a convection/radiation side or face
inline constexpr int kMaxMaterials = 10;
inline constexpr int kMaxProps = 6;         // NDIME + 3
inline constexpr int kMaxDofs = 1;          // degrees of freedom per node
inline constexpr int kMaxGauss = 27;        // integration points per element
inline constexpr int kMaxLineRule = 3;      // points of the line rule
inline constexpr int kMaxSmoothVars = 120;  // NEVAC
inline constexpr int kMaxSmoothPositions = 1500;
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
    int16 NPNOD, NELEM, NPRES, NTRAN, NNODE, NMATS, NGAUS, NDIME, IWRIT;
    int16 NTIPO, NGDLN, NPROP, NTENS, NEVAB;
    int16 NPASOS;
    float DELTAT, ALFAT;
    int16 NCONV, NNCON;
    float TOTMAS;

    // Deck tables.
    Mat<int16, kMaxElements, kMaxElementNodes> LNODS;
    Vec<int16, kMaxElements> MATNO;
    Mat<float, kMaxCoordRows, 3> COORD;
    Vec<int16, kMaxPrescribed> NOFIX;
    Mat<int16, kMaxPrescribed, kMaxDofs> IFPRE;
    Mat<float, kMaxPrescribed, kMaxDofs> PRESC;
    Mat<float, kMaxMaterials, kMaxProps> PROPS;
    int16 NINIC;
    float TINIC;
    Vec<float, kMaxNodes> TOLD;
    Mat<int16, kMaxConvSides, kMaxSideNodes + 1> LCONV;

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
    int16 KGASP, LPROP;
    float DVOLU;

    // Load vector.
    Mat<float, kMaxElements, kMaxElementNodes> ELOAD;

    // Assembly and elimination.
    int16 NEQ, NEQNS;
    Mat<float, kMaxNodes, kMaxNodes> ASTIF;
    Vec<float, kMaxNodes> ASLOD, FIXED, TEMPE, REACT;
    Vec<int16, kMaxNodes> IFFIX, IFREE;

    // Time stepping.
    Vec<float, kMaxNodes> FLOAD;
    float BETA;

    // Temperature listing, fluxes and smoothing.
    Vec<float, kMaxElementNodes> ELTEM;
    Vec<float, 3> FLUXG;
    int16 NEVAC;
    Mat<float, kMaxSmoothVars, kMaxSmoothVars> SMMAT, SMINV;
    Vec<float, kMaxSmoothVars> SMVEC;
    Vec<float, kMaxSmoothPositions> FLUSM, WEISM;
    Vec<int16, kMaxSmoothPositions> NCONT;
    int16 NSMAX;
};

static_assert(std::is_trivially_copyable_v<Common> && std::is_trivially_default_constructible_v<Common>);

// The solver's state, zero at start-up and after every reset.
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
