// A display object's filled polygons reach a device with a batch entry in few calls, and what the
// device is asked to draw is the same as one color call per change and one fill per polygon: the
// same polygons, in the same order, each in its colour, and the colour after the object the same.
#include <gtest/gtest.h>

#include "RecordingDevice.h"

namespace {

int batchCalls = 0;

// Logs each polygon of a batch as the fill it stands for, in its own colour.
int RecordBatch(int count, const int* sizes, const int* colours, const double* xs, const double* ys) {
    ++batchCalls;
    for (int k = 0; k < count; ++k) {
        Recorder().calls.push_back({"fill",
                                    std::vector<double>(xs, xs + sizes[k]),
                                    std::vector<double>(ys, ys + sizes[k]),
                                    colours[k],
                                    {}});
        xs += sizes[k];
        ys += sizes[k];
    }
    Recorder().colour = colours[count - 1];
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

// colour 3: 3 polygons; colours 5 then 6: 2; an outline in line mode; colour 7: 5000 filled
// polygons (more than one batch); colour 9 with nothing after it.
int BuildObject() {
    const int id = genobj();
    makeobj(id);
    color(3);
    for (int i = 0; i < 3; ++i) Triangle(0.1f * float(i), 0.1f, 0.05f);
    color(5);
    color(6);
    Triangle(0.5f, 0.5f, 0.2f);
    Triangle(0.6f, 0.2f, 0.1f);
    polymode(PYM_LINE);
    Triangle(0.2f, 0.6f, 0.3f);
    polymode(PYM_FILL);
    color(7);
    for (int i = 0; i < 5000; ++i) Triangle(float(i % 100) / 100.0f, float(i / 100) / 50.0f, 0.01f);
    color(9);
    closeobj();
    return id;
}

std::vector<DeviceCall> Replay(int id, bool batches) {
    VoglCurrentDevice().dev.fillPolygons = batches ? RecordBatch : nullptr;
    Recorder().calls.clear();
    Recorder().colour = 0;
    color(1);
    callobj(id);
    // A line after the object shows the colour it left on the device.
    const float a[2] = {0, 0}, b[2] = {1, 1};
    bgnline();
    v2f(a);
    v2f(b);
    endline();
    return Recorder().calls;
}

TEST(KitPolygonRun, BatchesAskTheDeviceForWhatSingleFillsAsk) {
    std::vector<std::string> errors;
    OpenRecordingDevice(&errors);
    ortho(0, 1, 0, 1, -100, 100);
    const int id = BuildObject();

    const std::vector<DeviceCall> single = Replay(id, false);
    batchCalls = 0;
    const std::vector<DeviceCall> batched = Replay(id, true);
    EXPECT_TRUE(errors.empty());

    ASSERT_EQ(single.size(), batched.size());
    for (std::size_t i = 0; i < single.size(); ++i) {
        EXPECT_EQ(batched[i].op, single[i].op) << "call " << i;
        EXPECT_EQ(batched[i].value, single[i].value) << "colour of call " << i;
        EXPECT_EQ(batched[i].xs, single[i].xs) << "call " << i;
        EXPECT_EQ(batched[i].ys, single[i].ys) << "call " << i;
    }
    // Filled: 3 + 2, then 5000 after the outline; the outline is three lines either way.
    EXPECT_EQ(Recorder().Count("fill"), 5005);
    EXPECT_EQ(Recorder().Count("draw"), 4);
    EXPECT_EQ(batchCalls, 1 + 2) << "the run before the outline, then 4096 + 904 polygons";
    EXPECT_EQ(batched.back().value, 9) << "the colour set last in the object";
    EXPECT_EQ(batched[3].value, 6);
    VoglResetForTests();
}

}  // namespace
