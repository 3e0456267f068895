/*
 * Builds the element load array S.ELOAD from the deck's load section, working on the shared solver
 * state S. CARGAS clears the array, reads a title and three flags, runs the sections whose flag is
 * 1 and lists the result. Point fluxes must come first because CARPUN assigns its entries, while
 * CARGEN and CARLAD add to what is already there. The integration code keeps coordinates, shape
 * functions and the Jacobian in S.ELCOD, S.SHAPE, S.DERIV and S.DJACB, which the next element or
 * side overwrites. A false return from a section stops the sequence and leaves S.ELOAD partly
 * built.
 */
#include "solver/LoadVector.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "solver/IntegrationRule.h"
#include "solver/VindorRoutines.h"

namespace vindor {

namespace {

using recio::Count;
using recio::Field;
using recio::Item;
using recio::Status;

bool TakeReal(const Field& field, float& out) {
    // The finite test has to be made as well as the limit test: a NaN compares false with the
    // limit and would pass it. out is written only after both tests.
    if (!std::isfinite(field.real)) {
        return RuntimeErrorStop(kDeckUnit, Status::BadField);
    }
    if (std::fabs(field.real) > kLargestDeckValue) {
        return DeckValueStop(field.real);
    }
    out = DeckReal(field.real);
    return true;
}

// The last local position of node in element e, or 0.
int PositionInElement(int e, long node) {
    int position = 0;
    // The loop does not stop at the first match, so for nodes 7, 9, 9 the answer for node 9 is 3.
    // Positions count from 1, which leaves 0 free to mean absent.
    for (int a = 1; a <= S.NNODE; ++a) {
        if (S.LNODS(e, a) == node) {
            position = a;
        }
    }
    return position;
}

// The material property columns: the generation is ROr, the convection coefficient ALPHA.
int GenerationColumn() { return S.NTRAN > 0 ? S.NPROP - 1 : S.NPROP; }
// With NTRAN > 0 both columns move one place to the left: for NPROP = 5 convection is column 3 and
// generation column 4, otherwise they are 4 and 5.
int ConvectionColumn() { return S.NTRAN > 0 ? S.NPROP - 2 : S.NPROP - 1; }
// The sign of MATNO is dropped before it selects a row of PROPS, so -2 and 2 share the same
// properties.
int MaterialOf(int e) { return std::abs(S.MATNO(e)); }

// Turns the node-first COORD into the dimension-first ELCOD, in element node order. CARLAD refills
// the same columns in side order, so CARGEN makes the copy anew for its element.
void CopyElementCoordinates(int e) {
    for (int a = 1; a <= S.NNODE; ++a) {
        for (int d = 1; d <= S.NDIME; ++d) {
            S.ELCOD(d, a) = S.COORD(S.LNODS(e, a), d);
        }
    }
}

// A side is a line of 2 or 3 nodes in two dimensions and a face of the element family in three; the
// shape functions of any other side would be those of the last call.
bool SideShapeKnown(long nodeg) {
    switch (S.NDIME) {
        case 1:
            // In one dimension CARLAD calls no shape functions, so the count is limited only by
            // the size of the side arrays.
            return nodeg >= 1 && nodeg <= kMaxSideNodes;
        case 2:
            return nodeg == 2 || nodeg == 3;
        default:
            return nodeg == 3 || nodeg == 4 || nodeg == 6 || nodeg == 8 || nodeg == 9;
    }
}

// Reads one heading record, then for each side a record with the element and its nodes and one
// record of flux and temperature per node. Two sides of 3 nodes take 1 + 2 * (1 + 3) = 9 records.
bool ReadLoadedSides() {
    std::vector<Field> f;
    if (!DeckFieldsPresent(5, 5, 1) || !ReadDeckPlain("(2I5)", 2, f)) {
        return false;
    }
    const long nedge = f[0].integer;
    const long nodeg = f[1].integer;
    if (nedge < 0 || nedge > INT16_MAX) {
        return DeckLimitStop("NEDGE", nedge, 0, INT16_MAX, "NUMERO DE LADOS CON CARGA");
    }
    if (!SideShapeKnown(nodeg)) {
        return DeckDataStop(
            "NODEG", nodeg,
            "NO HAY LADO CON ESE NUMERO DE NODOS EN " + std::to_string(S.NDIME) + " DIMENSIONES");
    }
    Listing("(5X,'NUMERO DE LADOS EXPUESTOS=',I5,/,5X,'NUMERO DE NODOS EN LADO  =',I5,/,/,/)",
            {nedge, nodeg});
    Listing(
        "(1X,5X,'ELEMENTO EXPUESTO (NODOS EN NUM. GLOBAL) ',/,"
        "'FLUJO ACTUANTE ,TEMPERATURA EXTERNA, ALFA*TEMP/FLUJO')");

    // The narrowing loses nothing, since SideShapeKnown has already limited nodeg to small counts.
    const int16 n = static_cast<int16>(nodeg);
    std::vector<Item> items;
    for (long side = 1; side <= nedge; ++side) {
        if (!DeckFieldsPresent(5, 5, n) ||
            !ReadDeckPlain("(I5,<NODEG>I5)", static_cast<std::size_t>(1 + n), f, {{"NODEG", n}})) {
            return false;
        }
        const long element = f[0].integer;
        if (element < 1 || element > S.NELEM) {
            return DeckLimitStop("NEASS", element, 1, S.NELEM,
                                 "ELEMENTO DEL LADO CON CARGA " + std::to_string(side));
        }
        const int32 neass = static_cast<int32>(element);
        // The node numbers are copied out of f because the flux records below are read into the
        // same vector.
        int32 noprs[kMaxSideNodes] = {};
        items.assign({neass});
        for (int k = 1; k <= n; ++k) {
            const long node = f[static_cast<std::size_t>(k)].integer;
            if (node < 1 || node > S.NPNOD) {
                return DeckLimitStop("NOPRS", node, 1, S.NPNOD,
                                     "NODO DEL LADO CON CARGA " + std::to_string(side));
            }
            noprs[k - 1] = static_cast<int32>(node);
            items.emplace_back(noprs[k - 1]);
        }
        const Count counts[] = {{"NODEG", n}};
        Listing("(I10,5X,<NODEG>I5)", items, counts);

        const float alpha = S.PROPS(MaterialOf(neass), ConvectionColumn());
        float press[kMaxSideNodes] = {};
        for (int k = 1; k <= n; ++k) {
            float flux = 0.0f, text = 0.0f;
            if (!DeckFieldsPresent(10, 10, 1) || !ReadDeckPlain("(2F10.3)", 2, f) || !TakeReal(f[0], flux) ||
                !TakeReal(f[1], text)) {
                return false;
            }
            // A positive flux lowers the load. With alpha 5, text 20 and flux 30 the node gets 20
            // * 5 - 30 = 70.
            press[k - 1] = text * alpha - flux;
            Listing("(3F10.3)", {flux, text, press[k - 1]});
        }
        if (!CARLAD(press, neass, noprs, n)) {
            return false;
        }
    }
    return true;
}

void ListElementLoads() {
    Listing("(/,1X,5X,'FUERZAS TOTALES NODALES EQUIVALENTES ','ELEMENTALES',/)");
    std::vector<Item> items;
    for (int e = 1; e <= S.NELEM; ++e) {
        items.assign({e});
        for (int i = 1; i <= S.NEVAB; ++i) {
            items.emplace_back(S.ELOAD(e, i));
        }
        Listing("(1X,I4,5X,5E12.4,11(/,10X,5E12.4))", items);
    }
}

}  // namespace

// Each flux goes to a single element, so a node shared by several elements is not loaded more than
// once. The values are assigned, not added, which relies on CARGAS having cleared S.ELOAD and not
// yet having run the other sections.
bool CARPUN() {
    // The element a flux goes to: the last element that holds the node, at the node's last position
    // in it (a table built once: the list may name every node).
    std::vector<int> lastElement(static_cast<std::size_t>(S.NPNOD) + 1, 0);
    std::vector<int> lastPosition(static_cast<std::size_t>(S.NPNOD) + 1, 0);
    for (int e = 1; e <= S.NELEM; ++e) {
        for (int a = 1; a <= S.NNODE; ++a) {
            // The entries of LNODS index both tables, so they must lie within 0 to NPNOD before
            // this routine is called.
            const std::size_t node = static_cast<std::size_t>(S.LNODS(e, a));
            lastElement[node] = e;
            lastPosition[node] = PositionInElement(e, static_cast<long>(node));
        }
    }
    // Starting from 0 makes the ascending order test also reject a first node number of 0 or less.
    long previous = 0;
    std::vector<Field> f;
    std::vector<Item> items;
    for (;;) {
        if (!DeckFieldsPresent(5, 10, S.NGDLN) ||
            !ReadDeckPlain("(I5,5F10.3)", static_cast<std::size_t>(1 + S.NGDLN), f)) {
            return false;
        }
        const long lodpt = f[0].integer;
        // In ascending node order, as written: a repeated line is no second flux.
        if (lodpt <= previous) {
            return DeckDataStop("NODO", lodpt,
                                "LOS FLUJOS PUNTUALES DEBEN FIGURAR EN ORDEN CRECIENTE DE NODOS");
        }
        previous = lodpt;
        float point[kMaxDofs] = {};
        bool loaded = false;
        items.assign({lodpt});
        for (int d = 1; d <= S.NGDLN; ++d) {
            if (!TakeReal(f[static_cast<std::size_t>(d)], point[d - 1])) {
                return false;
            }
            loaded = loaded || point[d - 1] != 0.0f;
            items.emplace_back(point[d - 1]);
        }
        Listing("(I5,5F10.3)", items);

        // A number above NPNOD is not an error by itself. With NPNOD = 40, a record for node 45
        // with zero values ends the list, while one with a nonzero value stops the run.
        const bool numbered = lodpt >= 1 && lodpt <= S.NPNOD;
        const int element = numbered ? lastElement[static_cast<std::size_t>(lodpt)] : 0;
        const int position = numbered ? lastPosition[static_cast<std::size_t>(lodpt)] : 0;
        if (element != 0) {
            for (int d = 1; d <= S.NGDLN; ++d) {
                // The unknowns of a node are stored side by side: position 3 with NGDLN = 2 fills
                // entries 5 and 6.
                S.ELOAD(element, (position - 1) * S.NGDLN + d) = point[d - 1];
            }
        } else if (loaded) {
            // No element would carry the flux into the global system: it would be lost.
            return DeckDataStop("NODO", lodpt, "CON FLUJO PUNTUAL NO PERTENECE A NINGUN ELEMENTO");
        }
        // The list ends with the record of the last node (a closing record of value 0 when that node
        // carries no flux, which is why a zero record on a node of no element is not an error).
        if (lodpt >= S.NPNOD) {
            return true;
        }
    }
}

bool CARGEN(float q, int32 e) {
    CopyElementCoordinates(e);
    const IntegrationRule rule = ElementRule(S.NDIME, S.NNODE, S.NGAUS);
    for (int p = 0; p < rule.count; ++p) {
        const IntegrationPoint& point = rule.point[p];
        // The order matters: FUNFOR sets the shape functions and derivatives at the point, then
        // JACOBM sets DJACB, and only then can the volume weight be formed. As shape functions sum
        // to one, the nodal shares add up to q times the element's volume.
        FUNFOR(point.s, point.t, point.z, S.NDIME, S.NNODE, S.SHAPE, S.DERIV);
        if (!JACOBM(e, S.DJACB, 0)) {
            return false;
        }
        const float dvolu = S.DJACB * point.weight;
        for (int a = 1; a <= S.NNODE; ++a) {
            S.ELOAD(e, a) += q * S.SHAPE(a) * dvolu;
        }
    }
    return true;
}

// First finds every side node in the element and copies its coordinates, so a wrong node stops the
// run before any load is added. ELCOD and SHAPE then follow side order, and position leads back to
// element order: if side node 1 is the element's node 3, its share goes to ELOAD(e, 3).
bool CARLAD(const float* press, int32 e, const int32* noprs, int16 n) {
    int position[kMaxSideNodes] = {};
    for (int k = 1; k <= n; ++k) {
        position[k - 1] = PositionInElement(e, noprs[k - 1]);
        if (position[k - 1] == 0) {
            return DeckDataStop("NODO", noprs[k - 1],
                                "DEL LADO CON CARGA NO ES UN NODO DEL ELEMENTO " + std::to_string(e));
        }
        for (int d = 1; d <= S.NDIME; ++d) {
            S.ELCOD(d, k) = S.COORD(noprs[k - 1], d);
        }
    }
    // Each node's own value is multiplied by its own shape function; the values are not
    // interpolated along the side first.
    auto addAtNodes = [&](float factor) {
        for (int k = 1; k <= n; ++k) {
            S.ELOAD(e, position[k - 1]) += press[k - 1] * S.SHAPE(k) * factor;
        }
    };
    if (S.NDIME == 2) {
        for (int i = 1; i <= S.NGAUS; ++i) {
            // The side of a plane element is itself a line, hence dimension 1 here. For a straight
            // 2-node side of length 4 along x, dx = 0.5 * 4 = 2, and with weights adding to 2 each
            // node receives twice its press value.
            FUNFOR(S.POSGP(i), 0.0f, 0.0f, 1, n, S.SHAPE, S.DERIV);
            float dx = 0.0f, dy = 0.0f;
            for (int k = 1; k <= n; ++k) {
                dx += S.DERIV(1, k) * S.ELCOD(1, k);
                dy += S.DERIV(1, k) * S.ELCOD(2, k);
            }
            addAtNodes(TangentLength(dx, dy) * S.WEIGP(i));
        }
    } else if (S.NDIME == 1) {
        const float factor = 0.5f * std::fabs(S.ELCOD(1, 1) - S.ELCOD(1, n));
        for (int k = 1; k <= n; ++k) {
            S.ELOAD(e, position[k - 1]) += factor * press[k - 1];
        }
    } else {
        for (int i = 1; i <= S.NGAUS; ++i) {
            for (int j = 1; j <= S.NGAUS; ++j) {
                FUNFOR(S.POSGP(i), S.POSGP(j), 0.0f, 2, n, S.SHAPE, S.DERIV);
                // The two tangent vectors are sums over the nodes, so they must start from zero at
                // every integration point.
                float g1[3] = {}, g2[3] = {};
                for (int k = 1; k <= n; ++k) {
                    for (int d = 1; d <= 3; ++d) {
                        g1[d - 1] += S.DERIV(1, k) * S.ELCOD(d, k);
                        g2[d - 1] += S.DERIV(2, k) * S.ELCOD(d, k);
                    }
                }
                addAtNodes(FaceAreaFactor(g1, g2) * S.WEIGP(i) * S.WEIGP(j));
            }
        }
    }
    return true;
}

bool CARGAS() {
    for (int e = 1; e <= S.NELEM; ++e) {
        // Clearing is needed because the sections add to the array or write just the loaded
        // entries; loads of an earlier call would otherwise remain.
        for (int i = 1; i <= S.NEVAB; ++i) {
            S.ELOAD(e, i) = 0.0f;
        }
    }
    std::vector<Field> f;
    if (!DeckFieldsPresent(0, 0, 0) || !ReadDeckPlain("(A20)", 1, f)) {
        return false;
    }
    Listing("(/,1X,A20,/)", {f[0].text});
    // The layout has room for four numbers but three are requested.
    if (!DeckFieldsPresent(5, 5, 2) || !ReadDeckPlain("(4I5)", 3, f)) {
        return false;
    }
    const long iplod = f[0].integer, igrav = f[1].integer, iedge = f[2].integer;
    // Each flag 0 or 1: another value means another line took the flag line's place.
    for (const long flag : {iplod, igrav, iedge}) {
        if (flag != 0 && flag != 1) {
            return DeckDataStop("INDICADOR DE CARGA", flag, "DEBE SER 0 O 1");
        }
    }
    Listing(
        "(1X,'COND. DE CARGA PUNTUAL:..............',I5,/,1X,'COND. DE CARGA DE GENER. INTERNA:....',I5,/,"
        "1X,'COND. DE CALOR DISTRIBUIDO POR LADO..',I5)",
        {iplod, igrav, iedge});
    if (iplod != 0 && !CARPUN()) {
        return false;
    }
    if (igrav != 0) {
        for (int32 e = 1; e <= S.NELEM; ++e) {
            // Generation reads nothing from the deck: q comes from the element's material, and an
            // element with q = 0 is skipped without integration.
            const float q = S.PROPS(MaterialOf(e), GenerationColumn());
            if (q != 0.0f && !CARGEN(q, e)) {
                return false;
            }
        }
    }
    if (iedge != 0 && !ReadLoadedSides()) {
        return false;
    }
    ListElementLoads();
    return true;
}

}  // namespace vindor
