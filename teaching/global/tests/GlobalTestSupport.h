#pragma once
// What the assembly and global-system dialog tests share: the program's string table, opening a
// bundled example (or a teaching fixture) as the program does, solved when asked, and reading a
// rendered pixel.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <memory>
#include <string>

#include "core/FemThermal.h"

namespace globaltest {

// examples/<name>.tkq, or teaching/common/tests/data/<name>.tkq with fixture set; solved (the
// steady computation the document runs at opening) when solve is set. Null, with a test failure,
// when the file was refused.
std::unique_ptr<FEM_Thermal> Open(const std::string& name, bool solve = false, bool fixture = false);

// A square grid of cells x cells unit QU4 elements, held at 0 and 100 on two opposite sides, written
// to a temporary project file; its path.
std::string WriteQu4Grid(int cells);

QColor PixelAt(const QImage& image, const QPoint& point);

}  // namespace globaltest
