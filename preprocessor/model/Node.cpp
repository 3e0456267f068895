#include "preprocessor/model/Node.h"

#include <algorithm>

#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/model/ProjectFields.h"
#include "core/draw/Viewport.h"
#include "platform/qt/DrawContext.h"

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

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

PixelRect CNode::Draw(CDrawContext* dc, const CViewport& viewport, const COndriselDoc& /*document*/,
                      const CPreQuorlSettings& settings) const {
    const QPoint p = viewport.WorldToClient(CPoint4(m_dX, m_dY, 0.0));
    const PixelRect disc{p.x() - 3, p.y() - 3, p.x() + 3, p.y() + 3};
    PixelRect covered = disc;
    if (dc && settings.On(CPreQuorlSettings::Nodes))
        dc->Ellipse(disc.left, disc.top, disc.right, disc.bottom);
    if (settings.On(CPreQuorlSettings::NodeNumbers)) {
        const int k = LabelOffset(settings.m_Font);
        PixelRect label = disc.Inflated(k, k);
        label = {label.left + k, label.top + k, label.right + k, label.bottom + k};
        if (dc)
            dc->DrawText(std::to_string(m_nNumber), label, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
        covered = Union(covered, label);
    }
    return covered;
}
