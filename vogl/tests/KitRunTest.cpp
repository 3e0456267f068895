// A device with a run entry is handed a display object's lines, filled polygons and colour changes
// in chunks, and what the chunks ask it to draw is what the item-by-item replay asks: the same
// segments and polygons, in the same order, each in its colour, and the colour and the current
// position after the object the same. Streams recorded away from the kit and appended in order give
// the object that the kit's own calls give.
#include <gtest/gtest.h>

#include "RecordingDevice.h"

namespace {

// Logs the run's items as the draw and fill calls they stand for.
struct RunLog : VoglRunSink {
    void Item(const VoglRunItem& item) override {
        if (!item.line) {
            Recorder().calls.push_back({"fill",
                                        std::vector<double>(item.xs, item.xs + item.n),
                                        std::vector<double>(item.ys, item.ys + item.n),
                                        item.colour,
                                        {}});
            return;
        }
        for (int i = 1; i < item.n; ++i)
            Recorder().calls.push_back(
                {"draw", {item.xs[i - 1], item.xs[i]}, {item.ys[i - 1], item.ys[i]}, item.colour, {}});
    }
};

int runCalls = 0;
int chunks = 0;

int RecordRun(const VoglRun& run) {
    ++runCalls;
    RunLog log;
    int colour = run.StartColour();
    for (int c = 0; c < run.ChunkCount(); ++c, ++chunks) {
        run.Items(c, colour, log);
        colour = run.ColourAfter(c, colour);
    }
    return 0;
}

void Triangle(float x, float y, float size) {
    const float a[2] = {x, y}, b[2] = {x + size, y}, c[2] = {x, y + size};
    bgnpolygon();
    v2f(a);
    v2f(b);
    v2f(c);
    endpolygon();
}

void Strip(float x, float y) {
    const float a[2] = {x, y}, b[2] = {x + 0.1f, y}, c[2] = {x + 0.1f, y + 0.1f};
    bgnline();
    v2f(a);
    v2f(b);
    v2f(c);
    endline();
}

// Colour changes, polygons and line strips mixed (more than one chunk), an outline in line mode, a
// text, another object called from inside, and a colour set last with nothing after it.
int BuildObject(int inner) {
    const int id = genobj();
    makeobj(id);
    color(3);
    for (int i = 0; i < 700; ++i) {
        if (i % 7 == 0)
            color(20 + i % 5);
        if (i % 3 == 0)
            Strip(float(i % 50) / 50.0f, float(i / 50) / 20.0f);
        else
            Triangle(float(i % 50) / 50.0f, float(i / 50) / 20.0f, 0.01f);
    }
    polymode(PYM_LINE);
    Triangle(0.2f, 0.6f, 0.3f);
    polymode(PYM_FILL);
    cmov2(0.5f, 0.5f);
    charstr("12");
    Triangle(0.7f, 0.7f, 0.1f);
    callobj(inner);
    Strip(0.3f, 0.3f);
    color(9);
    closeobj();
    return id;
}

std::vector<DeviceCall> Replay(int id, bool runs) {
    VoglCurrentDevice().dev.drawRun = runs ? RecordRun : nullptr;
    Recorder().calls.clear();
    color(1);
    callobj(id);
    // A line after the object shows the colour it left on the device.
    const float b[2] = {1, 1};
    move2(0, 0);
    bgnline();
    v2f(b);
    v2f(b);
    endline();
    return Recorder().calls;
}

TEST(KitRun, ChunksAskTheDeviceForWhatTheItemsOneByOneAsk) {
    std::vector<std::string> errors;
    OpenRecordingDevice(&errors);
    ortho(0, 1, 0, 1, -100, 100);
    const int inner = genobj();
    makeobj(inner);
    color(12);
    Triangle(0.4f, 0.4f, 0.05f);
    closeobj();
    const int id = BuildObject(inner);

    const std::vector<DeviceCall> single = Replay(id, false);
    runCalls = chunks = 0;
    const std::vector<DeviceCall> chunked = Replay(id, true);
    EXPECT_TRUE(errors.empty());

    ASSERT_EQ(single.size(), chunked.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        EXPECT_EQ(chunked[i].op, single[i].op) << "call " << i;
        EXPECT_EQ(chunked[i].value, single[i].value) << "colour of call " << i;
        EXPECT_EQ(chunked[i].xs, single[i].xs) << "call " << i;
        EXPECT_EQ(chunked[i].ys, single[i].ys) << "call " << i;
    }
    // The items up to the outline (700 of them, three chunks), the triangle after the text, the
    // inner object's triangle, the strip after it: four runs.
    EXPECT_EQ(runCalls, 4);
    EXPECT_EQ(chunks, 3 + 1 + 1 + 1);
    EXPECT_EQ(chunked.back().value, 9) << "the colour set last in the object";
    VoglResetForTests();
}

std::vector<int> coloursSent;
int (*recorderColour)(int) = nullptr;
int CountColour(int index) {
    coloursSent.push_back(index);
    return recorderColour(index);
}

// A device reads a colour's value from its table when the colour is set: an object that sets the
// colour already in force still sets it, after a run as item by item, so that an entry mapped anew
// since (the background, for printing) is the one drawn with.
TEST(KitRun, AColourSetInARunReachesTheDeviceEvenWhenItIsTheOneInForce) {
    std::vector<std::string> errors;
    OpenRecordingDevice(&errors);
    ortho(0, 1, 0, 1, -100, 100);
    const int id = genobj();
    makeobj(id);
    color(16);
    Triangle(0, 0, 1);
    closeobj();
    recorderColour = VoglCurrentDevice().dev.color;
    VoglCurrentDevice().dev.color = CountColour;
    for (bool runs : {false, true}) {
        VoglCurrentDevice().dev.drawRun = runs ? RecordRun : nullptr;
        color(16);
        coloursSent.clear();
        callobj(id);
        EXPECT_EQ(coloursSent, std::vector<int>{16}) << (runs ? "runs" : "item by item");
    }
    VoglResetForTests();
}

// The object of a contour plot recorded in blocks: each block records its first colour, which the
// append leaves out when it repeats the colour in force.
TEST(KitRun, StreamsAppendedInOrderGiveTheObjectOfTheKitsCalls) {
    std::vector<std::string> errors;
    OpenRecordingDevice(&errors);
    const float square[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    const float segment[4] = {0, 0, 0.5f, 0.5f};
    const int direct = genobj();
    makeobj(direct);
    polymode(PYM_FILL);
    color(4);
    Triangle(0, 0, 1);
    bgnpolygon();
    for (int k = 0; k < 4; ++k) v2f(square + 2 * k);
    endpolygon();
    color(5);
    bgnline();
    v2f(segment);
    v2f(segment + 2);
    endline();
    Triangle(0, 0, 1);
    closeobj();

    VoglStream first, second;
    const float triangle[6] = {0, 0, 1, 0, 0, 1};
    first.Color(4);
    first.Polygon(3, triangle);
    first.Polygon(4, square);
    second.Color(4);  // the band goes on into the next block
    second.Color(5);
    second.Line(2, segment);
    second.Polygon(3, triangle);
    second.Polygon(0, triangle);  // no vertex: nothing
    EXPECT_EQ(first.LeadingColour(), 4);
    EXPECT_EQ(second.LastColour(), 5);
    const int streamed = genobj();
    makeobj(streamed);
    polymode(PYM_FILL);
    VoglAppendStream(first);
    VoglAppendStream(second, true);
    closeobj();
    EXPECT_TRUE(second.Empty());

    const std::vector<VoglObjectItem> want = VoglObjectItems(direct), got = VoglObjectItems(streamed);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind) << i;
        EXPECT_EQ(got[i].colour, want[i].colour) << i;
        EXPECT_EQ(got[i].points, want[i].points) << i;
    }
    EXPECT_TRUE(errors.empty());
    VoglResetForTests();
}

}  // namespace
