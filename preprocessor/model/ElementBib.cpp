#include "preprocessor/model/ElementBib.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "preprocessor/model/Node.h"
#include "preprocessor/model/ProjectFields.h"

namespace {

constexpr COLORREF kColours[19] = {RGB(0, 0, 127),   RGB(0, 0, 191),   RGB(0, 0, 255),   RGB(0, 63, 255),
                                   RGB(0, 127, 255), RGB(0, 191, 255), RGB(0, 255, 255), RGB(0, 255, 191),
                                   RGB(0, 255, 127), RGB(0, 255, 63),  RGB(0, 255, 0),   RGB(63, 255, 0),
                                   RGB(127, 255, 0), RGB(191, 255, 0), RGB(255, 255, 0), RGB(255, 191, 0),
                                   RGB(255, 127, 0), RGB(255, 63, 0),  RGB(255, 0, 0)};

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
    // The line is split once: a name of many words must not cost a split of the line per word.
    const std::string& text = line.Text();
    std::vector<std::string_view> tokens;
    for (size_t pos = text.find_first_not_of(kDelimiters); pos != std::string::npos;
         pos = text.find_first_not_of(kDelimiters, pos)) {
        const size_t end = std::min(text.find_first_of(kDelimiters, pos), text.size());
        tokens.emplace_back(text.data() + pos, end - pos);
        pos = end;
    }
    // Token n (from 1) alone, converted by the same rules as a token of the whole line.
    auto token = [&tokens](size_t n) {
        return CTaggedString(n <= tokens.size() ? std::string(tokens[n - 1]) : std::string());
    };
    m_nWriteNumber = 0;
    m_nReadNumber = token(1).GetTokenInt(1, kDelimiters);
    if (m_nReadNumber == 0)
        return false;
    m_nNumber = number;
    double* const values[] = {&m_dConductivityX, &m_dConductivityY, &m_dConvection, &m_dHeatGeneration,
                              &m_dDensity};
    bool readable = true;
    for (size_t k = 0; k < std::size(values); ++k) {
        *values[k] = token(2 + k).GetTokenDouble(1, kDelimiters);
        readable = readable && projectfields::Readable(*values[k]);
    }
    // The name is every word after the values, of any number, joined by single blanks.
    std::string name;
    for (size_t n = 7; n <= tokens.size(); ++n) {
        if (!name.empty())
            name += ' ';
        name += tokens[n - 1];
    }
    if (!name.empty())
        m_Name = name;
    // A value Quorl's core refuses (not finite, or beyond its limit) refuses the line.
    return readable;
}

COLORREF CElementBib::GetColor() const { return GetColor(m_nNumber); }

COLORREF CElementBib::GetColor(int number) {
    if (number < 1 || number > 19)
        return kColours[0];
    return kColours[number - 1];
}
