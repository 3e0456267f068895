#include "GlobalTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <cstdio>
#include <fstream>

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/tests/OpenProblem.h"

namespace globaltest {
std::unique_ptr<FEM_Thermal> Open(const std::string& name, bool solve, bool fixture) {
    const std::string folder = fixture ? std::string(QUORL_EXAMPLES) + "/../teaching/common/tests/data"
                                       : std::string(QUORL_EXAMPLES);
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
    const std::string path = QDir::tempPath().toStdString() + "/quorl-global-grid-" +
                             std::to_string(QCoreApplication::applicationPid()) + "-" + std::to_string(n) +
                             ".tkq";
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return {};
    const int rows = n + 1;
    auto node = [rows](int i, int j) { return i * rows + j + 1; };
    std::fprintf(file, "    1\nMalla %d x %d\n", n, n);
    std::fprintf(file, " %d %d %d 0 4 1 2 2 1\n", rows * rows, n * n, 2 * rows);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            std::fprintf(file, " %d 1 %d %d %d %d\n", i * n + j + 1, node(i, j), node(i + 1, j),
                         node(i + 1, j + 1), node(i, j + 1));
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            std::fprintf(file, " %d %9.5f %9.5f\n", node(i, j), double(i), double(j));
    for (int j = 0; j <= n; ++j) std::fprintf(file, " %d   1%12.5f\n", node(0, j), 0.0);
    for (int j = 0; j <= n; ++j) std::fprintf(file, " %d   1%12.5f\n", node(n, j), 100.0);
    std::fprintf(file, "    1%15.5g%15.5g%15.5g%15.5g%15.5g                Acero\n", 1.0, 1.0, 0.0, 0.01,
                 0.0);
    std::fprintf(file, "    0   2\nPARAMETROS DEL ESTADO DE CARGAS\n    0    1    0\nMALLfv\n");
    std::fclose(file);
    return path;
}

QColor PixelAt(const QImage& image, const QPoint& point) { return image.pixelColor(point); }

}  // namespace globaltest
