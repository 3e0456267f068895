/*
 * Opens the kit's window and converts between its pixels and world units, sets up the fixed
 * colours and level scales, and builds the fixed screen areas. InitGraphics has to run first: it
 * creates theGraf, which opens the device the colour maps and widgets go to. From then on
 * ReadViewport copies the kit's viewport into the fields with their reciprocal scales, and Project
 * sends the stored window to the kit. Saving, restoring and SetSubViewport change the fields
 * alone, so the kit keeps its own state until one of the fitting or reset calls. The two level
 * scales share the same map indices, so building one replaces the other.
 */
#include "postprocessor/graphics/Graf.h"

#include <cmath>
#include <memory>
#include <vector>

#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/menus/ScreenBox.h"
#include "postprocessor/model/ViewerModel.h"
#include "vogl/Vogl.h"

Graf* theGraf = nullptr;
// Entry k is valid for k < levelColourCount; entries past it may remain from an earlier, longer
// scale.
std::array<int, 256> levelColours{};
int levelColourCount = 0;

namespace {

struct FixedColour {
    int index;
    short red, green, blue;
};

// Mapped in this order (the constructor's values); 15 and 16 differ after a reset.
constexpr FixedColour kFixedColours[] = {
    {0, 0, 0, 0},
    {1, 255, 0, 0},
    {2, 0, 255, 0},
    {3, 255, 255, 0},
    {4, 0, 0, 255},
    {5, 255, 0, 255},
    {6, 0, 255, 255},
    {7, 255, 255, 255},
    {8, 63, 63, 63},
    {9, 85, 0, 0},
    {10, 0, 63, 0},
    {12, 0, 0, 85},
    {13, 127, 0, 127},
    {15, 192, 192, 192},
    {11, 255, 127, 127},
    {14, 127, 127, 255},
    {17, 0, 144, 0},
    {16, 192, 192, 192},
    // Materials 18 to 27 are painted with these indices too: ten colours of our own, distinct from
    // the fixed ones and from each other, so that every material shows.
    {18, 255, 128, 0},
    {19, 128, 64, 0},
    {20, 128, 128, 0},
    {21, 0, 128, 128},
    {22, 64, 128, 255},
    {23, 255, 0, 128},
    {24, 128, 255, 0},
    {25, 128, 0, 255},
    {26, 0, 160, 255},
    {27, 200, 160, 0},
};
constexpr short kResetGrey15 = 170;
constexpr short kResetGrey16 = 206;

// The fixed widgets of the drawing live as long as the process (theGraf too).
std::vector<std::unique_ptr<ScreenWidget>> screenAreas;
// Not owned: it points into screenAreas, whose unique_ptrs keep the box at the same address when
// the vector grows.
ScreenBox* backgroundBox = nullptr;

// One part of a colour: clamped to 0..1, scaled to 0..255 and truncated.
short ColourPart(double value) {
    if (value <= 0.0)
        return 0;
    if (value >= 1.0)
        return 255;
    // Truncated, not rounded: 0.5 gives 127.5 and so 127.
    return static_cast<short>(value * 255.0);
}

}  // namespace

Graf::Graf(float xLow, float xHigh, float yLow, float yHigh, float zLow, float zHigh) {
    // The arguments come in pairs per axis, but the window holds the three lows first and then the
    // three highs.
    m_window = {xLow, yLow, zLow, xHigh, yHigh, zHigh};
    m_initialWindow = m_window;
    vinit("mswin");
    prefsize(900, 720);
    m_windowId = winopen("");
    // Nothing is queued yet: this only lets the device's key check pump what the window has pending.
    short value = 0;
    while (qtest())
        if (qread(&value) == REDRAW)
            break;
    // Must precede the cell measurement below, which needs m_xScale and m_yScale.
    ReadViewport();
    ortho(xLow, xHigh, yLow, yHigh, zLow, zHigh);
    MapFixedColours(true);
    m_colour = 0;
    font(1);
    // Pixels become world units through the viewport: a character 16 pixels high in a viewport of
    // height 800 takes 16 / 800 = 0.02 of the unit window.
    const float cellHeight = static_cast<float>(getheight()) * m_yScale * (yHigh - yLow);
    const float cellWidth = static_cast<float>(strwidth("H")) * m_xScale * (xHigh - xLow);
    SetCharacterCell(cellWidth, cellHeight);
    font(0);
}

void Graf::ReadViewport() {
    Screencoord left = 0, right = 0, bottom = 0, top = 0;
    getviewport(&left, &right, &bottom, &top);
    m_viewport = {static_cast<short>(left), static_cast<short>(right), static_cast<short>(bottom),
                  static_cast<short>(top)};
    // One less than the number of pixels, as both ends are inclusive: 0 to 899 gives 899, so a
    // pointer on pixel 899 falls exactly on the window's right edge.
    m_viewportWidth = static_cast<short>(m_viewport[1] - m_viewport[0]);
    m_viewportHeight = static_cast<short>(m_viewport[3] - m_viewport[2]);
    // With no extent the previous scale is kept, which avoids a division by zero.
    if (m_viewportWidth != 0)
        m_xScale = 1.0f / m_viewportWidth;
    if (m_viewportHeight != 0)
        m_yScale = 1.0f / m_viewportHeight;
}

void Graf::Project() { ortho(m_window[0], m_window[3], m_window[1], m_window[4], m_window[2], m_window[5]); }

void Graf::MapFixedColours(bool initial) {
    for (const FixedColour& c : kFixedColours) {
        short red = c.red, green = c.green, blue = c.blue;
        if (!initial && c.index == 15)
            red = green = blue = kResetGrey15;
        if (!initial && c.index == 16)
            red = green = blue = kResetGrey16;
        mapcolor(c.index, red, green, blue);
    }
}

// Linear and not clamped: with a viewport from 0 of width 800 and a window from 0 to 1, pixel 200
// gives 0.25, and a pointer outside the viewport gives a point outside the window. The fields are
// used, so after SetSubViewport the result refers to that part.
void Graf::ScreenToWorld(float& x, float& y) const {
    const float px = static_cast<float>(getvaluator(CURSORX));
    const float py = static_cast<float>(getvaluator(CURSORY));
    x = m_window[0] + (m_window[3] - m_window[0]) * (px - m_viewport[0]) * m_xScale;
    y = m_window[1] + (m_window[4] - m_window[1]) * (py - m_viewport[2]) * m_yScale;
}

// There is one saved window: a second save before the restore overwrites the first.
void Graf::SaveWindow() { m_savedWindow = m_window; }
// Restores the field only; the kit goes on projecting the other window until Project runs, for
// instance through ResetProjection.
void Graf::RestoreWindow() { m_window = m_savedWindow; }

void Graf::SaveViewport() {
    m_savedViewport = {m_viewport[0], m_viewport[1],   m_viewport[2],
                       m_viewport[3], m_viewportWidth, m_viewportHeight};
    m_savedXScale = m_xScale;
    m_savedYScale = m_yScale;
}

void Graf::RestoreViewport() {
    m_viewport = {m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]};
    m_viewportWidth = m_savedViewport[4];
    m_viewportHeight = m_savedViewport[5];
    m_xScale = m_savedXScale;
    m_yScale = m_savedYScale;
}

// Takes the kit's viewport, not the fields. For a viewport of 1000 x 800 and x from 0 to 1, d = 1
// * (1.25 - 1) / 2 = 0.125, so x runs from -0.125 to 1.125. Only the viewport's ratio enters, so x
// and y get equal scales when the window asked for is square. The widened window is the one stored
// and projected again later.
void Graf::SetWindowFitted(float xLow, float xHigh, float yLow, float yHigh, float zLow, float zHigh) {
    Screencoord left = 0, right = 0, bottom = 0, top = 0;
    getviewport(&left, &right, &bottom, &top);
    const float w = static_cast<float>(right - left), h = static_cast<float>(top - bottom);
    // An empty drawing area (a minimised window) gives nothing to fit to; the window stays as asked.
    if (w > 0.0f && h > 0.0f) {
        if (w > h) {
            const float d = std::fabs(xHigh - xLow) * (w / h - 1.0f) / 2.0f;
            xLow -= d;
            xHigh += d;
        } else {
            const float d = std::fabs(yHigh - yLow) * (h / w - 1.0f) / 2.0f;
            yLow -= d;
            yHigh += d;
        }
    }
    m_window = {xLow, yLow, zLow, xHigh, yHigh, zHigh};
    Project();
}

// Works on the current fields, so two calls without RestoreViewport between them nest. With an
// initial window from 0 to 1 and a viewport from 0 of width 800, x from 0.25 to 0.75 becomes
// pixels 200 to 600.
void Graf::SetSubViewport(float xLow, float xHigh, float yLow, float yHigh) {
    const float spanX = m_initialWindow[3] - m_initialWindow[0];
    const float spanY = m_initialWindow[4] - m_initialWindow[1];
    if (spanX == 0.0f || spanY == 0.0f)
        return;
    // Copied first because the lines below overwrite the fields they are computed from.
    const short left = m_viewport[0], bottom = m_viewport[2];
    const float width = m_viewportWidth, height = m_viewportHeight;
    m_viewport[0] = static_cast<short>(left + width * (xLow - m_initialWindow[0]) / spanX);
    m_viewport[1] = static_cast<short>(left + width * (xHigh - m_initialWindow[0]) / spanX);
    m_viewport[2] = static_cast<short>(bottom + height * (yLow - m_initialWindow[1]) / spanY);
    m_viewport[3] = static_cast<short>(bottom + height * (yHigh - m_initialWindow[1]) / spanY);
    m_viewportWidth = static_cast<short>(m_viewport[1] - m_viewport[0]);
    m_viewportHeight = static_cast<short>(m_viewport[3] - m_viewport[2]);
    if (m_viewportWidth != 0)
        m_xScale = 1.0f / m_viewportWidth;
    if (m_viewportHeight != 0)
        m_yScale = 1.0f / m_viewportHeight;
}

void Graf::ResetProjection() {
    // Reading the kit again also drops a part set by SetSubViewport.
    ReadViewport();
    Project();
    MapFixedColours(false);
}

void Graf::SetViewportFitted(int left, int right, int bottom, int top) {
    // Set on the kit and read back first, so that the fit works from the viewport the kit reports.
    viewport(left, right, bottom, top);
    ReadViewport();
    const float spanX = m_window[3] - m_window[0];
    const float a = spanX != 0.0f ? (m_window[4] - m_window[1]) / spanX : 0.0f;
    const float q = static_cast<float>(m_viewportHeight) * m_xScale;
    int newRight = m_viewport[1], newTop = m_viewport[3];
    // q is the area's height over width, a the window's. For a = 1, an area of 600 x 900 has q =
    // 1.5 and its height is cut to 600; one of 900 x 600 has q = 0.67 and its width is cut to 600.
    // A window without width has a = 0 and takes the first branch, so the division by a is not
    // reached.
    if (q >= a)
        newTop = m_viewport[2] + static_cast<int>(m_viewportWidth * a);
    else
        newRight = m_viewport[0] + static_cast<int>(m_viewportHeight / a);
    viewport(m_viewport[0], newRight, m_viewport[2], newTop);
    ReadViewport();
    Project();
    MapFixedColours(false);
}

void Graf::SetColor(int index) {
    m_colour = index;
    color(index);
}

void Graf::Clear() {
    // Selects the remembered colour again, since a direct color() call may have changed the kit's
    // current one.
    color(m_colour);
    clear();
}

// ---------------------------------------------------------------------------------------------------

void InitGraphics() {
    // Id 0 means "no object" in the model record, so it is taken here and never used.
    while (genobj() == 0) {
    }
    theGraf = new Graf(0, 1, 0, 1, -100, 100);
    // 228 colours fill the map from index 28 up to its last, 255.
    BuildColourScale(228);
    theGraf->SetColor(16);
    theGraf->Clear();
    screenAreas.clear();
    screenAreas.push_back(std::make_unique<ScreenWidget>(-0.002f, 1.002f, -0.003f, 0.398f, 16, 7, 8));
    screenAreas.push_back(std::make_unique<ScreenWidget>(-0.002f, 1.002f, 0.402f, 1.003f, 16, 7, 8));
    auto box = std::make_unique<ScreenBox>(0.0f, 1.1f, 0.0f, 1.1f, 16, 7, 8);
    box->Draw(0);
    // Taken before the move below, which leaves box empty.
    backgroundBox = box.get();
    screenAreas.push_back(std::move(box));
    screenAreas.push_back(std::make_unique<ScreenWidget>(0.803f, 0.995f, 0.005f, 0.046f, 4, 14, 12));
    screenAreas.push_back(std::make_unique<ScreenWidget>(0.65f, 0.795f, 0.055f, 0.3f, 16, 7, 8));
    // The lower half of the area before it: 0.055 + (0.3 - 0.055) / 2 = 0.1775.
    screenAreas.push_back(std::make_unique<ScreenWidget>(0.65f, 0.795f, 0.055f, 0.1775f, 16, 7, 8));
    if (!theModel)
        theModel = new ViewerModel();
    theModelHooks.resetDeformedShape = ResetDeformation;
    ResetModel();
}

ScreenBox* BackgroundBox() { return backgroundBox; }

void ResetGraphics() {
    if (!theGraf)
        return;
    theGraf->ResetProjection();
    theGraf->SetColor(16);
    theGraf->Clear();
}

void SetDrawingViewport(int left, int right, int bottom, int top) {
    if (!theGraf)
        return;
    theGraf->SetViewportFitted(left, right, bottom, top);
    theGraf->SetColor(16);
    theGraf->Clear();
}

void RedrawCurrent() {
    const ViewerModel* m = theModel;
    // Only base drawings 0 and 1 are looked up; a higher value, or no model record, passes 0, the
    // id that means no object.
    if (!m || m->baseDrawing > 1) {
        RedrawScene(0, 0);
        return;
    }
    RedrawScene(0, m->displayObjects[m->baseDrawing]);
}

void FreeModelRecord() {
    ReleaseFinePictures();
    FreeModel();
    delete theModel;
    // Cleared so that RedrawCurrent takes its path without a model and InitGraphics creates a new
    // record.
    theModel = nullptr;
}

// The breakpoints a, c, d, g and f split 1..n into ramps; for n = 10 they are 1, 3.5, 5, 6.5 and
// 9. Level 8 then has red 1, green 1 - 1.5 / 2.5 = 0.4 and blue 0, which is mapped as 255, 102, 0.
// Above 228 the ramps still span n, but only the first 228 colours are made.
int BuildColourScale(int n) {
    // Worked in double precision: single-precision intermediates put levels 4 and 8 of 10 one unit off
    // their exact values (169 for 170 and 101 for 102).
    const double a = 0.1 * n, c = 0.35 * n, d = 0.5 * n, g = 0.65 * n, f = 0.9 * n;
    for (int i = 1; i <= n && i <= 228; ++i) {
        const double h = i;
        const double blue = h <= a   ? h / (2 * a) + 0.5
                            : h <= c ? 1.0
                            : h <= d ? 1.0 - (h - c) / (d - c)
                                     : 0.0;
        // The fall from g to f divides by c - a because both stretches are 0.25 n long.
        const double green = h <= a   ? 0.0
                             : h <= c ? (h - a) / (c - a)
                             : h <= g ? 1.0
                             : h <= f ? 1.0 - (h - g) / (c - a)
                                      : 0.0;
        // The rise from d to g divides by d - c, also 0.15 n. The last stretch is a long but is
        // divided by 2a, so red ends at one half, the dark red of level n.
        const double red = h <= d ? 0.0 : h <= g ? (h - d) / (d - c) : h <= f ? 1.0 : 1.0 - (h - f) / (2 * a);
        levelColours[static_cast<std::size_t>(i - 1)] = 27 + i;
        mapcolor(27 + i, ColourPart(red), ColourPart(green), ColourPart(blue));
    }
    // For n of 0 or less the loop maps nothing and the count becomes 0.
    levelColourCount = n < 0 ? 0 : (n > 228 ? 228 : n);
    return 0;
}

int BuildGreyScale(int n) {
    for (int i = 1; i <= n && i <= 228; ++i) {
        // The logarithm lifts the dark end: for n = 10, level 1 gives log10(1.9) * 255 = 71 where
        // a linear scale would give 25, and level n gives exactly 255. The factor 9.0 keeps the
        // quotient out of integer division.
        const short level = static_cast<short>(255.0 * std::log10(1.0 + 9.0 * i / n));
        levelColours[static_cast<std::size_t>(i - 1)] = 27 + i;
        mapcolor(27 + i, level, level, level);
    }
    levelColourCount = n < 0 ? 0 : (n > 228 ? 228 : n);
    return 0;
}

void ResetGraphicsForTests() {
    screenAreas.clear();
    // The box was destroyed with screenAreas, so the pointer must not outlive it.
    backgroundBox = nullptr;
    delete theGraf;
    theGraf = nullptr;
    levelColours.fill(0);
    levelColourCount = 0;
}
