/*
 * Lists the loaded sides of an element and returns the one picked through the caller's pointer.
 * OnInitDialog fills one row per side with RowText and selects the row that Preselection proposes;
 * OnOK, reached by the button or by a double click, checks the row and writes the side before it
 * ends the dialog. Rows count from 0, work-list sub-items from 1 and the side array holds side
 * numbers, so each use converts between them.
 */
#include "teaching/element/LoadedSideDlg.h"

#include "core/Element.h"
#include "core/FemBase.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/qt/DrawContext.h"
#include "platform/qt/HelpContexts.h"
#include "shell/model/CalcFlow.h"
#include "shell/model/SessionMode.h"
#include "teaching/common/TeachingTexts.h"
#include "teaching/common/TeachingVariants.h"

namespace {

using platform::ControlKind;

constexpr unsigned kRowText = 54;  // "Lado cargado, Nodos: "

constexpr platform::ControlTemplate kControls[] = {
    {platform::kIdStatic, ControlKind::Text,
     "En este caso hay más de un lado cargado en el elemento.\nEscoja el lado a calcular entre los "
     "siguientes:",
     10, 7, 111, 34},
    {CLoadedSideDlg::kIdList, ControlKind::ListBox, "", 9, 46, 115, 38,
     platform::kNotify | platform::kVScroll | platform::kBorder},
    {platform::IDOK, ControlKind::PushButton, "Aceptar", 129, 6, 50, 14, platform::kDefault},
    {platform::IDCANCEL, ControlKind::PushButton, "Cancelar", 129, 23, 50, 14},
    {platform::kIdHelp, ControlKind::PushButton, "Ayuda", 129, 40, 50, 14},
};

constexpr platform::DialogTemplate kTemplate{CLoadedSideDlg::kTemplateId, "Acciones repartidas en los lados",
                                             185, 92, kControls};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

// The array, the result pointer, the work list and the problem are kept as plain pointers, so they
// must outlive the dialog. The session mode is read once here and holds for the dialog's whole
// life.
CLoadedSideDlg::CLoadedSideDlg(CLoadWorkList* workList, const int* sides, int* chosenSide, FEM_Base* problem,
                               QWidget* parent)
    : TemplateDialog(kTemplate, parent),
      pWorkList(workList),
      pSides(sides),
      pChosenSide(chosenSide),
      pProblem(problem),
      bExample(SessionExampleMode() ? 1 : 0) {
    OnCommand(
        kIdList, [this] { OnOK(); }, platform::Notify::DoubleClicked);
}

CLoadedSideDlg::~CLoadedSideDlg() = default;

// Each row shows its own side's nodes: the side element knows whether it has a middle node, which
// the problem-wide count of the last side read does not say in a mesh of mixed element types.
std::string CLoadedSideDlg::RowText(const FEM_Base& problem, int side) {
    std::string text = platform::LoadString(kRowText);
    // aLoadedSides counts from 0 while mLoadedSideNodes takes the side number itself, hence the -
    // 1 here only. A missing side element is shown with its two end nodes; nodes 7, 12 and 9 of a
    // three-node side read "7, 12, 9".
    const FEM_Element* sideElement = problem.aLoadedSides.GetAt(side - 1);
    const int count = sideElement ? sideElement->nNodes : 2;
    for (int k = 1; k <= count && k <= 3; ++k)
        text += teaching::FormatInt(k == 1 ? "%d" : ", %d", problem.mLoadedSideNodes(side, k));
    return text;
}

// The side array ends at its first entry that is not positive or after kMaxSides entries: {3, 5,
// 0, 0} gives 2 rows. A null array gives none.
int CLoadedSideDlg::RowCount() const {
    int rows = 0;
    while (pSides && rows < kMaxSides && pSides[rows] > 0) ++rows;
    return rows;
}

// Example mode: the row of the work list's current sub-item or, when none is current (the side
// loads opened with 328 before "Ok" made one current), the first side still to compute. Exercise
// mode: the first row.
int CLoadedSideDlg::Preselection() const {
    // With no rows the result is -1, and OnInitDialog then selects nothing.
    const int rows = RowCount();
    if (rows == 0)
        return -1;
    if (!bExample || !pWorkList)
        return 0;
    const int current = pWorkList->CurrentSubItem();
    if (current >= 1 && current <= rows)
        return current - 1;
    for (int k = 0; k < rows; ++k)
        if (pWorkList->IsSubItemPending(k + 1))
            return k;
    // Nothing is pending any more: the first row is selected, and OnOK refuses it in example mode.
    return 0;
}

bool CLoadedSideDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    const int rows = RowCount();
    for (int k = 0; k < rows; ++k)
        AddString(kIdList, pProblem ? RowText(*pProblem, pSides[k]) : platform::LoadString(kRowText));
    if (const int row = Preselection(); row >= 0)
        SetCurSel(kIdList, row);
    return true;
}

void CLoadedSideDlg::OnShowWindow(bool) { CenterOnOwner(); }

void CLoadedSideDlg::OnOK() {
    const int row = GetCurSel(kIdList);
    // An empty selection or a row past the listed sides only beeps and leaves the dialog open, so
    // pSides is not read out of range below.
    if (row < 0 || row >= RowCount()) {
        platform::MessageBeep(0);
        return;
    }
    if (bExample && pWorkList && !pWorkList->IsSubItemPending(row + 1)) {
        platform::ShowMessageBox(kAlreadyComputed, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    // The side number goes out, not the row: with sides {3, 5}, row 1 writes 5. The refusals above
    // return earlier, so the caller's value stays untouched unless the dialog ends with IDOK.
    if (pChosenSide)
        *pChosenSide = pSides[row];
    EndDialog(platform::IDOK);
}

std::unique_ptr<CTeachingDialog> CreateLoadedSideDlg(ElementVariant variant, const TeachingDialogArgs& args) {
    return TeachingVariants<CLoadedSideDlg>::Make(variant, args.workList, args.loadedSides, args.chosenSide,
                                                  args.problem, args.parent);
}
