/*
 * Turns a mesh file into the contents of a document. The file is first read into a local mesh, and
 * the document is emptied and refilled only after that succeeds. Materials and nodes are made
 * before the elements, because each element arrives as a row of numbers that is then resolved
 * against both lists; the named boundaries follow from the mesh alone. Mesh indices count from 0
 * and document numbers from 1, hence the many steps of one.
 */
#include "preprocessor/model/GmshImport.h"

#include <filesystem>

#include "core/ElementTypes.h"
#include "platform/StringTable.h"
#include "preprocessor/model/OndriselDoc.h"

namespace {

constexpr unsigned kDefaultMaterialName = 43;
constexpr unsigned kImported = 148;
constexpr unsigned kDropped = 149;

// Puts the numbers into the "%s" places from left to right: "%s of %s" with {3, 12} gives "3 of
// 12". Numbers left over are ignored, and places left over stay as they are.
std::string Text(unsigned id, std::initializer_list<long long> numbers) {
    std::string text = platform::LoadString(id);
    size_t from = 0;
    for (long long number : numbers) {
        const size_t at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        const std::string value = std::to_string(number);
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

// The materials: one per physical surface in the groups' order, then one of the default name for the
// elements of none. Returns, by group index, the material number (1-based), 0 for the other groups.
std::vector<int> MakeMaterials(COndriselDoc& doc, const gmshmesh::Mesh& mesh, int& unassigned) {
    // Groups of dimensions 1, 2, 0, 2 give the numbers 0, 1, 0, 2. If some element has no group,
    // the default material follows as number 3 and is returned through unassigned.
    doc.m_Materials.clear();
    std::vector<int> numbers(mesh.groups.size(), 0);
    for (size_t g = 0; g < mesh.groups.size(); ++g) {
        if (mesh.groups[g].dimension != 2)
            continue;
        auto material = std::make_unique<CElementBib>();
        material->m_Name = gmshmesh::GroupName(mesh.groups[g]);
        material->m_nNumber = static_cast<int>(doc.m_Materials.size()) + 1;
        numbers[g] = material->m_nNumber;
        doc.m_Materials.push_back(std::move(material));
    }
    unassigned = 0;
    const bool someWithout =
        std::any_of(mesh.elements.begin(), mesh.elements.end(), [](const auto& e) { return e.group < 0; });
    // The second condition keeps the list from ending empty when the mesh has no surface group.
    // When neither holds, unassigned stays 0 and no element needs it.
    if (someWithout || doc.m_Materials.empty()) {
        auto material = std::make_unique<CElementBib>();
        material->m_Name = platform::LoadString(kDefaultMaterialName);
        material->m_nNumber = static_cast<int>(doc.m_Materials.size()) + 1;
        unassigned = material->m_nNumber;
        doc.m_Materials.push_back(std::move(material));
    }
    return numbers;
}

// Boundaries keep the coordinates of their nodes, not node numbers, so they do not depend on how
// the nodes are numbered.
void MakeNamedBoundaries(COndriselDoc& doc, const gmshmesh::Mesh& mesh) {
    doc.m_NamedBoundaries.clear();
    // Maps a group's index to its place among the boundaries, with -1 for surfaces. The loops
    // below use it unchecked, so sides and points must belong to groups that are not surfaces.
    std::vector<int> boundaryOf(mesh.groups.size(), -1);
    for (size_t g = 0; g < mesh.groups.size(); ++g) {
        if (mesh.groups[g].dimension == 2)
            continue;
        boundaryOf[g] = static_cast<int>(doc.m_NamedBoundaries.size());
        CNamedBoundary boundary;
        boundary.name = gmshmesh::GroupName(mesh.groups[g]);
        boundary.point = mesh.groups[g].dimension == 0;
        doc.m_NamedBoundaries.push_back(std::move(boundary));
    }
    const std::span<const ElementTable* const> tables = AreaElementTables();
    for (const gmshmesh::BoundarySide& side : mesh.sides) {
        const gmshmesh::AreaElement& element = mesh.elements[static_cast<size_t>(side.element)];
        const ElementTable& table = *tables[static_cast<size_t>(AreaElementPlace(element.typeCode))];
        // Sides and the node positions in the table count from 1, and a third position of 0 marks
        // a side of two nodes. A row {2, 3, 0} thus gives count 2 and reads element.nodes[1] and
        // element.nodes[2].
        const int* positions = table.sides[static_cast<size_t>(side.side - 1)];
        CNamedBoundary::SidePlace place;
        place.count = positions[2] != 0 ? 3 : 2;
        for (int k = 0; k < place.count; ++k) {
            const size_t node = static_cast<size_t>(element.nodes[static_cast<size_t>(positions[k] - 1)]);
            place.x[static_cast<size_t>(k)] = mesh.x[node];
            place.y[static_cast<size_t>(k)] = mesh.y[node];
        }
        doc.m_NamedBoundaries[static_cast<size_t>(boundaryOf[static_cast<size_t>(side.group)])]
            .sides.push_back(place);
    }
    for (const gmshmesh::BoundaryPoint& point : mesh.points) {
        const size_t node = static_cast<size_t>(point.node);
        doc.m_NamedBoundaries[static_cast<size_t>(boundaryOf[static_cast<size_t>(point.group)])]
            .nodes.push_back({mesh.x[node], mesh.y[node]});
    }
}

}  // namespace

void BuildDocumentFromMesh(COndriselDoc& doc, const gmshmesh::Mesh& mesh, const std::string& title) {
    doc.DeleteContents();
    int unassigned = 0;
    const std::vector<int> materials = MakeMaterials(doc, mesh, unassigned);

    // Nodes and elements in the mesh's order at the tail of their lists, as the editor appends them,
    // so that a renumbering keeps their numbers.
    const size_t nodeCount = mesh.x.size();
    // Slot 0 stays null because node numbers start at 1. The pointers are borrowed; the document's
    // list owns the nodes.
    std::vector<CNode*> byNumber(nodeCount + 1, nullptr);
    for (size_t n = 0; n < nodeCount; ++n) {
        auto node = std::make_unique<CNode>(mesh.x[n], mesh.y[n]);
        node->m_nNumber = static_cast<int>(n) + 1;
        byNumber[n + 1] = node.get();
        doc.m_Nodes.push_back(std::move(node));
    }
    const CNumberIndex<CNode> nodes(std::move(byNumber), 0);
    // Room for the element's number, its material's number and at most nine nodes.
    int values[2 + 9];
    for (size_t e = 0; e < mesh.elements.size(); ++e) {
        const gmshmesh::AreaElement& area = mesh.elements[e];
        std::unique_ptr<CMeshElement> element = CreateMeshElement(area.typeCode);
        values[0] = static_cast<int>(e) + 1;
        // The group of an area element must be a surface, since the table holds 0 for the others.
        values[1] = area.group >= 0 ? materials[static_cast<size_t>(area.group)] : unassigned;
        for (int k = 0; k < element->NodeCount(); ++k) values[2 + k] = area.nodes[static_cast<size_t>(k)] + 1;
        // The row has to be read before it can be resolved. The first element, on mesh nodes 0, 1,
        // 2 with material 1, has the row 1, 1, 1, 2, 3.
        element->ReadNumbers(values);
        element->ResolveNumbers(nodes, doc.m_Materials);
        doc.m_Elements.push_back(std::move(element));
    }
    MakeNamedBoundaries(doc, mesh);
    doc.m_Problem.m_Title = title;
    doc.SetPathName(std::string());
    doc.SetModifiedFlag(true);
}

bool ImportGmshFile(COndriselDoc& doc, const std::string& path, std::string& message, std::string& summary) {
    gmshmesh::Mesh mesh;
    if (!gmshmesh::ReadMesh(path, mesh, message))
        return false;
    // stem() drops the folder and only the last extension: "meshes/plate.v2.msh" gives the title
    // "plate.v2".
    BuildDocumentFromMesh(doc, mesh, std::filesystem::path(path).stem().string());
    long long curves = 0, points = 0;
    // The conditional picks the counter to raise, so each boundary counts either as a point or as
    // a curve.
    for (const CNamedBoundary& boundary : doc.m_NamedBoundaries) (boundary.point ? points : curves) += 1;
    summary =
        Text(kImported, {static_cast<long long>(mesh.x.size()), static_cast<long long>(mesh.elements.size()),
                         static_cast<long long>(doc.m_Materials.size()), curves, points});
    if (mesh.droppedNodes > 0)
        summary += "\n" + Text(kDropped, {mesh.droppedNodes});
    return true;
}
