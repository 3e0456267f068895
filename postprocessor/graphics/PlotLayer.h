#pragma once
// The plot layer: every picture of the model is a display object of the kit in world coordinates,
// kept in the model record's slots (ViewerModel::displayObjects) and rebuilt only when its built flag
// is clear. RedrawScene clears the drawing and calls the objects in a fixed order between
// PushSceneState and PopSceneState; outside that pair the drawing has its base coordinates (the unit
// window), in which the on-screen widgets are drawn.
//
// Menu actions answer the codes of the on-screen menus: 254 redraw the menu, 255 leave it, 0 stay.
#include <functional>
#include <string>

class ScreenMenu;

// RedrawScene draws into the back buffer and swaps; off while a PostScript output redraws into its file.
extern bool doubleBuffering;

void PushSceneState();
void PopSceneState();
// Clears the drawing and draws the scene with base object `base` in colour `colour`; nothing when base
// is 0 (no base drawing).
void RedrawScene(int colour, int base);
// Where the elements of the scene are smaller than a pixel, RedrawScene shows its element layers (the
// result plot's areas, the mesh's every side and its undeformed overlay) from fine pictures drawn once
// (core/draw/FinePicture.h) instead of drawing every element each time. ReleaseFinePictures lets
// them go with their memory (FreeModelRecord does); the next such redraw draws them again. The counts
// are for the tests: pictures drawn and shown since the process began.
void ReleaseFinePictures();
struct FinePictureCounts {
    long drawn = 0;
    long shown = 0;
};
FinePictureCounts FinePictureCountsForTest();
// Slot 0 (baseDrawing 0, the outline: the first boundaryEdgeCount sides) or slot 1 (baseDrawing 1,
// every side) recorded from `count` sides; nothing without points or when count exceeds edgeCount.
void BuildEdgeObject(int baseDrawing, int count);
int ShowBoundary();
int ShowMesh();
// After a model was read: builds its outline and draws it.
void RedrawModel();

// What the plot layer needs of the frame side (the status line, the panels, the on-screen menus and
// the button bar). The application installs them; an empty hook does nothing.
struct PlotLayerHooks {
    std::function<void(const std::string& text)> statusText;  // empty text: the idle prompt
    // Items 4 and 5 of menu "Geometría" after a change of the deformed shape or of its overlay.
    std::function<void(bool deformed, bool overlayShown)> deformationItems;
    // The materials panel.
    std::function<void()> clearMaterials;
    std::function<void(int colourIndex)> setSwatchColour;
    std::function<void(float x1, float y1, float x2, float y2)> drawSwatch;
    std::function<void(float x, float y, const std::string& text)> drawMaterialText;
    std::function<void(int wanted)> setMaterialsWanted;
    // Shows a menu of the result model on the bar and runs its choice loop (ScreenMenu::Choose).
    std::function<int(ScreenMenu& menu)> chooseFromMenu;
    // The information panel is repainted when it is visible.
    std::function<void()> repaintInfo;
    // The legend panel "Valores numéricos" of the contour plots (LegendPanel.h): heights in the
    // legend frame of ContourPlot.h, colours by index of the device's colour table.
    std::function<void(int colourIndex)> legendSetColour;
    std::function<void(float yLow, float yHigh, float y1, float y2)> legendFillBand;
    std::function<void(float y, float y1, float y2)> legendLine;
    std::function<void(float y, float y1, float y2, const std::string& text)> legendLabel;
    std::function<void()> legendClearBands;
    std::function<void()> legendClearLabels;
    std::function<void()> legendInvalidate;
    std::function<void(int setIndex, const std::string& setName, const std::string& componentName, double min,
                       double max, int flag)>
        legendSetTitle;
    std::function<void(int show)> showLegendPanel;
    std::function<void(int keepCaption)> markLegendActive;
};
void SetPlotLayerHooks(PlotLayerHooks hooks);
const PlotLayerHooks& CurrentPlotLayerHooks();

// What the result plots share: the choice loop of a result-model menu through the hook (MENU_BACK
// without one), a display slot of the record emptied for a new drawing (its id taken the first time),
// the object of the current base drawing (0 when none) and the current step of the current analysis
// (null when either is unchosen or out of range).
struct StepEntry;
int ChooseFromResultMenu(ScreenMenu& menu);
int TakeDisplaySlot(int slot);
int BaseDrawingObject();
const StepEntry* CurrentStepEntry();

// The pending button-bar pick: a bar button's press stores its index, and the first loop that reads
// the press takes it (once).
void SetButtonBarPick(int index);
bool TakeButtonBarPick(int& index);
void ForgetButtonBarPick();

// Materials: slot 3 paints element e in colour elemMaterial[e] (selection -1) or only the elements of
// the selected material (the others in colour 16), and the materials panel gets one row per material
// in order of first appearance.
void BuildMaterialPlot(int selection);
int AskMaterial();
int ShowMaterial(int material);
bool MaterialInUse(int material);
// Gauss points: purple crosses with arms of 0.005 of the window's width, for the points inside it.
void BuildGaussCrosses();
int ShowGaussPoints();
// Labels: the number of each item inside the window at build time, in slots 8 (nodes), 9 (elements)
// and 10 (Gauss points).
void BuildNodeLabels();
void BuildElementLabels();
void BuildGaussLabels();
// The mean of element e's n nodes times r (= 1/n); the index of the next element's first triangle.
int ElementCentre(int e, int n, float r, float& x, float& y);
int ShowNodeLabels();
int ShowElementLabels();
int ShowNodeAndElementLabels();
int ShowGaussLabels();
int HideLabels();
void DrawLabels();
// Zoom: a pick of a world point with the left button (Escape or a button-bar press cancels).
bool PickWorldPoint(float& x, float& y);
int ZoomRectangle();
int OriginalScale();
int PreviousScale();
// Deformed shapes: the points moved by a vector set at the points, scaled so that the largest
// displacement is a tenth of the model's size (asked for when the displacements have no range).
int ShowDeformed();
int ShowDeformedFirstComponent();
int ShowUndeformed();
int ShowUndeformedOverlay();
int HideUndeformedOverlay();
void ResetDeformation();
// Read by the view's update handlers.
bool DeformedShown();
bool OverlayShown();
// The deformed shape of set `setIndex` of the current step (steps 3 to 7 of ShowDeformed).
int DeformWithSet(int setIndex);

// The contour plots' settings, edited by the on-screen options and the preferences: the number of
// iso-area colours and of isolines (0 when fixed intervals are used) and the fixed interval width
// (0 when a count is used).
extern int isoColourCount;
extern int isoLineCount;
extern float isoIntervalWidth;
