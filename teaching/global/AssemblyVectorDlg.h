#pragma once
// CAssemblyVectorDlg: the vector assembly dialog "Ensamblaje" (template 235) that ends phase 2 for
// one element, on the assembly board (AssemblyBoard.h) as one column of N cells, with the n tiles
// of the element vector: the element's load vector (ElementLoadVector) plus the point fluxes the
// problem attributes to the element (PointFluxTable).
//
// The five classes differ only by their local pictures and their node-information window:
//   CAssemblyVectorDlg 206/209, ...Tri6 366/368, ...Qu4 440/441, ...Qu8 471/472, ...Qu9 506/509.
#include "core/Matrix.h"
#include "teaching/global/AssemblyBoard.h"

class CAssemblyVectorDlg : public CAssemblyBoardDlg {
    Q_OBJECT
public:
    enum { kTemplateId = 235 };

    CAssemblyVectorDlg(FEM_Base* problem, CIntVectorHandle* states, int element)
        : CAssemblyVectorDlg(ElementVariant::Tri3, problem, states, element) {}
    ~CAssemblyVectorDlg() override;

    double Entry(int q, int p) const override;

    // Every state above 2 lowered by 2 (the dialog does it itself at OK; the document calls it
    // again after IDOK, which changes nothing more).
    void CommitAssemblyState(CIntVectorHandle* states) override;

protected:
    CAssemblyVectorDlg(ElementVariant variant, FEM_Base* problem, CIntVectorHandle* states, int element);

    int State(int row, int column) const override;
    void SetState(int row, int column, int value) override;
    void CommitStates() override { CommitAssemblyState(pStates); }
    void RestoreStates() override;

private:
    CIntVectorHandle* pStates;
    CIntVectorHandle m_saved;
    CVector vElement;
};

class CAssemblyVectorDlgTri6 : public CAssemblyVectorDlg {
public:
    CAssemblyVectorDlgTri6(FEM_Base* problem, CIntVectorHandle* states, int element)
        : CAssemblyVectorDlg(ElementVariant::Tri6, problem, states, element) {}
};
class CAssemblyVectorDlgQu4 : public CAssemblyVectorDlg {
public:
    CAssemblyVectorDlgQu4(FEM_Base* problem, CIntVectorHandle* states, int element)
        : CAssemblyVectorDlg(ElementVariant::Qu4, problem, states, element) {}
};
class CAssemblyVectorDlgQu8 : public CAssemblyVectorDlg {
public:
    CAssemblyVectorDlgQu8(FEM_Base* problem, CIntVectorHandle* states, int element)
        : CAssemblyVectorDlg(ElementVariant::Qu8, problem, states, element) {}
};
class CAssemblyVectorDlgQu9 : public CAssemblyVectorDlg {
public:
    CAssemblyVectorDlgQu9(FEM_Base* problem, CIntVectorHandle* states, int element)
        : CAssemblyVectorDlg(ElementVariant::Qu9, problem, states, element) {}
};

// The creator the document's factory CreateAssemblyVectorDlg calls (registered by
// teaching::RegisterGlobalDialogs).
std::unique_ptr<CTeachingDialog> CreateAssemblyVectorDlg(ElementVariant variant,
                                                         const TeachingDialogArgs& args);
