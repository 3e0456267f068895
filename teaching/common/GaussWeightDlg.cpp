/*
 * Shows the coordinates and the weight of one Gauss point as lines of text. The constructor looks
 * up the element and keeps the indices; the texts are written once, in OnInitDialog, so
 * nWeightIndex has to be set between construction and the run.
 */
#include "teaching/common/GaussWeightDlg.h"

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {CGaussWeightDlg::kIdFirst, ControlKind::Text, "", 5, 10, 110, 9},
    {CGaussWeightDlg::kIdSecond, ControlKind::Text, "", 5, 25, 110, 9},
    {CGaussWeightDlg::kIdThird, ControlKind::Text, "", 5, 40, 110, 9},
    {CGaussWeightDlg::kIdWeight, ControlKind::Text, "", 5, 65, 110, 9},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 120, 6, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 120, 23, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{CGaussWeightDlg::kTemplateId, "Peso punto de Gauss", 176, 80,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kFirstCoordinate = 13;
constexpr unsigned kSecondCoordinate = 14;
constexpr unsigned kWeightText = 16;

}  // namespace

CGaussWeightDlg::CGaussWeightDlg(FEM_Base* problem, int element, int i, int j, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      pElement(problem ? problem->Element(element) : nullptr),
      pProblem(problem),
      nElement(element),
      nGaussI(i),
      nGaussJ(j) {}

CGaussWeightDlg::~CGaussWeightDlg() = default;

bool CGaussWeightDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // pElement is null when no problem was given. The dialog then still opens, with its value
    // texts as the template made them.
    if (!pElement)
        return true;
    const int g = pElement->GaussIndex(nGaussI, nGaussJ);
    const CPoint4 point = pElement->GaussPoint(g);
    SetDlgItemText(kIdFirst, teaching::LoadFilled(kFirstCoordinate, "%f", point.x));
    SetDlgItemText(kIdSecond, teaching::LoadFilled(kSecondCoordinate, "%f", point.y));
    // nWeightIndex 0 means that the caller set none, and the weight comes from the table under g,
    // the index that also gave the point. With i = 2, j = 3 and nWeightIndex = 2 the weight is
    // GaussWeight(2), and g serves for the coordinates alone.
    const double weight = nWeightIndex != 0 ? pElement->GaussWeight(nWeightIndex) : pElement->TableWeight(g);
    SetDlgItemText(kIdWeight, teaching::LoadFilled(kWeightText, "%f", weight));
    return true;
}
