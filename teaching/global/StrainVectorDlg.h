#pragma once
// CStrainVectorDlg: the element gradient vector dialog (template 272, caption string 45), which the
// program's texts call the deformation vector: the term B_i a_i, "E" (497) with the gradient's sum;
// its row of the nodal-term family is kGradient in StrainVectorDlg.cpp.
// Everything else is the nodal-term implementation (NodalTermDlg.h); the five classes hand it their
// element type, whose sketch-kit row gives the reference nodes, the Gauss list and its grid.
#include "teaching/global/NodalTermDlg.h"

class CStrainVectorDlg : public CNodalTermDlg {
    Q_OBJECT
public:
    enum { kTemplateId = 272 };

    // The document is not read: its connectivity and coordinates are the problem's own tables.
    CStrainVectorDlg(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CStrainVectorDlg(ElementVariant::Tri3, document, problem, element) {}

protected:
    CStrainVectorDlg(ElementVariant variant, CTamberlexDoc* document, FEM_Base* problem, int element);
};

class CStrainVectorDlgTri6 : public CStrainVectorDlg {
public:
    CStrainVectorDlgTri6(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CStrainVectorDlg(ElementVariant::Tri6, document, problem, element) {}
};
class CStrainVectorDlgQu4 : public CStrainVectorDlg {
public:
    CStrainVectorDlgQu4(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CStrainVectorDlg(ElementVariant::Qu4, document, problem, element) {}

protected:
    using CStrainVectorDlg::CStrainVectorDlg;
};
class CStrainVectorDlgQu8 : public CStrainVectorDlgQu4 {
public:
    CStrainVectorDlgQu8(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CStrainVectorDlgQu4(ElementVariant::Qu8, document, problem, element) {}

protected:
    using CStrainVectorDlgQu4::CStrainVectorDlgQu4;
};
class CStrainVectorDlgQu9 : public CStrainVectorDlgQu8 {
public:
    CStrainVectorDlgQu9(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CStrainVectorDlgQu8(ElementVariant::Qu9, document, problem, element) {}
};

// The creator the document's factory CreateStrainVectorDlg calls (registered by
// teaching::RegisterGlobalDialogs).
std::unique_ptr<CTeachingDialog> CreateStrainVectorDlg(ElementVariant variant,
                                                       const TeachingDialogArgs& args);
