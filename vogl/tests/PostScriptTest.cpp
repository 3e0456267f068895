// The colour PostScript device, read as the text it writes and checked by Ghostscript where it is
// installed (scripts/install-deps installs it).
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "RecordingDevice.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/WriteFaults.h"

namespace {

using testsupport::ReadFile;

bool HaveGhostscript() { return std::system("command -v gs > /dev/null 2>&1") == 0; }

class PostScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenRecordingDevice(&errors);
        std::filesystem::create_directories("/tmp/shots");
    }
    void TearDown() override { VoglResetForTests(); }

    // A small scene with every kind of drawing, the label holding PostScript's special characters.
    static void DrawScene(const char* label) {
        mapcolor(16, 223, 223, 223);
        mapcolor(1, 255, 0, 0);
        mapcolor(30, 12, 130, 250);
        viewport(0, 1879, 0, 1879);
        ortho(0, 1, 0, 1, -100, 100);
        color(16);
        clear();
        color(30);
        const float tri[3][2] = {{0.1f, 0.1f}, {0.6f, 0.1f}, {0.1f, 0.6f}};
        bgnpolygon();
        for (const auto& v : tri) {
            v2f(v);
        }
        endpolygon();
        color(1);
        rectf(0.7f, 0.7f, 1.5f, 1.5f);  // runs off the drawing area: clipped there
        color(0);
        const float line[3][2] = {{0, 0}, {0.5f, 0.8f}, {-3e9f, 0.9f}};
        bgnline();
        for (const auto& v : line) {
            v2f(v);
        }
        endline();
        font(1);
        cmov2(0.2f, 0.95f);
        charstr(label);
        font(0);
        cmov2(0.2f, 0.85f);
        charstr("Escala 1,5");
    }

    std::string Write(const std::string& path, const char* label = "Malla (x) \\ de niño") {
        std::remove(path.c_str());
        voutput(path.c_str());
        pushdev("cps");
        DrawScene(label);
        written = popdev();
        return ReadFile(path);
    }

    std::vector<std::string> errors;
    int written = -1;
};

TEST_F(PostScriptTest, OnePageWithABoundingBoxThatGhostscriptAccepts) {
    const std::string path = "/tmp/shots/postscript_scene_text.cps";
    const std::string text = Write(path);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
    EXPECT_NE(text.find("%%BoundingBox: 18 18 582 470\n"), std::string::npos);
    EXPECT_NE(text.find("0 0 2350 1880 rectclip"), std::string::npos);
    EXPECT_NE(text.find("(Malla \\(x\\) \\\\ de ni\\361o) show"), std::string::npos) << "escaped, Latin-1";
    EXPECT_NE(text.find("0.047 0.510 0.980 c"), std::string::npos) << "colour 30 as 12/255, 130/255, 250/255";
    EXPECT_NE(text.find("-268435456 1691 l"), std::string::npos) << "the far point clamped";
    EXPECT_TRUE(text.ends_with("showpage\n%%Trailer\n%%EOF\n"));
    if (!HaveGhostscript()) {
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    }
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + path + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// viewport(0, 1000, 0, 800) under ortho(0, 1, 0, 1) puts world (x, y) at device (1000 x, 800 y).
// (binary fractions, so the device units are whole). The mask 0-500 by 0-400 is inclusive, so the
// page is clipped to 0 0 501 401.
std::string MaskedScene(const std::string& path, float farX) {
    std::remove(path.c_str());
    voutput(path.c_str());
    pushdev("cps");
    mapcolor(1, 255, 0, 0);
    viewport(0, 1000, 0, 800);
    ortho(0, 1, 0, 1, -100, 100);
    color(1);
    pushviewport();
    scrmask(0, 500, 0, 400);
    const float inside[2][2] = {{0.125f, 0.125f}, {0.25f, 0.25f}};
    const float across[2][2] = {{0.125f, 0.125f}, {farX, 0.125f}};
    for (const auto* line : {inside, across}) {
        bgnline();
        v2f(line[0]);
        v2f(line[1]);
        endline();
    }
    popviewport();
    const float after[2][2] = {{0.75f, 0.75f}, {0.875f, 0.875f}};
    bgnline();
    v2f(after[0]);
    v2f(after[1]);
    endline();
    popdev();
    return ReadFile(path);
}

TEST_F(PostScriptTest, WhatRunsBeyondTheScreenMaskIsClippedThereUntilTheViewportIsRestored) {
    const std::string path = "/tmp/shots/postscript_mask.cps";
    const std::string text = MaskedScene(path, 0.75f);
    const std::size_t inside = text.find("125 100 m\n250 200 l\n");
    const std::size_t clip = text.find("gsave newpath 0 0 501 401 rectclip\n");
    const std::size_t across = text.find("125 100 m\n750 100 l\n");
    const std::size_t restore = text.find("grestore\n");
    const std::size_t after = text.find("750 600 m\n875 700 l\n");
    ASSERT_NE(inside, std::string::npos);
    ASSERT_NE(clip, std::string::npos);
    ASSERT_NE(across, std::string::npos);
    ASSERT_NE(after, std::string::npos);
    EXPECT_LT(inside, clip);  // a line inside the mask needs no clip
    EXPECT_LT(clip, across);
    EXPECT_LT(across, restore);
    EXPECT_LT(restore, after);
    // grestore took back the colour set inside: it is written again for the line after it.
    EXPECT_NE(text.find("1.000 0.000 0.000 c\n", restore), std::string::npos);
    if (!HaveGhostscript()) {
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    }
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + path + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(PostScriptTest, AMaskNothingRunsBeyondWritesTheFileAsWithoutIt) {
    const std::string text = MaskedScene("/tmp/shots/postscript_mask_inside.cps", 0.375f);
    EXPECT_EQ(text.find("gsave newpath 0 0 501"), std::string::npos);
    EXPECT_EQ(text.find("grestore\ngrestore"), std::string::npos);
}

TEST_F(PostScriptTest, ClearDropsWhatItCovers) {
    const std::string path = "/tmp/shots/postscript_clear.cps";
    std::remove(path.c_str());
    voutput(path.c_str());
    pushdev("cps");
    color(1);
    cmov2(0, 0);
    charstr("gone");
    color(7);
    clear();
    ASSERT_EQ(popdev(), 1);
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find("gone"), std::string::npos);
    EXPECT_NE(text.find("0 0 2350 1880 rectfill"), std::string::npos);
}

TEST_F(PostScriptTest, NumbersKeepTheDecimalPointUnderASpanishLocale) {
    setenv("LOCPATH", QUORL_LOCPATH, 1);
    if (!std::setlocale(LC_NUMERIC, "es_ES.UTF-8")) {
        GTEST_SKIP() << "no Spanish locale could be made for this test";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    const std::string text = Write("/tmp/shots/postscript_spanish.cps", "Malla");
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_STREQ(probe, "0,5") << "the locale writes decimal commas";
    // Leave out the label lines, whose text may hold a comma of its own.
    std::string numbers;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(") show") == std::string::npos) {
            numbers += line + "\n";
        }
    }
    EXPECT_FALSE(std::regex_search(numbers, std::regex("[0-9],[0-9]")));
    EXPECT_NE(numbers.find("0.875 0.875 0.875 c"), std::string::npos) << "223/255 with a point";
}

TEST_F(PostScriptTest, PopdevReportsAFileThatCouldNotBeWritten) {
    for (const char* path : {"/tmp/shots/no-such-folder/x.cps", "/dev/full"}) {
        voutput(path);
        pushdev("cps");
        DrawScene("Malla");
        EXPECT_EQ(popdev(), 0) << path;
    }
    voutput("");
    pushdev("cps");
    EXPECT_EQ(popdev(), 0) << "no file named";
    EXPECT_TRUE(errors.empty());
}

// A disk that fills while the drawing is written (writes beyond a size limit fail, as on a full disk)
// keeps the previous drawing whole and leaves no temporary beside it.
TEST_F(PostScriptTest, AFullDiskKeepsThePreviousFile) {
    const std::filesystem::path folder = "/tmp/shots/postscript-full-disk";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "mesh.cps").string();
    const std::string previous = "%!PS-Adobe-3.0 EPSF-3.0\n% the drawing saved before\n";
    std::ofstream(path, std::ios::binary) << previous;
    const int result = writefaults::RunWithFault(
        writefaults::Fault::DiskFull,
        [&] {
            voutput(path.c_str());
            pushdev("cps");
            DrawScene("Malla");
            return popdev() == 0 ? 0 : 1;
        },
        512);
    EXPECT_EQ(result, 0) << "the device reports the file it could not write";
    EXPECT_EQ(ReadFile(path), previous);
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(folder);
}

TEST_F(PostScriptTest, GexitFinishesAnOpenFile) {
    const std::string path = "/tmp/shots/postscript_gexit.cps";
    std::remove(path.c_str());
    voutput(path.c_str());
    pushdev("cps");
    DrawScene("Malla");
    gexit();
    EXPECT_TRUE(ReadFile(path).ends_with("%%EOF\n"));
    EXPECT_EQ(Recorder().exits, 1) << "and the screen device's exit ran too";
}

TEST_F(PostScriptTest, ColourMapIsTheDevicesOwn) {
    voutput("/tmp/shots/postscript_map.cps");
    pushdev("cps");
    color(100);
    clear();
    mapcolor(256, 1, 1, 1);  // out of the map: nothing changes
    popdev();
    const std::string text = ReadFile("/tmp/shots/postscript_map.cps");
    EXPECT_NE(text.find("0.000 0.000 0.000 c\n0 0 2350 1880 rectfill"), std::string::npos)
        << "an unmapped entry is black";
}

// --- Runs of polygons smaller than a dot -------------------------------------------------------------

// The image data of a file: ASCII85 from after ">> image\n" to "~>", then the run-length coding.
std::vector<unsigned char> ImageBytes(const std::string& text) {
    const std::size_t from = text.find(">> image\n");
    const std::size_t to = text.find("~>", from);
    std::vector<unsigned char> coded;
    std::uint64_t tuple = 0;
    int count = 0;
    for (std::size_t k = from + 9; k < to; ++k) {
        const char c = text[k];
        if (c == '\n' || c == ' ')
            continue;
        if (c == 'z') {
            coded.insert(coded.end(), 4, 0);
            continue;
        }
        tuple = tuple * 85 + static_cast<unsigned>(c - '!');
        if (++count == 5) {
            for (int b = 3; b >= 0; --b) coded.push_back(static_cast<unsigned char>(tuple >> (8 * b)));
            tuple = 0;
            count = 0;
        }
    }
    if (count > 0) {
        for (int k = count; k < 5; ++k) tuple = tuple * 85 + 84;
        for (int b = 3; b > 4 - count; --b) coded.push_back(static_cast<unsigned char>(tuple >> (8 * b)));
    }
    std::vector<unsigned char> bytes;
    for (std::size_t k = 0; k < coded.size();) {
        const int length = coded[k++];
        if (length == 128)
            break;
        if (length < 128) {
            bytes.insert(bytes.end(), coded.begin() + static_cast<long>(k),
                         coded.begin() + static_cast<long>(k) + length + 1);
            k += static_cast<std::size_t>(length) + 1;
        } else {
            bytes.insert(bytes.end(), static_cast<std::size_t>(257 - length), coded[k++]);
        }
    }
    return bytes;
}

int NumberAfter(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + key.size());
}

// A square of 40 x 40 dots at (100, 200) tiled by triangles of half a dot, the left half in colour
// 5 and the right half in colour 6, recorded as a plot records its bands (streams appended to an
// object). Written as one image of the dots: each dot of the square in its half's colour (the dots'
// centres lie inside one triangle each), every other dot of the image masked out.
TEST_F(PostScriptTest, ARunOfPolygonsSmallerThanADotIsAnImageOfTheDots) {
    const std::string path = "/tmp/shots/postscript_dots.cps";
    std::remove(path.c_str());
    voutput(path.c_str());
    pushdev("cps");
    mapcolor(5, 250, 0, 0);
    mapcolor(6, 0, 0, 250);
    viewport(0, 1000, 0, 1000);
    ortho(0, 1000, 0, 1000, -100, 100);
    const int id = genobj();
    makeobj(id);
    VoglStream stream;
    for (int half = 0; half < 2; ++half) {
        stream.Color(5 + half);
        for (int j = 0; j < 80; ++j)
            for (int i = 40 * half; i < 40 * half + 40; ++i) {
                const float x = 100 + 0.5f * i, y = 200 + 0.5f * j;
                const float lower[6] = {x, y, x + 0.5f, y, x + 0.5f, y + 0.5f};
                const float upper[6] = {x, y, x + 0.5f, y + 0.5f, x, y + 0.5f};
                stream.Polygon(3, lower);
                stream.Polygon(3, upper);
            }
    }
    VoglAppendStream(stream);
    closeobj();
    callobj(id);
    ASSERT_EQ(popdev(), 1);
    const std::string text = ReadFile(path);
    EXPECT_NE(text.find("%%LanguageLevel: 3\n"), std::string::npos);
    EXPECT_EQ(text.find("\nf\n"), std::string::npos) << "no polygon of its own";
    EXPECT_NE(text.find("100 200 translate 41 41 scale\n"), std::string::npos)
        << "the run's box, in whole dots";
    const int width = NumberAfter(text, "/Width "), height = NumberAfter(text, "/Height ");
    ASSERT_EQ(width, 41);
    ASSERT_EQ(height, 41);
    const int masked = NumberAfter(text, "/MaskColor [");
    // The palette: the masked index last, after the colours in the order the dots first show them.
    EXPECT_NE(text.find("[/Indexed /DeviceRGB 2 <fa00000000fa000000>] setcolorspace"), std::string::npos);
    ASSERT_EQ(masked, 2);
    const std::vector<unsigned char> dots = ImageBytes(text);
    ASSERT_EQ(dots.size(), 41u * 41u);
    int wrong = 0;
    for (int row = 0; row < height; ++row)
        for (int i = 0; i < width; ++i) {
            const int j = height - 1 - row;  // the rows top first
            const int expected = (i < 40 && j < 40) ? (i < 20 ? 0 : 1) : masked;
            wrong += dots[static_cast<std::size_t>(row * width + i)] != expected;
        }
    EXPECT_EQ(wrong, 0);
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + path + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// Ten lines a tenth of the square apart, each of 400 segments of a quarter of a dot: written one by
// one they would take far more room than the image of the dots they reach, so they become its dots.
// A dot whose centre lies within 1.5 units (half the 3-unit stroke) of a line takes its colour: on
// the line at y = 100.5, the rows whose centres are 1 away (99.5, 101.5) too; 2 away (102.5) not.
TEST_F(PostScriptTest, ManyLinesAreDotsWithinHalfTheStrokeOfThem) {
    const std::string path = "/tmp/shots/postscript_line_dots.cps";
    std::remove(path.c_str());
    voutput(path.c_str());
    pushdev("cps");
    mapcolor(7, 0, 200, 0);
    viewport(0, 1000, 0, 1000);
    ortho(0, 1000, 0, 1000, -100, 100);
    const int id = genobj();
    makeobj(id);
    VoglStream stream;
    stream.Color(7);
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < 400; ++i) {
            const float segment[4] = {100 + 0.25f * i, 100.5f + 10 * k, 100.25f + 0.25f * i, 100.5f + 10 * k};
            stream.Line(2, segment);
        }
    VoglAppendStream(stream);
    closeobj();
    callobj(id);
    ASSERT_EQ(popdev(), 1);
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.find(" l\n"), std::string::npos) << "no line of its own";
    const int width = NumberAfter(text, "/Width "), height = NumberAfter(text, "/Height ");
    const int masked = NumberAfter(text, "/MaskColor [");
    ASSERT_EQ(masked, 1);
    // The box: the vertices' (100 .. 200 by 100.5 .. 190.5) grown by the half stroke, in whole dots.
    EXPECT_NE(text.find("98 99 translate "), std::string::npos);
    const std::vector<unsigned char> dots = ImageBytes(text);
    ASSERT_EQ(dots.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const auto at = [&](int x, int y) {
        return int(dots[static_cast<std::size_t>((height - 1 - (y - 99)) * width + (x - 98))]);
    };
    for (const int y : {99, 100, 101, 109, 110, 111}) EXPECT_EQ(at(150, y), 0) << "row " << y;
    for (const int y : {102, 105, 108, 112}) EXPECT_EQ(at(150, y), masked) << "row " << y;
    // Round at the ends: the centre (98.5, 101.5) is 1.80 from the end (100, 100.5), (99.5, 101.5) 1.12.
    EXPECT_EQ(at(98, 101), masked) << "beyond the round end";
    EXPECT_EQ(at(99, 101), 0) << "within the round end";
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/install-deps installs it)";
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + path + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

// The same run of polygons of a dot or more, few enough to take less room than the image, is handed
// back to the kit, which writes it polygon by polygon as the fill entry writes it: the file is the one
// that the same polygons drawn one by one give.
TEST_F(PostScriptTest, ARunOfLargerPolygonsIsWrittenAsItsPolygonsOneByOne) {
    const auto write = [](const std::string& path, bool asRun) {
        std::remove(path.c_str());
        voutput(path.c_str());
        pushdev("cps");
        mapcolor(5, 250, 0, 0);
        viewport(0, 1000, 0, 1000);
        ortho(0, 1000, 0, 1000, -100, 100);
        const int id = genobj();
        makeobj(id);
        VoglStream stream;
        stream.Color(5);
        for (int i = 0; i < 10; ++i) {
            const float x = 100 + 7.0f * i;
            const float triangle[6] = {x, 100, x + 7, 100, x + 7, 130};
            if (asRun) {
                stream.Polygon(3, triangle);
            } else {
                color(5);
                bgnpolygon();
                for (int k = 0; k < 3; ++k) v2f(triangle + 2 * k);
                endpolygon();
            }
        }
        if (asRun)
            VoglAppendStream(stream);
        closeobj();
        callobj(id);
        EXPECT_EQ(popdev(), 1);
        return ReadFile(path);
    };
    const std::string run = write("/tmp/shots/postscript_run.cps", true);
    EXPECT_EQ(run, write("/tmp/shots/postscript_items.cps", false));
    EXPECT_NE(run.find("%%LanguageLevel: 2\n"), std::string::npos);
    EXPECT_EQ(run.find(" image\n"), std::string::npos);
}

}  // namespace
