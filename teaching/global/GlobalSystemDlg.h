#pragma once
// CGlobalSystemDlg: the viewer of the solution phase (template 275, "Sistema lineal global"). It shows
// the global system K u = f that the problem solved, with the prescribed values imposed: the pattern of
// K (grey where K(i, j) is not 0.0) and the u and f columns (grey where the value is not 0.0), with the
// cells of K that are zero but for the rounding of their sum shown as 0, as every teaching dialog
// shows a sum (CShownSystem), with the cell cursor of SystemViewDialog over the matrix and both columns.
// "Info." opens the solved-system information. It changes nothing; OK and Escape close it.
#include "core/Assembly.h"
#include "teaching/global/SystemViewDialog.h"

class CGlobalSystemDlg : public SystemViewDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 275,
        kIdInfo = 6,
        kIdSquare = 450,
        kIdLabel = 452,
        kIdSpace = 459,
    };

    explicit CGlobalSystemDlg(FEM_Base* problem, QWidget* parent = nullptr);
    ~CGlobalSystemDlg() override;

    std::string ClassName() const override {
        return TeachingClassName(TeachingFamily::GlobalSystem, ElementVariant::Tri3);
    }

protected:
    bool OnInitDialog() override;
    void OnDraw(CDrawContext& dc) override;
    std::string ValueText(int column, int row) const override;
    void UpdateLabel() override;

private:
    void OnInfo();
    // K(i, j) as the viewer shows it: 0 where it is the rounding residue of its terms.
    double ShownK(int i, int j) const;

    CShownSystem m_shown;

    CImageButton m_ok, m_help, m_info;
};

std::unique_ptr<CTeachingDialog> CreateGlobalSystemDlg(ElementVariant variant,
                                                       const TeachingDialogArgs& args);
