// ESCTEM and FLUGAU: the temperatures and reactions of a solution, and the heat flux at every
// integration point, q = D B T_e (the conductivity times the temperature gradient, no sign change).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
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

// The record of a node's values in the listing, appended to text.
long NodeValuesRecord(int node, const DeckVec<float>& values, std::string& text) {
    static_assert(kMaxDofs == 1);
    Item items[1 + kMaxDofs] = {node, 0.0f};
    for (int d = 1; d <= S.NGDLN; ++d) {
        items[d] = values((node - 1) * S.NGDLN + d);
    }
    long records = 0;
    const std::span<const Item> span(items, static_cast<std::size_t>(1 + S.NGDLN));
    return recio::FormatRecordsInto("(I10,3E14.6)", span, text, records) == Status::Ok ? records : -1;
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
    (void)WriteInOrder(kListingUnit, S.NPNOD, [](int piece, std::string& text) {
        return NodeValuesRecord(piece + 1, S.TEMPE, text);
    });
    for (int n = 1; n <= S.NPNOD; ++n) {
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

namespace {

// The values FLUGAU lists at each integration point of each element: its coordinates, then the flux.
struct PointValues {
    int points = 0;
    int width = 0;  // NDIME + NTENS
    std::vector<float> values;
    float* At(int e, int g) {
        return &values[(static_cast<std::size_t>(e - 1) * static_cast<std::size_t>(points) +
                        static_cast<std::size_t>(g - 1)) *
                       static_cast<std::size_t>(width)];
    }
};

// The listing of elements 1..elements: each one's heading and a record per point.
void ListPointFluxes(PointValues& table, int elements) {
    const char* layout = S.NDIME == 3 ? "(I5,3F10.4,6E12.5)" : "(I5,2F10.4,6E12.5,F10.4)";
    (void)WriteInOrder(kListingUnit, elements, [&table, layout](int piece, std::string& text) {
        const int e = piece + 1;
        long total = 0, records = 0;
        const Item heading[] = {e};
        if (recio::FormatRecordsInto("(/,5X,'ELEMENTO NO.=',I5)", heading, text, records) != Status::Ok) {
            return -1L;
        }
        total += records;
        for (int g = 1; g <= table.points; ++g) {
            Item items[7] = {g, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
            const float* values = table.At(e, g);
            for (int k = 0; k < table.width; ++k) {
                items[k + 1] = values[k];
            }
            const std::span<const Item> span(items, static_cast<std::size_t>(1 + table.width));
            if (recio::FormatRecordsInto(layout, span, text, records) != Status::Ok) {
                return -1L;
            }
            total += records;
        }
        return total;
    });
}

}  // namespace

bool FLUGAU() {
    if (!RewindWorkFiles({kFluxMatrixUnit, kGaussFluxUnit})) {
        return false;
    }
    FluxHeading();
    PointValues table;
    table.points = ElementRule(S.NDIME, S.NNODE, S.NGAUS).count;
    table.width = S.NDIME + S.NTENS;
    table.values.resize(static_cast<std::size_t>(S.NELEM) * static_cast<std::size_t>(table.points) *
                        static_cast<std::size_t>(table.width));
    const int points = table.points;
    // The fluxes element by element, their records on channel 10 in order; the listing after them.
    for (int e = 1; e <= S.NELEM; ++e) {
        std::span<const std::byte> record;
        Status status = Channels().ReadRecordView(kFluxMatrixUnit, record);
        if (status == Status::Ok && record.size() < FluxOperatorBytes(points)) {
            status = Status::ShortRecord;
        }
        if (status != Status::Ok) {
            ListPointFluxes(table, e - 1);
            return RuntimeErrorStop(kFluxMatrixUnit, status);
        }
        TakeFluxArrays(record, points);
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
            float* values = table.At(e, S.KGASP);
            for (int d = 1; d <= S.NDIME; ++d) {
                *values++ = S.GPCOD(d, S.KGASP);
            }
            for (int c = 1; c <= S.NTENS; ++c) {
                *values++ = S.FLUXG(c);
            }
            Channels().WriteRecord(kGaussFluxUnit, {recio::Bytes(S.FLUXG)});
        }
    }
    ListPointFluxes(table, S.NELEM);
    return true;
}

}  // namespace vindor
