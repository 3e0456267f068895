#include "preprocessor/model/Node.h"

#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/ProjectFields.h"

using projectfields::After;

bool CNode::WriteCoordinates(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += ' ';
    out += projectfields::Fixed(m_dX, 9, 5, After::LineStartOrBlank);
    out += ' ';
    out += projectfields::Fixed(m_dY, 9, 5, After::LineStartOrBlank);
    out += '\n';
    return true;
}

bool CNode::WritePrescribed(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += m_bPrescribed ? "   1" : "   0";
    out += projectfields::Fixed(m_dPrescribedTemperature, 12, 5, After::Field);
    out += '\n';
    return true;
}

bool CNode::WritePointFlux(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += ' ';
    out += projectfields::General(m_dPointFlux, 9, 5, After::LineStartOrBlank);
    out += '\n';
    return true;
}

bool CNode::WriteInitialTemperature(std::string& out) const {
    out += projectfields::Int(m_nNumber, 5, After::LineStartOrBlank);
    out += projectfields::Exponent(m_dInitialTemperature, 15, 5, After::Field);
    out += '\n';
    return true;
}

bool CNode::ReadCoordinates(const CTaggedString& line) {
    m_nNumber = line.GetTokenInt(1, kDelimiters);
    if (m_nNumber == 0)
        return false;
    m_dX = line.GetTokenDouble(2, kDelimiters);
    m_dY = line.GetTokenDouble(3, kDelimiters);
    return true;
}

bool CNode::ReadPrescribed(const CTaggedString& line) {
    if (line.GetTokenInt(1, kDelimiters) != m_nNumber)
        return false;
    m_bPrescribed = line.GetTokenInt(2, kDelimiters) == 1 ? 1 : 0;
    m_dPrescribedTemperature = line.GetTokenDouble(3, kDelimiters);
    return true;
}

bool CNode::ReadPointFlux(const CTaggedString& line) {
    if (line.GetTokenInt(1, kDelimiters) != m_nNumber)
        return false;
    m_dPointFlux = line.GetTokenDouble(2, kDelimiters);
    m_bPointFlux = 1;
    return true;
}

bool CNode::ReadInitialTemperature(const CTaggedString& line) {
    if (line.GetTokenInt(1, kDelimiters) != m_nNumber)
        return false;
    m_dInitialTemperature = line.GetTokenDouble(2, kDelimiters);
    return true;
}

bool CNode::CollectElements(std::vector<CMeshElement*>& elements, const COndriselDoc& document) const {
    if (document.m_Elements.empty())
        return false;
    for (const auto& element : document.m_Elements) {
        if (element->UsesNode(this))
            elements.push_back(element.get());
    }
    return true;
}
