// A mesh whose point and element lines are more than a batch of blocks (parsed on the threads) reads
// the same on 1, 2, 3 and 8 threads: the model is the one worked out here from the grid's own
// formulas, and on a damaged copy the one message names the first line at fault, whichever block
// or batch holds it and whatever faults follow. The grid is written in a scrambled order so that a
// line's number is never its place in the file.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/WorkerPool.h"
#include "postprocessor/model/tests/ModelFixture.h"

namespace {

using namespace posttest;

// 364 x 364 points and 363 x 363 elements: each section is more than 131,072 lines.
constexpr int kCells = 363;
constexpr int kSide = kCells + 1;
constexpr int kPoints = kSide * kSide;
constexpr int kElements = kCells * kCells;
constexpr int kHeaderLines = 8;

// The number written on the file's i-th line of a section of n lines (7919 is prime to both counts).
int Scrambled(int i, int n) { return static_cast<int>((static_cast<long long>(i) * 7919) % n) + 1; }

float X(int point) { return 0.5f * static_cast<float>(point % kSide); }
float Y(int point) { return 0.25f * static_cast<float>(point / kSide); }
int Material(int element) { return element % 5 + 1; }
void Corners(int element, int corner[4]) {
    const int a = (element / kCells) * kSide + element % kCells;
    corner[0] = a;
    corner[1] = a + 1;
    corner[2] = a + kSide + 1;
    corner[3] = a + kSide;
}

std::string PointLine(int number) {
    std::ostringstream out;
    out << number << " " << X(number - 1) << " " << Y(number - 1);
    return out.str();
}
std::string ElementLine(int number) {
    int c[4];
    Corners(number - 1, c);
    std::ostringstream out;
    out << number << " " << c[0] + 1 << " " << c[1] + 1 << " " << c[2] + 1 << " " << c[3] + 1 << " "
        << Material(number - 1);
    return out.str();
}

// The file's lines: 8 header lines, the points, the elements' header and the elements.
std::vector<std::string> GridLines() {
    std::vector<std::string> lines = {"#",
                                      "# grid",
                                      "#",
                                      "#",
                                      "#",
                                      " elementos    puntos     nodos",
                                      std::to_string(kElements) + " " + std::to_string(kPoints) + " 4",
                                      "     node_i        coord_x        coord_y"};
    for (int i = 0; i < kPoints; ++i) lines.push_back(PointLine(Scrambled(i, kPoints)));
    lines.push_back("  elem_i   node1   node2   node3  material");
    for (int i = 0; i < kElements; ++i) lines.push_back(ElementLine(Scrambled(i, kElements)));
    return lines;
}
std::size_t PointAt(int j) { return static_cast<std::size_t>(kHeaderLines + j - 1); }
std::size_t ElementAt(int l) { return static_cast<std::size_t>(kHeaderLines + kPoints + l); }

std::string Joined(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text.append(lines[i]).push_back('\n');
    return text;
}

// A file's lines with a few of them changed, the others read from the unchanged lines (a copy of
// the whole file for every case would cost more than the reads it tests).
class EditedLines {
public:
    explicit EditedLines(const std::vector<std::string>& lines) : m_lines(lines) {}
    std::string& operator[](std::size_t i) {
        const auto [changed, added] = m_changed.try_emplace(i);
        if (added)
            changed->second = m_lines[i];
        return changed->second;
    }
    // The first count lines (all for 0), each ended by a line break.
    std::string Joined(std::size_t count) const {
        if (count == 0)
            count = m_lines.size();
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            const auto changed = m_changed.find(i);
            text.append(changed == m_changed.end() ? m_lines[i] : changed->second).push_back('\n');
        }
        return text;
    }

private:
    const std::vector<std::string>& m_lines;
    std::map<std::size_t, std::string> m_changed;
};

struct Damage {
    const char* name;
    // Changes the lines; returns how many of them the file keeps (a cut file) or 0 for all.
    std::size_t (*edit)(EditedLines& lines);
    // Whether the last line kept loses its line break.
    bool cut;
    std::string message;
};

const Damage kDamages[] = {
    {"PointNumberMetTwiceBeforeAFieldThatDoesNotRead",
     [](EditedLines& l) {
         l[PointAt(4097)] = PointLine(Scrambled(0, kPoints));
         l[PointAt(9000)] = "9000 abc 1";
         return std::size_t{0};
     },
     false, "Formato incorrecto en punto # 4097."},
    {"CoordinateBeyondFloatBeforeANumberMetTwice",
     [](EditedLines& l) {
         l[PointAt(4100)] = std::to_string(Scrambled(4099, kPoints)) + " 1e39 0";
         l[PointAt(4101)] = PointLine(Scrambled(1, kPoints));
         return std::size_t{0};
     },
     false, "Valor fuera de rango en punto # 4100."},
    {"NumberMetTwiceOutranksItsLargeCoordinate",
     [](EditedLines& l) {
         l[PointAt(5000)] = std::to_string(Scrambled(2, kPoints)) + " 2e37 0";
         return std::size_t{0};
     },
     false, "Formato incorrecto en punto # 5000."},
    {"LargeCoordinateOnTheSecondBatchsFirstLine",
     [](EditedLines& l) {
         l[PointAt(131073)] = std::to_string(Scrambled(131072, kPoints)) + " 0 -2e37";
         l[PointAt(131074)] = "x";
         return std::size_t{0};
     },
     false, "Valor fuera de rango en punto # 131073."},
    {"FileCutInsideAPointLineOfTheSecondBatch",
     [](EditedLines& l) {
         l[PointAt(131080)].pop_back();
         return PointAt(131080) + 1;
     },
     true, "Error en punto nº 131080."},
    {"ElementNodeOutsideThePointsBeforeANumberMetTwice",
     [](EditedLines& l) {
         l[ElementAt(4500)] = std::to_string(Scrambled(4499, kElements)) + " 0 1 2 3 1";
         l[ElementAt(4501)] = ElementLine(Scrambled(0, kElements));
         return std::size_t{0};
     },
     false, "Formato incorrecto elemento[ 4500]."},
    {"ElementNumberOfTheFirstBatchMetAgainInTheSecond",
     [](EditedLines& l) {
         l[ElementAt(131100)] = ElementLine(Scrambled(9, kElements));
         l[ElementAt(131200)] = "131200 1 1 2 3 1";
         return std::size_t{0};
     },
     false, "Formato incorrecto elemento[ 131100]."},
    {"FileEndingAfterAnElementOfTheSecondBatch", [](EditedLines&) { return ElementAt(131500) + 1; }, false,
     "Error en elemento[ 131501]."},
};

const std::vector<std::string>& Grid() {
    static const std::vector<std::string> lines = GridLines();
    return lines;
}
const std::string& GridText() {
    static const std::string text = Joined(Grid(), Grid().size());
    return text;
}

class BlockParseTest : public ModelTest, public ::testing::WithParamInterface<int> {
protected:
    int Open(const std::string& text) {
        workers::SetThreadCount(GetParam());
        const int opened = OpenText("grid.dat", text);
        workers::SetThreadCount(0);
        return opened;
    }
};

TEST_P(BlockParseTest, GridReadsAsItsFormulasGive) {
    ASSERT_EQ(Open(GridText()), 254);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const ViewerModel& m = *theModel;
    std::vector<float> points(2 * static_cast<std::size_t>(kPoints + kElements));
    std::vector<int> tri1, tri2, tri3;
    std::vector<std::uint8_t> materials;
    for (int k = 0; k < kPoints; ++k) {
        points[2 * static_cast<std::size_t>(k)] = X(k);
        points[2 * static_cast<std::size_t>(k) + 1] = Y(k);
    }
    for (int e = 0; e < kElements; ++e) {
        int c[4];
        Corners(e, c);
        const int centre = kPoints + e;
        // Dyadic coordinates: the mean of the corners is exact in any order of the sum.
        points[2 * static_cast<std::size_t>(centre)] = (X(c[0]) + X(c[1]) + X(c[2]) + X(c[3])) / 4;
        points[2 * static_cast<std::size_t>(centre) + 1] = (Y(c[0]) + Y(c[1]) + Y(c[2]) + Y(c[3])) / 4;
        // Each side of the element with its centre, the first two sides leading.
        for (int side : {0, 2, 1, 3}) {
            tri1.push_back(c[side]);
            tri2.push_back(c[(side + 1) % 4]);
            tri3.push_back(centre);
        }
        materials.push_back(static_cast<std::uint8_t>(Material(e)));
    }
    EXPECT_EQ(m.points, points);
    EXPECT_EQ(m.triNode1, tri1);
    EXPECT_EQ(m.triNode2, tri2);
    EXPECT_EQ(m.triNode3, tri3);
    materials.resize(m.elemMaterial.size(), 0);
    EXPECT_EQ(m.elemMaterial, materials);
    EXPECT_EQ(m.edgeCount, 2 * kCells * kSide);
    EXPECT_EQ(m.boundaryEdgeCount, 4 * kCells);
}

TEST_P(BlockParseTest, DamagedGridNamesItsFirstLineAtFault) {
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        EditedLines lines(Grid());
        const std::size_t kept = damage.edit(lines);
        std::string text = lines.Joined(kept);
        if (damage.cut)
            text.pop_back();
        EXPECT_EQ(Open(text), 0);
        EXPECT_EQ(Messages(), NamingFile({damage.message}, folder / "grid.dat"));
        boxes.Clear();
    }
}

// Results on the grid: a temperature block and a flux block of one line per point, written in the
// scrambled order. A block with a line at fault is left out and the file goes on from the next line
// to the next header, whose block is kept.
float Temperature(int number) { return 0.25f * static_cast<float>(number % 1000) - 100.0f; }
float FluxX(int number) { return 0.5f * static_cast<float>(number % 777); }
float FluxY(int number) { return -0.125f * static_cast<float>(number % 333); }

const char kTemperatureHeader[] = "Temperatura        1    1    1    1    0";
const char kFluxHeader[] = "Flujo suavizado    1    1    2    1    0";
std::string TemperatureLine(int number) {
    std::ostringstream out;
    out << number << " " << Temperature(number);
    return out.str();
}
std::string FluxLine(int number) {
    std::ostringstream out;
    out << number << " " << FluxX(number) << " " << FluxY(number);
    return out.str();
}
std::vector<std::string> ResultLines() {
    std::vector<std::string> lines = {kTemperatureHeader};
    for (int i = 0; i < kPoints; ++i) lines.push_back(TemperatureLine(Scrambled(i, kPoints)));
    lines.push_back(kFluxHeader);
    for (int i = 0; i < kPoints; ++i) lines.push_back(FluxLine(Scrambled(i, kPoints)));
    return lines;
}
// The file's line numbers (from 1) of the i-th value line (from 1) of each block.
std::size_t TemperatureAt(int i) { return static_cast<std::size_t>(i); }
std::size_t FluxAt(int i) { return static_cast<std::size_t>(kPoints + 1 + i); }
std::string AtLine(const char* text, std::size_t at) { return text + std::to_string(at + 1) + "."; }

const std::vector<std::string>& Results() {
    static const std::vector<std::string> lines = ResultLines();
    return lines;
}

struct ResultDamage {
    const char* name;
    std::size_t (*edit)(EditedLines& lines);
    std::vector<std::string> setsKept;
    // The messages; the file's name is added to those given inside the read.
    std::vector<std::string> messages;
    bool readFails;
};

const char kBad[] = "Formato incorrecto línea nº. ";
const char kRange[] = "Valor fuera de rango línea nº. ";

const ResultDamage kResultDamages[] = {
    {"Whole", [](EditedLines&) { return std::size_t{0}; }, {"Temperatura    ", "Flujo suavizado"}, {}, false},
    {"NumberMetAgainInTheSecondBatchBeforeAValueThatDoesNotRead",
     [](EditedLines& l) {
         l[TemperatureAt(131100)] = TemperatureLine(Scrambled(5, kPoints));
         l[TemperatureAt(131101)] = "1 x";
         return std::size_t{0};
     },
     {"Flujo suavizado"},
     {AtLine(kBad, TemperatureAt(131100))},
     false},
    // The lines after one at fault are counted as the next header is looked for: the next message
    // names its line right.
    {"LinesAfterALineAtFaultAreCounted",
     [](EditedLines& l) {
         l[TemperatureAt(131100)] = TemperatureLine(Scrambled(5, kPoints));
         l[FluxAt(10)] = "10 1";
         return std::size_t{0};
     },
     {},
     {AtLine(kBad, TemperatureAt(131100)), AtLine(kBad, FluxAt(10))},
     false},
    {"ModulusBeyondTheFloatRangeBeforeAValueThatIsNoNumber",
     [](EditedLines& l) {
         l[FluxAt(9000)] = std::to_string(Scrambled(8999, kPoints)) + " 3e38 3e38";
         l[FluxAt(9001)] = std::to_string(Scrambled(9000, kPoints)) + " nan 0";
         return std::size_t{0};
     },
     {"Temperatura    "},
     {AtLine(kRange, FluxAt(9000))},
     false},
    {"ValueThatIsNoNumberBeforeAModulusBeyondTheFloatRange",
     [](EditedLines& l) {
         l[FluxAt(4000)] = std::to_string(Scrambled(3999, kPoints)) + " 0 nan";
         l[FluxAt(9000)] = std::to_string(Scrambled(8999, kPoints)) + " 3e38 3e38";
         return std::size_t{0};
     },
     {"Temperatura    "},
     {AtLine(kBad, FluxAt(4000))},
     false},
    {"ValueBeyondTheFloatRangeOnABlocksLastLine",
     [](EditedLines& l) {
         l[TemperatureAt(kPoints)] = std::to_string(Scrambled(kPoints - 1, kPoints)) + " 1e60";
         return std::size_t{0};
     },
     {"Flujo suavizado"},
     {AtLine(kRange, TemperatureAt(kPoints))},
     false},
    {"FileCutInsideAValueLineOfTheSecondBatch",
     [](EditedLines& l) {
         l[FluxAt(131090)].pop_back();
         return FluxAt(131090) + 1;
     },
     {},
     {AtLine("Final de archivo  línea nº. ", FluxAt(131090))},
     true},
};

TEST_P(BlockParseTest, ResultsReadAndNameTheirFirstLineAtFault) {
    ASSERT_EQ(Open(GridText()), 254);
    for (const ResultDamage& damage : kResultDamages) {
        SCOPED_TRACE(damage.name);
        EditedLines lines(Results());
        const std::size_t kept = damage.edit(lines);
        std::string text = lines.Joined(kept);
        if (kept)
            text.pop_back();
        ReleaseAnalyses();
        workers::SetThreadCount(GetParam());
        LoadText("grid.res", text);
        workers::SetThreadCount(0);
        std::vector<std::string> messages = NamingFile(damage.messages, folder / "grid.res");
        if (damage.readFails)
            messages.push_back("Error leyendo resultados: " + (folder / "grid.res").string());
        EXPECT_EQ(Messages(), messages);
        boxes.Clear();
        std::vector<std::string> names;
        for (const AnalysisEntry& a : theModel->analyses)
            for (const StepEntry& step : a.steps)
                for (const auto& set : step.sets) {
                    names.push_back(set->name);
                    const bool flux = set->name == "Flujo suavizado";
                    for (int k = 0; k < kPoints; ++k) {
                        if (flux) {
                            ASSERT_EQ(Value(*set, 0, k), FluxX(k + 1)) << k;
                            ASSERT_EQ(Value(*set, 1, k), FluxY(k + 1)) << k;
                            ASSERT_EQ(Value(*set, 2, k),
                                      static_cast<float>(std::hypot(FluxX(k + 1), FluxY(k + 1))))
                                << k;
                        } else {
                            ASSERT_EQ(Value(*set, 0, k), Temperature(k + 1)) << k;
                        }
                    }
                    // Every element's generated centre has the mean of its corners.
                    for (int e = 0; e < kElements && !flux; ++e) {
                        int c[4];
                        Corners(e, c);
                        double mean = 0;
                        for (int corner : c) mean += Temperature(corner + 1) / 4.0;
                        ASSERT_NEAR(Value(*set, 0, kPoints + e), mean, 1e-3) << e;
                    }
                }
        EXPECT_EQ(names, damage.setsKept);
    }
}

// One listed Gauss position per element, in the scrambled order, then the temperature block.
float GaussX(int number) { return 0.5f * static_cast<float>(number % 999); }
float GaussY(int number) { return 0.25f * static_cast<float>(number % 555); }
std::string GaussLine(int number) {
    std::ostringstream out;
    out << number << " " << GaussX(number) << " " << GaussY(number);
    return out.str();
}
// The Gauss block's header, its lines and the temperature block.
const std::vector<std::string>& GaussResultLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> all = {"Puntos de Gauss    0    1    0    0"};
        for (int i = 0; i < kElements; ++i) all.push_back(GaussLine(Scrambled(i, kElements)));
        all.insert(all.end(), Results().begin(), Results().begin() + kPoints + 1);
        return all;
    }();
    return lines;
}
// Gauss line metAgainAt (from 1) repeats the number of the first; the file ends inside line cutAt
// (0: neither).
std::string GaussResults(int metAgainAt, int cutAt) {
    EditedLines lines(GaussResultLines());
    if (metAgainAt)
        lines[static_cast<std::size_t>(metAgainAt)] = GaussLine(Scrambled(0, kElements));
    std::string text = lines.Joined(cutAt ? static_cast<std::size_t>(cutAt) + 1 : 0);
    if (cutAt)
        text.pop_back();
    return text;
}

TEST_P(BlockParseTest, GaussPositionsReadAndNameTheirFirstLineAtFault) {
    ASSERT_EQ(Open(GridText()), 254);
    const std::string file = (folder / "grid.res").string();
    const struct {
        const char* name;
        int metAgainAt, cutAt;
        std::vector<std::string> messages;
        bool gaussKept;
    } cases[] = {
        {"Whole", 0, 0, {}, true},
        {"NumberMetAgainInTheSecondBatch",
         131090,
         0,
         {"Formato incorrecto línea nº. 131091.\nArchivo: '" + file + "'."},
         false},
        {"FileCutInsideALineOfTheSecondBatch",
         0,
         131095,
         {"Final de archivo  línea nº. 131096.\nArchivo: '" + file + "'.",
          "Error leyendo resultados: " + file},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseAnalyses();
        theModel->gaussXY.clear();
        theModel->gaussPointTotal = 0;
        workers::SetThreadCount(GetParam());
        LoadText("grid.res", GaussResults(c.metAgainAt, c.cutAt));
        workers::SetThreadCount(0);
        EXPECT_EQ(Messages(), c.messages);
        boxes.Clear();
        if (!c.gaussKept) {
            EXPECT_EQ(theModel->gaussPointTotal, 0);
            continue;
        }
        ASSERT_EQ(theModel->gaussPointTotal, kElements);
        std::vector<float> xy;
        for (int number = 1; number <= kElements; ++number) {
            xy.push_back(GaussX(number));
            xy.push_back(GaussY(number));
        }
        EXPECT_EQ(theModel->gaussXY, xy);
    }
}

// Computed positions, four per element: the same on every thread count as on one.
TEST_P(BlockParseTest, ComputedGaussPositionsAreTheSameOnAnyThreadCount) {
    ASSERT_EQ(Open(GridText()), 254);
    const std::string text =
        "Puntos de Gauss    0    4    1    0\n" + Joined(Results(), static_cast<std::size_t>(kPoints) + 1);
    std::vector<float> positions[2];
    for (int k = 0; k < 2; ++k) {
        ReleaseAnalyses();
        theModel->gaussXY.clear();
        workers::SetThreadCount(k == 0 ? 1 : GetParam());
        LoadText("grid.res", text);
        workers::SetThreadCount(0);
        positions[k] = theModel->gaussXY;
    }
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_EQ(positions[0].size(), 2u * 4u * kElements);
    EXPECT_EQ(positions[1], positions[0]);
    // The 2 x 2 points of an element lie round its centre: every element got its own.
    for (int e = 0; e < kElements; ++e) {
        int c[4];
        Corners(e, c);
        float x = 0.0f, y = 0.0f;
        for (int p = 0; p < 4; ++p) {
            x += positions[1][8 * static_cast<std::size_t>(e) + 2 * static_cast<std::size_t>(p)] / 4;
            y += positions[1][8 * static_cast<std::size_t>(e) + 2 * static_cast<std::size_t>(p) + 1] / 4;
        }
        ASSERT_NEAR(x, (X(c[0]) + X(c[2])) / 2, 1e-3) << e;
        ASSERT_NEAR(y, (Y(c[0]) + Y(c[2])) / 2, 1e-3) << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, BlockParseTest, ::testing::Values(1, 2, 3, 8));

}  // namespace
