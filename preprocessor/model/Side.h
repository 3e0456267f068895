#pragma once
// CSide: one side of an element carrying a boundary condition: a loaded side (flux and external
// temperature at each of its nodes) or a convection/radiation side. A side borrows its nodes and
// element from the document's lists and also keeps their numbers: a side read from a file knows them
// by number only until ResolveLinks finds them.
//
// Node 1 .. node 3 follow the element's order along the side (node 2 of a 3-node side is the midside
// node); the file lists them the other way round, last node first:
//   loaded side       "%5d%5d%5d[%5d]" element, node 3 (of a 3-node side), node 2, node 1, then one
//                     " %9.3f %9.3f" line (flux, external temperature) per node in that order
//   convection side   " %4d%4d%4d[%4d]" element, then the nodes in the same order
#include <QPolygon>
#include <array>
#include <string>
#include <utility>

#include "preprocessor/model/ModelLists.h"

class CDrawContext;
class COndriselDoc;
class CPoint4;
class CPreQuorlSettings;
class CViewport;
class QPoint;
class QRegion;
class CProjectLines;

class CSide {
public:
    CSide() = default;
    // The side s of an element (1-based, by the element's side table); another s leaves it without
    // nodes. The numbers are copied from the element and its nodes.
    CSide(CMeshElement* element, int s);
    virtual ~CSide() = default;

    int GetNumber() const { return m_nNumber; }
    // 2 or 3 nodes.
    int NodeCount() const { return m_nNodeNumbers[2] != 0 || m_pNodes[2] ? 3 : 2; }

    // --- Project file --------------------------------------------------------------------------
    virtual bool WriteLoaded(std::string& out) const;
    // Reads the header line and one value line per node (counter raised per line), by the tokens
    // Quorl's core reads; FALSE when a line is not the record it should be (the element or node 1
    // or 2 reads 0, a token is no number or one too many), a value is one the core refuses (not
    // finite, or beyond its limit: tooLarge then says which), or the file ends. Links are then pending.
    virtual bool ReadLoaded(CProjectLines& file, int index, int& counter, bool* tooLarge = nullptr);
    // ReadLoaded in its two steps, so that a reader may check the side line before its values: the
    // side line given, then the value lines read from file.
    bool TakeSideLine(const std::string& line);
    bool ReadLoadedValues(CProjectLines& file, int& counter, bool* tooLarge = nullptr);
    virtual bool WriteConvection(std::string& out) const;
    virtual bool ReadConvection(CProjectLines& file, int index, int& counter);

    // Finds the nodes and the element by their numbers when links are pending. TRUE when the side's
    // two or three nodes and its element were found, and they are a side of that element in either
    // direction (whose index the side then takes); the mark is then cleared.
    bool ResolveLinks(const NodeList& nodes, const ElementList& elements);
    bool ResolveLinks(const CNumberIndex<CNode>& nodes, const CNumberIndex<CMeshElement>& elements);
    // TRUE when the three node numbers are equal position by position.
    bool SameNodes(const CSide& other) const;
    // Takes the numbers of its element and nodes again (after they were renumbered).
    void RefreshNumbers();

    // --- Drawing -------------------------------------------------------------------------------------
    // The side's band: for each segment (node 1 to 2, and 2 to 3 of a 3-node side) the outline P, P',
    // Q', Q on the left of P -> Q (a convection side's outside its element), 0.05 reference lengths
    // deep (divided by the side-load reference),
    // and zigzags at its stations clipped to the band's region; in "DistrLoad" for a loaded side and
    // "DistrLoadTan" for a convection side. FALSE without dc, without node 1 or 2, or when the
    // side-load reference is 0. A segment whose two nodes coincide has no band.
    bool Draw(CDrawContext* dc, const CViewport& viewport, const COndriselDoc& document,
              const CPreQuorlSettings& settings) const;
    // The region (client pixels, alternate filling) of the band of the segment P -> Q: the band
    // widened by a tenth and stretched along the side. FALSE when it has none (coincident nodes, a
    // side-load reference or reference length of 0).
    static bool BandRegion(const CPoint4& P, const CPoint4& Q, const CViewport& viewport,
                           const COndriselDoc& document, QRegion& region);

    // --- Picking -------------------------------------------------------------------------------------
    // The pick region (client pixels): on the side of the segment away from the band, the
    // quadrilateral P + 0.1 d, P + w n, Q + w n, Q - 0.1 d with d = Q - P, n the unit normal to the
    // right of P -> Q and w = 1.2 x the world length of 24 pixels for node 1 -> 2; for a 3-node side
    // the segment 2 -> 3 adds the same with w = 1.1 x that length. FALSE when it has none (w of 0,
    // node 1 or 2 missing, all its segments without length).
    bool PickRegion(const CViewport& viewport, QRegion& region) const;
    // The pick region's quadrilaterals (one per segment that has one, from quads[0]); their count.
    int PickQuads(const CViewport& viewport, std::array<QPolygon, 2>& quads) const;
    // TRUE when the client point lies in the pick region (tested against its quadrilaterals, so that
    // a pick costs the same at any zoom).
    bool HitTest(const QPoint& point, const CViewport& viewport) const;
    // The area the side's drawing and picking cover, for repainting: its band regions united with
    // its pick region. FALSE without node 1 or 2, with a side-load reference of 0, or when a band
    // has no region.
    bool AreaRegion(QRegion& region, const CViewport& viewport, const COndriselDoc& document) const;

    int m_bLinksPending = 0;
    int m_nNumber = 0;
    int m_nElementNumber = 0;
    std::array<int, 3> m_nNodeNumbers{};
    int m_nSideIndex = 0;
    // Flux and external temperature of node 1, of node 2, of node 3.
    std::array<double, 6> m_dValues{};
    std::array<CNode*, 3> m_pNodes{};
    CMeshElement* m_pElement = nullptr;
    int m_bConvection = 0;

private:
    // Segment k (0: node 1 to 2, 1: node 2 to 3) as its band is drawn: a convection side's is turned
    // where its band would lie inside its element.
    std::pair<CPoint4, CPoint4> BandSegment(int k, const COndriselDoc& document) const;
};
