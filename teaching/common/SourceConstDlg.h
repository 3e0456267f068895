#pragma once
// CSourceConstDlg: the internal heat generation constant of an element's material (template 207,
// "Constante de generación interna de calor"), opened by "ro" of the heat-generation dialog. Picture
// 211 (ρ r = and its legend) stretched over the drawing frame, and the constant with two decimals
// 60 pixels right of and 15 below the frame's corner, after the picture's equals sign.
#include <QFont>

#include "core/draw/Viewport.h"
#include "teaching/common/PaintedDialog.h"

class FEM_Base;

class CSourceConstDlg : public PaintedDialog {
    Q_OBJECT
public:
    enum Id { kTemplateId = 207, kIdDrawing = 479, kPicture = 211 };

    CSourceConstDlg(FEM_Base* problem, double generation, QWidget* parent = nullptr);
    ~CSourceConstDlg() override;

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;

private:
    QFont fontValue;
    FEM_Base* pProblem;
    double dGeneration;
    CViewport vpDrawing;
};
