// The import of meshes made by the Gmsh mesher itself from the .geo files of tests/data.
//
// Where the expected numbers come from:
//  - counts: annulus.geo meshes each quarter as a grid of n x 2n cells, so with n = 2 the annulus
//    has 2 x 16 cells: 32 quadrilaterals or 64 triangles; 3 x 16 = 48 corner nodes, and for the
//    quadratic types 5 x 32 = 160 nodes (TRI6, QU9) or 160 - 32 cell centres = 128 (QU8); each circle
//    carries 16 sides; the point "eje" is the node at (100, 0);
//  - the temperatures: the annulus 100 <= r <= 200 held at 100 inside and 0 outside conducts as
//    T(r) = 100 (1 - ln(r / 100) / ln 2), the closed form of the radial Laplace equation;
//  - orientation: the signed area of each element's corner polygon (the shoelace formula) is
//    positive, counted apart from the reader's own Jacobian test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "core/Assembly.h"
#include "core/ElementTypes.h"
#include "core/tests/OpenProblem.h"
#include "platform/MessageBox.h"
#include "preprocessor/model/GmshImport.h"
#include "preprocessor/model/GmshMesh.h"
#include "preprocessor/model/tests/GmshRun.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;
using gmshtest::AnnulusOptions;
using gmshtest::MakeMeshes;
using gmshtest::MeshJob;

constexpr int kTypes[] = {kElemTri3, kElemTri6, kElemQu4, kElemQu8, kElemQu9};

double Exact(double x, double y) {
    return 100.0 * (1.0 - std::log(std::hypot(x, y) / 100.0) / std::log(2.0));
}

const CNamedBoundary* Boundary(const COndriselDoc& doc, const std::string& name) {
    for (const CNamedBoundary& boundary : doc.m_NamedBoundaries)
        if (boundary.name == name)
            return &boundary;
    return nullptr;
}

// The annulus held at 100 inside and 0 outside, written as a project file and solved by the core as
// Quorl solves it; the nodal temperatures by node number - 1.
std::vector<double> SolveAnnulus(const gmshmesh::Mesh& mesh, const fs::path& project) {
    COndriselDoc doc;
    BuildDocumentFromMesh(doc, mesh, "anillo");
    const CNamedBoundary* inner = Boundary(doc, "interior");
    const CNamedBoundary* outer = Boundary(doc, "exterior");
    if (!inner || !outer) {
        ADD_FAILURE() << "no named boundaries";
        return {};
    }
    EXPECT_EQ(ApplyBoundaryLoad(doc, *inner, BoundaryLoad::Temperature, 100.0).missing, 0);
    EXPECT_EQ(ApplyBoundaryLoad(doc, *outer, BoundaryLoad::Temperature, 0.0).missing, 0);
    if (!doc.WriteText(project.string())) {
        ADD_FAILURE() << "not written: " << project;
        return {};
    }
    auto problem = testprojects::OpenProblem(project);
    if (!problem)
        return {};
    CSteadySystem system;
    if (!SolveSteady(*problem, system)) {
        ADD_FAILURE() << "not solved: " << project;
        return {};
    }
    std::vector<double> T(mesh.x.size());
    for (size_t n = 0; n < T.size(); ++n) T[n] = problem->vU(static_cast<int>(n) + 1);
    return T;
}

double SignedCornerArea(const gmshmesh::Mesh& mesh, const gmshmesh::AreaElement& element) {
    const bool triangle = element.typeCode == kElemTri3 || element.typeCode == kElemTri6;
    const int corners = triangle ? 3 : 4;
    const int step = element.typeCode == kElemTri3 || element.typeCode == kElemQu4 ? 1 : 2;
    double area = 0.0;
    for (int c = 0; c < corners; ++c) {
        const size_t a = static_cast<size_t>(element.nodes[static_cast<size_t>(c * step)]);
        const size_t b = static_cast<size_t>(element.nodes[static_cast<size_t>(((c + 1) % corners) * step)]);
        area += mesh.x[a] * mesh.y[b] - mesh.x[b] * mesh.y[a];
    }
    return area / 2.0;
}

struct Errors {
    double maxNodal = 0.0;
    double l2 = 0.0;
};

// The nodal maximum and the L2 norm of T_h - T over the mesh, the integral by a 4 x 4 Gauss rule of
// its own (collapsed onto the triangles), finer than the elements' rules.
Errors ErrorsOf(const gmshmesh::Mesh& mesh, const std::vector<double>& T) {
    Errors errors;
    for (size_t n = 0; n < T.size(); ++n)
        errors.maxNodal = std::max(errors.maxNodal, std::fabs(T[n] - Exact(mesh.x[n], mesh.y[n])));
    constexpr double s[4] = {-0.8611363115940526, -0.3399810435848563, 0.3399810435848563,
                             0.8611363115940526};
    constexpr double w[4] = {0.3478548451374538, 0.6521451548625461, 0.6521451548625461, 0.3478548451374538};
    const auto tables = AreaElementTables();
    double sum = 0.0;
    for (const gmshmesh::AreaElement& element : mesh.elements) {
        const ElementTable& table = *tables[static_cast<size_t>(AreaElementPlace(element.typeCode))];
        const bool triangle = element.typeCode == kElemTri3 || element.typeCode == kElemTri6;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                double xi = s[i], eta = s[j], weight = w[i] * w[j];
                if (triangle) {
                    xi = (1.0 + s[i]) / 2.0;
                    eta = (1.0 - xi) * (1.0 + s[j]) / 2.0;
                    weight *= (1.0 - xi) / 8.0;
                }
                double N[9], dXi[9], dEta[9];
                table.areaShape(xi, eta, N, dXi, dEta);
                double x = 0, y = 0, Th = 0, j11 = 0, j12 = 0, j21 = 0, j22 = 0;
                for (int k = 0; k < table.nNodes; ++k) {
                    const size_t n = static_cast<size_t>(element.nodes[static_cast<size_t>(k)]);
                    x += N[k] * mesh.x[n];
                    y += N[k] * mesh.y[n];
                    Th += N[k] * T[n];
                    j11 += dXi[k] * mesh.x[n];
                    j12 += dXi[k] * mesh.y[n];
                    j21 += dEta[k] * mesh.x[n];
                    j22 += dEta[k] * mesh.y[n];
                }
                const double e = Th - Exact(x, y);
                sum += e * e * (j11 * j22 - j21 * j12) * weight;
            }
    }
    errors.l2 = std::sqrt(sum);
    return errors;
}

gmshmesh::Mesh Read(const fs::path& file) {
    gmshmesh::Mesh mesh;
    std::string message;
    EXPECT_TRUE(gmshmesh::ReadMesh(file.string(), mesh, message)) << message;
    return mesh;
}

TEST(GmshImport, EveryTypeInBothVersionsAsciiAndBinaryImportsAndSolves) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    struct Case {
        int type;
        std::string format;
        bool binary;
        fs::path file;
    };
    std::vector<Case> cases;
    std::vector<MeshJob> jobs;
    for (int type : kTypes)
        for (const std::string format : {"msh22", "msh41"})
            for (bool binary : {false, true}) {
                const fs::path file =
                    folder / (std::to_string(type) + format + (binary ? "b" : "a") + ".msh");
                cases.push_back({type, format, binary, file});
                jobs.push_back({"annulus.geo", AnnulusOptions(type, 2, format, binary), file});
            }
    ASSERT_EQ(MakeMeshes(jobs, folder.Path()), "");

    const std::map<int, std::pair<size_t, size_t>> counts = {{kElemTri3, {48, 64}},
                                                             {kElemTri6, {160, 64}},
                                                             {kElemQu4, {48, 32}},
                                                             {kElemQu8, {128, 32}},
                                                             {kElemQu9, {160, 32}}};
    std::map<int, gmshmesh::Mesh> firstOfType;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const gmshmesh::Mesh mesh = Read(c.file);
        EXPECT_EQ(mesh.binary, c.binary);
        EXPECT_EQ(mesh.version, c.format == "msh22" ? "2.2" : "4.1");
        ASSERT_EQ(mesh.x.size(), counts.at(c.type).first);
        ASSERT_EQ(mesh.elements.size(), counts.at(c.type).second);
        EXPECT_EQ(mesh.droppedNodes, 0);
        for (const gmshmesh::AreaElement& element : mesh.elements) {
            EXPECT_EQ(element.typeCode, c.type);
            EXPECT_GT(SignedCornerArea(mesh, element), 0.0);
        }
        // The groups: the surface, the two circles, the point.
        ASSERT_EQ(mesh.groups.size(), 4u);
        int sides[4] = {0, 0, 0, 0};
        for (const auto& side : mesh.sides) ++sides[side.group];
        std::map<std::string, int> byName;
        for (size_t g = 0; g < mesh.groups.size(); ++g) byName[mesh.groups[g].name] = sides[g];
        EXPECT_EQ(byName["interior"], 16);
        EXPECT_EQ(byName["exterior"], 16);
        ASSERT_EQ(mesh.points.size(), 1u);
        EXPECT_DOUBLE_EQ(mesh.x[static_cast<size_t>(mesh.points[0].node)], 100.0);
        EXPECT_NEAR(mesh.y[static_cast<size_t>(mesh.points[0].node)], 0.0, 1e-12);
        // The four files of a type hold the same mesh, node for node and element for element.
        if (!firstOfType.count(c.type)) {
            firstOfType[c.type] = mesh;
        } else {
            const gmshmesh::Mesh& first = firstOfType[c.type];
            // ASCII files hold 16 digits: equal to the last bit or two.
            for (size_t n = 0; n < mesh.x.size(); ++n) {
                EXPECT_NEAR(mesh.x[n], first.x[n], 1e-12) << "node " << n + 1;
                EXPECT_NEAR(mesh.y[n], first.y[n], 1e-12) << "node " << n + 1;
            }
            for (size_t e = 0; e < mesh.elements.size(); ++e)
                EXPECT_EQ(mesh.elements[e].nodes, first.elements[e].nodes) << "element " << e + 1;
        }
        const std::vector<double> T = SolveAnnulus(mesh, folder / (c.file.stem().string() + ".tkq"));
        ASSERT_EQ(T.size(), mesh.x.size());
        // Two cells across the wall already hold every node within half a degree of the closed form
        // (0.5 % of the 100 across the wall); the next test measures how the error falls.
        EXPECT_LT(ErrorsOf(mesh, T).maxNodal, 0.5);
    }
}

TEST(GmshImport, TheAnnulusConvergesAtTheOrderOfEachElement) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    const int levels[] = {2, 4, 8};
    std::vector<MeshJob> jobs;
    for (int type : kTypes)
        for (int n : levels)
            jobs.push_back({"annulus.geo", AnnulusOptions(type, n, "msh41", false),
                            folder / (std::to_string(type) + "_" + std::to_string(n) + ".msh")});
    ASSERT_EQ(MakeMeshes(jobs, folder.Path()), "");
    std::printf("\n  element   n   nodes   max nodal error   order   L2 error     order\n");
    size_t job = 0;
    for (int type : kTypes) {
        const bool quadratic = type == kElemTri6 || type == kElemQu8 || type == kElemQu9;
        Errors previous;
        for (int level = 0; level < 3; ++level) {
            const gmshmesh::Mesh mesh = Read(jobs[job].output);
            const std::vector<double> T =
                SolveAnnulus(mesh, folder / (jobs[job].output.stem().string() + ".tkq"));
            ++job;
            ASSERT_EQ(T.size(), mesh.x.size());
            const Errors errors = ErrorsOf(mesh, T);
            const char* name = FindMeshElementType(type)->name;
            if (level == 0) {
                std::printf("  %-7s %3d %7zu   %15.3e           %10.3e\n", name, levels[level], mesh.x.size(),
                            errors.maxNodal, errors.l2);
            } else {
                const double nodalOrder = std::log2(previous.maxNodal / errors.maxNodal);
                const double l2Order = std::log2(previous.l2 / errors.l2);
                std::printf("  %-7s %3d %7zu   %15.3e   %5.2f   %10.3e   %5.2f\n", name, levels[level],
                            mesh.x.size(), errors.maxNodal, nodalOrder, errors.l2, l2Order);
                // The L2 error falls as h^(p + 1): 2 for the linear elements, 3 for the quadratic.
                if (level == 2) {
                    EXPECT_NEAR(l2Order, quadratic ? 3.0 : 2.0, 0.25) << name;
                    EXPECT_GT(nodalOrder, quadratic ? 2.75 : 1.75) << name;
                }
            }
            previous = errors;
        }
    }
}

}  // namespace
