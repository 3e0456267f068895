/*
 * Fits a dialog to the width of its formula picture and decides whether OK closes it. Ticking or
 * clearing the box and the first OK in example mode set the same counter, so a later OK goes
 * straight to EndDialog.
 */
#include "teaching/common/FormulaFirstDlg.h"

#include "platform/MessageBox.h"
#include "platform/qt/Bitmaps.h"
#include "teaching/common/TeachingDialogBase.h"
#include "teaching/common/TeachingPictures.h"

CFormulaFirstDlg::CFormulaFirstDlg(const platform::DialogTemplate& dialogTemplate, QWidget* parent)
    : PaintedDialog(dialogTemplate, parent) {
    teaching::RegisterTeachingPictures();
    OnCommand(kIdFormula, &CFormulaFirstDlg::OnFormula);
}

int CFormulaFirstDlg::WidenForPicture(int pictureId, int measured, std::initializer_list<int> widened) {
    const QImage picture = platform::LoadBitmap(pictureId);
    QWidget* control = GetDlgItem(measured);
    if (picture.isNull() || !control)
        return 0;
    // Taken once, before anything is resized, and reused for all the widths and moves below: a 420
    // pixel picture over a 360 pixel control gives 60. Ids without a control are skipped.
    const int d = picture.width() - control->width();
    if (d <= 0)
        return 0;
    WidenContents(d);
    for (int id : widened)
        if (QWidget* w = GetDlgItem(id))
            w->resize(w->width() + d, w->height());
    for (int id : {platform::IDOK, platform::kIdHelp, static_cast<int>(kIdFormula)})
        if (QWidget* w = GetDlgItem(id))
            w->move(w->x() + d, w->y());
    return d;
}

void CFormulaFirstDlg::OpenOnFormula() {
    CheckDlgButton(kIdFormula, 1);
    ShowView(true);
}

void CFormulaFirstDlg::OnFormula() {
    nValuesSeen = 1;
    ShowView(FormulaShown());
}

void CFormulaFirstDlg::OnOK() {
    if (TeachingExampleMode() && nValuesSeen == 0) {
        CheckDlgButton(kIdFormula, 0);
        ShowView(false);
        nValuesSeen = 1;
        return;
    }
    EndDialog(platform::IDOK);
}
