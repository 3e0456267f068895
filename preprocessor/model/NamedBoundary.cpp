/*
 * Finds the nodes and element sides that now stand at a boundary's stored positions and writes one
 * load into them. ApplyBoundaryLoad hands temperatures and point fluxes to OnNodes, side fluxes
 * and convection to OnSides. Both build their maps keyed by place afresh from the document at each
 * call, so no lookup outlives an edit. Coordinates must match exactly: a node moved even slightly
 * no longer matches and its side or point is counted as missing.
 */
#include "preprocessor/model/NamedBoundary.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "preprocessor/model/OndriselDoc.h"

namespace {

// A node's place, compared exactly: the boundary took its positions from the very nodes it names.
using Place = std::pair<double, double>;

// With two nodes at one place, emplace keeps the earlier in list order; the later one never
// receives a load from here.
std::map<Place, CNode*> NodesByPlace(const COndriselDoc& doc) {
    std::map<Place, CNode*> nodes;
    for (const auto& node : doc.m_Nodes) nodes.emplace(Place{node->m_dX, node->m_dY}, node.get());
    return nodes;
}

// The sides of the document's elements by the places of their nodes 1, 2 (, 3).
struct SideKey {
    // A two-node side leaves the third place at (0, 0) in the stored key and in the element's key
    // alike, so the two compare equal. The order of places counts: a side from A to B does not
    // match one from B to A.
    std::array<Place, 3> places{};
    bool operator<(const SideKey& other) const { return places < other.places; }
};

std::map<SideKey, std::pair<CMeshElement*, int>> SidesByPlace(const COndriselDoc& doc,
                                                              const CNamedBoundary& boundary) {
    // Only the places the boundary asks for are kept, so the result stays small however many
    // elements are walked.
    std::set<SideKey> wanted;
    for (const CNamedBoundary::SidePlace& side : boundary.sides) {
        SideKey key;
        for (int k = 0; k < side.count; ++k)
            key.places[static_cast<size_t>(k)] = {side.x[static_cast<size_t>(k)],
                                                  side.y[static_cast<size_t>(k)]};
        wanted.insert(key);
    }
    std::map<SideKey, std::pair<CMeshElement*, int>> sides;
    for (const auto& element : doc.m_Elements) {
        for (int s = 1; s <= element->SideCount(); ++s) {
            const std::array<int, 3> positions = element->SidePositions(s);
            SideKey key;
            bool whole = true;
            // Position 0 ends a side of two nodes early. A position without a node makes the side
            // not whole, and it can then match nothing.
            for (size_t k = 0; k < 3 && positions[k] != 0; ++k) {
                const CNode* node = element->GetNode(positions[k]);
                if (!node) {
                    whole = false;
                    break;
                }
                key.places[k] = {node->m_dX, node->m_dY};
            }
            if (whole && wanted.count(key))
                sides.emplace(key, std::make_pair(element.get(), s));
        }
    }
    return sides;
}

// The side of the list on the same nodes, or null.
CSide* SameSide(SideList& list, const CSide& side) {
    for (auto& other : list)
        if (other->m_pNodes == side.m_pNodes && other->m_pElement == side.m_pElement)
            return other.get();
    return nullptr;
}

// Returns the list's side on the same nodes and element, or appends a new one, so repeating a load
// changes the existing side instead of adding a second. The candidate is built first because the
// comparison needs its m_pNodes; when a match exists it is simply dropped.
CSide& TakeSide(SideList& list, CMeshElement* element, int s, bool convection) {
    auto side = std::make_unique<CSide>(element, s);
    side->m_bConvection = convection ? 1 : 0;
    if (CSide* existing = SameSide(list, *side))
        return *existing;
    // Counted before the push, so the first side of an empty list gets number 1.
    side->m_nNumber = static_cast<int>(list.size()) + 1;
    list.push_back(std::move(side));
    return *list.back();
}

BoundaryApplied OnNodes(COndriselDoc& doc, const CNamedBoundary& boundary, BoundaryLoad load, double value) {
    BoundaryApplied result;
    const std::map<Place, CNode*> nodes = NodesByPlace(doc);
    // Neighbouring sides share nodes: sides A-B and B-C give three applied nodes, not four, since
    // B is taken once.
    std::set<CNode*> taken;
    auto take = [&](const Place& place) {
        const auto it = nodes.find(place);
        if (it == nodes.end()) {
            ++result.missing;
            return;
        }
        CNode* node = it->second;
        if (!taken.insert(node).second)
            return;
        if (load == BoundaryLoad::PointFlux) {
            node->m_bPointFlux = 1;
            node->m_dPointFlux = value;
        } else {
            node->m_bPrescribed = 1;
            node->m_dPrescribedTemperature = value;
        }
        ++result.applied;
    };
    for (const auto& point : boundary.nodes) take({point[0], point[1]});
    if (load == BoundaryLoad::Temperature) {
        // A side whose nodes are gone is counted once, not once per node.
        const auto sides = SidesByPlace(doc, boundary);
        for (const CNamedBoundary::SidePlace& side : boundary.sides) {
            SideKey key;
            for (int k = 0; k < side.count; ++k)
                key.places[static_cast<size_t>(k)] = {side.x[static_cast<size_t>(k)],
                                                      side.y[static_cast<size_t>(k)]};
            // The whole side is looked up before any of its nodes is taken, so a side the mesh has
            // lost loads none of them, even those still standing.
            if (!sides.count(key)) {
                ++result.missing;
                continue;
            }
            for (int k = 0; k < side.count; ++k) take(key.places[static_cast<size_t>(k)]);
        }
    }
    return result;
}

BoundaryApplied OnSides(COndriselDoc& doc, const CNamedBoundary& boundary, BoundaryLoad load, double value,
                        double second) {
    BoundaryApplied result;
    const auto sides = SidesByPlace(doc, boundary);
    std::set<CElementBib*> materials;
    for (const CNamedBoundary::SidePlace& place : boundary.sides) {
        SideKey key;
        for (int k = 0; k < place.count; ++k)
            key.places[static_cast<size_t>(k)] = {place.x[static_cast<size_t>(k)],
                                                  place.y[static_cast<size_t>(k)]};
        const auto it = sides.find(key);
        if (it == sides.end()) {
            ++result.missing;
            continue;
        }
        CMeshElement* element = it->second.first;
        const int s = it->second.second;
        CSide& loaded = TakeSide(doc.m_LoadedSides, element, s, false);
        // Values per node: flux, then external temperature.
        for (int k = 0; k < 3; ++k) {
            // Flux goes to slots 0, 2 and 4, external temperature to 1, 3 and 5. The other three
            // slots are left alone, which is how a side keeps its other value. All three pairs are
            // set for a two-node side too.
            if (load == BoundaryLoad::SideFlux)
                loaded.m_dValues[static_cast<size_t>(2 * k)] = value;
            else
                loaded.m_dValues[static_cast<size_t>(2 * k + 1)] = second;
        }
        if (load == BoundaryLoad::Convection) {
            TakeSide(doc.m_ConvectionSides, element, s, true);
            if (CElementBib* material = element->GetMaterial())
                materials.insert(material);
        }
        ++result.applied;
    }
    // The coefficient belongs to the material, so it also changes for elements of that material
    // away from the boundary. The set holds each material once.
    for (CElementBib* material : materials) material->m_dConvection = value;
    // Runs once after the loop, when all side values are in place.
    if (result.applied > 0)
        doc.RecomputeSideLoadReference();
    return result;
}

}  // namespace

BoundaryApplied ApplyBoundaryLoad(COndriselDoc& doc, const CNamedBoundary& boundary, BoundaryLoad load,
                                  double value, double second) {
    const bool onNodes = load == BoundaryLoad::Temperature || load == BoundaryLoad::PointFlux;
    const BoundaryApplied result =
        onNodes ? OnNodes(doc, boundary, load, value) : OnSides(doc, boundary, load, value, second);
    if (result.applied > 0)
        doc.SetModifiedFlag(true);
    return result;
}
