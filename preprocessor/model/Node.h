#pragma once
// CNode: a mesh node of the preprocessor, a numbered world point that may carry a prescribed
// temperature, a point flux and an individual initial temperature (0.0 means none). Nodes live in
// the document's node list; elements and sides borrow them.
//
// The node writes and reads its own lines of the project file:
//   coordinates        "%5d %9.5f %9.5f"   number, x, y
//   prescribed         "%5d   %d%12.5f"    number, 1 (or 0), temperature
//   point flux         "%5d %9.5g"         number, flux
//   initial temperature"%5d%15.5E"         number, temperature
// with the field rules of ProjectFields.h, and reads them back token by token (" \n\t,").
#include <string>

#include "core/TaggedString.h"
#include "preprocessor/model/ModelLists.h"
#include "preprocessor/model/SectionStorage.h"

class CDrawContext;
class COndriselDoc;
class CPreQuorlSettings;
class CViewport;
class QPoint;
class QRegion;
struct PixelRect;

// A reader makes a large file's nodes in the slots of its node section (SectionStorage.h).
class CNode : public modelstorage::CSectionObject {
public:
    CNode() = default;
    CNode(double x, double y) : m_dX(x), m_dY(y) {}
    virtual ~CNode() = default;

    int GetNumber() const { return m_nNumber; }
    void SetNumber(int number) { m_nNumber = number; }

    // --- Project-file lines: writers append one line to out and return TRUE ----------------------
    virtual bool WriteCoordinates(std::string& out) const;
    virtual bool WritePrescribed(std::string& out) const;
    virtual bool WritePointFlux(std::string& out) const;
    virtual bool WriteInitialTemperature(std::string& out) const;
    // Number = token 1, x = token 2, y = token 3; FALSE when the number reads 0. Every reader here
    // reads the tokens as Quorl's core does (core/ProjectTokens.h): FALSE for a line of more or fewer
    // tokens than its record, a token that is no number, a real the core refuses (not finite, or
    // beyond its limit).
    virtual bool ReadCoordinates(const CTaggedString& line);
    // The readers below take a line that names this node: FALSE when token 1 differs from the number.
    // Prescribed mark = (token 2 is 1), prescribed temperature = token 3.
    virtual bool ReadPrescribed(const CTaggedString& line);
    // Point flux = token 2, marked as carrying one.
    virtual bool ReadPointFlux(const CTaggedString& line);
    // Initial temperature = token 2.
    virtual bool ReadInitialTemperature(const CTaggedString& line);

    // Draws the node into dc (or, without one, only measures) and returns the client rectangle its
    // drawing covers: the disc of half-size 3 with "Nodes" (pen and brush as selected in dc), the
    // number with "NodeNumbers" in the box moved right and down by the label offset of the text font.
    PixelRect Draw(CDrawContext* dc, const CViewport& viewport, const COndriselDoc& document,
                   const CPreQuorlSettings& settings) const;

    // TRUE when the client point lies within 10 pixels of the node's pixel (the square p +- 10 with
    // its right and bottom edges left out).
    bool HitTest(const QPoint& point, const CViewport& viewport) const;
    // The area the node's drawing may cover, symbols and number included, for repainting: the
    // square p +- 9, with "NodeNumbers" that square grown and moved right and down by the label
    // offset, with a prescribed marker shown its rectangle. TRUE when the region was made.
    bool AreaRegion(const CViewport& viewport, const COndriselDoc& document,
                    const CPreQuorlSettings& settings, QRegion& region) const;
    // With inverted pixels, a line from the client point (x, y) to each boundary neighbour of the
    // node (PrevNode, NextNode) in the elements that use it; drawing it twice at the same point
    // removes it. A neighbour shared by two elements gets one line (two would cancel out). FALSE
    // when the document has no elements.
    bool DrawMoveGhost(CDrawContext& dc, const CViewport& viewport, const COndriselDoc& document, int x,
                       int y) const;

    // Appends every element of the document that uses this node; FALSE when it has no elements.
    bool CollectElements(std::vector<CMeshElement*>& elements, const COndriselDoc& document) const;

    // A node has an initial-temperature marker and an initial-temperature line when this is not 0
    // (either zero, -0.0 included, means none).
    bool HasInitialTemperature() const { return m_dInitialTemperature != 0.0; }

    int m_bPointFlux = 0;  // 1 when the node carries a point flux
    int m_nNumber = 0;     // 1-based; 0 while unnumbered
    double m_dX = 0.0;
    double m_dY = 0.0;
    double m_dPointFlux = 0.0;
    int m_bPrescribed = 0;
    double m_dPrescribedTemperature = 0.0;
    double m_dInitialTemperature = 0.0;
};

// The delimiters of every reader of the preprocessor.
inline constexpr const char* kDelimiters = " \n\t,";
