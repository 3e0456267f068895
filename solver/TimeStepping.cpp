// CONCEN, PASOTI and RESUEL: capacity lumping for the explicit scheme, the right-hand side of a time
// step, and the reduction of a new right-hand side with the first step's factors.
//
// Every step of the alpha method solves
//   (ALFAT K + C/DELTAT) T_new = (C/DELTAT - (1 - ALFAT) K) T_old + F,
// with the left-hand matrix assembled once by ENSAMB and factored once by RESOLV at the first step.
// The element matrices K_e and C_e/DELTAT are read back from scratch channels 1 and 4 at every step,
// and F is the record that ENSAMB left behind the element records of channel 4.
//
// With ALFAT 0 and NTRAN 2 or 3 the capacity matrix is lumped, and it has to be the same lumped matrix
// on both sides: with a lumped left-hand side and the consistent matrix on the right the scheme would
// converge to a steady state that is not K T = F and would go unstable below the usual step limit.
// Both lumpings commute with assembly, so PASOTI lumps each element matrix the way CONCEN lumps the
// assembled one:
//   NTRAN 2 (row sums)         M_aa = sum_b C_ab / DELTAT,
//   NTRAN 3 (diagonal scaling) M_aa = f C_aa / DELTAT, f = TOTMAS / trace(C / DELTAT), kept in TOTMAS.
#include <algorithm>
#include <span>

#include "solver/Assembly.h"
#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

using recio::Status;

// The explicit scheme with a lumped capacity matrix (the only case in which CONCEN changes ASTIF).
bool LumpedExplicit() { return S.ALFAT == 0.0f && (S.NTRAN == 2 || S.NTRAN == 3); }

// The cells of a row outside the band add 0.0 to its sum.
void LumpByRowSums() {
    const int n = S.NEQNS;
    for (int i = 1; i <= n; ++i) {
        float sum = 0.0f;
        const int last = std::min(n, S.ASTIF.Last(i));
        for (int j = S.ASTIF.First(i); j <= last; ++j) {
            sum += S.ASTIF(i, j);
            S.ASTIF(i, j) = 0.0f;
        }
        S.ASTIF(i, i) = sum;
    }
}

bool LumpByDiagonalScaling() {
    const int n = S.NEQNS;
    float trace = 0.0f;
    for (int i = 1; i <= n; ++i) {
        trace += S.ASTIF(i, i);
    }
    if (trace == 0.0f) {
        // No capacity anywhere in the mesh: there is nothing to scale, and the explicit scheme has no
        // left-hand side to solve with.
        Listing(
            "(//'PROGRAMA DETENIDO EN SUBRUTINA CONCEN'/11X,' TRAZA DE LA MATRIZ DE CAPACIDAD NULA'/"
            "11X,' NO SE PUEDE CONCENTRAR LA CAPACIDAD (NTRAN =',I2,')')",
            {S.NTRAN});
        return StopRun(
            "PROGRAMA DETENIDO EN SUBRUTINA CONCEN: TRAZA DE LA MATRIZ DE CAPACIDAD NULA, NO SE PUEDE "
            "CONCENTRAR LA CAPACIDAD");
    }
    const float factor = S.TOTMAS / trace;
    for (int i = 1; i <= n; ++i) {
        const float diagonal = S.ASTIF(i, i);
        const int last = std::min(n, S.ASTIF.Last(i));
        for (int j = S.ASTIF.First(i); j <= last; ++j) {
            S.ASTIF(i, j) = 0.0f;
        }
        S.ASTIF(i, i) = factor * diagonal;
    }
    S.TOTMAS = factor;
    return true;
}

// The element capacity matrix EMASS as it stands on the left-hand side.
void LumpElementCapacity() {
    if (!LumpedExplicit()) {
        return;
    }
    const int n = S.NEVAB;
    for (int i = 1; i <= n; ++i) {
        float lumped = 0.0f;
        if (S.NTRAN == 2) {
            for (int j = 1; j <= n; ++j) {
                lumped += S.EMASS(i, j);
            }
        } else {
            lumped = S.TOTMAS * S.EMASS(i, i);
        }
        for (int j = 1; j <= n; ++j) {
            S.EMASS(i, j) = 0.0f;
        }
        S.EMASS(i, i) = lumped;
    }
}

// ASLOD += (EMASS - BETA ESTIF) T_old over the element's variables.
void AddElementHistory(int element) {
    for (int a = 1; a <= S.NNODE; ++a) {
        for (int d = 1; d <= S.NGDLN; ++d) {
            const int i = (a - 1) * S.NGDLN + d;
            const int r = (S.LNODS(element, a) - 1) * S.NGDLN + d;
            float sum = 0.0f;
            for (int b = 1; b <= S.NNODE; ++b) {
                for (int dd = 1; dd <= S.NGDLN; ++dd) {
                    const int j = (b - 1) * S.NGDLN + dd;
                    const int c = (S.LNODS(element, b) - 1) * S.NGDLN + dd;
                    sum += (S.EMASS(i, j) - S.BETA * S.ESTIF(i, j)) * S.TOLD(c);
                }
            }
            S.ASLOD(r) += sum;
        }
    }
}

}  // namespace

bool CONCEN() {
    if (S.NTRAN == 2) {
        LumpByRowSums();
    } else if (S.NTRAN == 3) {
        return LumpByDiagonalScaling();
    }
    return true;
}

bool PASOTI() {
    S.BETA = 1.0f - S.ALFAT;
    S.NEQ = S.NGDLN * S.NPNOD;
    if (!RewindWorkFiles({kCapacityUnit, kStiffnessUnit})) {
        return false;
    }
    for (int i = 1; i <= S.NEQ; ++i) {
        S.ASLOD(i) = 0.0f;
    }
    for (int e = 1; e <= S.NELEM; ++e) {
        Status status = Channels().ReadRecord(kCapacityUnit, {UsedColumnsOf(S.EMASS)});
        if (status != Status::Ok) {
            return RuntimeErrorStop(kCapacityUnit, status);
        }
        status = Channels().ReadRecord(kStiffnessUnit, {UsedColumnsOf(S.ESTIF)});
        if (status != Status::Ok) {
            return RuntimeErrorStop(kStiffnessUnit, status);
        }
        LumpElementCapacity();
        AddElementHistory(e);
    }
    const Status status =
        Channels().ReadRecord(kCapacityUnit, {std::as_writable_bytes(std::span<float>(S.FLOAD.v))});
    if (status != Status::Ok) {
        return RuntimeErrorStop(kCapacityUnit, status);
    }
    for (int i = 1; i <= S.NEQ; ++i) {
        S.ASLOD(i) += S.FLOAD(i);
    }
    return true;
}

bool RESUEL() {
    const int n = S.NEQNS;
    ListRightHandSide();
    for (int k = 1; k <= n; ++k) {
        if (S.IFFIX(k) == 1) {
            MovePrescribedValue(k);
            continue;
        }
        const int last = std::min(n, S.ASTIF.Last(k));
        for (int i = k + 1; i <= last; ++i) {
            const float multiplier = S.ASTIF(i, k);
            if (multiplier != 0.0f) {
                S.ASLOD(i) -= multiplier * S.ASLOD(k);
            }
        }
    }
    return true;
}

}  // namespace vindor
