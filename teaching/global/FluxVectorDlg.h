#pragma once
// CFluxVectorDlg: the element flux vector dialog (template 258, caption string 40): the term
// D B_i φ_i, the "D" button (314) and its explanation, "S" (322) with the flux vector's sum; its row
// of the nodal-term family is kFlux in FluxVectorDlg.cpp.
// Everything else is the nodal-term implementation (NodalTermDlg.h); the five classes hand it their
// element type, whose sketch-kit row gives the reference nodes, the Gauss list and its grid.
#include "teaching/global/NodalTermDlg.h"

class CFluxVectorDlg : public CNodalTermDlg {
    Q_OBJECT
public:
    enum { kTemplateId = 258 };

    // The document is not read: its connectivity and coordinates are the problem's own tables.
    CFluxVectorDlg(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CFluxVectorDlg(ElementVariant::Tri3, document, problem, element) {}

protected:
    CFluxVectorDlg(ElementVariant variant, CTamberlexDoc* document, FEM_Base* problem, int element);
};

class CFluxVectorDlgTri6 : public CFluxVectorDlg {
public:
    CFluxVectorDlgTri6(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CFluxVectorDlg(ElementVariant::Tri6, document, problem, element) {}
};
class CFluxVectorDlgQu4 : public CFluxVectorDlg {
public:
    CFluxVectorDlgQu4(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CFluxVectorDlg(ElementVariant::Qu4, document, problem, element) {}

protected:
    using CFluxVectorDlg::CFluxVectorDlg;
};
class CFluxVectorDlgQu8 : public CFluxVectorDlgQu4 {
public:
    CFluxVectorDlgQu8(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CFluxVectorDlgQu4(ElementVariant::Qu8, document, problem, element) {}

protected:
    using CFluxVectorDlgQu4::CFluxVectorDlgQu4;
};
class CFluxVectorDlgQu9 : public CFluxVectorDlgQu8 {
public:
    CFluxVectorDlgQu9(CTamberlexDoc* document, FEM_Base* problem, int element)
        : CFluxVectorDlgQu8(ElementVariant::Qu9, document, problem, element) {}
};

// The creator the document's factory CreateFluxVectorDlg calls (registered by
// teaching::RegisterGlobalDialogs).
std::unique_ptr<CTeachingDialog> CreateFluxVectorDlg(ElementVariant variant, const TeachingDialogArgs& args);
