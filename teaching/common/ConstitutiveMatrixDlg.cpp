/*
 * Shows an element's constitutive matrix in a single picture control, as a formula or as numbers
 * between brackets. OnInitDialog binds picFormula to the control, widens it for the formula
 * picture and then opens on the formula. ShowView sets up either view on that same picFormula, so
 * it has to reset whatever the other view left there.
 */
#include "teaching/common/ConstitutiveMatrixDlg.h"

#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/DetailPictures.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 181, 6, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 181, 23, 50, 14},
    {CFormulaFirstDlg::kIdFormula, ControlKind::CheckBox, "Fórmula", 181, 75, 50, 10},
    {CConstitutiveMatrixDlg::kIdPicture, ControlKind::OwnerDrawButton, "", 7, 7, 147, 78,
     platform::kDisabled | platform::kNoTabStop},
};
constexpr platform::DialogTemplate kTemplate{CConstitutiveMatrixDlg::kTemplateId, "Matriz constitutiva", 238,
                                             92, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

// problem may be null: ShowView then takes the matrix size from mD.
CConstitutiveMatrixDlg::CConstitutiveMatrixDlg(FEM_Base* problem, int element, const CMatrixHandle& D,
                                               QWidget* parent)
    : CFormulaFirstDlg(kTemplate, parent), pProblem(problem), nElement(element), mD(D) {}

CConstitutiveMatrixDlg::~CConstitutiveMatrixDlg() = default;

bool CConstitutiveMatrixDlg::OnInitDialog() {
    CFormulaFirstDlg::OnInitDialog();
    Attach(kIdPicture, picFormula);
    WidenForPicture(nFormulaPicture, kIdPicture, {kIdPicture});
    OpenOnFormula();
    return true;
}

void CConstitutiveMatrixDlg::ShowView(bool formula) {
    // Without this the numbers would stay over the formula, and each return to them would add a
    // second set.
    picFormula.ClearLabels();
    if (formula) {
        picFormula.nBitmapId = nFormulaPicture;
    } else {
        picFormula.nBitmapId = teaching::kBracketsPictureId;
        const int n = pProblem ? pProblem->nFluxComp : mD.Rows();
        // With n = 2 the labels stand at 1/3 and 2/3; D(1, 2) goes to 1/3 across and 2/3 down. mD
        // must have at least n rows and columns.
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                picFormula.AddLabel(teaching::FormatReal("%10.4f", mD(i, j)),
                                    static_cast<double>(i) / (n + 1), static_cast<double>(j) / (n + 1));
    }
    picFormula.update();
}
