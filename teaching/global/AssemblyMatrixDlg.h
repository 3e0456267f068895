#pragma once
// CAssemblyMatrixDlg: the stiffness assembly dialog "Ensamblaje" (template 214) that ends phase 1
// for one element, on the assembly board (AssemblyBoard.h): the N x N board of the global matrix
// with its band limits and the n x n tiles of the element matrix. The element matrix placed is the
// one that was assembled: conduction plus the convection/radiation matrix of the element's sides,
// so an entry that is zero by conduction alone but not by convection is placed as non-zero.
//
// The five classes differ only by their local pictures and their node-information window:
//   CAssemblyMatrixDlg 134/139, ...Tri6 344/358, ...Qu4 426/427, ...Qu8 448/449, ...Qu9 476/478.
// The document's band matrix is handed over by the factory and not used.
#include "core/Matrix.h"
#include "shell/model/StateTable.h"
#include "teaching/global/AssemblyBoard.h"

class CBandMatrix;

class CAssemblyMatrixDlg : public CAssemblyBoardDlg {
    Q_OBJECT
public:
    enum { kTemplateId = 214 };

    CAssemblyMatrixDlg(FEM_Base* problem, CStateTable* states, int element, CBandMatrix* bandMatrix = nullptr)
        : CAssemblyMatrixDlg(ElementVariant::Tri3, problem, states, element, bandMatrix) {}
    ~CAssemblyMatrixDlg() override;

    double Entry(int q, int p) const override;
    const CMatrixHandle& ElementMatrix() const { return mElement; }

protected:
    CAssemblyMatrixDlg(ElementVariant variant, FEM_Base* problem, CStateTable* states, int element,
                       CBandMatrix* bandMatrix);

    int State(int row, int column) const override;
    void SetState(int row, int column, int value) override;
    void CommitStates() override;
    void RestoreStates() override;
    int HalfBand() const override { return nHalfBand; }
    int StoredBand() const override;

private:
    CStateTable* pStates;
    CStateTable m_saved;
    CMatrixHandle mElement;
    int nHalfBand;
};

class CAssemblyMatrixDlgTri6 : public CAssemblyMatrixDlg {
public:
    CAssemblyMatrixDlgTri6(FEM_Base* problem, CStateTable* states, int element, CBandMatrix* band = nullptr)
        : CAssemblyMatrixDlg(ElementVariant::Tri6, problem, states, element, band) {}
};
class CAssemblyMatrixDlgQu4 : public CAssemblyMatrixDlg {
public:
    CAssemblyMatrixDlgQu4(FEM_Base* problem, CStateTable* states, int element, CBandMatrix* band = nullptr)
        : CAssemblyMatrixDlg(ElementVariant::Qu4, problem, states, element, band) {}
};
class CAssemblyMatrixDlgQu8 : public CAssemblyMatrixDlg {
public:
    CAssemblyMatrixDlgQu8(FEM_Base* problem, CStateTable* states, int element, CBandMatrix* band = nullptr)
        : CAssemblyMatrixDlg(ElementVariant::Qu8, problem, states, element, band) {}
};
class CAssemblyMatrixDlgQu9 : public CAssemblyMatrixDlg {
public:
    CAssemblyMatrixDlgQu9(FEM_Base* problem, CStateTable* states, int element, CBandMatrix* band = nullptr)
        : CAssemblyMatrixDlg(ElementVariant::Qu9, problem, states, element, band) {}
};

// The creator the document's factory CreateAssemblyMatrixDlg calls (registered by
// teaching::RegisterGlobalDialogs).
std::unique_ptr<CTeachingDialog> CreateAssemblyMatrixDlg(ElementVariant variant,
                                                         const TeachingDialogArgs& args);
