/*
 * Supplies the data that turns the general nodal-term dialog into the flux vector one. The control
 * table goes into kTemplate, kFlux points to that template and adds the family's strings, pictures
 * and sum button, and the constructor hands kFlux to CNodalTermDlg with the element variant.
 * CreateFluxVectorDlg chooses the class for a variant.
 */
#include "teaching/global/FluxVectorDlg.h"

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

// The formula and term panes form one step-shaped area: the first ends at x = 17 + 76 = 93, where
// the second starts, and both end at y = 164. Moving or resizing one means adjusting the other.
// The S, D, Bi2 and A buttons start disabled.
constexpr platform::ControlTemplate kControls[] = {
    {platform::IDOK, ControlKind::OwnerDrawButton, "Ok", 213, 13, 50, 14},
    {platform::IDCANCEL, ControlKind::OwnerDrawButton, "Cancel", 213, 30, 50, 14},
    {teaching::kIdHelp, ControlKind::OwnerDrawButton, "Ayuda", 213, 47, 50, 14},
    {teaching::kIdAuto, ControlKind::OwnerDrawButton, "Auto", 213, 64, 50, 14},
    {kIdStatic, ControlKind::Text, "Coordenadas Globales", 5, 2, 90, 10},
    {kIdStatic, ControlKind::Text, "Coordenadas Locales", 100, 2, 90, 9},
    {teaching::kIdGlobalPane, ControlKind::BlackFrame, "", 5, 12, 90, 85, kHidden},
    {teaching::kIdLocalPane, ControlKind::BlackFrame, "", 100, 12, 90, 85, kHidden},
    {teaching::kIdGlobalReadout, ControlKind::Text, "", 5, 100, 91, 13, kCentre},
    {teaching::kIdLocalReadout, ControlKind::Text, "", 100, 100, 91, 13, kCentre},
    {kIdStatic, ControlKind::Text, "Cálculo del vector de flujos:", 17, 115, 185, 9},
    // The sum in two rows (its limits and subscripts at full size), the term pane beside the second.
    {Dlg::kIdFormulaPane, ControlKind::GreyFrame, "", 17, 126, 76, 38, kHidden},
    {Dlg::kIdTermPane, ControlKind::GreyFrame, "", 93, 142, 76, 22, kHidden},
    {Dlg::kIdNodeList, ControlKind::ComboBox, "", 209, 148, 56, 42},
    {Dlg::kIdGaussList, ControlKind::ComboBox, "", 180, 130, 86, 51},
    {322, ControlKind::OwnerDrawButton, "S", 39, 180, 39, 40, kDisabled},
    {kIdStatic, ControlKind::Text, "<=", 84, 195, 14, 8},
    {Dlg::kIdD, ControlKind::OwnerDrawButton, "D", 100, 180, 40, 40, kDisabled},
    {Dlg::kIdBi, ControlKind::OwnerDrawButton, "Bi2", 155, 180, 33, 40, kDisabled},
    {Dlg::kIdA, ControlKind::OwnerDrawButton, "A", 200, 185, 25, 26, kDisabled},
};
constexpr platform::DialogTemplate kTemplate{CFluxVectorDlg::kTemplateId, "Cálculo del vector de flujos", 272,
                                             247, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

// The row keeps a pointer to kTemplate, so the template must have static storage. The sumButton
// value has to equal the id of the "S" button in kControls, because the number is written
// separately in both places.
constexpr NodalTermFamily kFlux{
    .dialogTemplate = &kTemplate,
    .family = TeachingFamily::FluxVector,
    .constitutive = true,
    .caption = 40,
    .sumTitle = 44,
    .cancelQuestion = 85,
    .helpContext = 131244,
    .sumButton = 322,
    .sumBitmap = 533,
    .sumFormula = 265,
    .termPictures = {418, 262, 419},
    .formulaPictures = {260, 447},
};
// kFlux is a compile-time constant, so its helpContext already has its value whenever this object
// is constructed.
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, kFlux.helpContext,
                                       "Intro con el foco en Ayuda"};

}  // namespace

// The variant comes from the derived class, or is Tri3 from the public constructor, and travels
// unchanged to the base.
CFluxVectorDlg::CFluxVectorDlg(ElementVariant variant, CTamberlexDoc*, FEM_Base* problem, int element)
    : CNodalTermDlg(kFlux, variant, problem, element) {}

std::unique_ptr<CTeachingDialog> CreateFluxVectorDlg(ElementVariant variant, const TeachingDialogArgs& args) {
    // The arguments follow the order of the public constructors, which take no parent; args.parent
    // is therefore not passed on.
    return TeachingVariants<CFluxVectorDlg, CFluxVectorDlgTri6, CFluxVectorDlgQu4, CFluxVectorDlgQu8,
                            CFluxVectorDlgQu9>::Make(variant, args.document, args.problem, args.element);
}
