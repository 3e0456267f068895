/*
 * Configures the coefficient-matrix dialog for the conductivity matrix and opens the explanation
 * of each factor of a coefficient. The variant picks the pictures, while the element's sketch row,
 * when there is one, decides the terms, the grid and the list texts. Setup receives the result
 * last; OpenTerm then reads the current row, column and Gauss point from the walk and hands them
 * to the modal dialog of the term.
 */
#include "teaching/element/ElemStiffnessDlg.h"

#include "core/Assembly.h"
#include "core/Element.h"
#include "core/FemThermal.h"
#include "platform/qt/HelpContexts.h"
#include "teaching/common/ConstitutiveMatrixDlg.h"
#include "teaching/common/GaussWeightDlg.h"
#include "teaching/common/JacobianDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/StrainMatrixDlg.h"
#include "teaching/common/TeachingVariants.h"
#include "teaching/element/ElemStiffnessTerms.h"

namespace {

constexpr unsigned kCaptionText = 8;      // "Matriz de rigidez - Elemento %1"
constexpr unsigned kCancelQuestion = 58;  // "Está seguro de que quiere abandonar ..."
constexpr unsigned kKijTitle = 49;        // "Coeficiente matriz de Rigidez"
constexpr unsigned kHelpContext = 131181;
const platform::HelpContext kEnterHelp{platform::HelpProgram::Quorl, kHelpContext,
                                       "Intro con el foco en Ayuda"};

// Triangles have a single point index p (q = 0), so W2 is left out; the quadrilateral list adds it
// and takes 8 presses per coefficient and point instead of 7.
constexpr CoefficientTerm kTriangleTerms[] = {CoefficientTerm::Bi, CoefficientTerm::D, CoefficientTerm::Bj,
                                              CoefficientTerm::J,  CoefficientTerm::W, CoefficientTerm::Kij};
constexpr CoefficientTerm kQuadTerms[] = {CoefficientTerm::Bi, CoefficientTerm::D, CoefficientTerm::Bj,
                                          CoefficientTerm::J,  CoefficientTerm::W, CoefficientTerm::W2,
                                          CoefficientTerm::Kij};

// One row per variant: what differs beyond the element's own sketch row (nodes, Gauss points, list
// texts, grid and shape pictures).
struct StiffnessRow {
    int formulaPicture;
    int termPicture;
    bool quadrilateral;
};
// Indexed by the numeric value of ElementVariant, so the rows must stay in the order of its
// enumerators.
constexpr StiffnessRow kRows[] = {
    {137, 142, false}, {137, 415, false}, {429, 425, true}, {429, 454, true}, {429, 454, true},
};

const platform::DialogTemplate kTemplate{CElemStiffnessDlg::kTemplateId, "Matriz de rigidez",
                                         kCoefficientMatrixWidth, kCoefficientMatrixHeight,
                                         CoefficientMatrixControls()};
const platform::HelpContext kTemplateHelp{platform::HelpProgram::Quorl, kTemplate};

}  // namespace

CElemStiffnessDlg::CElemStiffnessDlg(CTamberlexDoc*, FEM_Base* problem, int element, QWidget* parent)
    : CElemStiffnessDlg(ElementVariant::Tri3, problem, element, parent) {}

CElemStiffnessDlg::CElemStiffnessDlg(ElementVariant variant, FEM_Base* problem, int element, QWidget* parent)
    : CCoefficientMatrixDlg(kTemplate, {teaching::kIdOkStep, kHelpContext, kCancelQuestion}, problem, element,
                            parent),
      pThermal(dynamic_cast<FEM_Thermal*>(problem)) {
    const StiffnessRow& row = kRows[static_cast<size_t>(variant)];
    CoefficientMatrixSetup setup;
    setup.className = TeachingClassName(TeachingFamily::ElemStiffness, variant);
    setup.captionText = kCaptionText;
    setup.formulaPicture = row.formulaPicture;
    setup.termPicture = row.termPicture;
    setup.gridIndices = row.quadrilateral;
    setup.probe = variant == ElementVariant::Tri3;
    setup.convection = CheckElementTable();
    if (const ElementSketchRow* sketch = Sketch().row) {
        // The element decides the terms: a quadrilateral read by the fallback variant still
        // explains both weights.
        const bool quad = sketch->Quadrilateral();
        setup.gridIndices = quad;
        // Both branches are converted to a span because the arrays have different lengths, 6 and
        // 7; as plain arrays they would decay to pointers and lose the count.
        setup.terms = quad ? std::span<const CoefficientTerm>(kQuadTerms)
                           : std::span<const CoefficientTerm>(kTriangleTerms);
        setup.gaussGrid = sketch->GaussGrid();
        for (int k = 1; k <= static_cast<int>(sketch->GaussGrid().size()); ++k)
            setup.gaussTexts.push_back(GaussListText(*sketch, k));
        // The variant alone is not enough: an element with another node count turns the probe off
        // again.
        setup.probe = setup.probe && sketch->table.nNodes == 3;
    }
    // Without a thermal problem or a built element no matrix is set; OpenTerm also opens nothing
    // when pThermal is null.
    if (pThermal && ElementBuilt())
        setup.matrix = ShownElementMatrix(*pThermal, element, false, pThermal->ElementStiffness(element));
    Setup(std::move(setup));
}

CElemStiffnessDlg::~CElemStiffnessDlg() = default;

// True only when the lookup gives exactly 1; without a problem the answer is false and the lookup
// is not called.
bool CElemStiffnessDlg::CheckElementTable() {
    return pProblem && ElementHasConvection(*pProblem, nElement) == 1;
}

// Needs a thermal problem, the element and a current coefficient; otherwise it opens nothing. Each
// dialog is a local object run modally, so control returns to the walk only after the student has
// closed it.
void CElemStiffnessDlg::OpenTerm(CoefficientTerm term) {
    const CoefficientWalk& walk = Walk();
    FEM_Element* E = pProblem ? pProblem->Element(nElement) : nullptr;
    if (!pThermal || !E || !walk.TermsEnabled())
        return;
    const int p = walk.GaussP(), q = walk.GaussQ();
    const int k = walk.GaussPoint();
    const int i = walk.nSelI, j = walk.nSelJ;
    switch (term) {
        case CoefficientTerm::Bi:
        case CoefficientTerm::Bj: {
            // Bi and Bj share this dialog; the last argument, 1 for Bi and 0 for Bj, tells the
            // transposed matrix from the plain one.
            CStrainMatrixDlg dlg(pProblem, nElement, k, term == CoefficientTerm::Bi ? i : j,
                                 term == CoefficientTerm::Bi ? 1 : 0);
            dlg.DoModal();
            break;
        }
        case CoefficientTerm::D: {
            CConstitutiveMatrixDlg dlg(pProblem, nElement,
                                       pThermal->SetMaterial(pProblem->vElemMaterial(nElement)));
            dlg.DoModal();
            break;
        }
        case CoefficientTerm::J: {
            CJacobianDlg dlg(pProblem, nElement, pProblem->Jacobian(k, nElement));
            dlg.DoModal();
            break;
        }
        case CoefficientTerm::W:
        case CoefficientTerm::W2: {
            CGaussWeightDlg dlg(pProblem, nElement, p, q);
            // Selects which of the two indices is explained, and has to be set before DoModal. At
            // p = 1, q = 2, W passes 1 and W2 passes 2.
            dlg.nWeightIndex = term == CoefficientTerm::W ? p : q;
            dlg.DoModal();
            break;
        }
        case CoefficientTerm::Kij: {
            const KijTerms terms = StiffnessKijTerms(*pThermal, nElement, Matrix(), i, j, k);
            const CTaggedString title(kKijTitle);
            // With a single Gauss point its term is the whole coefficient: the coefficient alone.
            if (walk.GaussCount() > 1) {
                // The total goes in by address, so terms must outlive the dialog's modal run.
                CShowMatrixDlg dlg(title, terms.term, 0, nullptr, &terms.total);
                dlg.DoModal();
            } else {
                CShowMatrixDlg dlg(title, terms.total);
                dlg.DoModal();
            }
            break;
        }
        // Alpha is in neither term list of this dialog, so there is nothing to open for it.
        case CoefficientTerm::Alpha:
            break;
    }
}

std::unique_ptr<CTeachingDialog> CreateElemStiffnessDlg(ElementVariant variant,
                                                        const TeachingDialogArgs& args) {
    return TeachingVariants<CElemStiffnessDlg, CElemStiffnessDlgTri6, CElemStiffnessDlgQu4,
                            CElemStiffnessDlgQu8, CElemStiffnessDlgQu9>::Make(variant, args.document,
                                                                              args.problem, args.element,
                                                                              args.parent);
}
