#pragma once
// CProblema: the title and general data of the problem that the document holds.
#include "core/TaggedString.h"

class CProblema {
public:
    CProblema() = default;
    virtual ~CProblema() = default;

    int GetType() const { return m_nType; }
    // Stores a type in 0..3 and returns TRUE; any other value is refused and the type stays.
    bool SetType(int type);
    bool IsSteady() const { return m_nType == 0; }
    // Empty title, steady, every value 0.
    virtual void Reset();

    CTaggedString m_Title;
    // 0 steady "Estacionario", 1 transient, 2 transient lumped by row sums, 3 transient lumped by
    // equivalent mass.
    int m_nType = 0;
    int m_bHeatGeneration = 0;
    double m_dAlpha = 0.0;  // the integration point within the time interval
    double m_dTimeIncrement = 0.0;
    int m_nTimeSteps = 0;
    int m_nInitialCount = 0;             // K of the file, computed when it is written
    double m_dInitialTemperature = 0.0;  // the uniform initial temperature
};
