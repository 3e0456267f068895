#include "preprocessor/model/ElementBib.h"

#include "preprocessor/model/Node.h"
#include "preprocessor/model/ProjectFields.h"

namespace {

constexpr COLORREF kColors[19] = {
    RGB(0, 0, 127),   RGB(0, 0, 191),   RGB(0, 0, 255),   RGB(0, 63, 255),  RGB(0, 127, 255),
    RGB(0, 191, 255), RGB(0, 255, 255), RGB(0, 255, 191), RGB(0, 255, 127), RGB(0, 255, 63),
    RGB(0, 255, 0),   RGB(63, 255, 0),  RGB(127, 255, 0), RGB(191, 255, 0), RGB(255, 255, 0),
    RGB(255, 191, 0), RGB(255, 127, 0), RGB(255, 63, 0),  RGB(255, 0, 0)};

}  // namespace

bool CElementBib::WriteLine(std::string* out, int number) {
    using projectfields::After;
    m_nWriteNumber = number;
    if (!out)
        return true;
    *out += projectfields::Int(number, 5, After::LineStartOrBlank);
    for (double value : {m_dConductivityX, m_dConductivityY, m_dConvection, m_dHeatGeneration, m_dDensity})
        *out += projectfields::General(value, 15, 5, After::Field);
    *out += std::string(16, ' ');
    *out += m_Name.Text();
    *out += '\n';
    return true;
}

bool CElementBib::ReadLine(const CTaggedString& line, int number) {
    m_nWriteNumber = 0;
    m_nReadNumber = line.GetTokenInt(1, kDelimiters);
    if (m_nReadNumber == 0)
        return false;
    m_nNumber = number;
    m_dConductivityX = line.GetTokenDouble(2, kDelimiters);
    m_dConductivityY = line.GetTokenDouble(3, kDelimiters);
    m_dConvection = line.GetTokenDouble(4, kDelimiters);
    m_dHeatGeneration = line.GetTokenDouble(5, kDelimiters);
    m_dDensity = line.GetTokenDouble(6, kDelimiters);
    // The name is every word after the values, of any number, joined by single blanks.
    std::string name;
    for (int n = 7;; ++n) {
        const CTaggedString word = line.GetToken(n, kDelimiters);
        if (word.IsEmpty())
            break;
        if (!name.empty())
            name += ' ';
        name += word.Text();
    }
    if (!name.empty())
        m_Name = name;
    return true;
}

COLORREF CElementBib::GetColor() const { return GetColor(m_nNumber); }

COLORREF CElementBib::GetColor(int number) {
    if (number < 1 || number > 19)
        return kColors[0];
    return kColors[number - 1];
}
