// The screen device on its back buffer. Pixel expectations follow the device's convention by hand:
// a kit point (x, y) is the buffer pixel (x, height - 1 - y); ortho(0, 99, 0, 99) over a 100 x 100
// device makes world and device units the same.
#include <QPainter>

#include "MswinTestSupport.h"
#include "platform/testing/GuiTest.h"

namespace {

// Colour index 1 draws in this red, and the comparison is exact, so a blended pixel at the edge of
// a line would not count as red.
const QColor kRed(255, 0, 0);

bool IsRed(const QImage& image, int x, int y) { return image.pixelColor(x, y) == kRed; }

int CountColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y) == colour;
        }
    }
    return n;
}

// Each test but the first starts with OpenScreen, which resets device and kit, attaches a
// FakeWindow, takes the pending redraw and empties the repaint list. Checks on repaints and key
// codes therefore see only what the test itself caused.
class MswinDeviceTest : public MswinFixture {};

TEST_F(MswinDeviceTest, BeforeAttachingDrawingReturnsOneAndDrawsNothing) {
    MswinResetForTests();
    MswinHooks hooks;
    hooks.pumpStep = [this] {
        ++pumpSteps;
        return 0;
    };
    MswinSetHooks(hooks);
    // A proper triangle with an area, so that the 1 returned by MswinFill comes from the lack of a
    // window and not from a degenerate shape.
    const double xs[3] = {0, 10, 0}, ys[3] = {0, 0, 10};
    EXPECT_EQ(MswinClear(), 1);
    EXPECT_EQ(MswinDraw(10, 10), 1);
    EXPECT_EQ(MswinFill(3, xs, ys), 1);
    EXPECT_EQ(MswinString("texto"), 1);
    EXPECT_EQ(MswinChar('x'), 1);
    EXPECT_TRUE(MswinBackBufferImage().isNull());
    // The hook installed above counts pump steps; a drawing call refused for want of a window must
    // return before it pumps.
    EXPECT_EQ(pumpSteps, 0);
    EXPECT_EQ(MswinMapColor(3, 1, 2, 3), 0) << "the colour map is not guarded";
}

TEST_F(MswinDeviceTest, LineInColourOneSetsRedPixelsAlongItOnly) {
    OpenScreen(100, 100);
    ortho(0, 99, 0, 99, -1, 1);
    color(1);
    Line(10, 10, 80, 10);
    const QImage& shown = MswinBackBufferImage();
    guitest::SavePng(shown, "mswin_line");
    // Kit y = 10 is buffer row 99 - 10 = 89. Columns 10 to 79 must be red, which is 70 pixels; the
    // end point's own pixel, column 80, may be drawn or not, so the count below allows 70 or 71.
    for (int x = 10; x < 80; ++x) {
        EXPECT_TRUE(IsRed(shown, x, 89)) << x;
    }
    const int red = CountColour(shown, kRed);
    EXPECT_GE(red, 70);
    EXPECT_LE(red, 71) << "the line's own pixels and no others";
    ASSERT_FALSE(window->repaints.empty()) << "front mode shows the line at once";
    const PixelRect shownRect = window->repaints.back();
    // The right and bottom ends of a repaint rectangle are exclusive: columns 10 to 80 and row 89
    // give 81 and 90. The end pixel is included here whether or not it was drawn.
    EXPECT_EQ(shownRect, (PixelRect{10, 89, 81, 90}));
}

TEST_F(MswinDeviceTest, ClearUsesTheBackgroundWhateverTheColour) {
    OpenScreen(60, 40, RGB(10, 20, 30));
    // Red is both the current colour and what the rectangle paints, so a clear that used the
    // current colour, or left pixels behind, would fall short of 60 * 40 = 2400 background pixels.
    color(1);
    rectf(-10, -10, 10, 10);
    clear();
    EXPECT_EQ(CountColour(MswinBackBufferImage(), QColor(10, 20, 30)), 60 * 40);
}

TEST_F(MswinDeviceTest, ColourMapKeepsTheBackgroundAndRefusesIndicesAbove255) {
    OpenScreen(10, 10, RGB(1, 2, 3));
    // Entry 16 holds the background: mapping it reports success but changes nothing, while
    // MswinSetBackground below does change it. An index above 255 gets -1 instead.
    EXPECT_EQ(MswinMapColor(16, 0, 0, 0), 0);
    EXPECT_EQ(MswinGetColorTable()[16], RGB(1, 2, 3));
    // A copy and not a reference, so that the comparison after the refused call can show a change
    // in any entry.
    const MswinColorTable before = MswinGetColorTable();
    EXPECT_EQ(MswinMapColor(256, 9, 9, 9), -1);
    EXPECT_EQ(MswinGetColorTable(), before);
    EXPECT_EQ(MswinGetColorTable()[3], RGB(255, 255, 0)) << "entries 0-7 from the init";
    EXPECT_EQ(MswinGetColorTable()[100], RGB(0, 0, 0)) << "an unmapped entry reads as black";
    MswinSetBackground(RGB(4, 5, 6));
    EXPECT_EQ(MswinGetPalette()[16], RGB(4, 5, 6));
}

TEST_F(MswinDeviceTest, StringHasItsTopLeftCornerAtTheCurrentPosition) {
    OpenScreen(200, 100, RGB(255, 255, 255));
    ortho(0, 199, 0, 99, -1, 1);
    color(0);
    font(1);
    cmov2(50, 70);  // buffer column 50, row 99 - 70 = 29
    charstr("HHH");
    const QImage& image = MswinBackBufferImage();
    guitest::SavePng(image, "mswin_string");
    // The box of dark pixels starts inside out, so the first one found sets all four sides. If
    // there is none, right stays -1 and the assertion after the loops stops the test.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "some text pixels are darker than the background";
    EXPECT_GE(left, 50);
    // The first stem of the H may stand a little to the right of the text position, hence four
    // pixels of slack; nothing dark may lie to the left of it.
    EXPECT_LE(left, 50 + 4);
    EXPECT_GE(top, 29);
    EXPECT_LE(bottom, 29 + kLargeFontCell);
    EXPECT_GE(bottom, 29 + kLargeFontCell / 2) << "capitals reach down the cell";
}

TEST_F(MswinDeviceTest, BackBufferModeShowsNothingBeforeTheSwap) {
    OpenScreen(50, 50);
    backbuffer(1);
    color(2);
    rectf(-1, -1, 1, 1);
    clear();
    Line(-1, -1, 1, 1);
    EXPECT_TRUE(window->repaints.empty());
    swapbuffers();
    // The rectangle, the clear and the line together give one repaint, of the whole client area,
    // and only at the swap.
    ASSERT_EQ(window->repaints.size(), 1u);
    EXPECT_EQ(window->repaints[0], (PixelRect{0, 0, 50, 50}));
    backbuffer(0);
    EXPECT_TRUE(kitErrors.empty());
}

TEST_F(MswinDeviceTest, ResizeBackgroundAndSmallFontRaiseARedraw) {
    OpenScreen(50, 50);
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"resize",
         [this] {
             window->SetClient(70, 30);
             MswinResize(window.get(), 70, 30);
         }},
        {"background", [] { MswinSetBackground(RGB(1, 1, 1)); }},
        {"small font",
         [] {
             FontDescription d;
             // A failed ASSERT inside this lambda leaves the lambda only; the loop below still
             // runs its checks.
             ASSERT_TRUE(MswinGetSmallFont(d));
             d.height = 16;
             EXPECT_TRUE(MswinSetSmallFont(d));
         }},
    };
    for (const Case& c : cases) {
        // The zero shows that no redraw is left over from the case before, so the REDRAW read next
        // belongs to this action.
        EXPECT_EQ(MswinCheckKey(), 0) << c.what;
        c.act();
        EXPECT_EQ(MswinCheckKey(), REDRAW) << c.what;
        EXPECT_EQ(MswinCheckKey(), 0) << c.what << ": reported once";
    }
    EXPECT_EQ(MswinBackBufferImage().size(), QSize(70, 30));
    // MswinResize gives the buffer its new size, and reshapeviewport brings the kit's viewport to
    // it. Viewport ends are inclusive, so 70 x 30 pixels end at 69 and 29.
    reshapeviewport();
    Screencoord l, r, b, t;
    getviewport(&l, &r, &b, &t);
    EXPECT_EQ(r, 69);
    EXPECT_EQ(t, 29);
}

TEST_F(MswinDeviceTest, FarLineUnderTheUnitOrthoDrawsAcrossTheDevice) {
    OpenScreen(100, 100);
    ortho(0, 1, 0, 1, -1, 1);
    color(1);
    // At 99 pixels to the unit, 1e12 is about 1e14 device units, far beyond a 32-bit integer's
    // 2.1e9, so the line has to be cut to the window before its ends become pixel numbers.
    Line(-1e12f, 0.5f, 1e12f, 0.5f);
    // Near the window the slanted sides of this triangle lie at about x = -5e29 and x = 5e29, so
    // the whole device is inside it.
    const float tri[3][2] = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {0.5f, 1e30f}};
    color(4);
    bgnpolygon();
    for (const auto& v : tri) {
        v2f(v);
    }
    endpolygon();
    // The polygon has painted over the first line, so it is drawn again on top for the check of
    // its row.
    color(1);
    Line(-1e12f, 0.5f, 1e12f, 0.5f);
    const QImage& image = MswinBackBufferImage();
    // y = 0.5 * 99 = 49.5 in device units: row trunc(99 - 49.5) = 49.
    for (int x = 0; x < 100; ++x) {
        EXPECT_TRUE(IsRed(image, x, 49)) << x;
    }
    EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 0, 255)) << "the far polygon covers the device";
}

TEST_F(MswinDeviceTest, PumpStepsAreSpacedAndTheKeyCheckAlwaysPumps) {
    OpenScreen(50, 50);
    // With the clock held, time moves only where the test adds to it. The count is set to zero
    // because opening the screen may have pumped already.
    holdClock = true;
    pumpSteps = 0;
    for (int i = 0; i < 100; ++i) {
        rectf(-1, -1, 0, 0);
    }
    EXPECT_EQ(pumpSteps, 0) << "all within one spacing of the last step";
    // Exactly one spacing is enough for the next step; a strict comparison in the device would
    // fail here.
    now += kPumpSpacingMs;
    rectf(-1, -1, 0, 0);
    EXPECT_EQ(pumpSteps, 1);
    swapbuffers();
    EXPECT_EQ(pumpSteps, 2) << "the swap always pumps";
    const int before = pendingPumps;
    qtest();
    qtest();
    EXPECT_EQ(pendingPumps, before + 2);
}

TEST_F(MswinDeviceTest, KitErrorGoesToTheDeviceWindow) {
    OpenScreen(20, 20);
    const int steps = pumpSteps;
    MswinError("vogl: error while setting up device\n");
    ASSERT_EQ(window->errors.size(), 1u);
    EXPECT_EQ(window->errors[0], "vogl: error while setting up device\n");
    EXPECT_EQ(pumpSteps, steps + 1);
}

TEST_F(MswinDeviceTest, CopyToDCCopiesTheWholeBuffer) {
    OpenScreen(30, 20, RGB(0, 255, 0));
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::black);
    {
        CDrawContext dc(target);
        MswinCopyToDC(dc);
    }
    // The buffer's last pixel is (29, 19); (30, 20) is the first beyond its corner and must keep
    // the target's black.
    EXPECT_EQ(target.pixelColor(29, 19), QColor(0, 255, 0));
    EXPECT_EQ(target.pixelColor(30, 20), QColor(0, 0, 0));
}

// --- Input through the kit's queue, fed as the view feeds it ---------------------------------------

TEST_F(MswinDeviceTest, LeftPressAndReleaseAreTwoQueuedEvents) {
    OpenScreen(100, 100);
    qdevice(LEFTMOUSE);
    MswinLeftDown();
    qtest();
    MswinLeftUp();
    qtest();
    short value = -1;
    EXPECT_EQ(qread(&value), LEFTMOUSE);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(qread(&value), LEFTMOUSE);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(qtest(), 0);

    MswinRightDown();
    EXPECT_EQ(qtest(), 0) << "the right button is not queued";
    MswinRightUp();
}

// A click quicker than the kit's polling: press and release both arrive between two polls, and
// the pointer's position is read in between, as the zoom's corner pick does.
TEST_F(MswinDeviceTest, QuickClicksBetweenTwoPollsAreEachSeenOnce) {
    OpenScreen(100, 100);
    qdevice(LEFTMOUSE);
    EXPECT_EQ(qtest(), 0);
    for (int clicks : {1, 3}) {
        SCOPED_TRACE(clicks);
        for (int i = 0; i < clicks; ++i) {
            MswinLeftDown();
            MswinLeftUp();
        }
        // Reading the pointer between the clicks and the polls must neither take nor merge the
        // waiting button events.
        getvaluator(CURSORX);
        getvaluator(CURSORY);
        for (int i = 0; i < clicks; ++i) {
            short value = -1;
            // qtest names the event at the head of the queue and leaves it there; qread takes it.
            // Three clicks thus read as 1, 0, 1, 0, 1, 0.
            ASSERT_EQ(qtest(), LEFTMOUSE);
            EXPECT_EQ(qread(&value), LEFTMOUSE);
            EXPECT_EQ(value, 1) << "press " << i;
            ASSERT_EQ(qtest(), LEFTMOUSE);
            EXPECT_EQ(qread(&value), LEFTMOUSE);
            EXPECT_EQ(value, 0) << "release " << i;
        }
        EXPECT_EQ(qtest(), 0) << "each click once";
        EXPECT_EQ(qtest(), 0);
    }
    // A held press is seen once too, and its release when it comes.
    MswinLeftDown();
    short value = -1;
    EXPECT_EQ(qread(&value), LEFTMOUSE);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(qtest(), 0);
    MswinLeftUp();
    EXPECT_EQ(qread(&value), LEFTMOUSE);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(qtest(), 0);
}

TEST_F(MswinDeviceTest, HeldKeyIsReportedAtEveryPollAndShiftReleaseKeepsIt) {
    OpenScreen(100, 100);
    qdevice('A');
    MswinKeyChar('a');
    qtest();
    // Only the release of the held key's own code, 65 below, may end its repeating; the release of
    // another key leaves it held.
    MswinKeyUp(16);  // Shift
    qtest();
    qtest();
    short value;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(qread(&value), 'A') << i;
    }
    MswinKeyUp(65);
    EXPECT_EQ(qtest(), 0);
    // 0xE9 is 233; passed through a signed 8-bit char it would come back as -23.
    MswinKeyChar(0xE9);  // a code above 127 stays a code of 128-255
    EXPECT_EQ(MswinCheckKey(), 0xE9);
}

TEST_F(MswinDeviceTest, LocatorBitsAndPointerWithYUp) {
    OpenScreen(100, 80);
    int x, y;
    MswinRightDown();
    EXPECT_EQ(MswinLocator(&x, &y), 2);
    MswinRightUp();
    MswinLeftDown();
    MswinMiddleDown();
    // The right button's bit, 2, is gone after its release; left and middle held together make 5.
    EXPECT_EQ(MswinLocator(&x, &y), 5);
    MswinMouseMove(12, 0);
    EXPECT_EQ(getvaluator(CURSORX), 12);
    EXPECT_EQ(getvaluator(CURSORY), 79) << "the top row is y = height - 1";
}

TEST_F(MswinDeviceTest, RedrawOfAResizeIsQueuedOnce) {
    OpenScreen(100, 100);
    qdevice(REDRAW);
    window->SetClient(120, 90);
    MswinResize(window.get(), 120, 90);
    EXPECT_EQ(qtest(), REDRAW);
    short value;
    EXPECT_EQ(qread(&value), REDRAW);
    EXPECT_EQ(qtest(), 0);
}

TEST_F(MswinDeviceTest, MinimisedOrEmptyWindowKeepsTheBuffer) {
    OpenScreen(100, 100);
    window->minimized = true;
    MswinResize(window.get(), 10, 10);
    EXPECT_EQ(MswinBackBufferImage().size(), QSize(100, 100));
    window->minimized = false;
    window->SetClient(0, 0);
    // Both calls pass a valid 10 x 10, so it is the window's own state, minimised and then with an
    // empty client area, that makes the device keep its buffer and raise no redraw.
    MswinResize(window.get(), 10, 10);
    EXPECT_EQ(MswinBackBufferImage().size(), QSize(100, 100));
    EXPECT_EQ(MswinCheckKey(), 0);
}

}  // namespace
