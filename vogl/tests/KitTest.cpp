// The kit against a recording device. Expected device coordinates come from the inclusive viewport
// convention by hand: over a viewport left..right, ortho(l, r, ...) maps world x to
// left + (x - l) / (r - l) * (right - left); so on 900 x 720 the unit window's corners are 0 and 899
// (x) and 0 and 719 (y), and its centre is 449.5, 359.5.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "RecordingDevice.h"

namespace {

// Drives the kit through its public calls and checks what arrives at a recording device, whose log
// and settings are reached through Recorder(). Every test begins with that device open and the
// unit square as world window, and ends with the kit reset, because kit and recorder are shared by
// the whole process. A test makes its calls, then reads the log back: Line sends one segment and
// OnlyDraw returns it as coordinates. Where a test has several phases, it clears the log between
// them so that a count covers the last phase alone. The queue tests go the other way: they set
// buttons, keys and pointer in the recorder and read the events that the kit makes of them.
class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenRecordingDevice(&errors);
        ortho(0, 1, 0, 1, -100, 100);
    }
    void TearDown() override { VoglResetForTests(); }

    static void Line(float x0, float y0, float x1, float y1) {
        const float a[2] = {x0, y0}, b[2] = {x1, y1};
        bgnline();
        v2f(a);
        v2f(b);
        endline();
    }
    // The single draw call recorded, as from x, from y, to x, to y.
    static std::vector<double> OnlyDraw() {
        // The count is checked with EXPECT because ASSERT needs a function returning void. On a
        // wrong count the function therefore goes on: with no draw it returns an empty vector,
        // with several it returns the first, and the test has failed in both cases.
        const RecordingScript& s = Recorder();
        EXPECT_EQ(s.Count("draw"), 1);
        for (const DeviceCall& c : s.calls) {
            if (c.op == "draw") {
                return {c.xs[0], c.ys[0], c.xs[1], c.ys[1]};
            }
        }
        return {};
    }

    // Lent by address to OpenRecordingDevice and filled with the kit's error texts in the order
    // they are reported, until a test installs a hook of its own. As a member it is still alive
    // when TearDown resets the kit.
    std::vector<std::string> errors;
};

TEST_F(KitTest, UnitOrthoOverTheWholeViewportReachesTheCornerPixels) {
    Screencoord l, r, b, t;
    getviewport(&l, &r, &b, &t);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 899);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(t, 719);
    Line(0, 0, 1, 1);
    EXPECT_EQ(OnlyDraw(), (std::vector<double>{0, 0, 899, 719}));
}

TEST_F(KitTest, PushAndPopRestoreMatrixAndViewportExactly) {
    Line(0.25f, 0.5f, 1, 1);
    const std::vector<double> before = OnlyDraw();
    Recorder().calls.clear();

    pushmatrix();
    pushviewport();
    ortho(-5, 5, -3, 7, -1, 1);
    viewport(100, 300, 50, 250);
    Screencoord l, r, b, t;
    getviewport(&l, &r, &b, &t);
    EXPECT_EQ((std::vector<int>{l, r, b, t}), (std::vector<int>{100, 300, 50, 250}));
    Line(0, 2, 5, 7);  // the window's centre and top-right corner
    // By the inclusive convention: x = 0 gives 100 + 5/10 * 200 = 200, y = 2 gives 50 + 5/10 * 200
    // = 150, and the window's corner (5, 7) gives the viewport's corner (300, 250).
    EXPECT_EQ(OnlyDraw(), (std::vector<double>{200, 150, 300, 250}));
    Recorder().calls.clear();
    popviewport();
    popmatrix();

    getviewport(&l, &r, &b, &t);
    EXPECT_EQ((std::vector<int>{l, r, b, t}), (std::vector<int>{0, 899, 0, 719}));
    Line(0.25f, 0.5f, 1, 1);
    // The doubles are compared for equality, so the pops have to bring back the saved values
    // themselves; a matrix recomputed with a rounding error would fail here.
    EXPECT_EQ(OnlyDraw(), before);
    EXPECT_TRUE(errors.empty());
}

TEST_F(KitTest, GenobjGivesConsecutiveIdsFromZero) {
    EXPECT_EQ(genobj(), 0);
    EXPECT_EQ(genobj(), 1);
    EXPECT_EQ(genobj(), 2);
    delobj(1);
    // A deleted id is not handed out again: after 0, 1 and 2 the next one is 3, although 1 was
    // deleted.
    EXPECT_EQ(genobj(), 3);
}

TEST_F(KitTest, ObjectReplaysItsColourUnderTheTransformOfReplayTime) {
    const int id = genobj();
    makeobj(id);
    color(3);
    Line(0, 0, 0.5f, 0.5f);
    closeobj();
    EXPECT_TRUE(Recorder().calls.empty()) << "recording draws nothing";

    // A colour other than the object's, so that the 3 found on the line can only come from the
    // replayed object.
    color(1);
    ortho(0, 0.5f, 0, 0.5f, -1, 1);  // (0.5, 0.5) is now the top-right corner
    callobj(id);
    const std::vector<double> line = OnlyDraw();
    EXPECT_EQ(line, (std::vector<double>{0, 0, 899, 719}));
    EXPECT_EQ(Recorder().calls.back().value, 3);
}

TEST_F(KitTest, DelobjThenMakeobjRecordsTheSameIdAgain) {
    const int id = genobj();
    makeobj(id);
    Line(0, 0, 1, 1);
    closeobj();
    delobj(id);
    callobj(id);
    EXPECT_TRUE(Recorder().calls.empty()) << "an emptied object draws nothing";

    makeobj(id);
    color(5);
    rectf(0, 0, 1, 1);
    closeobj();
    callobj(id);
    // One entry although the object also sets a colour: the recorder logs no entry for a color
    // call but stores the colour in force as the value of each drawing call.
    ASSERT_EQ(Recorder().calls.size(), 1u);
    EXPECT_EQ(Recorder().calls[0].op, "fill");
    EXPECT_EQ(Recorder().calls[0].value, 5);
}

TEST_F(KitTest, UndefinedObjectsDoNothing) {
    callobj(42);
    delobj(42);
    callobj(-7);
    EXPECT_TRUE(Recorder().calls.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(KitTest, ObjectCallingItselfStops) {
    const int id = genobj();
    makeobj(id);
    Line(0, 0, 1, 1);
    // The call is recorded while the object is still open, so its replay meets itself. More than
    // one draw shows that nested levels do run; the upper bound only asks that the nesting ends,
    // and leaves the exact depth to the kit.
    callobj(id);
    closeobj();
    callobj(id);
    EXPECT_GT(Recorder().Count("draw"), 1);
    EXPECT_LT(Recorder().Count("draw"), 1000);
}

TEST_F(KitTest, HcharstrInAnObjectIsDrawnAtItsMove2Point) {
    const int id = genobj();
    makeobj(id);
    hfont("futura.l");
    hcentertext(1);
    htextsize(0.015f, 0.02f);
    move2(0.5f, 1);
    hcharstr("Malla");
    cmov2(0, 0);
    charstr("AB");
    charstr("C");
    closeobj();
    EXPECT_TRUE(Recorder().calls.empty());
    callobj(id);
    ASSERT_EQ(Recorder().Count("string"), 3);
    const auto& c = Recorder().calls;
    EXPECT_EQ(c[0].text, "Malla");
    EXPECT_EQ(c[0].xs[0], 449.5);
    EXPECT_EQ(c[0].ys[0], 719);
    // charstr moves its point on by the text's width (two cells of 9 units).
    EXPECT_EQ(c[2].text, "C");
    EXPECT_EQ(c[2].xs[0], 18);
}

TEST_F(KitTest, PolygonsReachTheDeviceWholeAndFilledByDefault) {
    constexpr int n = 1000;
    bgnpolygon();
    for (int i = 0; i < n; ++i) {
        const float v[2] = {0.5f + 0.4f * float(std::cos(2 * std::numbers::pi * i / n)),
                            0.5f + 0.4f * float(std::sin(2 * std::numbers::pi * i / n))};
        v2f(v);
    }
    endpolygon();
    ASSERT_EQ(Recorder().Count("fill"), 1);
    // All 1000 vertices must come in a single fill; a kit that cut long polygons into pieces would
    // fail the count above or this size.
    EXPECT_EQ(Recorder().calls[0].xs.size(), size_t(n));

    Recorder().calls.clear();
    polymode(PYM_LINE);
    const float a[2] = {0, 0}, b[2] = {1, 0}, t[2] = {0, 1};
    bgnpolygon();
    v2f(a);
    v2f(b);
    v2f(t);
    endpolygon();
    EXPECT_EQ(Recorder().Count("fill"), 0);
    EXPECT_EQ(Recorder().Count("draw"), 3) << "an outline closed back to its first vertex";
}

TEST_F(KitTest, AttributesComeBackWithPopattributes) {
    color(4);
    font(1);
    cmov2(0.5f, 0.5f);
    pushattributes();
    // Colour, font and character position are all changed after the push, so each expectation
    // below fails if its own attribute is not restored.
    color(7);
    font(0);
    cmov2(0, 0);
    popattributes();
    Recorder().calls.clear();
    charstr("x");
    ASSERT_EQ(Recorder().calls.size(), 1u);
    EXPECT_EQ(Recorder().calls[0].value, 4);
    EXPECT_EQ(Recorder().calls[0].xs[0], 449.5);
    EXPECT_EQ(getheight(), 26) << "the large font again";
    // Four characters of 9 units each in the large font.
    EXPECT_EQ(strwidth("Hola"), 36);
}

TEST_F(KitTest, BetweenPushdevAndPopdevOnlyThePostScriptDeviceDraws) {
    const std::string path = ::testing::TempDir() + "kit_pushdev.cps";
    // A file left by an earlier run could satisfy the text searches below even if this run wrote
    // nothing.
    std::remove(path.c_str());
    mapcolor(2, 0, 255, 0);
    Recorder().calls.clear();

    // The name has to be set before pushdev, because a file device asks for it when it is
    // initialised.
    voutput(path.c_str());
    pushdev("cps");
    Screencoord l, r, b, t;
    getviewport(&l, &r, &b, &t);
    // The viewport is inclusive, so 2349 and 1879 mean a drawing of 2350 x 1880 units.
    EXPECT_EQ(r, 2349);
    EXPECT_EQ(t, 1879);
    mapcolor(2, 0, 0, 255);
    color(2);
    clear();
    Line(0, 0, 1, 1);
    rectf(0, 0, 0.5f, 0.5f);
    cmov2(0.1f, 0.9f);
    charstr("Hola");
    EXPECT_TRUE(Recorder().calls.empty()) << "nothing reaches the screen device";
    EXPECT_EQ(popdev(), 1);

    getviewport(&l, &r, &b, &t);
    EXPECT_EQ(r, 899) << "the screen's viewport is back";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // Blue, 0 0 255, is written as fractions of 255. The screen's entry 2 was set to green above,
    // so finding blue shows that the second mapcolor went to the pushed device's own map.
    EXPECT_NE(text.str().find("0.000 0.000 1.000 c"), std::string::npos) << "the PostScript map's colour 2";
    EXPECT_NE(text.str().find("(Hola) show"), std::string::npos);
    Line(0, 0, 1, 1);
    EXPECT_EQ(Recorder().Count("draw"), 1);
    EXPECT_EQ(Recorder().Count("mapcolor"), 0) << "the screen's map was never touched";
}

TEST_F(KitTest, ErrorsGoThroughTheHookWithTheKitsText) {
    Recorder().backBufferResult = -1;
    backbuffer(1);
    ortho(1, 1, 0, 1, -1, 1);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "vogl: device doesn't support double buffering\n");
    EXPECT_EQ(errors[1], "vogl: ortho: left clipping plane same as right\n");
    Line(0, 0, 1, 1);
    EXPECT_EQ(OnlyDraw(), (std::vector<double>{0, 0, 899, 719})) << "the rejected ortho changed nothing";
}

// Every error of the kit, with a hook that answers 0 (the answer that once meant "end the process"):
// the process goes on, each call reports its own text once and leaves the drawing's state as it was
// (the line drawn afterwards lands where it landed before the call).
TEST_F(KitTest, NoErrorEndsTheProcessAndEachLeavesTheStateAsItWas) {
    struct ErrorCase {
        const char* what;
        void (*call)();
        const char* text;
    };
    // The lambdas capture nothing, since they must convert to plain function pointers; they reach
    // the device's settings through Recorder(). In the case far from the origin, floats near 1e10
    // are 1024 apart, so adding 0.5 gives 1e10 again and left equals right.
    const ErrorCase cases[] = {
        {"unknown device", [] { vinit("no-such-device"); }, "vogl: unknown device: no-such-device\n"},
        {"unknown pushed device", [] { pushdev("no-such-device"); },
         "vogl: unknown device: no-such-device\n"},
        {"ortho left = right", [] { ortho(2, 2, 0, 1, -1, 1); },
         "vogl: ortho: left clipping plane same as right\n"},
        {"ortho bottom = top", [] { ortho(0, 1, 3, 3, -1, 1); },
         "vogl: ortho: bottom clipping plane same as top\n"},
        {"ortho far from the origin", [] { ortho(1e10f, 1e10f + 0.5f, 0, 1, -1, 1); },
         "vogl: ortho: left clipping plane same as right\n"},
        {"popmatrix", [] { popmatrix(); }, "vogl: popmatrix: matrix stack is empty\n"},
        {"popviewport", [] { popviewport(); }, "vogl: popviewport: viewport stack is empty\n"},
        {"popattributes", [] { popattributes(); }, "vogl: popattributes: attribute stack is empty\n"},
        {"makeobj twice",
         [] {
             makeobj(7);
             makeobj(8);
             // Closes object 7, which stays open when makeobj(8) is refused. Without this, the
             // line drawn after the case would be recorded into the object instead of reaching the
             // device.
             closeobj();
         },
         "vogl: makeobj: an object is already open\n"},
        {"back buffer",
         [] {
             Recorder().backBufferResult = -1;
             backbuffer(1);
         },
         "vogl: device doesn't support double buffering\n"},
        {"swap",
         [] {
             Recorder().swapResult = -1;
             swapbuffers();
         },
         "vogl: device doesn't support double buffering\n"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        OpenRecordingDevice(&errors);
        ortho(0, 1, 0, 1, -100, 100);
        std::vector<std::string> seen;
        // Installed after the set-up calls, so that seen holds only what the case itself reports;
        // comparing it with a one-element vector also checks that the text comes exactly once.
        VoglSetErrorHook([&seen](const char* text) {
            seen.push_back(text);
            return 0;
        });
        c.call();
        ASSERT_EQ(seen, std::vector<std::string>{c.text});
        Recorder().calls.clear();
        Line(0, 0, 1, 1);
        EXPECT_EQ(OnlyDraw(), (std::vector<double>{0, 0, 899, 719}));
        EXPECT_EQ(Recorder().exits, 0) << "no device was ended";
    }
    // The device that cannot start is not opened, and the kit still answers.
    OpenRecordingDevice(&errors);
    VoglResetForTests();
    // Zero is a device's answer for "not ready", and it has to be in place before the kit starts
    // the device again.
    Recorder().initResult = 0;
    std::vector<std::string> seen;
    VoglSetErrorHook([&seen](const char* text) { seen.push_back(text); });
    vinit("recorder");
    EXPECT_EQ(winopen(""), -1);
    EXPECT_EQ(seen, std::vector<std::string>{"vogl: error while setting up device\n"});
    Line(0, 0, 1, 1);
    EXPECT_EQ(Recorder().Count("draw"), 0);
}

// Without a hook of the program's, the text goes to the standard error and the call returns.
TEST_F(KitTest, TheDefaultHookWritesTheTextAndGoesOn) {
    VoglSetErrorHook({});
    testing::internal::CaptureStderr();
    ortho(0, 1, 5, 5, -1, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "vogl: ortho: bottom clipping plane same as top\n");
    Line(0, 0, 1, 1);
    EXPECT_EQ(OnlyDraw(), (std::vector<double>{0, 0, 899, 719}));
}

TEST_F(KitTest, GexitRunsTheDeviceExit) {
    gexit();
    EXPECT_EQ(Recorder().exits, 1);
}

// --- Input queue ---------------------------------------------------------------------------------

TEST_F(KitTest, ButtonPressAndReleaseAreTwoEvents) {
    qdevice(LEFTMOUSE);
    Recorder().buttons = 1;
    // qtest polls the device and reports the first waiting event without removing it, so the press
    // is still there for qread. The second poll queues the release behind it.
    EXPECT_EQ(qtest(), LEFTMOUSE);
    Recorder().buttons = 0;
    qtest();
    short value = -1;
    EXPECT_EQ(qread(&value), LEFTMOUSE);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(qread(&value), LEFTMOUSE);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(qtest(), 0);
}

TEST_F(KitTest, UnqueuedDevicesGiveNoEvents) {
    qdevice(LEFTMOUSE);
    Recorder().buttons = 2;  // right
    Recorder().keys = {'a', REDRAW};
    EXPECT_EQ(qtest(), 0);
    EXPECT_EQ(qtest(), 0);
    unqdevice(LEFTMOUSE);
    // The left button goes down only now, after unqdevice, so this is a fresh press that would
    // have been queued before.
    Recorder().buttons = 1;
    EXPECT_EQ(qtest(), 0);
}

TEST_F(KitTest, RightMiddleAndRedrawHaveTheirCodes) {
    qdevice(RIGHTMOUSE);
    qdevice(MIDDLEMOUSE);
    qdevice(REDRAW);
    Recorder().keys = {REDRAW};
    // Both buttons go down in the same poll as the redraw code. The reads below fix the order in
    // which one poll queues them: redraw, right, middle.
    Recorder().buttons = 2 | 4;
    qtest();
    short value;
    EXPECT_EQ(qread(&value), REDRAW);
    EXPECT_EQ(qread(&value), RIGHTMOUSE);
    EXPECT_EQ(qread(&value), MIDDLEMOUSE);
    EXPECT_EQ(qtest(), 0);
}

TEST_F(KitTest, KeysAreFoldedAndReportedAtEveryPoll) {
    qdevice('Q');
    qdevice(ESCKEY);
    // Three equal codes give three events: unlike a button, a key has no held state that would
    // swallow the repeats. Codes arrive in lower case and match the device queued as 'Q'.
    Recorder().keys = {'q', 'q', 'q', 27};
    for (int i = 0; i < 4; ++i) {
        qtest();
    }
    short value;
    EXPECT_EQ(qread(&value), 'Q');
    EXPECT_EQ(qread(&value), 'Q');
    EXPECT_EQ(qread(&value), 'Q');
    EXPECT_EQ(qread(&value), ESCKEY);

    qdevice(KEYBD);
    Recorder().keys = {'z'};
    // No qtest comes first: with the queue empty, qread polls the device itself. 'Z' was not
    // queued as a device, so the key arrives only as KEYBD, with the folded character as its
    // value.
    EXPECT_EQ(qread(&value), KEYBD);
    EXPECT_EQ(value, 'Z');
}

TEST_F(KitTest, QresetEmptiesTheQueueButKeepsDevicesQueued) {
    qdevice(LEFTMOUSE);
    Recorder().buttons = 1;
    qtest();
    qreset();
    // The press was dropped unread, yet the release still gives an event: qreset must keep the
    // last known button state, or the change from 1 to 0 would go unnoticed.
    Recorder().buttons = 0;
    short value;
    EXPECT_EQ(qread(&value), LEFTMOUSE);
    EXPECT_EQ(value, 0);
}

TEST_F(KitTest, GetvaluatorGivesThePointerThroughTheLocator) {
    Recorder().pointerX = 120;
    Recorder().pointerY = 700;
    // The pointer comes back in device units, not mapped to the world window set in SetUp.
    EXPECT_EQ(getvaluator(CURSORX), 120);
    EXPECT_EQ(getvaluator(CURSORY), 700);
}

}  // namespace
