#pragma once
// The plot layer: every picture of the model is a display object of the kit in world coordinates,
// kept in the model record's slots (ViewerModel::displayObjects) and rebuilt only when its built flag
// is clear. RedrawScene clears the drawing and calls the objects in a fixed order between
// PushSceneState and PopSceneState; outside that pair the drawing has its base coordinates (the unit
// window), in which the on-screen widgets are drawn.
//
// Menu actions answer the codes of the on-screen menus: 254 redraw the menu, 255 leave it, 0 stay.

// RedrawScene draws into the back buffer and swaps; off while a PostScript output redraws into its file.
extern bool doubleBuffering;

void PushSceneState();
void PopSceneState();
// Clears the drawing and draws the scene with base object `base` in colour `colour`; nothing when base
// is 0 (no base drawing).
void RedrawScene(int colour, int base);
// Slot 0 (baseDrawing 0, the outline: the first boundaryEdgeCount sides) or slot 1 (baseDrawing 1,
// every side) recorded from `count` sides; nothing without points or when count exceeds edgeCount.
void BuildEdgeObject(int baseDrawing, int count);
int ShowBoundary();
int ShowMesh();
// After a model was read: builds its outline and draws it.
void RedrawModel();
