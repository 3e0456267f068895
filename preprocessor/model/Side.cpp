#include "preprocessor/model/Side.h"

#include "core/ProjectLines.h"
#include "core/TaggedString.h"
#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/ProjectFields.h"

using projectfields::After;

CSide::CSide(CMeshElement* element, int s) {
    m_pElement = element;
    m_nSideIndex = s;
    if (!element)
        return;
    m_nElementNumber = element->GetNumber();
    const std::array<int, 3> positions = element->SidePositions(s);
    for (size_t k = 0; k < 3; ++k) {
        m_pNodes[k] = positions[k] != 0 ? element->GetNode(positions[k]) : nullptr;
        m_nNodeNumbers[k] = m_pNodes[k] ? m_pNodes[k]->m_nNumber : 0;
    }
}

bool CSide::WriteLoaded(std::string& out) const {
    const int count = NodeCount();
    out += projectfields::Int(m_nElementNumber, 5, After::LineStartOrBlank);
    for (int k = count; k >= 1; --k) out += projectfields::Int(m_nNodeNumbers[static_cast<size_t>(k - 1)], 5, After::Field);
    out += '\n';
    for (int k = count; k >= 1; --k) {
        out += ' ';
        out += projectfields::Fixed(m_dValues[static_cast<size_t>(2 * (k - 1))], 9, 3, After::LineStartOrBlank);
        out += ' ';
        out += projectfields::Fixed(m_dValues[static_cast<size_t>(2 * (k - 1) + 1)], 9, 3, After::LineStartOrBlank);
        out += '\n';
    }
    return true;
}

bool CSide::WriteConvection(std::string& out) const {
    const int count = NodeCount();
    out += ' ';
    out += projectfields::Int(m_nElementNumber, 4, After::LineStartOrBlank);
    for (int k = count; k >= 1; --k) out += projectfields::Int(m_nNodeNumbers[static_cast<size_t>(k - 1)], 4, After::Field);
    out += '\n';
    return true;
}

bool CSide::TakeSideLine(const std::string& text) {
    const CTaggedString line(text);
    m_nElementNumber = line.GetTokenInt(1, kDelimiters);
    const int tokens[3] = {line.GetTokenInt(2, kDelimiters), line.GetTokenInt(3, kDelimiters),
                           line.GetTokenInt(4, kDelimiters)};
    if (m_nElementNumber == 0 || tokens[0] == 0 || tokens[1] == 0)
        return false;
    if (tokens[2] != 0)
        m_nNodeNumbers = {tokens[2], tokens[1], tokens[0]};
    else
        m_nNodeNumbers = {tokens[1], tokens[0], 0};
    return true;
}

bool CSide::ReadLoaded(CProjectLines& file, int index, int& counter) {
    m_bLinksPending = 0;
    ++counter;
    if (file.RemainingLines() < 1)
        return false;
    m_nNumber = index;
    if (!TakeSideLine(std::string(file.NextLine())))
        return false;
    const int count = NodeCount();
    // The value lines follow the header's order: the last node first.
    for (int k = count; k >= 1; --k) {
        ++counter;
        if (file.RemainingLines() < 1)
            return false;
        const CTaggedString values{std::string(file.NextLine())};
        m_dValues[static_cast<size_t>(2 * (k - 1))] = values.GetTokenDouble(1, kDelimiters);
        m_dValues[static_cast<size_t>(2 * (k - 1) + 1)] = values.GetTokenDouble(2, kDelimiters);
    }
    m_bLinksPending = 1;
    return true;
}

bool CSide::ReadConvection(CProjectLines& file, int index, int& counter) {
    m_bConvection = 1;
    m_bLinksPending = 0;
    ++counter;
    if (file.RemainingLines() < 1)
        return false;
    m_nNumber = index;
    if (!TakeSideLine(std::string(file.NextLine())))
        return false;
    m_bLinksPending = 1;
    return true;
}

bool CSide::ResolveLinks(const NodeList& nodes, const ElementList& elements) {
    if (!m_bLinksPending)
        return false;
    return ResolveLinks(CNumberIndex<CNode>(nodes, CNumberIndex<CNode>::Repeat::FirstWins),
                        CNumberIndex<CMeshElement>(elements, CNumberIndex<CMeshElement>::Repeat::FirstWins));
}

bool CSide::ResolveLinks(const CNumberIndex<CNode>& nodes, const CNumberIndex<CMeshElement>& elements) {
    if (!m_bLinksPending)
        return false;
    const int count = NodeCount();
    std::array<CNode*, 3> found{};
    for (int k = 0; k < count; ++k) {
        found[static_cast<size_t>(k)] = nodes.Find(m_nNodeNumbers[static_cast<size_t>(k)]);
        if (!found[static_cast<size_t>(k)])
            return false;
    }
    CMeshElement* element = elements.Find(m_nElementNumber);
    if (!element)
        return false;
    // The nodes must be one side of the element, read either way along it.
    for (int s = 1; s <= element->SideCount(); ++s) {
        const std::array<int, 3> positions = element->SidePositions(s);
        const int sideCount = positions[2] != 0 ? 3 : 2;
        if (sideCount != count)
            continue;
        bool forward = true;
        bool backward = true;
        for (int k = 0; k < count; ++k) {
            forward = forward && element->GetNode(positions[static_cast<size_t>(k)]) == found[static_cast<size_t>(k)];
            backward = backward &&
                       element->GetNode(positions[static_cast<size_t>(count - 1 - k)]) == found[static_cast<size_t>(k)];
        }
        if (forward || backward) {
            m_pNodes = found;
            m_pElement = element;
            m_nSideIndex = s;
            m_bLinksPending = 0;
            return true;
        }
    }
    return false;
}

bool CSide::SameNodes(const CSide& other) const { return m_nNodeNumbers == other.m_nNodeNumbers; }

void CSide::RefreshNumbers() {
    if (m_pElement)
        m_nElementNumber = m_pElement->GetNumber();
    for (size_t k = 0; k < 3; ++k) m_nNodeNumbers[k] = m_pNodes[k] ? m_pNodes[k]->m_nNumber : 0;
}
