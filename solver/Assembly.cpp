#include "solver/Assembly.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

using recio::Status;

constexpr float kSmallestPivot = 1.0e-10f;

// Codes other than 1 (prescribed) and 0 (free) would be eliminated as free equations and then left
// at zero by the back substitution.
bool SetPrescribedEquations() {
    for (int p = 1; p <= S.NPRES; ++p) {
        for (int d = 1; d <= S.NGDLN; ++d) {
            const int code = S.IFPRE(p, d);
            if (code != 0 && code != 1) {
                return DeckDataStop("CODIGO", code,
                                    "DEL NODO PRESCRITO " + std::to_string(S.NOFIX(p)) +
                                        ": DEBE SER 0 (LIBRE) O 1 (PRESCRITO)");
            }
            const int equation = (S.NOFIX(p) - 1) * S.NGDLN + d;
            S.IFFIX(equation) = static_cast<int16>(code);
            S.FIXED(equation) = S.PRESC(p, d);
        }
    }
    return true;
}

bool AssembleElements() {
    const bool transient = S.NTRAN > 0;
    for (int e = 1; e <= S.NELEM; ++e) {
        Status status = Channels().ReadRecord(kStiffnessUnit, {UsedColumnsOf(S.ESTIF)});
        if (status != Status::Ok) {
            return RuntimeErrorStop(kStiffnessUnit, status);
        }
        if (transient) {
            status = Channels().ReadRecord(kCapacityUnit, {UsedColumnsOf(S.EMASS)});
            if (status != Status::Ok) {
                return RuntimeErrorStop(kCapacityUnit, status);
            }
        }
        for (int a = 1; a <= S.NNODE; ++a) {
            for (int d = 1; d <= S.NGDLN; ++d) {
                const int r = (S.LNODS(e, a) - 1) * S.NGDLN + d;
                const int i = (a - 1) * S.NGDLN + d;
                S.ASLOD(r) += S.ELOAD(e, i);
                for (int b = 1; b <= S.NNODE; ++b) {
                    for (int dd = 1; dd <= S.NGDLN; ++dd) {
                        const int c = (S.LNODS(e, b) - 1) * S.NGDLN + dd;
                        const int j = (b - 1) * S.NGDLN + dd;
                        const float v = transient ? S.ALFAT * S.ESTIF(i, j) + S.EMASS(i, j) : S.ESTIF(i, j);
                        S.ASTIF(r, c) += v;
                    }
                }
            }
        }
    }
    return true;
}

template <class T>
std::span<const std::byte> AllBytes(const DeckVec<T>& values) {
    return std::as_bytes(std::span<const T>(values.v));
}

// The half bandwidth of the global matrix: the largest distance between two equations of one element.
int HalfBandwidth() {
    int half = 0;
    for (int e = 1; e <= S.NELEM; ++e) {
        int low = S.LNODS(e, 1), high = low;
        for (int a = 2; a <= S.NNODE; ++a) {
            low = std::min(low, static_cast<int>(S.LNODS(e, a)));
            high = std::max(high, static_cast<int>(S.LNODS(e, a)));
        }
        half = std::max(half, (high - low) * S.NGDLN + S.NGDLN - 1);
    }
    return std::min(half, S.NEQ - 1);
}

// The global matrix by its band, the equation vectors, and the smoothed fluxes' positions.
bool SizeGlobalTables() {
    const int half = HalfBandwidth();
    const double equations = S.NEQ;
    const double positions = static_cast<double>(S.NPNOD) * S.NTENS;
    const double bytes = equations * (2.0 * half + 1.0) * sizeof(float) + equations * 7.0 * sizeof(float) +
                         positions * 3.0 * sizeof(float);
    return SizeTables("LA MATRIZ GLOBAL (" + std::to_string(S.NEQ) + " ECUACIONES, SEMIANCHO DE BANDA " +
                          std::to_string(half) + ")",
                      bytes, [half] {
                          S.ASTIF.Size(S.NEQ, half);
                          for (DeckVec<float>* v : {&S.ASLOD, &S.FIXED, &S.TEMPE, &S.REACT, &S.FLOAD}) {
                              v->Size(S.NEQ);
                          }
                          S.IFFIX.Size(S.NEQ);
                          S.IFREE.Size(S.NEQ);
                          const int npos = S.NPNOD * S.NTENS;
                          S.FLUSM.Size(npos);
                          S.WEISM.Size(npos);
                          S.NCONT.Size(npos);
                      });
}

}  // namespace

bool ENSAMB() {
    S.NEQ = S.NGDLN * S.NPNOD;
    if (!RewindWorkFiles({kStiffnessUnit}) || (S.NTRAN > 0 && !RewindWorkFiles({kCapacityUnit}))) {
        return false;
    }
    // Sized zero: ASLOD, TEMPE, FIXED, IFFIX and every cell of the band.
    if (!SizeGlobalTables()) {
        return false;
    }
    // Every equation is eliminated, also those of nodes numbered above every element node: left out,
    // a free one would be listed at 0.0 as if solved and a prescribed one at 0.0 instead of its
    // value. A free node of no element stops on its empty row wherever it is numbered.
    S.NEQNS = S.NEQ;
    if (!SetPrescribedEquations() || !AssembleElements()) {
        return false;
    }
    for (int i = 1; i <= S.NEQ; ++i) {
        S.IFREE(i) = S.IFFIX(i) == 0 ? 1 : 0;
    }
    if (S.NTRAN > 0) {
        Channels().WriteRecord(kCapacityUnit, {AllBytes(S.ASLOD)});
    }
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(S.NEQ), AllBytes(S.IFREE)});
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(S.NEQ), AllBytes(S.ASLOD)});
    return true;
}

void ListRightHandSide() {
    (void)WriteInOrder(kListingUnit, S.NEQNS, [](int piece, std::string& text) {
        text += recio::ListRecord({S.ASLOD(piece + 1)});
        text += '\n';
        return 1L;
    });
}

// Rows below the band hold 0.0 in column k: ASLOD_i - 0.0 * FIXED_k leaves them as they are.
void MovePrescribedValue(int k) {
    const int last = std::min(static_cast<int>(S.NEQNS), S.ASTIF.Last(k));
    for (int i = k; i <= last; ++i) {
        S.ASLOD(i) -= S.ASTIF(i, k) * S.FIXED(k);
    }
}

bool RESOLV() {
    const int n = S.NEQNS;
    ListRightHandSide();
    for (int k = 1; k <= n; ++k) {
        if (S.IFFIX(k) == 1) {
            // No multipliers: the column keeps its values for the later right-hand sides.
            MovePrescribedValue(k);
            continue;
        }
        const float pivot = S.ASTIF(k, k);
        if (!(std::fabs(pivot) >= kSmallestPivot)) {
            Listing("(5X,'PIVOTE INCORRECTO=',E20.6,5X,'EQUACION No.=',I5)", {pivot, k});
            return StopRun("PIVOTE INCORRECTO EN LA ECUACION " + std::to_string(k));
        }
        // Below and right of the band row k holds 0.0: a multiplier there is 0.0 and skipped, and a
        // cell of row i beyond the band of row k keeps its value.
        const int last = std::min(n, S.ASTIF.Last(k));
        for (int i = k + 1; i <= last; ++i) {
            const float m = S.ASTIF(i, k) / pivot;
            if (m == 0.0f) {
                continue;
            }
            for (int j = k; j <= last; ++j) {
                S.ASTIF(i, j) -= m * S.ASTIF(k, j);
            }
            S.ASLOD(i) -= m * S.ASLOD(k);
            S.ASTIF(i, k) = m;
        }
    }
    return true;
}

void BackSubstitute() {
    const int n = S.NEQNS;
    for (int k = 1; k <= n; ++k) {
        S.REACT(k) = 0.0f;
    }
    for (int k = n; k >= 1; --k) {
        float s = S.ASLOD(k);
        const int last = std::min(n, S.ASTIF.Last(k));
        for (int j = k + 1; j <= last; ++j) {
            s -= S.ASTIF(k, j) * S.TEMPE(j);
        }
        if (S.IFFIX(k) == 0) {
            S.TEMPE(k) = s / S.ASTIF(k, k);
        } else if (S.IFFIX(k) == 1) {
            S.TEMPE(k) = S.FIXED(k);
            S.REACT(k) = -s;
        }
    }
}

}  // namespace vindor
