// MATELE: element by element, the conductivity matrix with the convection/radiation term of the
// element's sides, the capacity matrix divided by the time increment (transient), and the flux
// operator D B at every integration point, written to the scratch channels in element order:
//   K_e = sum_g B^T D B |J| W_g + h * integral over each convection side of N N^T ds,
//   C_e / DELTAT = sum_g (ROc / DELTAT) N N^T |J| W_g.
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "solver/IntegrationRule.h"
#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

// The project file writes an element without a material as material -1; that is not material 1.
bool TakeMaterial(int e) {
    const int32 material = S.MATNO(e);
    if (material == -1) {
        return DeckDataStop("MATNO", material,
                            "EL ELEMENTO " + std::to_string(e) + " NO TIENE MATERIAL ASIGNADO");
    }
    const int lprop = std::abs(material);
    if (lprop < 1 || lprop > S.NMATS) {
        return DeckLimitStop("MATNO", material, 1, S.NMATS, "MATERIAL DEL ELEMENTO " + std::to_string(e));
    }
    S.LPROP = lprop;
    return true;
}

void ClearUsedPart(ElementMatrix& m) {
    for (int j = 1; j <= S.NEVAB; ++j) {
        for (int i = 1; i <= S.NEVAB; ++i) {
            m(i, j) = 0.0f;
        }
    }
}

void MirrorUpperTriangle(ElementMatrix& m) {
    for (int j = 2; j <= S.NEVAB; ++j) {
        for (int i = 1; i < j; ++i) {
            m(j, i) = m(i, j);
        }
    }
}

// The volume integrals of one element at all its integration points.
bool IntegrateElement(int32 e, float capacityRate) {
    const IntegrationRule rule = ElementRule(S.NDIME, S.NNODE, S.NGAUS);
    S.KGASP = 0;
    for (int p = 0; p < rule.count; ++p) {
        const IntegrationPoint& point = rule.point[p];
        S.KGASP = static_cast<int16>(S.KGASP + 1);
        FUNFOR(point.s, point.t, point.z, S.NDIME, S.NNODE, S.SHAPE, S.DERIV);
        if (!JACOBM(e, S.DJACB, S.KGASP)) {
            return false;
        }
        S.DVOLU = S.DJACB * point.weight;
        if (!MATCON(e, S.KGASP)) {
            return false;
        }
        PRODBM();
        for (int j = 1; j <= S.NEVAB; ++j) {
            for (int i = 1; i <= j; ++i) {
                float sum = 0.0f;
                for (int k = 1; k <= S.NTENS; ++k) {
                    sum += S.BMATX(k, i) * S.DBMAT(k, j) * S.DVOLU;
                }
                S.ESTIF(i, j) += sum;
                if (S.NTRAN > 0) {
                    S.EMASS(i, j) += S.SHAPE(i) * S.SHAPE(j) * S.DVOLU * capacityRate;
                }
            }
        }
        if (S.NTRAN == 3) {
            S.TOTMAS += capacityRate * S.DVOLU;
        }
        for (int j = 1; j <= S.NEVAB; ++j) {
            for (int i = 1; i <= S.NTENS; ++i) {
                S.DBGAU(i, j, S.KGASP) = S.DBMAT(i, j);
            }
        }
    }
    return true;
}

// The rows of the side table that name each element, in table order: rows[first[e - 1] ..
// first[e] - 1] for element e.
struct SidesOfElements {
    std::vector<int> first, rows;
};

SidesOfElements SideRows() {
    SidesOfElements sides;
    sides.first.assign(static_cast<std::size_t>(S.NELEM) + 1, 0);
    for (int r = 1; r <= S.NCONV; ++r) {
        ++sides.first[static_cast<std::size_t>(S.LCONV(r, 1))];
    }
    for (std::size_t e = 1; e < sides.first.size(); ++e) {
        sides.first[e] += sides.first[e - 1];
    }
    sides.rows.resize(static_cast<std::size_t>(S.NCONV));
    std::vector<int> next(sides.first.begin(), sides.first.end() - 1);
    for (int r = 1; r <= S.NCONV; ++r) {
        sides.rows[static_cast<std::size_t>(next[static_cast<std::size_t>(S.LCONV(r, 1) - 1)]++)] = r;
    }
    return sides;
}

// Every convection/radiation side of the element adds its matrix, also when the element has more
// than one, in the order of the side table: each as INTLAD gives it shown the table up to the
// side's row (it takes the last row that names the element, which is that row).
bool AddConvectionSides(int32 e, const SidesOfElements& sides) {
    for (int k = sides.first[static_cast<std::size_t>(e - 1)]; k < sides.first[static_cast<std::size_t>(e)];
         ++k) {
        if (!ConvectionSideMatrix(e, sides.rows[static_cast<std::size_t>(k)], S.ECONV, S.LPROP)) {
            return false;  // the stop has reset the state
        }
        for (int j = 1; j <= S.NEVAB; ++j) {
            for (int i = 1; i <= j; ++i) {
                S.ESTIF(i, j) += S.ECONV(i, j);
            }
        }
    }
    return true;
}

bool WriteElementRecords() {
    using recio::Bytes;
    recio::Status status = Channels().WriteRecord(kStiffnessUnit, {UsedColumns(S.ESTIF)});
    if (status == recio::Status::Ok) {
        // The plane of DBGAU at each point, as far as its NEVAB columns go, follows the one before.
        static std::vector<float> record;
        record.clear();
        const std::size_t plane = 6 * static_cast<std::size_t>(S.NEVAB);
        for (int g = 1; g <= S.KGASP; ++g) {
            record.insert(record.end(), &S.DBGAU(1, 1, g), &S.DBGAU(1, 1, g) + plane);
        }
        record.insert(record.end(), S.GPCOD.v, S.GPCOD.v + 3 * kMaxGauss);
        status = Channels().WriteRecord(kFluxMatrixUnit, {std::as_bytes(std::span<const float>(record))});
    }
    if (status == recio::Status::Ok && S.NTRAN > 0) {
        status = Channels().WriteRecord(kCapacityUnit, {UsedColumns(S.EMASS)});
    }
    if (status != recio::Status::Ok) {
        return WorkFileWriteStop();
    }
    return true;
}

}  // namespace

bool MATELE() {
    if (S.NTIPO != 1) {
        Listing("(1X,'ERROR EN LA SELECCION DE TIPO DE ANALISIS')");
        return StopRun("ERROR EN LA SELECCION DE TIPO DE ANALISIS");
    }
    // A mesh of mixed element types carries no node lists: no element would reach the global system,
    // only equation 1 would be eliminated, and every other node would be listed at 0.0 as if solved.
    if (S.NNODE == 0) {
        return DeckDataStop("NNODE", S.NNODE,
                            "LA MALLA MEZCLA TIPOS DE ELEMENTO: VINDOR SOLO CALCULA MALLAS DE UN TIPO");
    }
    S.TOTMAS = 0.0f;
    const SidesOfElements sides = SideRows();
    for (int32 e = 1; e <= S.NELEM; ++e) {
        if (!TakeMaterial(e)) {
            return false;
        }
        for (int a = 1; a <= S.NNODE; ++a) {
            for (int d = 1; d <= S.NDIME; ++d) {
                S.ELCOD(d, a) = S.COORD(S.LNODS(e, a), d);
            }
        }
        TIPELE(S.LPROP);
        ClearUsedPart(S.ESTIF);
        float capacityRate = 0.0f;
        if (S.NTRAN > 0) {
            ClearUsedPart(S.EMASS);
            capacityRate = S.PROPS(S.LPROP, S.NPROP) / S.DELTAT;
        }
        if (!IntegrateElement(e, capacityRate)) {
            return false;
        }
        if (S.NCONV != 0 && !AddConvectionSides(e, sides)) {
            return false;
        }
        MirrorUpperTriangle(S.ESTIF);
        if (S.NTRAN > 0) {
            MirrorUpperTriangle(S.EMASS);
        }
        if (!WriteElementRecords()) {
            return false;
        }
    }
    return true;
}

}  // namespace vindor
