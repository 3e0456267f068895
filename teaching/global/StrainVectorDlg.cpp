/*
 * Supplies the gradient vector dialog as data for the shared nodal-term dialog. A control template
 * gives the layout, and one family row ties it to its strings, pictures and sum button. The
 * constructor passes that row and an element variant to CNodalTermDlg and adds no behaviour, so
 * changes to how the dialog works belong in the base class. The creator at the end chooses the
 * class that matches the variant.
 */
#include "teaching/global/StrainVectorDlg.h"

#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/TeachingVariants.h"

namespace {

using platform::ControlKind;
using platform::kCentre;
using platform::kDisabled;
using platform::kHidden;
using platform::kIdStatic;
using Dlg = CNodalTermDlg;

// The formula and term panes adjoin to form one formula: 17 + 76 = 93 is where the second begins,
// and both end at 164 (126 + 38 and 142 + 22). Move or resize them together.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 223, 12, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancelar", 223, 29, 50, 13},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 223, 45, 50, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 223, 62, 50, 14},
    {kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 2, 90, 10},
    {kIdStatic, ControlKind::Text, "Coordenadas Locales", 100, 2, 90, 9},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 12, 90, 85, kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 100, 12, 90, 85, kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 100, 91, 13, kCentre},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 100, 100, 91, 13, kCentre},
    {kIdStatic, ControlKind::Text, "Cálculo del vector de deformaciones:", 17, 115, 185, 9},
    // The sum in two rows (its limits and subscripts at full size), the term pane beside the second.
    {Dlg::kIdFormulaPane, ControlKind::GreyFrame, "", 17, 126, 76, 38, kHidden},
    {Dlg::kIdTermPane, ControlKind::GreyFrame, "", 93, 142, 76, 22, kHidden},
    {Dlg::kIdNodeList, ControlKind::ComboBox, "", 209, 148, 66, 40},
    {Dlg::kIdGaussList, ControlKind::ComboBox, "", 179, 131, 96, 41},
    // "E" and "A" as wide as the flux dialog's "S" and "A", so that their node and Gauss-point
    // indices fit beside the pictures.
    {497, ControlKind::OwnerDrawButton, "E", 63, 180, 39, 40, kDisabled},
    {kIdStatic, ControlKind::Text, "<=", 108, 195, 14, 8},
    {Dlg::kIdBi, ControlKind::OwnerDrawButton, "Bi2", 125, 180, 32, 40, kDisabled},
    {Dlg::kIdA, ControlKind::OwnerDrawButton, "A", 170, 185, 25, 26, kDisabled},
};
constexpr platform::DialogTemplate kTemplate{CStrainVectorDlg::kTemplateId,
                                             "Cálculo del vector de deformaciones", 282, 247, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// The sumButton value must equal the literal id of the "E" button in kControls, so change 497 in
// both places. Designated initialisers have to follow the declaration order of NodalTermFamily.
constexpr NodalTermFamily kGradient{
    .dialogTemplate = &kTemplate,
    .family = TeachingFamily::StrainVector,
    .constitutive = false,
    .caption = 45,
    .sumTitle = 46,
    .cancelQuestion = 83,
    .helpContext = 131250,
    .sumButton = 497,
    .sumBitmap = 536,
    .sumFormula = 267,
    .termPictures = {420, 273, 422},
    .formulaPictures = {270, 446},
};
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, kGradient.helpContext,
                                       "Intro con el foco en Ayuda"};

}  // namespace

// Every variant arrives here with the same row; the Qu9 class, for example, passes its variant up
// through the constructors inherited by Qu8 and Qu4.
CStrainVectorDlg::CStrainVectorDlg(ElementVariant variant, CTamberlexDoc*, FEM_Base* problem, int element)
    : CNodalTermDlg(kGradient, variant, problem, element) {}

std::unique_ptr<CTeachingDialog> CreateStrainVectorDlg(ElementVariant variant,
                                                       const TeachingDialogArgs& args) {
    // The variant only selects the class. The remaining arguments match the public constructor
    // that all five classes declare, and each class names its own element type to the base.
    return TeachingVariants<CStrainVectorDlg, CStrainVectorDlgTri6, CStrainVectorDlgQu4, CStrainVectorDlgQu8,
                            CStrainVectorDlgQu9>::Make(variant, args.document, args.problem, args.element);
}
