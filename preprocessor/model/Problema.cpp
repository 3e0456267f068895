/*
 * Guards the problem type against values outside 0..3 and returns the whole record to an empty
 * steady problem.
 */
#include "preprocessor/model/Problema.h"

bool CProblema::SetType(int type) {
    if (type < 0 || type > 3)
        return false;
    m_nType = type;
    return true;
}

void CProblema::Reset() {
    m_Title = "";
    m_nType = 0;
    m_bHeatGeneration = 0;
    m_dAlpha = 0.0;
    m_dTimeIncrement = 0.0;
    m_nTimeSteps = 0;
    m_nInitialCount = 0;
    m_dInitialTemperature = 0.0;
}
