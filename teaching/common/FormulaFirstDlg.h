#pragma once
// CFormulaFirstDlg: what the formula-first detail dialogs share (the constitutive matrix, the
// Jacobian determinant, the derivative matrix B and the side values). They open on a picture of the
// formula with "Fórmula" (423) ticked and switch to the numbers when it is cleared; ticking or
// clearing it by hand sets the values-seen flag. OK closes, except in example mode while the values
// have not been seen: then it clears "Fórmula", shows the numbers and sets the flag.
//
// Layout rule: a formula picture wider than its drawing control by d pixels widens the contents and
// the drawing control(s) by d and moves "Aceptar", "Ayuda" and "Fórmula" right by d.
#include <initializer_list>

#include "teaching/common/PaintedDialog.h"

class CFormulaFirstDlg : public PaintedDialog {
    Q_OBJECT
public:
    enum Id { kIdFormula = 423 };

    bool FormulaShown() const { return IsDlgButtonChecked(kIdFormula) != 0; }
    int ValuesSeen() const { return nValuesSeen; }

protected:
    CFormulaFirstDlg(const platform::DialogTemplate& dialogTemplate, QWidget* parent);

    // The layout rule above, for the picture measured against control measured; widened lists the
    // drawing controls. Returns d (0 when the picture fits).
    int WidenForPicture(int pictureId, int measured, std::initializer_list<int> widened);
    // Ticks "Fórmula" (the dialog opens on the formula) and shows that view.
    void OpenOnFormula();
    // Shows the view that "Fórmula" selects: the formula when ticked, the numbers otherwise.
    virtual void ShowView(bool formula) = 0;

    void OnOK() override;

private:
    void OnFormula();

    int nValuesSeen = 0;
};
