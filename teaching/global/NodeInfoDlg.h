#pragma once
// CNodeInfoDlg: the small modeless window that tells the student which global degree of freedom
// belongs to the node being treated (template 249). The boundary-condition dialog and the reactions
// dialog each own one: built with them, its window made hidden when they open (Create), shown by their
// "Num." button, hidden again by its own Cancel or Escape (the window is not destroyed, so it shows
// the same texts again), and destroyed with its owner.
#include "platform/qt/TemplateDialog.h"
#include "shell/ui/ImageButton.h"

class FEM_Base;

class CNodeInfoDlg : public platform::TemplateDialog {
    Q_OBJECT
public:
    enum Id {
        kTemplateId = 249,
        kIdNodeNumber = 482,
    };

    // Remembers the node and the problem (nothing of which is shown); the window appears only when the
    // owner shows it.
    CNodeInfoDlg(int node, FEM_Base* problem, QWidget* parent);
    ~CNodeInfoDlg() override;

protected:
    bool OnInitDialog() override;

private:
    FEM_Base* m_pProblem;
    int m_nNode;
    CImageButton m_help;
    CImageButton m_cancel;
};
