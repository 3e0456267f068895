#pragma once
// CMeshViewDrawing: what an element needs of the mesh view it draws itself into. The main program's
// mesh view implements it, so the core draws into this interface and never into a shell class.
#include "platform/qt/DrawContext.h"

class CViewport;

class CMeshViewDrawing {
public:
    virtual ~CMeshViewDrawing() = default;
    // The view's viewport: WorldToClient places the nodes and m_rcClient limits the labels.
    virtual const CViewport& GetViewport() const = 0;
    // Element outline (colour ElemPen, width 0) and fill (colour ElemBrush).
    virtual DrawPen GetElementPen() const = 0;
    virtual DrawBrush GetElementBrush() const = 0;
    // The mark of internal heat generation (colour WeightLoad, width 0).
    virtual DrawPen GetHeatGenerationPen() const = 0;
    // Entry (1-based) of the problem's load flags (FEM_Base::GetLoadFlags); 0 without a problem.
    // Entry 2 is set when the problem has internal heat generation.
    virtual int GetLoadFlag(int entry) const = 0;
    // The view's drawing switches (the settings DrawNosElem, DrawForcesPes, DrawCostatsCorbs as the
    // view holds them now, applied or not yet saved).
    virtual bool DrawElementNumbers() const = 0;
    virtual bool DrawHeatGenerationMark() const = 0;
    virtual bool DrawCurvedSides() const = 0;
};
