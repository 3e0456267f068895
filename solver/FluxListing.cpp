// ESCTEM and FLUGAU: the temperatures and reactions of a solution, and the heat flux at every
// integration point, q = D B T_e (the conductivity times the temperature gradient, no sign change).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "solver/Assembly.h"
#include "solver/IntegrationRule.h"
#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

using recio::Item;
using recio::Status;

std::span<const std::byte> FirstBytes(const float* values, int count) {
    return std::as_bytes(std::span<const float>(values, static_cast<std::size_t>(count)));
}

// One unformatted record holding a node number and its values.
void WriteNodeRecord(int node, const float* values, int count) {
    const int32 number = node;
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(number), FirstBytes(values, count)});
}

bool HasPrescribedEquation(int node) {
    for (int d = 1; d <= S.NGDLN; ++d) {
        if (S.IFFIX((node - 1) * S.NGDLN + d) > 0) {
            return true;
        }
    }
    return false;
}

void ListNodeValues(int node, const DeckVec<float>& values) {
    std::vector<Item> items{node};
    for (int d = 1; d <= S.NGDLN; ++d) {
        items.emplace_back(values((node - 1) * S.NGDLN + d));
    }
    Listing("(I10,3E14.6)", items);
}

void FluxHeading() {
    Listing("(/,10X,'TENSIONES',/)");
    switch (S.NDIME) {
        case 1:
            Listing("(' ','G.P.',2X,'X-COORD',4X,'X-FLUJ.')");
            break;
        case 2:
            Listing("(' ','G.P.',2X,'X-COORD',2X,'Y-COORD',4X,'X-FLUJ.',5X,'Y-FLUJ.')");
            break;
        default:
            Listing(
                "(' ','G.P.',2X,'X-COORD',2X,'Y-COORD',2X,'Z-COORD',4X,'X-FLUJ.',5X,'Y-FLUJ.',5X,'Z-FLUJ.')");
            break;
    }
}

}  // namespace

std::size_t FluxOperatorBytes(int points) {
    return sizeof(float) * 6 * static_cast<std::size_t>(std::clamp(static_cast<int>(S.NEVAB), 0, 60)) *
               static_cast<std::size_t>(points) +
           sizeof S.GPCOD;
}

bool ESCTEM() {
    BackSubstitute();
    Listing("(/,5X,'TEMPERATURAS')");
    Listing("(6X,'NODO',2X,'TEMPERATURA')");
    for (int n = 1; n <= S.NPNOD; ++n) {
        ListNodeValues(n, S.TEMPE);
        WriteNodeRecord(n, &S.TEMPE((n - 1) * S.NGDLN + 1), S.NGDLN);
    }
    Listing("(/,'0',5X,'REACCIONES')");
    Listing("('0',5X,'NODO',6X,'REACCION')");
    for (int n = 1; n <= S.NPNOD; ++n) {
        if (HasPrescribedEquation(n)) {
            ListNodeValues(n, S.REACT);
        }
    }
    return true;
}

namespace {

// An element's record (FluxOperatorBytes) back into S.DBGAU, as far as its NEVAB columns go at each
// of the element's points, and S.GPCOD. The rest of S.DBGAU is never read.
void TakeFluxArrays(std::span<const std::byte> record, int points) {
    const std::byte* from = record.data();
    const std::size_t plane =
        sizeof(float) * 6 * static_cast<std::size_t>(std::clamp(static_cast<int>(S.NEVAB), 0, 60));
    for (int g = 1; g <= points; ++g) {
        std::memcpy(&S.DBGAU(1, 1, g), from, plane);
        from += plane;
    }
    std::memcpy(&S.GPCOD, from, sizeof S.GPCOD);
}

}  // namespace

bool FLUGAU() {
    if (!RewindWorkFiles({kFluxMatrixUnit, kGaussFluxUnit})) {
        return false;
    }
    FluxHeading();
    const int points = ElementRule(S.NDIME, S.NNODE, S.NGAUS).count;
    const char* layout = S.NDIME == 3 ? "(I5,3F10.4,6E12.5)" : "(I5,2F10.4,6E12.5,F10.4)";
    std::vector<Item> items;
    for (int e = 1; e <= S.NELEM; ++e) {
        std::span<const std::byte> record;
        Status status = Channels().ReadRecordView(kFluxMatrixUnit, record);
        if (status == Status::Ok && record.size() < FluxOperatorBytes(points)) {
            status = Status::ShortRecord;
        }
        if (status != Status::Ok) {
            return RuntimeErrorStop(kFluxMatrixUnit, status);
        }
        TakeFluxArrays(record, points);
        Listing("(/,5X,'ELEMENTO NO.=',I5)", {e});
        for (int a = 1; a <= S.NNODE; ++a) {
            for (int d = 1; d <= S.NGDLN; ++d) {
                S.ELTEM((a - 1) * S.NGDLN + d) = S.TEMPE((S.LNODS(e, a) - 1) * S.NGDLN + d);
            }
        }
        for (S.KGASP = 1; S.KGASP <= points; ++S.KGASP) {
            for (int c = 1; c <= S.NTENS; ++c) {
                float flux = 0.0f;
                for (int i = 1; i <= S.NEVAB; ++i) {
                    flux += S.DBGAU(c, i, S.KGASP) * S.ELTEM(i);
                }
                S.FLUXG(c) = flux;
            }
            items.assign({S.KGASP});
            for (int d = 1; d <= S.NDIME; ++d) {
                items.emplace_back(S.GPCOD(d, S.KGASP));
            }
            for (int c = 1; c <= S.NTENS; ++c) {
                items.emplace_back(S.FLUXG(c));
            }
            Listing(layout, items);
            Channels().WriteRecord(kGaussFluxUnit, {recio::Bytes(S.FLUXG)});
        }
    }
    return true;
}

}  // namespace vindor
