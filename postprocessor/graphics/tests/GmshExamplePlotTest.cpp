// The example made from a Gmsh mesh (examples/qu8_gmsh_tubo.tkq) solved by the batch solver and drawn
// by PostQuorl as its iso-area command draws it: the pipe side (100) in the hot end of the colour
// table, the air side (about 22) in the cold end. Its fitted window is the example's box,
// (0, 0)-(0.2, 0.2), widened by a twentieth of its side on every side, as placa's is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/graphics/tests/PlotScenes.h"
#include "solver/Vindor.h"

namespace {

namespace fs = std::filesystem;

// The pixel of world point (x, y) of the example's fitted window.
QColor TuboPixel(double x, double y) {
    const QImage& image = MswinBackBufferImage();
    const int side = std::min(image.width(), image.height());
    const double px = (image.width() - side) / 2.0 + (x + 0.01) / 0.22 * (side - 1);
    const double row = (image.height() - 1) - (y + 0.01) / 0.22 * (side - 1);
    return image.pixelColor(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(row)));
}

TEST(GmshExamplePlot, TheExampleMadeFromAGmshMeshIsSolvedAndDrawnHotInsideAndColdOutside) {
    testsupport::TempFolder folder;
    const fs::path previous = fs::current_path();
    fs::copy_file(fs::path(QUORL_EXAMPLES) / "qu8_gmsh_tubo.tkq", folder / "qu8_gmsh_tubo.tkq");
    std::ofstream(folder / "Vindor.tmp") << "qu8_gmsh_tubo.tkq\nqu8_gmsh_tubo.out\nqu8_gmsh_tubo.dat\n"
                                            "qu8_gmsh_tubo.res\n";
    fs::current_path(folder.Path());
    const bool solved = vindor::VindorMain();
    fs::current_path(previous);
    ASSERT_TRUE(solved) << vindor::VindorStopText();

    auto window = plottest::OpenScene(500, 500);
    ASSERT_TRUE(plottest::OpenSceneModel((folder / "qu8_gmsh_tubo.dat").string()));
    ASSERT_TRUE(plottest::ShowPlot(plottest::Plot::Isoareas));
    guitest::SavePng(MswinBackBufferImage(), QStringLiteral("postquorl_gmsh_tubo_isoareas"));
    // Along the diagonal, near the pipe and near the air: the table runs from blue (cold) to red (hot).
    const double c = std::sqrt(0.5);
    const QColor hot = TuboPixel(0.105 * c, 0.105 * c);
    const QColor cold = TuboPixel(0.195 * c, 0.195 * c);
    EXPECT_GT(hot.red(), cold.red() + 100) << hot.name().toStdString() << " " << cold.name().toStdString();
    EXPECT_GT(cold.blue(), hot.blue() + 100) << hot.name().toStdString() << " " << cold.name().toStdString();
    plottest::CloseScene();
}

}  // namespace
