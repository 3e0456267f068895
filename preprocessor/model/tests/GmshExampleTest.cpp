// The bundled example examples/qu8_gmsh_tubo.tkq is what PreQuorl makes of the mesh gmsh makes from
// examples/qu8_gmsh_tubo.geo: imported, its material's conductivity set to k = 0.04, the pipe side
// ("interior") held at 100 and the air side ("exterior") cooled by convection, h = 10 into air at 20,
// as the README tells. Its solution, by the core as Quorl solves it, against the closed form of the
// insulated pipe wall with a convective outside, T(r) = 100 - 80 ln(r / 0.1) / (ln 2 + k / (h 0.2)),
// which the two rings of QU8 hold to a quarter of a degree (0.3 % of the 80 across wall and air).
//
// PREQUORL_SAVED_DIR=folder keeps the project file made here (ModelTestSupport.h), which is how the
// example was made.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Assembly.h"
#include "core/tests/OpenProblem.h"
#include "platform/MessageBox.h"
#include "preprocessor/model/GmshImport.h"
#include "preprocessor/model/tests/GmshRun.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

TEST(GmshExample, TheBundledExampleIsTheImportOfItsGeoAndSolvesToTheClosedForm) {
    platform::ScriptedMessageBox boxes;
    TempFolder folder;
    const fs::path mesh = folder / "qu8_gmsh_tubo.msh";
    ASSERT_EQ(gmshtest::MakeMeshes(
                  {{std::string(QUORL_EXAMPLES) + "/qu8_gmsh_tubo.geo", {"-2", "-format", "msh41"}, mesh}},
                  folder.Path()),
              "");
    COndriselDoc doc;
    std::string message, summary;
    ASSERT_TRUE(ImportGmshFile(doc, mesh.string(), message, summary)) << message;
    EXPECT_EQ(summary,
              "Malla importada: 37 nodos, 8 elementos, 1 materiales, 2 contornos y 0 puntos con nombre.");
    ASSERT_EQ(doc.m_Materials.size(), 1u);
    EXPECT_EQ(doc.m_Materials[0]->m_Name.Text(), "aislante");
    doc.m_Materials[0]->m_dConductivityX = doc.m_Materials[0]->m_dConductivityY = 0.04;
    ASSERT_EQ(doc.m_NamedBoundaries.size(), 2u);
    ASSERT_EQ(doc.m_NamedBoundaries[0].name, "interior");
    ASSERT_EQ(doc.m_NamedBoundaries[1].name, "exterior");
    // Four sides of three nodes: nine nodes, four sides.
    EXPECT_EQ(ApplyBoundaryLoad(doc, doc.m_NamedBoundaries[0], BoundaryLoad::Temperature, 100.0).applied, 9);
    EXPECT_EQ(ApplyBoundaryLoad(doc, doc.m_NamedBoundaries[1], BoundaryLoad::Convection, 10.0, 20.0).applied,
              4);
    const fs::path project = folder / "qu8_gmsh_tubo.tkq";
    ASSERT_TRUE(doc.WriteText(project.string()));
    KeepCopy(project, "qu8_gmsh_tubo.tkq");
    EXPECT_EQ(ReadFile(project), ReadFile(fs::path(QUORL_EXAMPLES) / "qu8_gmsh_tubo.tkq"));

    // PreQuorl opens it without a word, with its loads as they were put.
    COndriselDoc opened;
    ASSERT_TRUE(opened.ReadFile((fs::path(QUORL_EXAMPLES) / "qu8_gmsh_tubo.tkq").string()));
    EXPECT_TRUE(boxes.asked().empty());
    EXPECT_EQ(opened.m_Elements.size(), 8u);
    EXPECT_EQ(opened.m_LoadedSides.size(), 4u);
    EXPECT_EQ(opened.m_ConvectionSides.size(), 4u);

    auto problem = testprojects::OpenProblem(fs::path(QUORL_EXAMPLES) / "qu8_gmsh_tubo.tkq");
    ASSERT_NE(problem, nullptr);
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    for (int n = 1; n <= problem->nNodes; ++n) {
        const double r = std::hypot(problem->mCoordinates(n, 1), problem->mCoordinates(n, 2));
        const double exact = 100.0 - 80.0 * std::log(r / 0.1) / (std::log(2.0) + 0.04 / (10.0 * 0.2));
        EXPECT_NEAR(problem->vU(n), exact, 0.25) << "node " << n;
    }
}

}  // namespace
