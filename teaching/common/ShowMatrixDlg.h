#pragma once
// CShowMatrixDlg: the small dialog that the teaching dialogs open from their coefficient buttons
// (template 263). It shows a block of numbers between square brackets: the term of the current
// Gauss point or node ("Parcial"), an accumulated sum ("Acumulado", which no caller passes) and the
// complete value ("Total"), chosen with radio buttons, or the formula picture instead of the numbers
// when "Fórmula" is ticked. It reads what it is given and changes nothing; the items belong to the
// caller and must outlive the modal run.
//
// The drawing area (control 479, L, T, W, H) is cut into rows x columns cells by integer arithmetic,
// cell (i, j) from L + ((j-1) W) / columns to L + (j W) / columns across and likewise down; each
// value is written "%5g" centred in its cell.
#include <string>

#include "core/Matrix.h"
#include "core/TaggedString.h"
#include "core/draw/Viewport.h"
#include "teaching/common/PaintedDialog.h"

class CShowMatrixDlg : public PaintedDialog {
    Q_OBJECT
public:
    enum Id {
        kIdDrawing = 479,
        kIdPartial = 381,
        kIdAccumulated = 386,
        kIdTotal = 391,
        kIdFormula = 373,
        kTemplateId = 263,
        kBracketsPicture = 159,
    };

    // Matrix form.
    CShowMatrixDlg(const CTaggedString& title, const CMatrixHandle& partial, int formulaPicture = 0,
                   const CMatrixHandle* accumulated = nullptr, const CMatrixHandle* total = nullptr,
                   QWidget* parent = nullptr);
    // Vector form: one column.
    CShowMatrixDlg(const CTaggedString& title, const CVector& partial, int formulaPicture = 0,
                   const CVector* accumulated = nullptr, const CVector* total = nullptr,
                   QWidget* parent = nullptr);
    ~CShowMatrixDlg() override;

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void OnOK() override;

private:
    void OnFormula();
    void OnRadio();
    void EnableRadios();
    void DrawItem(CDrawContext& dc, const void* item);
    PixelRect DrawingRect() const;

    int nFormulaPicture;
    const void* pAccumulated;
    const void* pTotal;
    const void* pPartial;
    int bMatrix;
    int nValuesShown = 0;
    CTaggedString sTitle;
    CViewport vpDrawing;
};
