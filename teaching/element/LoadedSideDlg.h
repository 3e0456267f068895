#pragma once
// CLoadedSideDlg: the loaded-side chooser (template 289, "Acciones repartidas en los lados"), run by
// the document's phase 2 when an element has more than one loaded side. One row per listed side,
// "Lado cargado, Nodos: " and the side's own node numbers; acceptance writes the chosen side number
// to the caller's int (only then). In example mode a side whose vector this run already computed
// (its work-list sub-item no longer pending) is refused with a fixed text and the dialog stays.
//
// Rows and sub-items: row k (0-based) is entry k of the caller's side array and sub-item k + 1 of
// the work list, which the document builds with one sub-item per listed side.
#include "platform/qt/TemplateDialog.h"
#include "shell/model/TeachingDialogs.h"

class CLoadWorkList;
class FEM_Base;

class CLoadedSideDlg : public platform::TemplateDialog, public CTeachingDialog {
    Q_OBJECT
public:
    enum Id { kTemplateId = 289, kIdList = 518 };
    static constexpr int kMaxSides = 4;
    // The one refusal of the chooser, a fixed text of the program (not in the string table).
    static constexpr const char* kAlreadyComputed = "Aquest costat ja està calculat";

    CLoadedSideDlg(CLoadWorkList* workList, const int* sides, int* chosenSide, FEM_Base* problem,
                   QWidget* parent = nullptr);
    ~CLoadedSideDlg() override;

    int DoModal() override { return TemplateDialog::DoModal(); }
    std::string ClassName() const override {
        return TeachingClassName(TeachingFamily::LoadedSide, ElementVariant::Tri3);
    }

    // The text of the row of loaded side s: string 54 and the side's node numbers.
    static std::string RowText(const FEM_Base& problem, int side);

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool show) override;
    void OnOK() override;

private:
    int RowCount() const;
    int Preselection() const;

    CLoadWorkList* pWorkList;
    const int* pSides;
    int* pChosenSide;
    FEM_Base* pProblem;
    int bExample;
};

// The creator that the element dialogs register for the loaded-side chooser.
std::unique_ptr<CTeachingDialog> CreateLoadedSideDlg(ElementVariant variant, const TeachingDialogArgs& args);
