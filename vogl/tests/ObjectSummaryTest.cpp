// What the kit tells of a display object for a device that draws it once elsewhere: a revision that
// changes with every change of the object's content and is never given to another content, whether
// the device's run entry gets all of it, the box of its vertices, its longest line segment along an
// axis and the last colour it sets.
#include <gtest/gtest.h>

#include <set>

#include "vogl/Vogl.h"

namespace {

class ObjectSummaryTest : public ::testing::Test {
protected:
    void SetUp() override { VoglResetForTests(); }
    void TearDown() override { VoglResetForTests(); }
};

void Line(float x0, float y0, float x1, float y1) {
    const float a[2] = {x0, y0}, b[2] = {x1, y1};
    bgnline();
    v2f(a);
    v2f(b);
    endline();
}

void Triangle(float x, float y) {
    const float p[3][2] = {{x, y}, {x + 1, y}, {x, y + 2}};
    bgnpolygon();
    for (const auto& v : p) v2f(v);
    endpolygon();
}

TEST_F(ObjectSummaryTest, BoxSegmentColourAndWhatTheRunsTake) {
    EXPECT_EQ(VoglSummarizeObject(5).revision, 0u);
    const int id = genobj();
    makeobj(id);
    polymode(PYM_FILL);
    color(3);
    Triangle(-1.0f, 4.0f);  // x -1 to 0, y 4 to 6
    color(9);
    Line(2.0f, 1.0f, 2.5f, 3.0f);  // its extent along y: 2
    Line(0.0f, 0.0f, 0.75f, 0.5f);
    closeobj();
    const VoglObjectSummary s = VoglSummarizeObject(id);
    EXPECT_NE(s.revision, 0u);
    EXPECT_TRUE(s.runsOnly);
    EXPECT_TRUE(s.hasVertices);
    EXPECT_TRUE(s.hasLines);
    EXPECT_FLOAT_EQ(s.box[0], -1.0f);
    EXPECT_FLOAT_EQ(s.box[1], 0.0f);
    EXPECT_FLOAT_EQ(s.box[2], 2.5f);
    EXPECT_FLOAT_EQ(s.box[3], 6.0f);
    EXPECT_DOUBLE_EQ(s.longestSegment, 2.0);
    EXPECT_EQ(s.lastColour, 9);

    // Polygons alone have no lines; a text, a rectangle, a call or another polygon mode is not a run.
    const struct {
        const char* what;
        void (*record)();
        bool runsOnly;
    } cases[] = {
        {"polygons", [] { Triangle(0, 0); }, true},
        {"text",
         [] {
             cmov2(0, 0);
             charstr("1");
         },
         false},
        {"rectangle", [] { rectf(0, 0, 1, 1); }, false},
        {"call", [] { callobj(0); }, false},
        {"outlines", [] { polymode(PYM_LINE); }, false},
    };
    for (const auto& c : cases) {
        makeobj(id);
        c.record();
        closeobj();
        const VoglObjectSummary t = VoglSummarizeObject(id);
        EXPECT_EQ(t.runsOnly, c.runsOnly) << c.what;
        EXPECT_FALSE(t.hasLines) << c.what;
        EXPECT_EQ(t.lastColour, -1) << c.what;
    }
}

// Recording anew, emptying, adding a stream and a reset kit's objects all give revisions never seen.
TEST_F(ObjectSummaryTest, EveryContentHasARevisionOfItsOwn) {
    std::set<std::uint64_t> seen;
    const auto expectNew = [&seen](int id, const char* what) {
        const std::uint64_t revision = VoglSummarizeObject(id).revision;
        EXPECT_TRUE(seen.insert(revision).second) << what;
        // Asking again changes nothing.
        EXPECT_EQ(VoglSummarizeObject(id).revision, revision) << what;
    };
    const int id = genobj();
    makeobj(id);
    Triangle(0, 0);
    closeobj();
    expectNew(id, "recorded");
    makeobj(id);
    Triangle(0, 0);
    closeobj();
    expectNew(id, "the same recorded again");
    delobj(id);
    expectNew(id, "emptied");
    makeobj(id);
    VoglStream stream;
    stream.Color(4);
    const float xy[4] = {0, 0, 1, 1};
    stream.Line(2, xy);
    VoglAppendStream(stream);
    expectNew(id, "a stream");
    closeobj();
    VoglResetForTests();
    const int again = genobj();
    EXPECT_EQ(again, id);
    makeobj(again);
    Triangle(0, 0);
    closeobj();
    expectNew(again, "after a reset");
}

}  // namespace
