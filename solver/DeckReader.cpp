// LEEDAT: the data of one problem from the input deck (the project file) on channel 5, echoed to the
// listing. Every field is taken by column, except the convection/radiation sides (free format).
//
// Beyond the reading itself, every count is held to the deck format's limit and every node, element
// and material number to its range before it is stored or used, so that a deck the solver cannot take
// ends in a listing message instead of a write outside a table. The tables are sized from the counts
// of the control card, and a deck whose tables the memory cannot hold ends in a listing message too.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

using recio::Count;
using recio::Field;
using recio::Item;
using recio::Status;

constexpr long kMin16 = INT16_MIN;
constexpr long kMax16 = INT16_MAX;

// A read with an error branch: a failure takes the input-error path.
bool ReadChecked(std::string_view layout, std::size_t count, std::vector<Field>& fields,
                 std::initializer_list<Count> counts = {}) {
    if (Channels().Read(kDeckUnit, layout, count, fields, counts) != Status::Ok) {
        return InputErrorStop();
    }
    return true;
}

template <class T>
bool TakeInt(const Field& field, T& out, std::string_view name, long low, long high,
             std::string_view meaning) {
    if (field.integer < low || field.integer > high) {
        return DeckLimitStop(name, field.integer, low, high, meaning);
    }
    out = static_cast<T>(field.integer);
    return true;
}

// A value beyond the range of a 32-bit real cannot be read into one, and one beyond the deck's limit
// cannot be carried through the computation.
bool TakeReal(const Field& field, float& out, bool errorBranch) {
    if (field.kind != Item::Kind::Real || !std::isfinite(field.real)) {
        return errorBranch ? InputErrorStop() : RuntimeErrorStop(kDeckUnit, Status::BadField);
    }
    if (std::fabs(field.real) > kLargestDeckValue) {
        return DeckValueStop(field.real);
    }
    out = DeckReal(field.real);
    return true;
}

// The records of a numbered table (coordinates, materials): rows records, each a row number in
// 1..rows followed by values reals, stored through cell(row, column). Rows may come in any order.
// Every row once: a row named twice means another is missing. width: the columns of a value. read,
// when given, receives every value as read, before it is rounded to 32 bits, at
// (row - 1) * values + column - 1. extra values more are read after them and held to the same
// rules, blank or not (a column the solver does not use, which the file's other readers judge).
template <typename Cell>
bool ReadNumberedRows(std::string_view layout, int width, int rows, int values, std::string_view name,
                      std::string_view meaning, Cell cell, std::vector<double>* read = nullptr,
                      int extra = 0) {
    std::vector<Field> f;
    std::vector<bool> named(static_cast<std::size_t>(rows) + 1, false);
    for (int k = 1; k <= rows; ++k) {
        if (!DeckFieldsPresent(5, width, values) ||
            !ReadChecked(layout, static_cast<std::size_t>(1 + values + extra), f)) {
            return false;
        }
        int32 row = 0;
        if (!TakeInt(f[0], row, name, 1, rows, meaning)) {
            return false;
        }
        if (named[static_cast<std::size_t>(row)]) {
            return DeckDataStop(name, row, "FIGURA DOS VECES EN EL FICHERO DE DATOS");
        }
        named[static_cast<std::size_t>(row)] = true;
        for (int c = 1; c <= values; ++c) {
            if (!TakeReal(f[static_cast<std::size_t>(c)], cell(row, c), true)) {
                return false;
            }
            if (read != nullptr) {
                (*read)[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(values) +
                        static_cast<std::size_t>(c - 1)] = f[static_cast<std::size_t>(c)].real;
            }
        }
        for (int c = values + 1; c <= values + extra; ++c) {
            float unused = 0.0f;
            if (!TakeReal(f[static_cast<std::size_t>(c)], unused, true)) {
                return false;
            }
        }
    }
    return true;
}

std::string OfElement(std::string_view what, int e) {
    return std::string(what) + " DEL ELEMENTO " + std::to_string(e);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r") == std::string_view::npos; }

bool IsTriangle() { return S.NDIME == 2 && (S.NNODE == 3 || S.NNODE == 6); }

// ---- 1-3: control card ------------------------------------------------------------------------

// The nine counts and codes of the control card fill 45 columns. Anything beyond them is a number of
// more than five digits pushing the fields along (a count above 99,999, which the format cannot hold)
// or a stray value: read by column it would give every count a wrong value.
bool ControlCardWithinColumns() {
    std::string record;
    if (Channels().PeekRecord(kDeckUnit, record) != Status::Ok || record.size() <= 45 ||
        IsBlank(std::string_view(record).substr(45))) {
        return true;
    }
    return DeckRecordStop(Channels().RecordNumber(kDeckUnit) + 1,
                          "LA LINEA DE CONTROL PASA DE LA COLUMNA 45: CADA DATO OCUPA 5 COLUMNAS Y NO "
                          "PUEDE PASAR DE " +
                              std::to_string(kMaxDeckNumber));
}

bool ReadControlCard() {
    std::vector<Field> f;
    if (!DeckFieldsPresent(5, 5, 8) || !ControlCardWithinColumns() || !ReadChecked("(13I5)", 9, f)) {
        return false;
    }
    // The counts are checked against the format's limit with the other values (CheckControlCard);
    // the codes are 16-bit.
    S.NPNOD = static_cast<int32>(f[0].integer);
    S.NELEM = static_cast<int32>(f[1].integer);
    S.NPRES = static_cast<int32>(f[2].integer);
    S.NMATS = static_cast<int32>(f[5].integer);
    static constexpr std::size_t kCodes[5] = {3, 4, 6, 7, 8};
    static constexpr const char* kNames[5] = {"NTRAN", "NNODE", "NGAUS", "NDIME", "IWRIT"};
    int16* targets[5] = {&S.NTRAN, &S.NNODE, &S.NGAUS, &S.NDIME, &S.IWRIT};
    for (int i = 0; i < 5; ++i) {
        if (!TakeInt(f[kCodes[i]], *targets[i], kNames[i], kMin16, kMax16, "ENTERO DE 16 BITS")) {
            return false;
        }
    }
    S.NTIPO = 1;
    S.NGDLN = 1;
    S.NPROP = static_cast<int16>(S.NDIME + (S.NTRAN > 0 ? 3 : 2));
    S.NTENS = S.NDIME;
    S.NEVAB = static_cast<int16>(S.NNODE * S.NGDLN);
    return true;
}

void EchoControlCard() {
    Listing(
        "(2X,' NPNOD =',I4,4X,' NELEM =',I4,4X,' NPRES =',I4,4X,' NTRAN =',I4,4X,'*NTIPO =',I4//"
        "2X,' NNODE =',I4,4X,'*NGDLN =',I4,4X,' NMATS =',I4,4X,'*NPROP =',I4,4X,' NGAUS =',I4//"
        "2X,' NDIME =',I4,4X,'*NTENS =',I4,4X,'*NEVAB =',I4,4X,' IWRIT =',I4)",
        {S.NPNOD, S.NELEM, S.NPRES, S.NTRAN, S.NTIPO, S.NNODE, S.NGDLN, S.NMATS, S.NPROP, S.NGAUS, S.NDIME,
         S.NTENS, S.NEVAB, S.IWRIT});
    Listing("(//'ELEMENTO',2X,'PROPIEDAD',4X,'NUMERO DE NODOS')");
}

bool CheckControlCard() {
    struct Limit {
        const char* name;
        long value;
        long low, high;
        const char* meaning;
    };
    const Limit limits[] = {
        {"NPNOD", S.NPNOD, 1, kMaxDeckNumber, "NUMERO DE NODOS (UNA ECUACION POR NODO)"},
        {"NELEM", S.NELEM, 1, kMaxDeckNumber, "NUMERO DE ELEMENTOS"},
        {"NPRES", S.NPRES, 0, kMaxDeckNumber, "NUMERO DE NODOS PRESCRITOS"},
        {"NTRAN", S.NTRAN, 0, 3, "TIPO DE PROBLEMA (0 ESTACIONARIO, 1 A 3 TRANSITORIO)"},
        {"NNODE", S.NNODE, 0, kMaxElementNodes, "NUMERO DE NODOS POR ELEMENTO"},
        {"NMATS", S.NMATS, 1, kMaxDeckNumber, "NUMERO DE MATERIALES"},
        {"NDIME", S.NDIME, 1, 3, "NUMERO DE DIMENSIONES DEL ESPACIO"},
        {"NGAUS", S.NGAUS, 0, kMaxLineRule, "ORDEN DE INTEGRACION"},
    };
    for (const Limit& limit : limits) {
        if (limit.value < limit.low || limit.value > limit.high) {
            return DeckLimitStop(limit.name, limit.value, limit.low, limit.high, limit.meaning);
        }
    }
    if (IsTriangle() && S.NGAUS == 2) {
        return DeckDataStop("NGAUS", S.NGAUS, "NO HAY REGLA DE INTEGRACION DE 2 PUNTOS PARA TRIANGULOS");
    }
    // One- and three-dimensional decks know one element family each; an unknown one would be
    // integrated with whatever shape functions were computed last.
    bool known = S.NNODE == 0 || S.NDIME == 2 || (S.NDIME == 1 && (S.NNODE == 2 || S.NNODE == 3)) ||
                 (S.NDIME == 3 && S.NNODE == 20);
    if (!known) {
        return DeckDataStop(
            "NNODE", S.NNODE,
            "NO HAY ELEMENTO CON ESE NUMERO DE NODOS EN " + std::to_string(S.NDIME) + " DIMENSIONES");
    }
    return true;
}

// The tables of the deck's nodes, elements, prescribed nodes and materials, sized from the control
// card.
bool SizeDeckTables() {
    constexpr double kPerElement = sizeof(int32) * (kMaxElementNodes + 1) + sizeof(float) * kMaxElementNodes;
    constexpr double kPerNode = sizeof(float) * 4;
    constexpr double kPerPrescribed = sizeof(int32) + (sizeof(int16) + sizeof(float)) * kMaxDofs;
    const double bytes = kPerElement * S.NELEM + kPerNode * S.NPNOD + kPerPrescribed * S.NPRES +
                         sizeof(float) * kMaxProps * static_cast<double>(S.NMATS);
    return SizeTables("LAS TABLAS DE NODOS, ELEMENTOS Y MATERIALES", bytes, [] {
        S.LNODS.Size(S.NELEM);
        S.MATNO.Size(S.NELEM);
        S.ELOAD.Size(S.NELEM);
        S.COORD.Size(S.NPNOD);
        S.TOLD.Size(S.NPNOD);
        S.NOFIX.Size(S.NPRES);
        S.IFPRE.Size(S.NPRES);
        S.PRESC.Size(S.NPRES);
        S.PROPS.Size(S.NMATS);
    });
}

// ---- 4-5: elements ----------------------------------------------------------------------------

bool ReadElements() {
    std::vector<char> seen(static_cast<std::size_t>(S.NELEM) + 1, 0);
    std::vector<Field> f;
    const int first = S.NNODE < 14 ? S.NNODE : 13;
    for (int k = 1; k <= S.NELEM; ++k) {
        const long record = Channels().RecordNumber(kDeckUnit) + 1;
        if (!DeckFieldsPresent(5, 5, 1 + first) ||
            !ReadChecked("(15I5)", static_cast<std::size_t>(2 + first), f)) {
            return false;
        }
        int32 e = 0;
        if (!TakeInt(f[0], e, "ELEMENTO", 1, S.NELEM, "NUMERO DE ELEMENTO")) {
            return false;
        }
        long material = f[1].integer;
        // A negative material number stands for its absolute value, except -1, the project file's mark
        // of an element without material, which the element loop refuses with its own message.
        if (material == 0 || std::labs(material) > S.NMATS) {
            return DeckLimitStop("MATNO", material, 1, S.NMATS, OfElement("MATERIAL", e));
        }
        int32 nodes[kMaxElementNodes] = {};
        for (int a = 1; a <= first; ++a) {
            if (!TakeInt(f[static_cast<std::size_t>(1 + a)], nodes[a - 1], "NODO", 1, S.NPNOD,
                         OfElement("NODO", e))) {
                return false;
            }
        }
        if (S.NNODE >= 14) {
            if (!ReadChecked("(10X,15I5)", static_cast<std::size_t>(S.NNODE - 13), f)) {
                return false;
            }
            for (int a = 14; a <= S.NNODE; ++a) {
                if (!TakeInt(f[static_cast<std::size_t>(a - 14)], nodes[a - 1], "NODO", 1, S.NPNOD,
                             OfElement("NODO", e))) {
                    return false;
                }
            }
        }
        // A slip in a node field ("2 3 6 2") folds the element onto itself: solved, it gives a mesh
        // that the postprocessor refuses.
        for (int a = 2; a <= S.NNODE; ++a) {
            for (int b = 1; b < a; ++b) {
                if (nodes[a - 1] == nodes[b - 1]) {
                    return DeckDataStop("NODO", nodes[a - 1],
                                        "EL NODO " + std::to_string(nodes[a - 1]) +
                                            " ESTA REPETIDO EN EL ELEMENTO " + std::to_string(e) +
                                            ", REGISTRO " + std::to_string(record) + " DEL FICHERO DE DATOS");
                }
            }
        }
        S.MATNO(e) = static_cast<int32>(material);
        for (int a = 1; a <= S.NNODE; ++a) {
            S.LNODS(e, a) = nodes[a - 1];
        }
        seen[static_cast<std::size_t>(e)] = 1;
    }
    for (int e = 1; e <= S.NELEM; ++e) {
        if (!seen[static_cast<std::size_t>(e)]) {
            return DeckDataStop("ELEMENTO", e, "NO FIGURA ENTRE LOS ELEMENTOS DEL FICHERO DE DATOS");
        }
    }
    return true;
}

void EchoElements() {
    std::vector<Item> items;
    for (int e = 1; e <= S.NELEM; ++e) {
        items.assign({e, S.MATNO(e)});
        const int onFirstLine = S.NNODE < 14 ? S.NNODE : 10;
        for (int a = 1; a <= onFirstLine; ++a) {
            items.emplace_back(S.LNODS(e, a));
        }
        Listing("(1X,I5,I9,5X,10I5)", items);
        if (S.NNODE >= 14) {
            items.clear();
            for (int a = 11; a <= S.NNODE; ++a) {
                items.emplace_back(S.LNODS(e, a));
            }
            Listing("(20X,10I5)", items);
        }
    }
}

// ---- 6-7: coordinates ---------------------------------------------------------------------------

bool ReadCoordinates() {
    for (int n = 1; n <= S.NPNOD; ++n) {
        for (int d = 1; d <= 3; ++d) {
            S.COORD(n, d) = 0.0f;
        }
    }
    return ReadNumberedRows("(I5,5F10.5)", 10, S.NPNOD, S.NDIME, "NODO", "NUMERO DE NODO EN LAS COORDENADAS",
                            [](int n, int d) -> float& { return S.COORD(n, d); });
}

void EchoCoordinates() {
    Listing("(//'COORDENADAS DE PUNTOS NODALES')");
    Listing("('  NODO',7X,'X',9X,'Y',9X,'Z')");
    std::vector<Item> items;
    for (int n = 1; n <= S.NPNOD; ++n) {
        items.assign({n});
        for (int d = 1; d <= S.NDIME; ++d) {
            items.emplace_back(S.COORD(n, d));
        }
        Listing("(1X,I5,3F10.3)", items);
    }
}

// ---- 8-9: prescribed nodes ----------------------------------------------------------------------

// The project file writes the node in columns 1-5 and each value in 12 columns ("%5d   %d%12.5f"):
// the whole of both fields is read, so that the solver takes every digit the core's reader takes. The
// echo keeps the listing's own layout.
constexpr const char* kPrescribedLayout = "(I5,3X,<NGDLN>I1,<NGDLN>F12.5)";
constexpr const char* kPrescribedEcho = "(1X,I4,3X,<NGDLN>I1,<NGDLN>F10.5)";

bool ReadPrescribed() {
    std::vector<Field> f;
    for (int k = 1; k <= S.NPRES; ++k) {
        if (!DeckFieldsPresent({{1, 5}, {9, 1}, {10, 12}}) ||
            !ReadDeckPlain(kPrescribedLayout, static_cast<std::size_t>(1 + 2 * S.NGDLN), f,
                           {{"NGDLN", S.NGDLN}})) {
            return false;
        }
        if (!TakeInt(f[0], S.NOFIX(k), "NODO", 1, S.NPNOD, "NODO CON TEMPERATURA PRESCRITA")) {
            return false;
        }
        // In ascending node order, as written: a line lost and another repeated would free a node.
        if (k > 1 && S.NOFIX(k) <= S.NOFIX(k - 1)) {
            return DeckDataStop("NODO", S.NOFIX(k), "LOS NODOS PRESCRITOS DEBEN FIGURAR EN ORDEN CRECIENTE");
        }
        for (int d = 1; d <= S.NGDLN; ++d) {
            S.IFPRE(k, d) = static_cast<int16>(f[static_cast<std::size_t>(d)].integer);  // one digit
            if (!TakeReal(f[static_cast<std::size_t>(S.NGDLN + d)], S.PRESC(k, d), false)) {
                return false;
            }
        }
    }
    return true;
}

void EchoPrescribed() {
    Listing("(//'NODOS RESTRINGIDOS Y PRESCRIPCIONES')");
    Listing("('NODO',1X,'CODIGO',3X,'VALORES PRESCRITOS')");
    std::vector<Item> items;
    for (int k = 1; k <= S.NPRES; ++k) {
        items.assign({S.NOFIX(k)});
        for (int d = 1; d <= S.NGDLN; ++d) {
            items.emplace_back(S.IFPRE(k, d));
        }
        for (int d = 1; d <= S.NGDLN; ++d) {
            items.emplace_back(S.PRESC(k, d));
        }
        const Count counts[] = {{"NGDLN", S.NGDLN}};
        Listing(kPrescribedEcho, items, counts);
    }
}

// ---- 10-11: materials ---------------------------------------------------------------------------

bool ReadMaterials() {
    for (int m = 1; m <= S.NMATS; ++m) {
        for (int p = 1; p <= kMaxProps; ++p) {
            S.PROPS(m, p) = 0.0f;
        }
    }
    std::vector<double> read(static_cast<std::size_t>(S.NMATS) * static_cast<std::size_t>(S.NPROP));
    // The material number fills columns 1-5 ("%5d"), as written. A steady plane problem does not use
    // the capacity written after its four values; it is still a value of the file, held to its rules.
    const int capacity = S.NDIME == 2 && S.NTRAN == 0 ? 1 : 0;
    if (!ReadNumberedRows(
            "(I5,5E15.5)", 15, S.NMATS, S.NPROP, "MATERIAL", "NUMERO DE MATERIAL",
            [](int m, int p) -> float& { return S.PROPS(m, p); }, &read, capacity)) {
        return false;
    }
    // A conductivity of zero or below makes a singular or meaningless system that would be solved
    // without a word. The value is judged as written, as the project file's other readers judge it: a
    // positive conductivity below the 32-bit range is taken (and held as 0.0 by the computation).
    for (int m = 1; m <= S.NMATS; ++m) {
        for (int d = 1; d <= S.NDIME; ++d) {
            if (!(read[static_cast<std::size_t>(m - 1) * static_cast<std::size_t>(S.NPROP) +
                       static_cast<std::size_t>(d - 1)] > 0.0)) {
                return DeckDataStop("MATERIAL", m, "LA CONDUCTIVIDAD TERMICA DEBE SER MAYOR QUE CERO");
            }
        }
    }
    return true;
}

void EchoMaterials() {
    Listing("(//'PROPIEDADES DE LOS MATERIALES')");
    Listing("('NUMERO',7X,'PROPIEDADES')");
    std::vector<Item> items;
    const Count counts[] = {{"NDIME", S.NDIME}};
    for (int m = 1; m <= S.NMATS; ++m) {
        items.assign({m});
        for (int p = 1; p <= S.NPROP; ++p) {
            items.emplace_back(S.PROPS(m, p));
        }
        // A steady material has no capacity: its second line ends after the text "   ROc=".
        Listing("(1X,I4,<NDIME>('     K=',E15.2)/5X,' ALPHA=',E15.2,'   ROr=',E15.2,'   ROc=',E15.2/)", items,
                counts);
    }
}

// ---- 12: transient data -------------------------------------------------------------------------

// When the initial-temperature count equals the node count the deck may hold a uniform start (the
// convection head follows) or one line per node (every node has its own value). The head holds at
// most two integers within columns 1-9; a temperature line holds a real in columns 6-20.
bool NextIsInitialTemperature() {
    std::string record;
    if (Channels().PeekRecord(kDeckUnit, record) != Status::Ok) {
        return false;
    }
    for (std::size_t i = 0; i < record.size(); ++i) {
        char c = record[i];
        if (c == ' ' || c == '\t') {
            continue;
        }
        if (i >= 9 || !((c >= '0' && c <= '9') || c == '+' || c == '-')) {
            return true;
        }
    }
    return false;
}

bool ReadTransientData() {
    std::vector<Field> f;
    if (!DeckFieldsPresent(5, 15, 2) || !ReadChecked("(I5,2E15.5)", 3, f)) {
        return false;
    }
    if (!TakeInt(f[0], S.NPASOS, "NPASOS", kMin16, kMax16, "NUMERO DE PASOS DE TIEMPO") ||
        !TakeReal(f[1], S.DELTAT, true) || !TakeReal(f[2], S.ALFAT, true)) {
        return false;
    }
    if (S.IWRIT == 1) {
        Listing(
            "(1X,' NUMERO DE PASOS DE TIEMPO.....',I5/1X,' INCREMENTO DE TIEMPO..........',E15.5/"
            "1X,' ALFA DE INTEGRACION TEMPORAL..',E15.5/)",
            {S.NPASOS, S.DELTAT, S.ALFAT});
    }
    // The capacity matrix is divided by the time increment.
    if (S.DELTAT == 0.0f) {
        return DeckDataStop("DELTAT", 0,
                            "EL INCREMENTO DE TIEMPO DE UN PROBLEMA TRANSITORIO NO PUEDE SER CERO");
    }

    for (int n = 1; n <= S.NPNOD; ++n) {
        S.TOLD(n) = 0.0f;
    }
    if (!DeckFieldsPresent(5, 15, 1) || !ReadChecked("(I5,2E15.5)", 2, f)) {
        return false;
    }
    if (!TakeInt(f[0], S.NINIC, "NINIC", -kMaxDeckNumber, kMaxDeckNumber,
                 "NUMERO DE TEMPERATURAS INICIALES") ||
        !TakeReal(f[1], S.TINIC, true)) {
        return false;
    }
    bool listed = S.NINIC != S.NPNOD || NextIsInitialTemperature();
    if (!listed) {
        if (S.TINIC != 0.0f) {
            for (int n = 1; n <= S.NPNOD; ++n) {
                S.TOLD(n) = S.TINIC;
            }
        }
    } else {
        for (int k = 1; k <= S.NINIC; ++k) {
            if (!DeckFieldsPresent(5, 15, 1) || !ReadDeckPlain("(I5,2E15.5)", 2, f)) {
                return false;
            }
            int32 n = 0;
            if (!TakeInt(f[0], n, "NODO", 1, S.NPNOD, "NODO CON TEMPERATURA INICIAL") ||
                !TakeReal(f[1], S.TOLD(n), false)) {
                return false;
            }
            Listing("(1X,I5,1X,E15.5)", {n, S.TOLD(n)});
        }
    }
    if (S.IWRIT == 1) {
        Listing("(1X,'CONDICIONES INCIALES DE TEMPERATURA'/1X,'NODO   TEMP.o')");
        for (int n = 1; n <= S.NPNOD; ++n) {
            Listing("(1X,I5,1X,E15.5)", {n, S.TOLD(n)});
        }
    }
    return true;
}

// ---- 13-14: convection/radiation sides -----------------------------------------------------------

bool NodeOfElement(int e, int node) {
    for (int a = 1; a <= S.NNODE; ++a) {
        if (S.LNODS(e, a) == node) {
            return true;
        }
    }
    return false;
}

bool ReadConvectionSides() {
    std::vector<Field> f;
    // The side count fills columns 1-5 and the nodes per side 6-9 ("%5d%4d"), as written.
    if (!DeckFieldsPresent(5, 4, 1) || !ReadChecked("(I5,I4)", 2, f)) {
        return false;
    }
    if (!TakeInt(f[0], S.NCONV, "NCONV", 0, kMaxDeckNumber, "LADOS CON CONVECCION/RADIACION") ||
        !TakeInt(f[1], S.NNCON, "NNCON", 0, kMaxSideNodes, "NODOS POR LADO CON CONVECCION/RADIACION")) {
        return false;
    }
    const double sideBytes = static_cast<double>(S.NCONV) * sizeof(int32) * (kMaxSideNodes + 1);
    if (!SizeTables("LA TABLA DE LADOS CON CONVECCION/RADIACION", sideBytes, [] { S.LCONV.Size(S.NCONV); })) {
        return false;
    }
    // The side functions are those of a line (two dimensions) or of a face (three).
    const bool sideKnown =
        S.NCONV == 0 || S.NNCON == 0 || S.NDIME == 1 || (S.NDIME == 2 && (S.NNCON == 2 || S.NNCON == 3)) ||
        (S.NDIME == 3 && (S.NNCON == 3 || S.NNCON == 4 || S.NNCON == 6 || S.NNCON == 8 || S.NNCON == 9));
    if (!sideKnown) {
        return DeckDataStop(
            "NNCON", S.NNCON,
            "NO HAY LADO CON ESE NUMERO DE NODOS EN " + std::to_string(S.NDIME) + " DIMENSIONES");
    }
    if (S.IWRIT == 1) {
        Listing("(1X,'FRONTERAS CON FLUJO DE CONVECCION/RADIACION =',I4/'NUMERO DE NODOS POR FRONTERA =',I4)",
                {S.NCONV, S.NNCON});
        if (S.NCONV != 0) {
            Listing("(1X,'ELEMENTO  N O D O S')");
        }
    }
    std::vector<Item> items;
    for (int k = 1; k <= S.NCONV; ++k) {
        // One side per record: free format would take a missing value from the next line.
        if (!DeckFieldsPresent(0, 0, 0)) {
            return false;
        }
        if (Channels().ReadList(kDeckUnit, static_cast<std::size_t>(S.NNCON + 1), Item::Kind::Integer, f) !=
            Status::Ok) {
            return InputErrorStop();
        }
        const std::string side = "LADO DE CONVECCION " + std::to_string(k);
        if (!TakeInt(f[0], S.LCONV(k, 1), "ELEMENTO", 1, S.NELEM, "ELEMENTO DEL " + side)) {
            return false;
        }
        const int e = S.LCONV(k, 1);
        for (int j = 2; j <= S.NNCON + 1; ++j) {
            if (!TakeInt(f[static_cast<std::size_t>(j - 1)], S.LCONV(k, j), "NODO", 1, S.NPNOD,
                         "NODO DEL " + side)) {
                return false;
            }
            // A mixed mesh (no node lists) integrates nothing, sides included.
            if (S.NNODE > 0 && !NodeOfElement(e, S.LCONV(k, j))) {
                return DeckDataStop("NODO", S.LCONV(k, j),
                                    "DEL " + side + " NO ES UN NODO DEL ELEMENTO " + std::to_string(e));
            }
        }
        if (S.IWRIT == 1) {
            items.assign({S.LCONV(k, 1)});
            for (int j = 2; j <= S.NNCON + 1; ++j) {
                items.emplace_back(S.LCONV(k, j));
            }
            const Count counts[] = {{"NNCON", S.NNCON}};
            Listing("(3X,I4,4X,<NNCON>(I4,1X))", items, counts);
        }
    }
    return true;
}

// ---- 15: the mesh on channel 29 -----------------------------------------------------------------

// The node order of the other program's layout: corners first; a 6-node triangle becomes an 8-node
// element whose first corner stands again for the missing fourth corner and fourth mid-side.
int MeshLayoutOrder(int (&order)[kMaxElementNodes]) {
    static constexpr int kTri6[8] = {1, 3, 5, 1, 2, 4, 6, 1};
    static constexpr int kQuad[9] = {1, 3, 5, 7, 2, 4, 6, 8, 9};
    if (S.NDIME == 2 && S.NNODE == 6) {
        std::copy(kTri6, kTri6 + 8, order);
        return 8;
    }
    if (S.NDIME == 2 && (S.NNODE == 8 || S.NNODE == 9)) {
        std::copy(kQuad, kQuad + S.NNODE, order);
        return S.NNODE;
    }
    for (int a = 1; a <= S.NNODE; ++a) {
        order[a - 1] = a;
    }
    return S.NNODE;
}

void WriteMeshRecords() {
    int order[kMaxElementNodes] = {};
    const int layoutNodes = MeshLayoutOrder(order);
    const int32 control[12] = {S.NPNOD, S.NELEM, S.NPRES, S.NTRAN, S.NTIPO, layoutNodes,
                               S.NGDLN, S.NMATS, S.NGAUS, S.NDIME, S.NTENS, S.NEVAB};
    Channels().WriteRecord(kBremalUnit, {recio::Bytes(control)});

    std::vector<int32> elements;
    for (int e = 1; e <= S.NELEM; ++e) {
        elements.push_back(e);
        for (int a = 0; a < layoutNodes; ++a) {
            elements.push_back(S.LNODS(e, order[a]));
        }
        elements.push_back(S.MATNO(e));
    }
    Channels().WriteRecord(kBremalUnit, {std::as_bytes(std::span<const int32>(elements))});

    std::vector<std::byte> nodes;
    for (int n = 1; n <= S.NPNOD; ++n) {
        const int32 number = n;
        auto bytes = recio::Bytes(number);
        nodes.insert(nodes.end(), bytes.begin(), bytes.end());
        for (int d = 1; d <= S.NDIME; ++d) {
            auto coordinate = recio::Bytes(S.COORD(n, d));
            nodes.insert(nodes.end(), coordinate.begin(), coordinate.end());
        }
    }
    Channels().WriteRecord(kBremalUnit, {std::span<const std::byte>(nodes)});
}

}  // namespace

bool LEEDAT() {
    if (!ReadControlCard()) {
        return false;
    }
    EchoControlCard();
    if (!CheckControlCard() || !SizeDeckTables() || !ReadElements()) {
        return false;
    }
    if (S.IWRIT == 1) {
        EchoElements();
    }
    if (!ReadCoordinates()) {
        return false;
    }
    if (S.IWRIT == 1) {
        EchoCoordinates();
    }
    if (!ReadPrescribed()) {
        return false;
    }
    if (S.IWRIT == 1) {
        EchoPrescribed();
    }
    if (!ReadMaterials()) {
        return false;
    }
    if (S.IWRIT == 1) {
        EchoMaterials();
    }
    if (S.NTRAN > 0 && !ReadTransientData()) {
        return false;
    }
    if (!ReadConvectionSides()) {
        return false;
    }
    WriteMeshRecords();
    return true;
}

}  // namespace vindor
