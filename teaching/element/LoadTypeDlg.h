#pragma once
// CLoadTypeDlg: the load-kind chooser that opens phase 2 for one element (template 185,
// "Temperaturas nodales equivalentes"). It lists the three kinds of load that have a dialog and
// enables those still pending in the document's work list; its end code tells the document what to
// open next: 308 point fluxes, 315 internal heat generation, 328 side loads, 129 assemble the
// element vector, IDCANCEL stop. It computes nothing; "Ensamb." advances the work list
// (CLoadWorkList::NextPending) and "Auto" clears it. One instance per pass of the document's loop,
// so the buttons always show the work list as it is when the chooser opens.
#include "platform/qt/TemplateDialog.h"
#include "shell/model/TeachingDialogs.h"
#include "shell/ui/ImageButton.h"

class CLoadWorkList;

class CLoadTypeDlg : public platform::TemplateDialog, public CTeachingDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 185,
        kIdPointFlux = 308,
        kIdSource = 315,
        kIdSides = 328,
        kIdAssemble = 129,
    };
    static constexpr unsigned kHelpContext = 131216;

    explicit CLoadTypeDlg(CLoadWorkList* workList, QWidget* parent = nullptr);
    ~CLoadTypeDlg() override;

    int DoModal() override { return TemplateDialog::DoModal(); }
    std::string ClassName() const override {
        return TeachingClassName(TeachingFamily::LoadType, ElementVariant::Tri3);
    }

    // The Enter rule: 308, 315, 328 and 129 as clicked, Cancel, "Ayuda" the fixed help context;
    // any other focus ("Auto" included) does nothing.
    void ActOnFocus();
    int Mode() const { return bExample ? 0 : 1; }

protected:
    bool OnInitDialog() override;
    void OnShowWindow(bool show) override;
    void OnOK() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnAssemble();
    void OnAuto();
    void EnableLoadButtons();

    CImageButton btnHelp;
    CImageButton btnCancel;
    CImageButton btnAuto;
    CImageButton btnAssemble;
    CLoadWorkList* pWorkList;
    int bExample;
};

// The creator that the element dialogs register for the load-kind chooser.
std::unique_ptr<CTeachingDialog> CreateLoadTypeDlg(ElementVariant variant, const TeachingDialogArgs& args);
