// The pair of files Quorl's export writes for the viewer: the export warns exactly when the viewer,
// reading the pair as the user's open does, refuses it, and names the first node or element at fault.
//
// Where the numbers come from. A triangle (0, 0), (L, 0), (0, L) with conductivity 1 and the
// temperatures 0, -a L, -b L held at its nodes has the constant flux (a, b) at every node, of modulus
// sqrt(a^2 + b^2); the float range ends at 3.40282e38, so a = b = 2.40e38 (modulus 3.394e38) is read
// and a = b = 2.41e38 (3.408e38) or 2.5e38 (3.54e38, the fuzz round's) are not. A temperature of
// 3.5e38 is beyond the float range itself. The viewer takes coordinates up to 1e37. An eight-node
// square with every node held has the centre value -1/4 of its corners plus 1/2 of its mid-side nodes:
// corners -3e38 and mid-side nodes 3e38 give 9e38, beyond the range; corners -1e38 and mid-side nodes
// 1e38 give 3e38, within it; on a square of side 1e10 the flux stays near 1e29.
#include <string>
#include <vector>

#include "core/Assembly.h"
#include "core/FemThermal.h"
#include "core/tests/TestProjects.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/tests/ModelFixture.h"
#include "resources/strings/PostQuorlStrings.h"
#include "resources/strings/QuorlStrings.h"

namespace {

using namespace posttest;

std::string NodeWarning(int node) {
    return "El postproceso guarda los resultados en precisión simple, hasta unos 3,4E+38: la temperatura, el "
           "flujo o el módulo del flujo del nodo " +
           std::to_string(node) + " lo supera y el postproceso no podrá mostrar los resultados calculados.";
}
std::string CentreWarning(int element) {
    return "El postproceso guarda los resultados en precisión simple, hasta unos 3,4E+38: alguno de los "
           "valores "
           "que calcula en el centro del elemento " +
           std::to_string(element) +
           " lo supera y el postproceso no podrá mostrar los resultados calculados.";
}
std::string CoordinateWarning(int node) {
    return "El postproceso admite coordenadas de hasta 1E+37: el nodo " + std::to_string(node) +
           " queda más lejos del origen y el postproceso no podrá mostrar la malla calculada.";
}

// The right triangle of legs L at the origin.
testprojects::Mesh Triangle(double L) {
    testprojects::Mesh mesh;
    mesh.nType = kElemTri3;
    mesh.nodes = {{0.0, 0.0}, {L, 0.0}, {0.0, L}};
    mesh.elements = {{1, 2, 3}};
    return mesh;
}

// The eight-node square of side s, corners and mid-side nodes alternating around it, corner first.
testprojects::Mesh EightNodeSquare(double s) {
    testprojects::Mesh mesh;
    mesh.nType = kElemQu8;
    mesh.nodes = {{0, 0}, {s / 2, 0}, {s, 0}, {s, s / 2}, {s, s}, {s / 2, s}, {0, s}, {0, s / 2}};
    mesh.elements = {{1, 2, 3, 4, 5, 6, 7, 8}};
    return mesh;
}

std::vector<std::pair<int, double>> Held(const std::vector<double>& temperatures) {
    std::vector<std::pair<int, double>> held;
    for (size_t n = 0; n < temperatures.size(); ++n)
        held.push_back({static_cast<int>(n + 1), temperatures[n]});
    return held;
}

struct Case {
    const char* name;
    testprojects::Mesh mesh;
    std::vector<double> temperatures;  // held at nodes 1, 2, ...
    std::string warning;               // empty: the viewer shows the pair
};

class ExportRangeTest : public ModelTest {
protected:
    ~ExportRangeTest() override { resources::InstallPostQuorlStrings(); }
};

TEST_F(ExportRangeTest, TheExportWarnsOfEveryValueTheViewerRefuses) {
    const Case cases[] = {
        {"flux modulus 3.394e38", Triangle(1.0), {0.0, -2.40e38, -2.40e38}, ""},
        {"flux modulus 3.408e38", Triangle(1.0), {0.0, -2.41e38, -2.41e38}, NodeWarning(1)},
        {"flux components 2.5e38", Triangle(1.0), {0.0, -2.5e38, -2.5e38}, NodeWarning(1)},
        {"temperature 3.5e38", Triangle(1.0), {3.5e38, 3.5e38, 3.5e38}, NodeWarning(1)},
        {"coordinates up to 9e36", Triangle(9e36), {0.0, 1.0, 0.0}, ""},
        {"coordinates up to 2e37", Triangle(2e37), {0.0, 1.0, 0.0}, CoordinateWarning(2)},
        {"eight-node centre 3e38",
         EightNodeSquare(1e10),
         {-1e38, 1e38, -1e38, 1e38, -1e38, 1e38, -1e38, 1e38},
         ""},
        {"eight-node centre 9e38",
         EightNodeSquare(1e10),
         {-3e38, 3e38, -3e38, 3e38, -3e38, 3e38, -3e38, 3e38},
         CentreWarning(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resources::InstallQuorlStrings();
        const fs::path project = folder / "rango.tkq";
        WriteFile(project, testprojects::ProjectText(c.mesh, {}, Held(c.temperatures)));
        auto problem = testprojects::ReadProblem(project);
        ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
        CSteadySystem system;
        ASSERT_TRUE(SolveSteady(*problem, system));
        const fs::path mesh = folder / "rango.dat";
        ASSERT_TRUE(problem->Export(CTaggedString(mesh.string()), 0));
        EXPECT_EQ(problem->sExportWarning.Text(), c.warning);

        resources::InstallPostQuorlStrings();
        boxes.Clear();
        DocumentResults document;
        const bool opened = OpenDocumentFiles(mesh.string(), document);
        const std::vector<std::string> messages = Messages();
        if (c.warning.empty()) {
            EXPECT_TRUE(opened);
            EXPECT_TRUE(messages.empty()) << messages.front();
        } else {
            ASSERT_FALSE(messages.empty()) << "the viewer showed the pair";
            EXPECT_NE(messages.front().find("Valor fuera de rango"), std::string::npos) << messages.front();
        }
        DeleteModel();
    }
}

}  // namespace
