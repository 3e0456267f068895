#include "preprocessor/model/MeshIndex.h"

#include <cmath>
#include <limits>

#include "preprocessor/model/MeshElement.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/OndriselDoc.h"

double OutlineArea(const CMeshElement& element) {
    const int n = element.BoundaryCount();
    double twice = 0.0;
    for (int k = 1; k <= n; ++k) {
        const CNode* a = element.GetNode(k);
        const CNode* b = element.GetNode(k % n + 1);
        if (!a || !b)
            return 0.0;
        twice += a->m_dX * b->m_dY - b->m_dX * a->m_dY;
    }
    return 0.5 * std::fabs(twice);
}

CMeshIndex::CMeshIndex(const COndriselDoc& doc) : m_nEditCount(doc.EditCount()) {
    std::vector<CBoxIndex::Box> boxes;
    boxes.reserve(doc.m_Elements.size());
    m_Elements.reserve(doc.m_Elements.size());
    for (const auto& element : doc.m_Elements) AddElement(element.get(), &boxes);
    m_ElementBoxes.Build(std::move(boxes));
    std::vector<CBoxIndex::Box> points;
    points.reserve(doc.m_Nodes.size());
    m_Nodes.reserve(doc.m_Nodes.size());
    for (const auto& node : doc.m_Nodes) AddNode(node.get(), &points);
    m_NodePoints.Build(std::move(points));
}

void CMeshIndex::AddElement(CMeshElement* element, std::vector<CBoxIndex::Box>* boxes) {
    const int position = static_cast<int>(m_Elements.size());
    m_Elements.push_back(element);
    if (!element->Type().madeNodes.empty())
        m_Curved.push_back(position);
    if (element->IsPending())
        m_Pending.push_back(position);
    if (element->IsComplete()) {
        m_dArea += OutlineArea(*element);
        ++m_nComplete;
    }
    const double none = std::numeric_limits<double>::quiet_NaN();
    CBoxIndex::Box box{none, none, none, none};
    if (element->IsComplete() && !element->IsPending()) {
        double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
        bool whole = true;
        for (int k = 1; k <= element->BoundaryCount() && whole; ++k) {
            const CNode* node = element->GetNode(k);
            whole = node != nullptr;
            if (whole) {
                x0 = std::min(x0, node->m_dX), x1 = std::max(x1, node->m_dX);
                y0 = std::min(y0, node->m_dY), y1 = std::max(y1, node->m_dY);
            }
        }
        if (whole)
            box = {x0, y0, x1, y1};
    }
    if (boxes)
        boxes->push_back(box);
    else
        m_ElementBoxes.Append(box);
}

void CMeshIndex::AddNode(CNode* node, std::vector<CBoxIndex::Box>* points) {
    m_Nodes.push_back(node);
    const CBoxIndex::Box point{node->m_dX, node->m_dY, node->m_dX, node->m_dY};
    if (points)
        points->push_back(point);
    else
        m_NodePoints.Append(point);
}

bool CMeshIndex::Holds(const COndriselDoc& doc) const {
    return doc.EditCount() == m_nEditCount && doc.m_Elements.size() == m_Elements.size() &&
           doc.m_Nodes.size() == m_Nodes.size() &&
           (m_Elements.empty() || doc.m_Elements.back().get() == m_Elements.back()) &&
           (m_Nodes.empty() || doc.m_Nodes.back().get() == m_Nodes.back());
}

void CMeshIndex::TakeAppended(const COndriselDoc& doc) {
    auto element = doc.m_Elements.end();
    for (size_t k = m_Elements.size(); k < doc.m_Elements.size(); ++k) --element;
    for (; element != doc.m_Elements.end(); ++element) AddElement(element->get(), nullptr);
    auto node = doc.m_Nodes.end();
    for (size_t k = m_Nodes.size(); k < doc.m_Nodes.size(); ++k) --node;
    for (; node != doc.m_Nodes.end(); ++node) AddNode(node->get(), nullptr);
    m_nEditCount = doc.EditCount();
}

void CMeshIndex::ElementsNear(double x0, double y0, double x1, double y1, std::vector<int>& positions) const {
    m_ElementBoxes.Query(x0, y0, x1, y1, positions);
}

void CMeshIndex::NodesNear(double x0, double y0, double x1, double y1, std::vector<int>& positions) const {
    m_NodePoints.Query(x0, y0, x1, y1, positions);
}
