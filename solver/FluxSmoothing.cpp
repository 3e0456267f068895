/*
 * Turns the fluxes at the integration points into one flux vector per node, gathered in S.FLUSM.
 * ALISAF drives the work: element by element it projects the point fluxes, adds the result into
 * S.FLUSM with a weight or a count beside it, divides at the end, then lists and records the
 * nodes. Plane quadratic elements are handled as their corner element, so S.LNODS and S.NNODE are
 * altered between ReduceToCorners and RestoreAndInterpolate. The point records are read in
 * sequence, so elements and points must be walked in the order in which they were written.
 */
#include "solver/FluxSmoothing.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "solver/IntegrationRule.h"
#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

using recio::Status;

// Diagonals below this count as zero in INVMAT, both before the elimination and as pivots during
// it.
constexpr float kTinyDiagonal = 1.0e-32f;
constexpr const char* kWorkFile = "TENS.TMP";

// The corner positions of a quadratic element in local order; the first NNODE of the reduced
// element take them in this order.
constexpr int kCorners[4] = {1, 3, 5, 7};

// Tests the node count alone, so the caller must also check for two dimensions: an 8-node element
// in three dimensions is a linear one.
bool IsQuadratic(int nnode) { return nnode == 6 || nnode == 8 || nnode == 9; }

// One-based place of component c of a node in S.FLUSM, S.WEISM and S.NCONT; with NTENS = 2,
// component 2 of node 3 is at (3 - 1) * 2 + 2 = 6.
int Position(int node, int c) { return (node - 1) * S.NTENS + c; }

bool WorkFileStop() {
    Listing("(/1X,'NO SE PUEDE USAR EL FICHERO DE TRABAJO ',A)", {kWorkFile});
    return StopRun(std::string("NO SE PUEDE USAR EL FICHERO DE TRABAJO ") + kWorkFile);
}

// Keeps the element table on the work file and moves the corners of every element to its first
// positions, so the smoothing sees the linear element of the corners.
bool ReduceToCorners(int16 fullNodes) {
    Status status =
        Channels().Open(kSmoothWorkUnit, kWorkFile, recio::Form::Unformatted, recio::Access::Scratch);
    if (status == Status::Ok) {
        // The whole array is saved before the loop below overwrites its first columns;
        // RestoreAndInterpolate reads it back in one piece.
        status = Channels().WriteRecord(kSmoothWorkUnit, {std::as_bytes(std::span<const int32>(S.LNODS.v))});
    }
    if (status != Status::Ok) {
        return WorkFileStop();
    }
    const int corners = fullNodes == 6 ? 3 : 4;
    for (int e = 1; e <= S.NELEM; ++e) {
        for (int a = 1; a <= corners; ++a) {
            // Moving in place is sound because the source position is never below a: position 2
            // takes 3, then 3 takes 5, which has not been overwritten yet.
            S.LNODS(e, a) = S.LNODS(e, kCorners[a - 1]);
        }
    }
    S.NNODE = static_cast<int16>(corners);
    return true;
}

// Brings the element table back and gives the mid-side nodes the mean of their two corners and the
// centre node of a 9-node element the mean of its four.
bool RestoreAndInterpolate(int16 fullNodes) {
    Status status = Channels().Rewind(kSmoothWorkUnit);
    if (status == Status::Ok) {
        status =
            Channels().ReadRecord(kSmoothWorkUnit, {std::as_writable_bytes(std::span<int32>(S.LNODS.v))});
    }
    if (status != Status::Ok) {
        return WorkFileStop();
    }
    S.NNODE = fullNodes;
    const int sides = fullNodes == 6 ? 3 : 4;
    const int ring = 2 * sides;  // corner and mid-side positions around the element
    for (int e = 1; e <= S.NELEM; ++e) {
        for (int c = 1; c <= S.NTENS; ++c) {
            float cornerSum = 0.0f;
            for (int k = 1; k <= sides; ++k) {
                const int before = S.LNODS(e, 2 * k - 1);
                // The side after the last corner closes the ring: with 8 nodes, k = 4 gives 9 > 8,
                // so node 8 lies between corners 7 and 1.
                const int after = S.LNODS(e, 2 * k + 1 > ring ? 1 : 2 * k + 1);
                // The corner values must already be divided by their counts. A side shared by two
                // elements is simply set twice from the same two corners.
                S.FLUSM(Position(S.LNODS(e, 2 * k), c)) =
                    0.5f * (S.FLUSM(Position(before, c)) + S.FLUSM(Position(after, c)));
                cornerSum += S.FLUSM(Position(before, c));
            }
            if (fullNodes == 9) {
                S.FLUSM(Position(S.LNODS(e, 9), c)) = 0.25f * cornerSum;
            }
        }
    }
    Channels().Close(kSmoothWorkUnit, recio::Disposition::Delete);
    return true;
}

// SMMAT and SMVEC of element e from its point fluxes on channel 10.
bool ProjectElement(int32 e, const IntegrationRule& rule) {
    // A reduced element has only its corners in S.LNODS here, so its geometry is that of the
    // straight-sided corner element.
    for (int a = 1; a <= S.NNODE; ++a) {
        for (int d = 1; d <= S.NDIME; ++d) {
            S.ELCOD(d, a) = S.COORD(S.LNODS(e, a), d);
        }
    }
    for (int j = 1; j <= S.NEVAC; ++j) {
        S.SMVEC(j) = 0.0f;
        for (int i = 1; i <= S.NEVAC; ++i) {
            S.SMMAT(i, j) = 0.0f;
        }
    }
    for (int p = 0; p < rule.count; ++p) {
        const IntegrationPoint& point = rule.point[p];
        // One record is consumed per point, which keeps the file in step with the loops over
        // elements and points.
        const Status status = Channels().ReadRecord(kGaussFluxUnit, {recio::BytesOf(S.FLUXG)});
        if (status != Status::Ok) {
            return RuntimeErrorStop(kGaussFluxUnit, status);
        }
        FUNFOR(point.s, point.t, point.z, S.NDIME, S.NNODE, S.SHAPE, S.DERIV);
        if (!JACOBM(e, S.DJACB, 0)) {
            return false;
        }
        const float dv = S.DJACB * point.weight;
        for (int a = 1; a <= S.NNODE; ++a) {
            for (int c = 1; c <= S.NTENS; ++c) {
                const int row = (a - 1) * S.NTENS + c;
                S.SMVEC(row) += S.SHAPE(a) * S.FLUXG(c) * dv;
                for (int b = 1; b <= S.NNODE; ++b) {
                    // Only equal components are coupled; with NTENS = 2, row 1 fills columns 1, 3,
                    // 5 and so on, and the others keep the zeros set above.
                    S.SMMAT(row, (b - 1) * S.NTENS + c) += S.SHAPE(a) * S.SHAPE(b) * dv;
                }
            }
        }
    }
    return true;
}

// Replaces the element matrix by its row sums on the diagonal, so that no system has to be solved.
// A row holding 2 and 1 gives a weight of 3, the integral of that node's shape function, since the
// shape functions sum to one.
void AddLumped(int e) {
    for (int a = 1; a <= S.NNODE; ++a) {
        for (int c = 1; c <= S.NTENS; ++c) {
            const int row = (a - 1) * S.NTENS + c;
            float lumped = 0.0f;
            for (int j = 1; j <= S.NEVAC; ++j) {
                lumped += S.SMMAT(row, j);
                S.SMMAT(row, j) = 0.0f;
            }
            S.SMMAT(row, row) = lumped;
            const int g = Position(S.LNODS(e, a), c);
            S.WEISM(g) += lumped;
            S.FLUSM(g) += S.SMVEC(row);
            // S.NSMAX ends as the highest position reached, which bounds the loop in
            // DivideByWeights.
            if (g > S.NSMAX) {
                S.NSMAX = g;
            }
        }
    }
}

// Solves the element's own system by the inverse and adds the corner values; S.NCONT counts the
// contributions, so that each element weighs the same in the mean whatever its size.
bool AddCornerProjection(int e) {
    if (INVMAT() != 0) {
        Listing("('ERROR EN EL LA INVERCION DE LA MATRIZ DE ALISADO',' DE TENSIONES')");
        return StopRun("ERROR EN EL LA INVERCION DE LA MATRIZ DE ALISADO DE TENSIONES");
    }
    for (int a = 1; a <= S.NNODE; ++a) {
        for (int c = 1; c <= S.NTENS; ++c) {
            const int row = (a - 1) * S.NTENS + c;
            float value = 0.0f;
            for (int j = 1; j <= S.NEVAC; ++j) {
                value += S.SMINV(row, j) * S.SMVEC(j);
            }
            const int g = Position(S.LNODS(e, a), c);
            S.FLUSM(g) += value;
            S.NCONT(g) = S.NCONT(g) + 1;
            if (g > S.NSMAX) {
                S.NSMAX = g;
            }
        }
    }
    return true;
}

// A position that no element reached has neither weight nor count: its value stays 0.0.
void DivideByWeights(bool quadratic) {
    for (int g = 1; g <= S.NSMAX; ++g) {
        if (quadratic) {
            if (S.NCONT(g) != 0) {
                S.FLUSM(g) /= static_cast<float>(S.NCONT(g));
            }
        } else {
            S.FLUSM(g) = S.WEISM(g) != 0.0f ? S.FLUSM(g) / S.WEISM(g) : 0.0f;
        }
    }
}

// The listing shows at most three components, while the node records written after it carry all
// NTENS.
void ListSmoothed() {
    Listing("(/,10X,'FLUJOS ALISADAS NODALES',/)");
    Listing("(1X,'NODO',2X,'X-FLUJ.',5X,'Y-FLUJ.',5X,'Z-FLUJ.')");
    (void)WriteInOrder(kListingUnit, S.NPNOD, [](int piece, std::string& text) {
        const int n = piece + 1;
        recio::Item items[4] = {n, 0.0f, 0.0f, 0.0f};
        for (int c = 1; c <= S.NTENS && c <= 3; ++c) {
            items[c] = S.FLUSM(Position(n, c));
        }
        long records = 0;
        const std::span<const recio::Item> span(items,
                                                static_cast<std::size_t>(1 + std::min<int>(S.NTENS, 3)));
        return recio::FormatRecordsInto("(I5,6E12.5)", span, text, records) == recio::Status::Ok ? records
                                                                                                 : -1L;
    });
    for (int n = 1; n <= S.NPNOD; ++n) {
        const int32 number = n;
        const std::span<const float> values(&S.FLUSM(Position(n, 1)), static_cast<std::size_t>(S.NTENS));
        Channels().WriteRecord(kBremalUnit, {recio::Bytes(number), std::as_bytes(values)});
    }
}

}  // namespace

// Works in place: S.SMMAT is reduced towards the identity while the same row operations turn
// S.SMINV from the identity into the inverse, so the matrix is lost afterwards.
int16 INVMAT() {
    const int n = S.NEVAC;
    for (int i = 1; i <= n; ++i) {
        if (S.SMMAT(i, i) < kTinyDiagonal) {
            for (int j = 1; j <= n; ++j) {
                S.SMMAT(i, j) = i == j ? 1.0f : 0.0f;
            }
        }
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i) {
            S.SMINV(i, j) = i == j ? 1.0f : 0.0f;
        }
    }
    for (int k = 1; k <= n; ++k) {
        const float pivot = S.SMMAT(k, k);
        // Written as a negated comparison so that a NaN pivot also ends in the error return.
        if (!(std::fabs(pivot) >= kTinyDiagonal)) {
            Listing("('ERROR EN LA RUTINA DE INVERSION DE MATRICES')");
            return 1;
        }
        for (int j = 1; j <= n; ++j) {
            S.SMMAT(k, j) /= pivot;
            S.SMINV(k, j) /= pivot;
        }
        for (int i = 1; i <= n; ++i) {
            // The factor is copied first because the row update below clears S.SMMAT(i, k) itself.
            const float f = S.SMMAT(i, k);
            if (i == k || f == 0.0f) {
                continue;
            }
            for (int j = 1; j <= n; ++j) {
                S.SMMAT(i, j) -= f * S.SMMAT(k, j);
                S.SMINV(i, j) -= f * S.SMINV(k, j);
            }
        }
    }
    return 0;
}

bool ALISAF() {
    // For 20-node elements a zero stands where the component count would be, and no node values
    // follow it.
    if (S.NNODE == 20) {
        const int16 none = 0;
        Channels().WriteRecord(kBremalUnit, {recio::Bytes(none)});
        return true;
    }
    if (!RewindWorkFiles({kSmoothedUnit, kGaussFluxUnit})) {
        return false;
    }
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(S.NTENS)});
    for (int g = 1; g <= S.NPNOD * S.NTENS; ++g) {
        S.FLUSM(g) = 0.0f;
        S.WEISM(g) = 0.0f;
        S.NCONT(g) = 0;
    }
    S.NSMAX = 0;

    const int16 fullNodes = S.NNODE;
    const bool quadratic = S.NDIME == 2 && IsQuadratic(fullNodes);
    if (quadratic && !ReduceToCorners(fullNodes)) {
        return false;
    }
    // Taken after the reduction, since S.NNODE may have changed: an 8-node element with NTENS = 2
    // has 4 * 2 = 8 rows here.
    S.NEVAC = static_cast<int16>(S.NNODE * S.NTENS);
    // The corner element gets the same points as the full one, because 4, 8 and 9 nodes share one
    // rule and 3 and 6 another; the records of FLUGAU therefore still match.
    const IntegrationRule rule = ElementRule(S.NDIME, S.NNODE, S.NGAUS);
    for (int32 e = 1; e <= S.NELEM; ++e) {
        if (!ProjectElement(e, rule)) {
            return false;
        }
        if (!quadratic) {
            AddLumped(e);
        } else if (!AddCornerProjection(e)) {
            return false;
        }
    }
    DivideByWeights(quadratic);
    // Must follow the division, as the interpolation uses finished corner values, and precede the
    // listing, which needs the mid-side and centre nodes.
    if (quadratic && !RestoreAndInterpolate(fullNodes)) {
        return false;
    }
    ListSmoothed();
    Channels().WriteRecord(kSmoothedUnit, {std::as_bytes(std::span<const float>(S.FLUSM.v))});
    return true;
}

}  // namespace vindor
