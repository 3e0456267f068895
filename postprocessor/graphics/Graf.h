#pragma once
// Graf: PostQuorl's graphics context on the drawing kit. The one instance (theGraf) opens the kit on
// the screen device "mswin", keeps the world window (the kit's orthographic projection) and the
// viewport in device pixels, turns pointer positions into world coordinates, saves and restores both
// around the drawing of the model, and fits windows and viewports to each other so that x and y have
// the same scale.
//
// Device units: origin at the bottom-left pixel, y up (the kit's convention). The viewport fields are
// the kit's inclusive viewport as getviewport gives it; width = right - left, height = top - bottom.
//
// Colour indices of the kit's map used by the program: 0-17 fixed colours (16 the drawing background,
// which the screen device always shows as the application background), 28-255 the current colour or
// grey scale of at most 228 colours (levelColours[k] = 28 + k).
#include <array>

#include "postprocessor/menus/ScreenWidget.h"

class Graf {
public:
    // Opens the kit on "mswin" (900 x 720 preferred), projects the window and maps the fixed colours;
    // measures the character cell of the large font in units of this window.
    Graf(float xLow, float xHigh, float yLow, float yHigh, float zLow, float zHigh);

    // Pointer position (the kit's valuators 1 and 2) in world coordinates.
    void ScreenToWorld(float& x, float& y) const;
    void SaveWindow();
    void RestoreWindow();
    void SaveViewport();
    void RestoreViewport();
    // The window widened around its centre in the direction in which the kit's viewport is longer.
    void SetWindowFitted(float xLow, float xHigh, float yLow, float yHigh, float zLow, float zHigh);
    // Graf's viewport fields become that part (fractions of the initial window) of the current viewport;
    // the kit's viewport is not changed.
    void SetSubViewport(float xLow, float xHigh, float yLow, float yHigh);
    // Reads the kit's viewport again, projects the current window, maps the fixed colours (reset values).
    void ResetProjection();
    // The largest viewport inside (left, right, bottom, top) with the aspect of the current window,
    // anchored at the lower left.
    void SetViewportFitted(int left, int right, int bottom, int top);
    void SetColor(int index);
    void Clear();

    // World window: x low, y low, z low, x high, y high, z high.
    float Left() const { return m_window[0]; }
    float Bottom() const { return m_window[1]; }
    float Right() const { return m_window[3]; }
    float Top() const { return m_window[4]; }
    // Viewport: left, right, bottom, top.
    const std::array<short, 4>& Viewport() const { return m_viewport; }
    int Colour() const { return m_colour; }

private:
    void ReadViewport();
    void Project();
    void MapFixedColours(bool initial);

    int m_windowId = 0;
    int m_colour = 0;
    std::array<float, 6> m_window{};
    std::array<float, 6> m_savedWindow{};
    std::array<float, 6> m_initialWindow{};
    std::array<short, 4> m_viewport{};
    short m_viewportWidth = 0, m_viewportHeight = 0;
    std::array<short, 6> m_savedViewport{};
    float m_xScale = 0, m_yScale = 0;
    float m_savedXScale = 0, m_savedYScale = 0;
};

extern Graf* theGraf;

// charCellWidth and charCellHeight (ScreenWidget.h) are measured by Graf's constructor.
extern std::array<int, 256> levelColours;
extern int levelColourCount;

// Opens the graphics: Graf on the unit window, the colour scale of 228 colours, the cleared drawing,
// the fixed screen widgets with the background box, and the empty model record.
void InitGraphics();
// Projection, background colour and a cleared drawing again (after a resize or a PostScript output).
void ResetGraphics();
void SetDrawingViewport(int left, int right, int bottom, int top);
// The scene with the current base drawing (nothing when none is chosen or no model is loaded).
void RedrawCurrent();
void FreeModelRecord();
// Colour scale of n colours (n <= 228) at indices 28 .. 27 + n: dark blue, blue, cyan, green, yellow,
// red, dark red. 0.
int BuildColourScale(int n);
// Grey scale of n levels, dark to white, at indices 28 .. 27 + n. 0.
int BuildGreyScale(int n);
// The background box of the drawing (a filled rectangle in colour 16 over the unit window); null
// before InitGraphics.
class ScreenBox;
ScreenBox* BackgroundBox();

// For tests: forgets theGraf, the screen widgets and the scales (the kit itself is reset by the test).
void ResetGraphicsForTests();
