#include "solver/Assembly.h"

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
        Status status = Channels().ReadRecord(kStiffnessUnit, {recio::BytesOf(S.ESTIF)});
        if (status != Status::Ok) {
            return RuntimeErrorStop(kStiffnessUnit, status);
        }
        if (transient) {
            status = Channels().ReadRecord(kCapacityUnit, {recio::BytesOf(S.EMASS)});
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
std::span<const std::byte> FirstBytes(const T* values, int count) {
    return std::as_bytes(std::span<const T>(values, static_cast<std::size_t>(count)));
}

}  // namespace

bool ENSAMB() {
    S.NEQ = static_cast<int16>(S.NGDLN * S.NPNOD);
    if (!RewindWorkFiles({kStiffnessUnit}) || (S.NTRAN > 0 && !RewindWorkFiles({kCapacityUnit}))) {
        return false;
    }
    for (int i = 1; i <= S.NEQ; ++i) {
        S.ASLOD(i) = 0.0f;
        S.TEMPE(i) = 0.0f;
        S.FIXED(i) = 0.0f;
        S.IFFIX(i) = 0;
        for (int j = 1; j <= S.NEQ; ++j) {
            S.ASTIF(i, j) = 0.0f;
        }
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
        Channels().WriteRecord(kCapacityUnit, {recio::Bytes(S.ASLOD)});
    }
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(S.NEQ), FirstBytes(S.IFREE.v, S.NEQ)});
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(S.NEQ), FirstBytes(S.ASLOD.v, S.NEQ)});
    return true;
}

void ListRightHandSide() {
    for (int i = 1; i <= S.NEQNS; ++i) {
        Channels().WriteList(kListingUnit, {S.ASLOD(i)});
    }
}

void MovePrescribedValue(int k) {
    for (int i = k; i <= S.NEQNS; ++i) {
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
        for (int i = k + 1; i <= n; ++i) {
            const float m = S.ASTIF(i, k) / pivot;
            if (m == 0.0f) {
                continue;
            }
            for (int j = k; j <= n; ++j) {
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
        for (int j = k + 1; j <= n; ++j) {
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
