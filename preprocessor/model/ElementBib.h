#pragma once
// CElementBib: one material of the problem. The document holds its materials in an array, in number
// order; elements borrow a pointer. Its line of the project file is
//   "%5d%15.5g%15.5g%15.5g%15.5g%15.5g" + 16 blanks + the name
// (write number, conductivity x, conductivity y, convection/radiation coefficient, internal heat
// generation, density); the name is the rest of the line, its words joined by single blanks.
#include <string>

#include "core/TaggedString.h"
#include "platform/DrawTypes.h"

class CTaggedString;

class CElementBib {
public:
    CElementBib() = default;
    virtual ~CElementBib() = default;

    // Without out, only stores number as the write number; with it, also appends the line.
    bool WriteLine(std::string* out, int number);
    // Clears the write number and reads a line; FALSE when its material number reads 0 or a value
    // is one Quorl's core refuses (not finite, or beyond its limit). The material takes number as
    // its number. An empty name on the line keeps the name it has.
    bool ReadLine(const CTaggedString& line, int number);

    // Fill colour of the elements of this material when they are drawn in material colours: a table
    // of 19 colours from dark blue to red, by number (entry 1 outside 1..19).
    COLORREF GetColor() const;
    static COLORREF GetColor(int number);

    int m_nNumber = 1;
    CTaggedString m_Name;
    int m_nWriteNumber = 0;
    int m_nReadNumber = 0;
    double m_dConductivityX = 2.0;
    double m_dConductivityY = 2.0;
    double m_dConvection = 1.0;      // convection/radiation coefficient
    double m_dHeatGeneration = 1.0;  // internal heat generation
    double m_dDensity = 2.4;
    int m_bInUse = 0;  // set when an element takes the material; recomputed only by renumbering
};
