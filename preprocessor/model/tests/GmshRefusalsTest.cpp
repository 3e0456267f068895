// What the Gmsh mesh reader takes from small files written here by hand from the format (a quadrilateral
// and a triangle, one node that no element uses) and what it refuses, with the line or byte it names;
// and a seeded mutation loop over meshes made by gmsh, under the sanitizers.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "preprocessor/model/GmshImport.h"
#include "preprocessor/model/GmshMesh.h"
#include "preprocessor/model/tests/GmshRun.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

// Lines 1..23; the triangle 20 30 50 is clockwise, node 99 is used by no element, and the line element
// lies on the quadrilateral's lower side.
const std::vector<std::string> kSmall = {"$MeshFormat",
                                         "2.2 0 8",
                                         "$EndMeshFormat",
                                         "$PhysicalNames",
                                         "2",
                                         "1 7 \"borde\"",
                                         "2 3 \"placa\"",
                                         "$EndPhysicalNames",
                                         "$Nodes",
                                         "6",
                                         "10 0 0 0",
                                         "20 1 0 0",
                                         "30 1 1 0",
                                         "40 0 1 0",
                                         "50 2 0 0",
                                         "99 5 5 0",
                                         "$EndNodes",
                                         "$Elements",
                                         "3",
                                         "1 1 2 7 1 10 20",
                                         "2 3 2 3 1 10 20 30 40",
                                         "3 2 2 3 1 20 30 50",
                                         "$EndElements"};

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The small file with line n (1-based) replaced; an empty text takes the line out.
std::string WithLine(int n, const std::string& text) {
    std::vector<std::string> lines = kSmall;
    if (text.empty())
        lines.erase(lines.begin() + (n - 1));
    else
        lines[static_cast<size_t>(n - 1)] = text;
    return Join(lines);
}

TEST(GmshReader, TakesTheSmallMeshWithCompactNumbersTurnedElementsAndNamedGroups) {
    gmshmesh::Mesh mesh;
    std::string message;
    ASSERT_TRUE(gmshmesh::ReadMeshText(Join(kSmall), "small.msh", mesh, message)) << message;
    // Tags 10 .. 50 become nodes 0 .. 4 in ascending order; 99 is dropped.
    EXPECT_EQ(mesh.x, (std::vector<double>{0, 1, 1, 0, 2}));
    EXPECT_EQ(mesh.y, (std::vector<double>{0, 0, 1, 1, 0}));
    EXPECT_EQ(mesh.droppedNodes, 1);
    ASSERT_EQ(mesh.elements.size(), 2u);
    EXPECT_EQ(mesh.elements[0].typeCode, kElemQu4);
    EXPECT_EQ((std::vector<int>(mesh.elements[0].nodes.begin(), mesh.elements[0].nodes.begin() + 4)),
              (std::vector<int>{0, 1, 2, 3}));
    // 20 30 50 runs clockwise: turned to 20 50 30.
    EXPECT_EQ(mesh.elements[1].typeCode, kElemTri3);
    EXPECT_EQ((std::vector<int>(mesh.elements[1].nodes.begin(), mesh.elements[1].nodes.begin() + 3)),
              (std::vector<int>{1, 4, 2}));
    EXPECT_EQ(mesh.turnedElements, 1);
    ASSERT_EQ(mesh.groups.size(), 2u);
    EXPECT_EQ(mesh.groups[0].name, "borde");
    EXPECT_EQ(mesh.groups[1].name, "placa");
    ASSERT_EQ(mesh.sides.size(), 1u);
    EXPECT_EQ(mesh.sides[0].element, 0);
    EXPECT_EQ(mesh.sides[0].side, 1);

    // The document: one material named after the surface, the boundary "borde" on side 1.
    COndriselDoc doc;
    BuildDocumentFromMesh(doc, mesh, "small");
    ASSERT_EQ(doc.m_Materials.size(), 1u);
    EXPECT_EQ(doc.m_Materials[0]->m_Name.Text(), "placa");
    ASSERT_EQ(doc.m_NamedBoundaries.size(), 1u);
    EXPECT_EQ(doc.m_NamedBoundaries[0].name, "borde");
    EXPECT_FALSE(doc.NeedsRenumbering());
    const BoundaryApplied flux =
        ApplyBoundaryLoad(doc, doc.m_NamedBoundaries[0], BoundaryLoad::SideFlux, 5.0);
    EXPECT_EQ(flux.applied, 1);
    const BoundaryApplied convection =
        ApplyBoundaryLoad(doc, doc.m_NamedBoundaries[0], BoundaryLoad::Convection, 12.5, 20.0);
    EXPECT_EQ(convection.applied, 1);
    ASSERT_EQ(doc.m_LoadedSides.size(), 1u);
    ASSERT_EQ(doc.m_ConvectionSides.size(), 1u);
    // Flux and external temperature of nodes 1 and 2 of the side: the flux kept, the temperature set.
    const CSide& side = *doc.m_LoadedSides.front();
    EXPECT_EQ(side.m_dValues[0], 5.0);
    EXPECT_EQ(side.m_dValues[1], 20.0);
    EXPECT_EQ(side.m_dValues[2], 5.0);
    EXPECT_EQ(side.m_dValues[3], 20.0);
    EXPECT_EQ(doc.m_Materials[0]->m_dConvection, 12.5);
    EXPECT_EQ(side.m_nElementNumber, 1);
    EXPECT_EQ(side.m_nNodeNumbers[0], 1);
    EXPECT_EQ(side.m_nNodeNumbers[1], 2);

    // Once the element is gone, the boundary's side is counted as missing and nothing is loaded.
    doc.m_LoadedSides.clear();
    doc.m_ConvectionSides.clear();
    doc.m_Elements.pop_front();
    const BoundaryApplied gone =
        ApplyBoundaryLoad(doc, doc.m_NamedBoundaries[0], BoundaryLoad::SideFlux, 1.0);
    EXPECT_EQ(gone.applied, 0);
    EXPECT_EQ(gone.missing, 1);
    EXPECT_TRUE(doc.m_LoadedSides.empty());
}

// A point element on node 99, which no area element uses, as element 4 on line 23.
std::string LoosePoint() {
    std::vector<std::string> lines = kSmall;
    lines[18] = "4";
    lines.insert(lines.begin() + 22, "4 15 2 5 1 99");
    return Join(lines);
}

// A binary 2.2 file written here from the format: a triangle and twenty points without tags (the
// smallest records a file can hold, 8 bytes each).
std::string SmallBinary() {
    std::string text = "$MeshFormat\n2.2 1 8\n";
    auto put = [&](auto value) { text.append(reinterpret_cast<const char*>(&value), sizeof value); };
    put(std::int32_t{1});
    text += "\n$EndMeshFormat\n$Nodes\n3\n";
    const double xy[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (std::int32_t n = 1; n <= 3; ++n) {
        put(n);
        put(xy[n - 1][0]);
        put(xy[n - 1][1]);
        put(0.0);
    }
    text += "\n$EndNodes\n$Elements\n21\n";
    for (std::int32_t value : {2, 1, 0, 1, 1, 2, 3, 15, 20, 0}) put(value);
    for (std::int32_t e = 2; e <= 21; ++e) {
        put(e);
        put(std::int32_t{1 + e % 3});
    }
    text += "\n$EndElements\n";
    return text;
}

TEST(GmshReader, TakesABinaryFileOfTheSmallestRecords) {
    gmshmesh::Mesh mesh;
    std::string message;
    ASSERT_TRUE(gmshmesh::ReadMeshText(SmallBinary(), "points.msh", mesh, message)) << message;
    EXPECT_TRUE(mesh.binary);
    ASSERT_EQ(mesh.elements.size(), 1u);
    EXPECT_EQ(mesh.x.size(), 3u);
    // Cut within the points: refused at the file's end, as a byte.
    const std::string cut = SmallBinary().substr(0, SmallBinary().size() - 30);
    EXPECT_FALSE(gmshmesh::ReadMeshText(cut, "points.msh", mesh, message));
    EXPECT_EQ(message.rfind("points.msh:\n\nByte nº " + std::to_string(cut.size()) + "\n", 0), 0u) << message;
}

struct RefusalCase {
    const char* what;
    std::string text;
    std::string place;  // "Línea nº n" or "Byte nº n"
    std::string cause;  // a part of the cause's text
};

TEST(GmshReader, RefusesWholeNamingTheFileThePlaceAndTheCause) {
    std::vector<RefusalCase> cases = {
        {"unknown version", WithLine(2, "3.0 0 8"), "Línea nº 2", "no soportada: 3.0"},
        {"not a mesh", "hola\n", "Línea nº 1", "no empieza por la sección $MeshFormat"},
        {"solid element", WithLine(22, "3 4 2 3 1 20 30 50 10"), "Línea nº 22", "tridimensionales (tipo 4 "},
        {"unsupported type", WithLine(22, "3 21 2 3 1 20 30 50"), "Línea nº 22", "no soportado: 21."},
        {"mixed orders", WithLine(22, "3 9 2 3 1 20 30 50 10 40 99"), "Línea nº 22",
         "lineales y cuadráticos"},
        {"curves only",
         Join({"$MeshFormat", "2.2 0 8", "$EndMeshFormat", "$Nodes", "2", "1 0 0 0", "2 1 0 0", "$EndNodes",
               "$Elements", "1", "1 1 2 7 1 1 2", "$EndElements"}),
         "Línea nº 9", "no contiene elementos de superficie"},
        {"truncated", Join(std::vector<std::string>(kSmall.begin(), kSmall.begin() + 13)), "Línea nº 14",
         "truncado: termina antes del final de la sección $Nodes"},
        {"damaged value", WithLine(12, "20 1 x 0"), "Línea nº 12", "Dato no válido en la sección $Nodes"},
        {"unknown node", WithLine(21, "2 3 2 3 1 10 20 30 41"), "Línea nº 21",
         "El elemento 2 usa el nodo 41"},
        {"distorted", WithLine(21, "2 3 2 3 1 10 30 20 40"), "Línea nº 21",
         "El elemento 2 está distorsionado"},
        {"not a side", WithLine(20, "1 1 2 7 1 10 30"), "Línea nº 20", "La línea 1 de una curva física"},
        {"repeated node", WithLine(16, "20 5 5 0"), "Línea nº 16", "El nodo 20 figura más de una vez"},
        {"not plane", WithLine(15, "50 2 0 1"), "Línea nº 9", "no es plana"},
        {"loose point", LoosePoint(), "Línea nº 23", "El punto físico del nodo 99"},
        {"no elements section", Join(std::vector<std::string>(kSmall.begin(), kSmall.begin() + 17)),
         "Línea nº 18", "Falta la sección $Nodes o la sección $Elements"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        gmshmesh::Mesh mesh;
        std::string message;
        EXPECT_FALSE(gmshmesh::ReadMeshText(c.text, "/tmp/malla.msh", mesh, message));
        EXPECT_EQ(message.rfind("/tmp/malla.msh:\n\n" + c.place + "\n", 0), 0u) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        // Refused whole: nothing of it is kept.
        EXPECT_TRUE(mesh.x.empty());
        EXPECT_TRUE(mesh.elements.empty());
        EXPECT_TRUE(mesh.groups.empty());
    }
}

TEST(GmshReader, MeshesGmshRefusesToMakePlaneOrOfTheTakenTypesAreRefused) {
    TempFolder folder;
    const std::vector<gmshtest::MeshJob> jobs = {
        {"cube.geo", {"-3", "-format", "msh41"}, folder / "cube.msh"},
        {"plate.geo", {"-2", "-setnumber", "order", "3", "-format", "msh22"}, folder / "cubic.msh"},
        {"plate.geo", {"-2", "-format", "msh41", "-bin"}, folder / "binary.msh"},
        {"plate.geo", {"-2", "-format", "msh40"}, folder / "old.msh"},
        {"plate.geo", {"-1", "-format", "msh41"}, folder / "lines.msh"},
    };
    ASSERT_EQ(gmshtest::MakeMeshes(jobs, folder.Path()), "");
    const std::string binary = ReadFile(folder / "binary.msh");
    WriteFile(folder / "cut.msh", binary.substr(0, binary.size() / 2));
    const struct {
        fs::path file;
        std::string cause;
    } cases[] = {
        {folder / "cube.msh", "tridimensionales"},
        {folder / "cubic.msh", "Tipo de elemento de Gmsh no soportado"},
        {folder / "cut.msh", "truncado"},
        {folder / "old.msh", "Versión de formato de malla no soportada"},
        {folder / "lines.msh", "no contiene elementos de superficie"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        COndriselDoc doc;
        EnterGrid(doc, kElemQu4, 2, 1);
        std::string message, summary;
        EXPECT_FALSE(ImportGmshFile(doc, c.file.string(), message, summary));
        EXPECT_EQ(message.rfind(c.file.string() + ":\n\n", 0), 0u) << message;
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
        // The document is as it was.
        EXPECT_EQ(doc.m_Elements.size(), 2u);
    }
    // A binary file names its byte, within the file.
    gmshmesh::Mesh mesh;
    std::string message;
    ASSERT_FALSE(gmshmesh::ReadMesh((folder / "cut.msh").string(), mesh, message));
    EXPECT_NE(message.find("Byte nº " + std::to_string(binary.size() / 2)), std::string::npos) << message;
    // The whole binary file is taken.
    EXPECT_TRUE(gmshmesh::ReadMesh((folder / "binary.msh").string(), mesh, message)) << message;
    EXPECT_TRUE(mesh.binary);
}

// Seeded mutations (bytes changed, inserted, taken out, digits turned, the file cut) of small meshes
// of both versions in both encodings: every refusal names its place, and what is taken is whole
// (every element's nodes and every group index in range).
TEST(GmshReader, DamagedFilesAreRefusedOrTakenWholeUnderTheSanitizers) {
    TempFolder folder;
    std::vector<gmshtest::MeshJob> jobs;
    for (const std::string format : {"msh22", "msh41"})
        for (bool binary : {false, true})
            jobs.push_back({"annulus.geo",
                            gmshtest::AnnulusOptions(binary ? kElemQu8 : kElemTri3, 1, format, binary),
                            folder / (format + (binary ? "b" : "a") + ".msh")});
    ASSERT_EQ(gmshtest::MakeMeshes(jobs, folder.Path()), "");
    std::mt19937 random(89);
    int taken = 0, refused = 0;
    for (const gmshtest::MeshJob& job : jobs) {
        const std::string original = ReadFile(job.output);
        for (int round = 0; round < 1500; ++round) {
            std::string text = original;
            const int changes = 1 + static_cast<int>(random() % 4);
            for (int c = 0; c < changes && !text.empty(); ++c) {
                const size_t at = random() % text.size();
                switch (random() % 6) {
                    case 0:
                        text[at] = static_cast<char>(random());
                        break;
                    case 1:
                        text.insert(at, 1, static_cast<char>(random()));
                        break;
                    case 2:
                        text.erase(at, 1 + random() % 8);
                        break;
                    case 3:
                        if (text[at] >= '0' && text[at] <= '9')
                            text[at] = static_cast<char>('0' + random() % 10);
                        break;
                    case 4:
                        text.resize(at);
                        break;
                    default:
                        text[at] = "-.e\n $9"[random() % 7];
                        break;
                }
            }
            gmshmesh::Mesh mesh;
            std::string message;
            if (gmshmesh::ReadMeshText(text, "fuzz.msh", mesh, message)) {
                ++taken;
                const int nodes = static_cast<int>(mesh.x.size());
                for (const auto& element : mesh.elements)
                    for (int k = 0; k < FindMeshElementType(element.typeCode)->nodeCount; ++k)
                        ASSERT_TRUE(element.nodes[static_cast<size_t>(k)] >= 0 &&
                                    element.nodes[static_cast<size_t>(k)] < nodes);
                for (const auto& side : mesh.sides)
                    ASSERT_TRUE(side.group >= 0 && side.group < static_cast<int>(mesh.groups.size()));
                for (const auto& point : mesh.points) ASSERT_TRUE(point.node >= 0 && point.node < nodes);
            } else {
                ++refused;
                ASSERT_TRUE(message.rfind("fuzz.msh:\n\nLínea nº ", 0) == 0 ||
                            message.rfind("fuzz.msh:\n\nByte nº ", 0) == 0)
                    << message;
                ASSERT_TRUE(mesh.elements.empty());
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(taken + refused, 5999);
}

}  // namespace
