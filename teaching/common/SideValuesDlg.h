#pragma once
// CSideValuesDlg: the values of a loaded side at a side Gauss point (template 229, "Valores de la
// temperatura exterior y el flujo repartido en un lado"), opened by "JT" of the side-load dialog.
// The caller's side-value vector is copied (entry 1 φext, 2 α, 3 q̄; a q̄ below 1e-10 in magnitude
// becomes 0 in the copy). Formula first: picture 230 (α φext − q̄); the numbers: picture 234 (the
// four labels) with "= %g" of α, φext, q̄ and α φext − q̄ at its quarter points, offset from the
// client's origin as the picture's centring offset (x0, y0) says.
#include "core/Matrix.h"
#include "teaching/common/FormulaFirstDlg.h"

class CSideValuesDlg : public CFormulaFirstDlg {
    Q_OBJECT
public:
    enum Id { kTemplateId = 229, kIdFrame = 462, kFormulaPicture = 230, kValuesPicture = 234 };

    explicit CSideValuesDlg(const CVector& values, QWidget* parent = nullptr);
    ~CSideValuesDlg() override;

    const CVector& Values() const { return vValues; }

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    void ShowView(bool formula) override;

private:
    void DrawCentred(CDrawContext& dc, const QImage& picture) const;

    CVector vValues;
    PixelRect rcPicture;
};
