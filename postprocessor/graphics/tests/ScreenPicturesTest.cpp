// What the user sees of a plot does not depend on how the screen device draws it. The device draws
// a display object's lines and polygons in runs: chunks that lie off the drawing are passed over,
// the rest turned into pixels and painted band by band on the program's threads. The reference is
// the device's own drawing of each item alone (MswinDraw and MswinFill, one call per line and per
// polygon, the road every item took before runs existed): the same scene is drawn again with the run
// entries taken out of the kit's record of the device, and the two pictures must agree pixel for
// pixel. Scenes: the bundled steady examples as the core exports them and a grid of 100 x 100
// elements whose temperature jumps now and then (many bands in one triangle), with iso-areas,
// isolines, arrows and the mesh with its labels, and a smooth grid of 316 x 316 with the three plots;
// each whole and after a zoom to the middle, in the program's 900 x 720 drawing area and (but the
// large grid) in one twice as large.
//
// The PostScript files go through the kit's own device, item by item; they must stay what they were
// byte for byte. Their FNV-1a hashes below were taken from the files that the program wrote before
// the plots were recorded in blocks on several threads (the same scenes and steps as here). Since
// the page is clipped at the scene's viewport, the files whose scene reaches beyond it (every
// zoomed one, and placa's arrows, which pass the square's right edge) hold one
// "gsave newpath 0 0 1881 1881 rectclip" before the scene and one "grestore" after it, and nothing
// else new: their hashes were taken again once a line-by-line comparison with the earlier files
// showed only those two lines added, and their pages rendered at 72 dpi were the earlier ones pixel
// for pixel left of the viewport's edge (x = 1881) and the page's background right of it. Every
// other file is still the earlier one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/Assembly.h"
#include "core/FemThermal.h"
#include "core/WorkerPool.h"
#include "platform/testing/GuiTest.h"
#include "postprocessor/graphics/PostscriptOutput.h"
#include "postprocessor/graphics/tests/PlotScenes.h"
#include "postprocessor/graphics/tests/ResultGridFiles.h"

namespace {

namespace fs = std::filesystem;
using plottest::Plot;

const char* const kExamples[] = {"placa",          "qu4_flujos",        "qu8_flujo_lateral",
                                 "qu9_conveccion", "tri3_temperaturas", "tri6_generacion"};

// The mesh files of the scenes, written once for the whole program and removed at its end.
class SceneFiles {
public:
    SceneFiles() {
        fs::create_directories(m_folder);
        for (const char* example : kExamples) {
            FEM_Thermal problem(CTaggedString(std::string(QUORL_EXAMPLES) + "/" + example + ".tkq"),
                                FORMAT_MEF);
            CSteadySystem system;
            const fs::path mesh = m_folder / (std::string(example) + ".dat");
            if (problem.nError == 0 && SolveSteady(problem, system))
                problem.Export(CTaggedString(mesh.string()), 0);
        }
        // The 100 grid's temperature jumps every 977 points (many bands in a triangle there); the
        // 316 grid's runs smoothly, as a real field of that size does.
        plottest::WriteResultGrid(
            100, 0.01, [](int p) { return 20.0 + 100.0 * (p % 977) / 977.0 + 0.0001 * p; },
            (m_folder / "grid100.dat").string(), (m_folder / "grid100.res").string());
        plottest::WriteResultGrid(
            316, 0.01, [](int p) { return 20.0 + 0.001 * p; }, (m_folder / "grid316.dat").string(),
            (m_folder / "grid316.res").string());
    }
    ~SceneFiles() {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    std::string Mesh(const std::string& name) const { return (m_folder / (name + ".dat")).string(); }
    fs::path Folder() const { return m_folder; }

private:
    fs::path m_folder = fs::temp_directory_path() / ("screen-pictures-" + std::to_string(::getpid()));
};

const SceneFiles& Files() {
    static const SceneFiles files;
    return files;
}

// The device's run entries on (the program) or off (every item on its own).
void UseRuns(bool on) {
    static VoglDevice program;
    VoglDevice& dev = VoglCurrentDevice().dev;
    if (program.name[0] == '\0')
        program = dev;
    dev.drawRun = on ? program.drawRun : nullptr;
    dev.fillPolygons = on ? program.fillPolygons : nullptr;
}

// How many pixels differ, and where the first one is.
std::string Differences(const QImage& drawn, const QImage& reference) {
    if (drawn.size() != reference.size())
        return "sizes differ";
    long count = 0;
    std::string first;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != reference.pixel(x, y) && count++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ," + first;
}

struct PictureCase {
    const char* mesh;
    Plot plot;
    int scale;
};

std::string CaseName(const ::testing::TestParamInfo<PictureCase>& info) {
    std::string name = std::string(info.param.mesh) + "_" + plottest::PlotName(info.param.plot) + "_" +
                       std::to_string(info.param.scale) + "x";
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

std::vector<PictureCase> AllCases() {
    std::vector<PictureCase> cases;
    std::vector<const char*> meshes(std::begin(kExamples), std::end(kExamples));
    meshes.push_back("grid100");
    for (const char* mesh : meshes)
        for (Plot plot : {Plot::Isoareas, Plot::Isolines, Plot::Vectors, Plot::MeshLabels})
            for (int scale : {1, 2}) cases.push_back({mesh, plot, scale});
    // The large grid's pictures, whose elements are two or three pixels wide, where a pixel gets a
    // part of several of them; its labels, a hundred thousand texts, would only time Qt's text.
    for (Plot plot : {Plot::Isoareas, Plot::Isolines, Plot::Vectors}) cases.push_back({"grid316", plot, 1});
    return cases;
}

class ScreenPicturesTest : public ::testing::TestWithParam<PictureCase> {
protected:
    void TearDown() override { plottest::CloseScene(); }

    // The scene redrawn as the program draws it, then item by item: they must be the same picture,
    // every pixel of the area. Each is drawn over the picture before it, as the program redraws:
    // the background box clears all of the area first, so nothing of the earlier one may show.
    void ExpectSameAsItemByItem(const std::string& what) {
        RedrawScene(0, BaseDrawingObject());
        const QImage drawn = plottest::ScreenPicture();
        UseRuns(false);
        RedrawScene(0, BaseDrawingObject());
        const QImage reference = plottest::ScreenPicture();
        UseRuns(true);
        const std::string differences = Differences(drawn, reference);
        if (!differences.empty()) {
            const QString stem = QString::fromStdString("pictures-" + CaseName({GetParam(), 0}) + "-" + what);
            guitest::SavePng(drawn, stem + "-runs");
            guitest::SavePng(reference, stem + "-items");
        }
        EXPECT_EQ(differences, "") << what;
    }
};

TEST_P(ScreenPicturesTest, RunsDrawWhatTheItemsOneByOneDraw) {
    const PictureCase& c = GetParam();
    const int width = 900 * c.scale, height = 720 * c.scale;
    auto window = plottest::OpenScene(width, height, plottest::SceneClock::Held);
    ASSERT_TRUE(plottest::OpenSceneModel(Files().Mesh(c.mesh)));
    UseRuns(true);
    ASSERT_TRUE(plottest::ShowPlot(c.plot));
    ExpectSameAsItemByItem("whole");
    ASSERT_EQ(plottest::ZoomToMiddle(width, height), 254);
    if (c.plot == Plot::MeshLabels)
        ShowNodeAndElementLabels();
    ExpectSameAsItemByItem("zoom");
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenPicturesTest, ::testing::ValuesIn(AllCases()), CaseName);

// The threads share the drawing by bands of rows that do not depend on their number.
TEST(ScreenPicturesThreadsTest, OneThreadAndSevenDrawTheSamePicture) {
    QImage pictures[2];
    const int counts[2] = {1, 7};
    for (int k = 0; k < 2; ++k) {
        workers::SetThreadCount(counts[k]);
        auto window = plottest::OpenScene(900, 720, plottest::SceneClock::Held);
        ASSERT_TRUE(plottest::OpenSceneModel(Files().Mesh("grid100")));
        ASSERT_TRUE(plottest::ShowPlot(Plot::Isoareas));
        pictures[k] = plottest::ScreenPicture();
        plottest::CloseScene();
    }
    workers::SetThreadCount(0);
    EXPECT_EQ(Differences(pictures[0], pictures[1]), "");
}

std::uint64_t FileHash(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
        h ^= static_cast<unsigned char>(*it);
        h *= 0x100000001b3ull;
    }
    return h;
}

struct PostscriptCase {
    const char* mesh;
    Plot plot;
    std::uint64_t colour, grey, zoomedColour;  // the .cps, the .ps, the .cps after the zoom
};

// Taken from the files the program wrote before, or with the viewport clip (see the head of this file).
const PostscriptCase kPostscript[] = {
    {"placa", Plot::Isoareas, 0xe16b84837ebe2cbc, 0x4e2024a0d8d2d34b, 0x51dcf54c435f0aaa},
    {"placa", Plot::Isolines, 0x5551c2ff60533e42, 0x082007901ecc5b7b, 0x85132035643c6070},
    {"placa", Plot::Vectors, 0xa14f3c783351656e, 0x8e94e75aadbb8c43, 0x4c135af679217c82},
    {"placa", Plot::MeshLabels, 0xf74838a3722e0a23, 0x0292267185e049ce, 0x6216473c6c40c55a},
    {"qu4_flujos", Plot::Isoareas, 0x6392374bf4e4e037, 0x2ad28c14d5a91cad, 0x821563568facf01e},
    {"qu4_flujos", Plot::Isolines, 0xe334e515f7154298, 0x6f6fbf44d9bad628, 0xd017bf85338804f5},
    {"qu4_flujos", Plot::Vectors, 0x4fb44034a5c1b16e, 0xd676f56d293e0d37, 0x002b1bc6bb03bd60},
    {"qu4_flujos", Plot::MeshLabels, 0xffe5877c1a94befd, 0x9c7d375b81031ddc, 0x83b8211a4f20fbd6},
    {"qu8_flujo_lateral", Plot::Isoareas, 0x25ab0561848bc271, 0x0f3769d0dde85460, 0x8b05e2e67034d217},
    {"qu8_flujo_lateral", Plot::Isolines, 0xaca2e601b2c889fb, 0xaa96bcc919e62e3e, 0xd2030a210b995a21},
    {"qu8_flujo_lateral", Plot::Vectors, 0xefdcf67513d3976e, 0x5a56e59ba6ac854d, 0x24c3da6db42bfe9b},
    {"qu8_flujo_lateral", Plot::MeshLabels, 0x20524d266cada451, 0x57453597530900ec, 0xa80868a689ee134f},
    {"qu9_conveccion", Plot::Isoareas, 0x566314dc924505ad, 0x70ba877f5a1b847e, 0xc9c5ce551304422d},
    {"qu9_conveccion", Plot::Isolines, 0xaca2e601b2c889fb, 0xaa96bcc919e62e3e, 0xd2030a210b995a21},
    {"qu9_conveccion", Plot::Vectors, 0x7114130c85c5dc13, 0x9599b10f753876ba, 0x03db77cb5d7e4e21},
    {"qu9_conveccion", Plot::MeshLabels, 0x9ecac1043cca1ed5, 0x9bc619a034145846, 0xf9152a3200c65f1e},
    {"tri3_temperaturas", Plot::Isoareas, 0x55fc563d3127f014, 0xc298186ea33eb395, 0xd46aca28475ce5ac},
    {"tri3_temperaturas", Plot::Isolines, 0x371a598e067bedbb, 0x50390031e10888aa, 0x3646d59e0251334c},
    {"tri3_temperaturas", Plot::Vectors, 0xe6d91d616e88704e, 0x400a487fac3d4ea7, 0x8dd2bc54d1c83730},
    {"tri3_temperaturas", Plot::MeshLabels, 0x0645e9cc0640421d, 0x45e58f31d2cf020a, 0xa5748a7eddb15b1a},
    {"tri6_generacion", Plot::Isoareas, 0xc735d8888578b2d2, 0x874eba7c43e8607c, 0xb75bbc53baaa66c9},
    {"tri6_generacion", Plot::Isolines, 0x883b2485434b7373, 0xd112911edd06bce0, 0xfeeaf4aadff89fec},
    {"tri6_generacion", Plot::Vectors, 0xaa085d84540b0296, 0xa8b2af059d4291f5, 0xbf2ed85890a301b0},
    {"tri6_generacion", Plot::MeshLabels, 0xdf704fd947305074, 0x468d1ed1858d8f59, 0x5040412691411563},
};

TEST(ScreenPicturesPostscriptTest, FilesStayWhatTheyWereByteForByte) {
    for (const PostscriptCase& c : kPostscript) {
        SCOPED_TRACE(std::string(c.mesh) + " " + plottest::PlotName(c.plot));
        auto window = plottest::OpenScene(900, 720, plottest::SceneClock::Held);
        ASSERT_TRUE(plottest::OpenSceneModel(Files().Mesh(c.mesh)));
        ASSERT_TRUE(plottest::ShowPlot(c.plot));
        const fs::path stem = Files().Folder() / "picture";
        PostscriptOutput(1, stem.string());
        PostscriptOutput(0, stem.string());
        EXPECT_EQ(FileHash(stem.string() + ".cps"), c.colour);
        EXPECT_EQ(FileHash(stem.string() + ".ps"), c.grey);
        plottest::ZoomToMiddle(900, 720);
        if (c.plot == Plot::MeshLabels)
            ShowNodeAndElementLabels();
        PostscriptOutput(1, stem.string());
        EXPECT_EQ(FileHash(stem.string() + ".cps"), c.zoomedColour);
        plottest::CloseScene();
    }
}

}  // namespace
