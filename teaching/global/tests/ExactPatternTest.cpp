// What the assembly board, the boundary-condition dialog, the reactions dialog and the flux vector
// dialog fill and print on the two quadrilateral examples, against the system worked out in exact
// rational arithmetic (ExactSystem.h): a cell is filled, and a value printed as not zero, exactly where
// the exact element matrix or K* is not zero, whatever rounding the computed sums carry.
//
// The fluxes: qu8_flujo_lateral holds T = 100 - 10x exactly (k = 1) and qu9_conveccion T = 100 - 20x
// (k = 4, see VectorTermDlgTest.cpp), so q = D grad T is (-10, 0) and (-80, 0) at every Gauss point:
// qy is the sum of nodal terms that cancel exactly.
//
// A stretched QU4 (a = 1 by b = 0.70711, k = 1, fixture qu4_estirado) has a true small coupling of
// its two lower nodes: the bilinear rectangle gives K12 = -b/(3a) + a/(6b) = (a^2 - 2b^2) / (6ab)
// = (1 - 1.0000091042) / 4.24266 = -2.14587e-6, while the terms it adds up are of size 0.47: it stays filled
// and printed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ExactSystem.h"
#include "SystemTestSupport.h"
#include "core/Assembly.h"
#include "core/BandMatrix.h"
#include "core/FemBase.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/ElemMatrixDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/global/AssemblyMatrixDlg.h"
#include "teaching/global/BoundaryCondDlg.h"
#include "teaching/global/FluxVectorDlg.h"
#include "teaching/global/GlobalDialogs.h"
#include "teaching/global/ReactionsDlg.h"

namespace {

using exactsystem::Matrix;
using platform::IDCANCEL;
using platform::IDOK;
using systemtest::Centre;
using Cells = std::set<std::pair<int, int>>;

constexpr QRgb kGrey = qRgb(127, 127, 127);

Cells NonZeros(const Matrix& K, int n) {
    Cells cells;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (!K[i][j].IsZero())
                cells.insert({i, j});
    return cells;
}

// The cells of the grid that the dialog's next paint fills grey.
template <class Dialog>
Cells GreyCells(Dialog& dlg, int n) {
    dlg.Invalidate();
    dlg.repaint();
    guitest::Settle();
    const QImage image = dlg.SurfaceImage();
    Cells cells;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (image.pixel(Centre(dlg.Grid().Cell(i, j))) == kGrey)
                cells.insert({i, j});
    return cells;
}

// Runs act inside the dialog's modal run, then cancels it (exercise mode: at once, the document's
// tables put back).
void RunModal(platform::TemplateDialog& dlg, const std::function<void()>& act) {
    guitest::WhenModal([&](QWidget&) {
        guitest::Settle();
        act();
        dlg.activateWindow();
        guitest::Settle();
        if (dlg.isVisible()) {
            EXPECT_TRUE(guitest::ClickControl(dlg, IDCANCEL));
        }
        if (dlg.isVisible())
            dlg.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
}

class ExactPatternTest : public guitest::GuiTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        teaching::RegisterGlobalDialogs();
        document = std::make_unique<systemtest::OpenDocument>(GetParam(), 1);
        ASSERT_TRUE(document->ok);
    }
    FEM_Base& Problem() { return document->Problem(); }
    CTamberlexDoc& Doc() { return *document->doc; }
    std::unique_ptr<systemtest::OpenDocument> document;
};

// Each element's entries go on the board as zero (3) or non-zero (4) entries as the exact element
// matrix, convection included, has them.
TEST_P(ExactPatternTest, TheAssemblyBoardPlacesExactlyTheNonZeroEntries) {
    FEM_Base& problem = Problem();
    int residues = 0;
    for (int e = 1; e <= problem.nElements; ++e) {
        const Matrix exact = exactsystem::ExactElementMatrix(problem, e, true);
        const std::vector<int> nodes = exactsystem::ElementNodes(problem, e);
        const CStateTable& states = Doc().mAssemblyState;
        std::unique_ptr<CTeachingDialog> made = Doc().CreateAssemblyMatrixDlg(e);
        auto* dlg = dynamic_cast<CAssemblyMatrixDlg*>(made.get());
        ASSERT_NE(dlg, nullptr);
        RunModal(*dlg, [&] {
            dlg->SendCommand(CAssemblyBoardDlg::kIdAuto);
            for (size_t q = 0; q < nodes.size(); ++q)
                for (size_t p = 0; p < nodes.size(); ++p) {
                    const bool nonZero = !exact[q][p].IsZero();
                    EXPECT_EQ(states.Get(nodes[q], nodes[p]), nonZero ? 4 : 3)
                        << "element " << e << " K" << q + 1 << p + 1;
                    if (!nonZero && dlg->Entry(static_cast<int>(q) + 1, static_cast<int>(p) + 1) == 0.0 &&
                        problem.ElementStiffness(e)(static_cast<int>(q) + 1, static_cast<int>(p) + 1) != 0.0)
                        ++residues;
                }
            guitest::SavePng(guitest::Render(*dlg), QString("assembly-board-%1-%2").arg(GetParam()).arg(e));
        });
    }
    EXPECT_GT(residues, 0) << "the computed element matrices hold no rounding any more";
}

// The boundary states the document marks at opening, the boundary-condition dialog that draws them
// and the reactions dialog's K* fill exactly the cells of K* that are not zero; a cell that is zero
// but for rounding reads 0 in the reactions' value box.
TEST_P(ExactPatternTest, KStarIsFilledExactlyWhereItIsNotZero) {
    FEM_Base& problem = Problem();
    const int n = problem.nEquations;
    const Matrix exact = exactsystem::ExactAssembledK(problem);
    const Cells nonZeros = NonZeros(exact, n);
    std::vector<std::pair<int, int>> residues;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (exact[i][j].IsZero() && Doc().KStar(i, j) != 0.0)
                residues.push_back({i, j});
    ASSERT_FALSE(residues.empty()) << "K* holds no rounding any more";

    Cells marked;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            if (Doc().mBoundaryState.Get(i, j) == CBoundaryCondDlg::kAssembled)
                marked.insert({i, j});
    EXPECT_EQ(marked, nonZeros);

    const int node = problem.vPrescribedNodes(1);
    CBoundaryCondDlg conditions(&problem, node, &Doc().KStar, &Doc().vFStar, &Doc().mBoundaryState,
                                &Doc().vBoundaryState);
    RunModal(conditions, [&] {
        EXPECT_EQ(GreyCells(conditions, n), nonZeros);
        guitest::SavePng(guitest::Render(conditions), QString("boundary-%1").arg(GetParam()));
    });

    CReactionsDlg reactions(&problem, node, &Doc().KStar, &Doc().vFStar, &Doc().vReactions);
    RunModal(reactions, [&] {
        EXPECT_EQ(GreyCells(reactions, n), nonZeros);
        const auto [ri, rj] = residues.front();
        while (reactions.CursorColumn() < rj) reactions.SendCommand(CReactionsDlg::kIdRight);
        while (reactions.CursorRow() < ri) reactions.SendCommand(CReactionsDlg::kIdDown);
        reactions.SendCommand(CReactionsDlg::kIdMagnifier);
        guitest::Settle();
        EXPECT_EQ(systemtest::PaintedTexts(reactions),
                  std::vector<std::string>{"K (" + std::to_string(ri) + "," + std::to_string(rj) + "): 0"});
        guitest::SavePng(guitest::Render(reactions), QString("reactions-%1").arg(GetParam()));
    });
}

// The flux window "S" of element 1 prints qy as 0 at every Gauss point, qx as the field gives it.
TEST_P(ExactPatternTest, TheFluxSumPrintsTheCancelledComponentAsZero) {
    const double qx = std::string(GetParam()) == "qu8_flujo_lateral" ? -10.0 : -80.0;
    std::unique_ptr<CTeachingDialog> made = Doc().CreateFluxVectorDlg(1);
    auto* dlg = dynamic_cast<CNodalTermDlg*>(made.get());
    ASSERT_NE(dlg, nullptr);
    dlg->Create();
    for (int entry = 0; entry < 9; ++entry) {
        dlg->SetCurSel(CNodalTermDlg::kIdGaussList, entry);
        dlg->SendCommand(CNodalTermDlg::kIdGaussList, platform::Notify::SelChange);
        const CVector sum = dlg->TermSum();
        EXPECT_NEAR(sum(1), qx, 1e-9) << "point " << entry + 1;
        EXPECT_EQ(sum(2), 0.0) << "point " << entry + 1;
        EXPECT_FALSE(std::signbit(sum(2))) << "point " << entry + 1;
    }
    // The window itself at the last point: the total's two lines.
    std::vector<std::string> texts;
    guitest::WhenModal([&](QWidget& modal) {
        auto* window = dynamic_cast<CShowMatrixDlg*>(&modal);
        ASSERT_NE(window, nullptr);
        window->CheckDlgButton(CShowMatrixDlg::kIdFormula, 0);
        window->SendCommand(CShowMatrixDlg::kIdFormula);
        window->CheckDlgButton(CShowMatrixDlg::kIdPartial, 0);
        window->CheckDlgButton(CShowMatrixDlg::kIdTotal, 1);
        window->SendCommand(CShowMatrixDlg::kIdTotal);
        texts = systemtest::PaintedTexts(*window);
        window->EndDialog(IDOK);
    });
    dlg->SendCommand(322);
    EXPECT_EQ(texts, (std::vector<std::string>{qx == -10.0 ? "  -10" : "  -80", "    0"}));
}

// The conductivity matrix the element dialogs show and hand to the viewer "Matriz del elemento" is 0
// exactly where the exact one is, and the viewer writes those entries as "0.0000", never "-0.0000".
TEST_P(ExactPatternTest, TheElementMatrixViewerWritesExactZerosWithoutASign) {
    FEM_Base& problem = Problem();
    for (int e = 1; e <= problem.nElements; ++e) {
        const Matrix exact = exactsystem::ExactElementMatrix(problem, e, false);
        const CMatrixHandle Ke = ShownElementMatrix(problem, e, false, problem.ElementStiffness(e));
        for (int i = 1; i <= Ke.Rows(); ++i)
            for (int j = 1; j <= Ke.Columns(); ++j) {
                const double value = Ke(i, j);
                EXPECT_EQ(value == 0.0 && !std::signbit(value), exact[i - 1][j - 1].IsZero())
                    << "element " << e << " K" << i << j << " = " << value;
            }
        CElemMatrixDlg viewer(Ke);
        viewer.Create();
        for (const std::string& text : systemtest::PaintedTexts(viewer))
            EXPECT_NE(text, "-0.0000") << "element " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExactPatternTest, testing::Values("qu8_flujo_lateral", "qu9_conveccion"),
                         [](const auto& info) { return std::string(info.param); });

// A coupling that is small against its terms but not their rounding is a coupling: it is placed,
// filled and printed as the number it is.
TEST(StretchedElementTest, KeepsItsTrueSmallCoupling) {
    systemtest::OpenDocument document("qu4_estirado", 1, true);
    ASSERT_TRUE(document.ok);
    FEM_Base& problem = document.Problem();
    const double a = 1.0, b = 0.70711, coupling = (a * a - 2.0 * b * b) / (6.0 * a * b);
    ASSERT_NEAR(document.doc->KStar(1, 2), coupling, 1e-15);

    const CShownSystem shown(problem);
    EXPECT_EQ(shown.Cell(document.doc->KStar, 1, 2), document.doc->KStar(1, 2));
    EXPECT_EQ(document.doc->mBoundaryState.Get(1, 2), CBoundaryCondDlg::kAssembled);

    CStateTable states = document.doc->mAssemblyState;
    CAssemblyMatrixDlgQu4 board(&problem, &states, 1);
    EXPECT_EQ(board.Entry(1, 2), board.ElementMatrix()(1, 2));
    EXPECT_NEAR(board.Entry(1, 2), coupling, 1e-15);
    RunModal(board, [&] {
        board.SendCommand(CAssemblyBoardDlg::kIdAuto);
        EXPECT_EQ(states.Get(1, 2), 4);
    });

    CReactionsDlg reactions(&problem, 1, &document.doc->KStar, &document.doc->vFStar,
                            &document.doc->vReactions);
    RunModal(reactions, [&] {
        EXPECT_TRUE(GreyCells(reactions, problem.nEquations).count({1, 2}));
        while (reactions.CursorColumn() < 2) reactions.SendCommand(CReactionsDlg::kIdRight);
        while (reactions.CursorRow() > 1) reactions.SendCommand(CReactionsDlg::kIdUp);
        reactions.SendCommand(CReactionsDlg::kIdMagnifier);
        guitest::Settle();
        EXPECT_EQ(systemtest::PaintedTexts(reactions), std::vector<std::string>{"K (1,2): -2.14587e-06"});
    });
}

}  // namespace
