// One scene drawn on the screen device and on the PostScript device, the file rendered by
// Ghostscript, and the two pictures compared over the square that both viewports cover. The scene
// (unit window over a square viewport): background 16, a red triangle (colour 1) and a blue one
// (colour 4) of area 1/8 each, three black lines clear of both triangles, one label. So each
// triangle covers 12.5 % of the square by hand, and its centroid shows its colour on both devices.
#include <QTemporaryDir>

#include "MswinTestSupport.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/SpawnedProgram.h"

namespace {

struct Triangle {
    int colour;
    QColor rgb;
    float v[3][2];
    QPointF Centroid() const {
        return {(v[0][0] + v[1][0] + v[2][0]) / 3.0, (v[0][1] + v[1][1] + v[2][1]) / 3.0};
    }
};

const Triangle kTriangles[] = {
    {1, QColor(255, 0, 0), {{0.1f, 0.1f}, {0.6f, 0.1f}, {0.1f, 0.6f}}},
    {4, QColor(0, 0, 255), {{0.9f, 0.4f}, {0.9f, 0.9f}, {0.4f, 0.9f}}},
};

void DrawScene(Screencoord side) {
    mapcolor(16, 223, 223, 223);
    viewport(0, side - 1, 0, side - 1);
    ortho(0, 1, 0, 1, -100, 100);
    color(16);
    clear();
    for (const Triangle& t : kTriangles) {
        color(t.colour);
        bgnpolygon();
        for (const auto& p : t.v) {
            v2f(p);
        }
        endpolygon();
    }
    color(0);
    const float lines[3][2][2] = {
        {{0.05f, 0.05f}, {0.95f, 0.05f}}, {{0.05f, 0.95f}, {0.3f, 0.95f}}, {{0.7f, 0.05f}, {0.95f, 0.3f}}};
    for (const auto& l : lines) {
        bgnline();
        v2f(l[0]);
        v2f(l[1]);
        endline();
    }
    font(1);
    cmov2(0.55f, 0.3f);
    charstr("Malla");
}

// The square of side pixels at the bottom-left of the image, as the devices' origin lies there.
QImage Square(const QImage& image, int side) { return image.copy(0, image.height() - side, side, side); }

bool Near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

double Share(const QImage& square, const QColor& colour) {
    long n = 0;
    for (int y = 0; y < square.height(); ++y) {
        for (int x = 0; x < square.width(); ++x) {
            n += Near(square.pixelColor(x, y), colour);
        }
    }
    return double(n) / (double(square.width()) * square.height());
}

QColor At(const QImage& square, const QPointF& unit) {
    const int x = int(unit.x() * (square.width() - 1));
    const int y = int((1 - unit.y()) * (square.height() - 1));
    return square.pixelColor(x, y);
}

class PostScriptSceneTest : public MswinFixture {};

TEST_F(PostScriptSceneTest, FileAndScreenShowTheSameScene) {
    const std::string gs = spawned::FindOnPath("gs");
    if (gs.empty()) {
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    }
    OpenScreen(900, 720, RGB(223, 223, 223));
    DrawScene(720);
    const QImage screen = Square(MswinBackBufferImage(), 720);

    // The file and its page are read back: a folder of this run's own, so that runs side by side
    // (the suite at both scales) never read each other's.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("postscript_scene.cps")).toStdString();
    voutput(path.c_str());
    pushdev("cps");
    mapcolor(1, 255, 0, 0);
    mapcolor(4, 0, 0, 255);
    DrawScene(1880);
    ASSERT_EQ(popdev(), 1);

    // At 144 dpi a device unit is 0.24 pt = 0.48 pixel, so the 1880-unit square is 902 pixels.
    const QString png = folder.filePath(QStringLiteral("postscript_scene_ps.png"));
    const spawned::SpawnedRun run =
        spawned::RunToEnd(gs, {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r144",
                               "-sDEVICE=png16m", "-sOutputFile=" + png.toStdString(), path});
    ASSERT_TRUE(run.Succeeded()) << run.output;
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    const QImage paper = Square(page, 902);
    guitest::SavePng(screen, "postscript_scene_screen");
    guitest::SavePng(page, "postscript_scene_ps");

    for (const Triangle& t : kTriangles) {
        EXPECT_TRUE(Near(At(screen, t.Centroid()), t.rgb)) << t.colour;
        EXPECT_TRUE(Near(At(paper, t.Centroid()), t.rgb)) << t.colour;
        const double onScreen = Share(screen, t.rgb);
        const double onPaper = Share(paper, t.rgb);
        EXPECT_NEAR(onScreen, 0.125, 0.125 * 0.02) << t.colour;
        EXPECT_NEAR(onPaper, onScreen, onScreen * 0.02) << t.colour;
    }
    EXPECT_TRUE(Near(At(paper, {0.8, 0.15}), QColor(223, 223, 223))) << "the background";
}

}  // namespace
