/*
 * Shows the value of one shape function together with the local coordinates of the point it
 * belongs to. The value is computed by the caller and only formatted here. The point comes either
 * from the element's Gauss table or directly from the caller, depending on the constructor used,
 * and OnInitDialog settles which when it writes the texts.
 */
#include "teaching/common/ShapeFunctionDlg.h"

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/TeachingTexts.h"

namespace {

using platform::ControlKind;

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text, "Punto de Gauss:", 2, 1, 100, 9},
    {CShapeFunctionDlg::kIdFirst, ControlKind::Text, "", 22, 16, 150, 9},
    {CShapeFunctionDlg::kIdSecond, ControlKind::Text, "", 22, 31, 150, 9},
    {CShapeFunctionDlg::kIdThird, ControlKind::Text, "", 22, 46, 150, 9},
    {platform::kIdStatic, ControlKind::Text, "Valor numérico de la funció de forma asociada al nodo:", 3, 60,
     190, 9},
    {CShapeFunctionDlg::kIdValue, ControlKind::Text, "", 22, 74, 150, 9},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 196, 6, 50, 14, platform::kDefault},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 196, 23, 50, 14},
};
constexpr platform::DialogTemplate kTemplate{CShapeFunctionDlg::kTemplateId, "Funciones de forma", 252, 88,
                                             kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

constexpr unsigned kFirstCoordinate = 13;
constexpr unsigned kSecondCoordinate = 14;

}  // namespace

// bHasPoint stays false, so gaussPoint is looked up in the element only when the dialog starts;
// problem must still be valid then.
CShapeFunctionDlg::CShapeFunctionDlg(FEM_Base* problem, int element, int gaussPoint, int node, double value,
                                     QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      pProblem(problem),
      nElement(element),
      nGaussPoint(gaussPoint),
      nNode(node),
      dValue(value) {}

// The index 0 is a mere filler: bHasPoint makes OnInitDialog take ptLocal and never read
// nGaussPoint.
CShapeFunctionDlg::CShapeFunctionDlg(FEM_Base* problem, int element, const CPoint4& localPoint, int node,
                                     double value, QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      pProblem(problem),
      nElement(element),
      nGaussPoint(0),
      nNode(node),
      dValue(value),
      bHasPoint(true),
      ptLocal(localPoint) {}

CShapeFunctionDlg::~CShapeFunctionDlg() = default;

bool CShapeFunctionDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    const FEM_Element* E = pProblem ? pProblem->Element(nElement) : nullptr;
    // A point given by the caller wins over the element's table. With neither a point nor an
    // element, a default CPoint4 is shown, so the dialog opens even without a problem.
    const CPoint4 point = bHasPoint ? ptLocal : E ? E->GaussPoint(nGaussPoint) : CPoint4();
    SetDlgItemText(kIdFirst, teaching::LoadFilled(kFirstCoordinate, "%f", point.x));
    SetDlgItemText(kIdSecond, teaching::LoadFilled(kSecondCoordinate, "%f", point.y));
    // Node 3 with the value 0.25 reads "N(3): 0.250000".
    SetDlgItemText(kIdValue, teaching::FormatInt("N(%d): ", nNode) + teaching::FormatReal("%f", dValue));
    return true;
}
