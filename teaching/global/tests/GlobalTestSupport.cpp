/*
 * Opens project files as problems, solved on request, writes grid projects to the temporary folder
 * and reads image pixels for the dialog tests; a failure comes back as a null problem or an empty
 * path.
 */
#include "GlobalTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/tests/OpenProblem.h"
#include "core/tests/TestProjects.h"
#include "platform/testing/TempFolder.h"

namespace globaltest {
std::unique_ptr<FEM_Thermal> Open(const std::string& name, bool solve, bool fixture) {
    const std::string folder = fixture ? std::string(QUORL_EXAMPLES) + "/../teaching/common/tests/data"
                                       : std::string(QUORL_EXAMPLES);
    // A name with a slash is taken as a complete path, with no folder or extension added, so a
    // path returned by WriteQu4Grid can be passed as it is.
    const std::string path = name.find('/') != std::string::npos ? name : folder + "/" + name + ".tkq";
    auto problem = testprojects::OpenProblem(path);
    if (!problem)
        return nullptr;
    if (solve) {
        CSteadySystem system;
        EXPECT_TRUE(SolveSteady(*problem, system)) << name;
    }
    return problem;
}

std::string WriteQu4Grid(int n) {
    // The process id keeps test processes running side by side apart, and n keeps the grids of one
    // process apart.
    const std::string path = QDir::tempPath().toStdString() + "/quorl-global-grid-" +
                             std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(n) +
                             ".tkq";
    if (!testsupport::WriteFile(path, testprojects::UnitGridProject(n, testprojects::OppositeEdgesHeld(n))))
        return {};
    return path;
}

QColor PixelAt(const QImage& image, const QPoint& point) { return image.pixelColor(point); }

}  // namespace globaltest
