// The side-load vector dialog: its numbers, the factor row, the example walk, exercise clicks, the
// pointer, the factory and the pictures of its five classes.
//
// Expected values by hand, f_k = Σ_p N_k (α φext − q̄) |J| W_p:
// - tri3_cargas side 1 (nodes 1 (0,0), 2 (1,0); α = 2, φext = 20, q̄ = 5): one Gauss point ξ = 0,
//   N = 1/2, |J| = L/2 = 1/2, W = 2: f = 1/2 · 35 · 1/2 · 2 = 17.5 at nodes 1 and 2, 0 at node 3.
//   Side 2 (nodes 2, 3, L = √2, φext = 10, q̄ = 0): |J| = √2/2 = 0.707107, f = 1/2 · 20 · √2 = 10√2.
// - qu8_flujo_lateral element 2, side 13-8-5 (x = 2, L = 1, q̄ = 10): the quadratic side functions
//   integrate to L/6, 2L/3, L/6, so f = -10/6, -20/3, -10/6 at nodes 5, 8, 13 (local 3, 4, 5). The
//   core keeps the side in the element's local order (5, 8, 13), so node 5 is the side's first node
//   (ξ = -1) with N = ξ(ξ - 1)/2: 0.455342 at ξ = -1/√3, which with |J| = 1/2 and W = 1 gives the term
//   -2.27671; -0.122008 at ξ = +1/√3, the term 0.610042.
// - qu9_conveccion element 2, side 15-10-5 (L = 1, α φext = 40): 40/6, 80/3, 40/6.
// - tri6_lado, side 1-2-3 (L = 1, q̄ = 10): -5/3, -20/3, -5/3.
// - walks: g · m · (1 + 5) + 3: TRI3 side 15, three-node sides 39.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "LoadTestSupport.h"
#include "core/Element.h"
#include "platform/StringTable.h"
#include "teaching/common/ElemVectorDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/SideValuesDlg.h"
#include "teaching/common/TeachingIds.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/element/ElementDialogs.h"
#include "teaching/element/SideLoadDlg.h"

namespace {

using loadtest::Source;
using platform::IDCANCEL;
using platform::IDOK;

// Fixture for one side-load dialog at a time. A test calls Load first, then Make, then either
// queries the dialog directly or runs it modally. Mode 0 is the example walk, mode 1 the exercise.
class CSideLoadDlgTest : public guitest::GuiTest {
protected:
    CSideLoadDlgTest() {
        teaching::RegisterElementDialogs();
        // Tests start in example mode; those that need exercise mode call SetMode(1) before making
        // their dialog.
        SetMode(0);
    }
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
    // Keeps the opened problem in the fixture instead of returning it, since ASSERT_TRUE can only
    // be used in a function that returns void.
    void Load(const std::string& name, Source source) {
        problem = loadtest::Open(name, source);
        ASSERT_TRUE(problem);
    }
    // Needs a loaded problem: the element's own type picks the dialog variant, so callers give
    // only the element and the side. Ownership passes from the factory's pointer to the returned
    // one through release().
    std::unique_ptr<CSideLoadDlg> Make(int element, int side) {
        TeachingDialogArgs args;
        args.problem = problem.get();
        args.element = element;
        args.loadedSide = side;
        auto made = CreateSideLoadDlg(
            VariantForType(TeachingFamily::SideLoad, problem->Element(element)->nType), args);
        return std::unique_ptr<CSideLoadDlg>(dynamic_cast<CSideLoadDlg*>(made.release()));
    }
    // Answers the detail dialogs and viewers over the dialog, recording their painted texts.
    std::unique_ptr<loadtest::ModalPoller> AnswerDetails() {
        return std::make_unique<loadtest::ModalPoller>([this](QWidget& modal) {
            // The dialog under test is modal too. Its OK presses belong to Walk, which counts
            // them, so the poller must leave it alone.
            if (qobject_cast<CSideLoadDlg*>(&modal))
                return;
            auto* dialog = qobject_cast<platform::TemplateDialog*>(&modal);
            if (!dialog)
                return;
            // Every look of the dialog (a formula first, then its values) is kept.
            if (auto* painted = qobject_cast<PaintedDialog*>(&modal)) {
                // The poller can meet the same dialog several times before it closes. The property
                // marks a dialog already seen, so its first look opens a new Detail and later
                // looks add their texts to that same one.
                if (!modal.property("recorded").toBool()) {
                    modal.setProperty("recorded", true);
                    details.push_back({modal.metaObject()->className(), {}});
                }
                const std::vector<std::string> texts = loadtest::PaintedTexts(*painted);
                details.back().texts.insert(details.back().texts.end(), texts.begin(), texts.end());
            }
            // Pressed at each look, so a dialog with a formula and then values is carried through
            // both before it closes.
            guitest::ClickControl(*dialog, IDOK);
        });
    }
    // Runs the dialog from opening to closing with OK presses alone and returns their number; the
    // dialog's return code goes to result. The limit ends the pressing if the dialog never closes.
    int Walk(CSideLoadDlg& dlg, int limit = 100) {
        // Held in a local so that the poller lives until DoModal has returned; without it the
        // first detail dialog would wait for an answer.
        const auto answers = AnswerDetails();
        int presses = 0;
        // Has to be set up before DoModal, which returns only once the dialog has closed.
        guitest::WhenModal([&](QWidget&) { presses = teachingtest::PressOkUntilClosed(dlg, IDOK, limit); });
        result = dlg.DoModal();
        return presses;
    }
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    struct Detail {
        std::string className;
        std::vector<std::string> texts;
    };
    // Dialogs receive this as a raw pointer, so it must outlive them; they are locals of the tests
    // and go first.
    std::unique_ptr<FEM_Thermal> problem;
    std::vector<Detail> details;
    int result = -1;
};

// Compares whole strings, padding included: 17.5 written five wide is found only as " 17.5", with
// its leading space.
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(CSideLoadDlgTest, Tri3CargasSideOneShowsEveryFactorAndWalksInFifteenPresses) {
    Load("tri3_cargas", Source::CommonFixture);
    const auto dlg = Make(1, 1);
    // One Gauss point times two side nodes times (1 + 5) presses, plus 3, gives 15.
    EXPECT_EQ(Walk(*dlg), 15);
    EXPECT_EQ(result, IDOK);
    // The first node's five factors, in the order the walk opens them.
    const std::vector<std::string> first(dlg->FactorLog().begin(), dlg->FactorLog().begin() + 5);
    EXPECT_EQ(first, (std::vector<std::string>{"c1", "Nip(1)", "JT", "W(1)", "Fi"}));
    // c1, Nip and W are message boxes (two nodes: six boxes).
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_TRUE(EndsWith(texts[0], "en este caso vale: 0.500000")) << texts[0];
    EXPECT_TRUE(EndsWith(texts[1], "N(1): 0.50")) << texts[1];
    EXPECT_TRUE(EndsWith(texts[2], "W = 2")) << texts[2];
    ASSERT_GE(details.size(), 3u);
    EXPECT_EQ(details[0].className, "CSideValuesDlg");
    // The values of α, φext and q̄, then the combined load 2 · 20 - 5 = 35.
    for (const char* value : {"= 2", "= 20", "= 5", "= 35"})
        EXPECT_TRUE(Has(details[0].texts, value)) << value;
    EXPECT_EQ(details[1].className, "CShowMatrixDlg");
    EXPECT_TRUE(Has(details[1].texts, " 17.5"));
    EXPECT_EQ(details.back().className, "CElemVectorDlg");
    // The viewer alternates node number and value with four decimals, and also lists node 3, which
    // has no load from this side.
    EXPECT_EQ(details.back().texts,
              (std::vector<std::string>{"1", "17.5000", "2", "17.5000", "3", "0.0000"}));
    EXPECT_EQ(dlg->VectorCellPicture(3), 283);  // node 3 is off the side
}

TEST_F(CSideLoadDlgTest, Tri3CargasSideTwoHasHalfItsLengthAsJacobian) {
    Load("tri3_cargas", Source::CommonFixture);
    const auto dlg = Make(1, 2);
    // The factor row belongs to the selected node and Gauss point, so a node of side 2 is selected
    // before |J| is read from index 2.
    dlg->SelectNode(2);
    EXPECT_NEAR(dlg->FactorValues()[2], std::sqrt(2.0) / 2, 1e-12);
    for (int node : {2, 3}) EXPECT_NEAR(dlg->SideTerms()(node), 10 * std::sqrt(2.0), 1e-12) << node;
    EXPECT_EQ(dlg->SideTerms()(1), 0.0);
}

// --- The factor row multiplies to the "Fi" partial, and the partials add up to the total ---------------

struct SideCase {
    // The side number is handed over as loadedSide. It does not tell the local nodes by itself:
    // side 1 of the qu8_flujo_lateral case lies on local nodes 3, 4 and 5.
    const char* name;
    Source source;
    int element;
    int side;
};

class CSideLoadDlgFactorTest : public CSideLoadDlgTest, public ::testing::WithParamInterface<SideCase> {};

// Checks the displayed row against two independent readings: the product of the factors against
// the partial at each point, and the sum of partials against the node's total. For local node 3 of
// the QU8 case, -2.27671 + 0.610042 gives -5/3.
TEST_P(CSideLoadDlgFactorTest, TheFourFactorsMultiplyToThePartialAndThePartialsToTheTotal) {
    Load(GetParam().name, GetParam().source);
    const auto dlg = Make(GetParam().element, GetParam().side);
    int visited = 0;
    for (int i = 1; i <= dlg->NodeCount(); ++i) {
        // Zero means the element node is not on the loaded side; nodes on it get their side-local
        // number, counted from 1.
        if (dlg->SideNodeOfElementNode(i) == 0)
            continue;
        ++visited;
        dlg->SelectNode(i);
        double sum = 0.0;
        // The condition selects the point as well as testing for it, and the loop ends when no
        // point p exists, so the same code serves one-point and two-point sides.
        for (int p = 1; dlg->SelectGaussPoint(p); ++p) {
            const auto f = dlg->FactorValues();
            EXPECT_NEAR(f[0] * f[1] * f[2] * f[3], dlg->PartialTerm(), 1e-12) << i << "," << p;
            sum += dlg->PartialTerm();
        }
        EXPECT_NEAR(sum, dlg->SideTerms()(i), 1e-12) << i;
    }
    // Makes sure the loop did not pass by skipping nodes: as many must have been checked as the
    // side has.
    EXPECT_EQ(visited, dlg->SideNodeCount());
}

INSTANTIATE_TEST_SUITE_P(Sides, CSideLoadDlgFactorTest,
                         ::testing::Values(SideCase{"tri3_cargas", Source::CommonFixture, 1, 1},
                                           SideCase{"tri3_cargas", Source::CommonFixture, 1, 2},
                                           SideCase{"qu8_flujo_lateral", Source::Example, 2, 1},
                                           SideCase{"qu9_conveccion", Source::Example, 2, 1},
                                           SideCase{"tri6_lado", Source::Fixture, 1, 1},
                                           SideCase{"qu4_cuatro_lados", Source::Fixture, 1, 4}));

TEST_F(CSideLoadDlgTest, Qu8SideVisitsItsThreeNodesAtBothPoints) {
    Load("qu8_flujo_lateral", Source::Example);
    const auto dlg = Make(2, 1);
    std::vector<int> active;
    for (int i = 1; i <= 8; ++i)
        if (dlg->SideNodeOfElementNode(i))
            active.push_back(i);
    EXPECT_EQ(active, (std::vector<int>{3, 4, 5}));
    // Indexed by local node, so the three side values stand at positions 3 to 5, with the mid-side
    // node in the middle.
    const double expected[] = {0, 0, -5.0 / 3, -20.0 / 3, -5.0 / 3, 0, 0, 0};
    for (int i = 1; i <= 8; ++i) EXPECT_NEAR(dlg->SideTerms()(i), expected[i - 1], 1e-12) << i;
    dlg->SelectNode(3);
    ASSERT_TRUE(dlg->SelectGaussPoint(1));
    // The tolerances here and at the second point match the number of decimals in the
    // hand-calculated terms.
    EXPECT_NEAR(dlg->PartialTerm(), -2.27671, 1e-5);
    EXPECT_EQ(dlg->SideNodeOfElementNode(3), 1);
    ASSERT_TRUE(dlg->SelectGaussPoint(2));
    EXPECT_NEAR(dlg->PartialTerm(), 0.610042, 1e-6);
    // The reference segment: side-local 1, 2, 3 at ξ = -1, 1, 0.
    const auto& segment = dlg->Sketch().localPane.nodes;
    dlg->Create();
    // The segment numbers its ends first and its middle last, unlike the element order 3, 4, 5,
    // where the middle node comes second.
    ASSERT_EQ(segment.size(), 3u);
    EXPECT_EQ(segment[0].x, -1.0);
    EXPECT_EQ(segment[1].x, 1.0);
    EXPECT_EQ(segment[2].x, 0.0);
}

TEST_F(CSideLoadDlgTest, Qu8NipAndJtAtTheFirstPointAndTheWalk) {
    Load("qu8_flujo_lateral", Source::Example);
    const auto dlg = Make(2, 1);
    // Two Gauss points times three side nodes times 6, plus 3, gives 39.
    EXPECT_EQ(Walk(*dlg), 39);
    EXPECT_EQ(result, IDOK);
    // The first node is local 3 (node 5); "Nip" at point 1 is the second box of the walk.
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_GE(texts.size(), 2u);
    // The label uses the element's local number 3, not the side-local 1; the value is 0.455342
    // rounded to two decimals.
    EXPECT_TRUE(EndsWith(texts[1], "N(3): 0.46")) << texts[1];
    ASSERT_FALSE(details.empty());
    // There is no convection here, so the combined load is 0 - 10 = -10.
    for (const char* value : {"= 0", "= 10", "= -10"}) EXPECT_TRUE(Has(details[0].texts, value)) << value;
}

TEST_F(CSideLoadDlgTest, Qu9SideTermsAndTheCentreNodesInactiveCell) {
    Load("qu9_conveccion", Source::Example);
    const auto dlg = Make(2, 1);
    const double expected[] = {0, 0, 20.0 / 3, 80.0 / 3, 20.0 / 3, 0, 0, 0, 0};
    for (int i = 1; i <= 9; ++i) EXPECT_NEAR(dlg->SideTerms()(i), expected[i - 1], 1e-12) << i;
    // The centre node lies on no side, so its cell has the inactive picture.
    EXPECT_EQ(dlg->VectorCellPicture(9), 514);
}

// --- Exercise mode ---------------------------------------------------------------------------------------

QPoint NodePixel(const ElementPane& pane, int k) {
    // Node numbers start at 1 and the vector at 0, so k must be at least 1. The result is used
    // directly as a mouse position in the dialog.
    return pane.Pixel(pane.nodes[static_cast<size_t>(k - 1)]);
}

TEST_F(CSideLoadDlgTest, ExerciseClicksOffTheSideDropTheSelectionAndOkAsksFirst) {
    SetMode(1);
    Load("tri3_cargas", Source::CommonFixture);
    const auto dlg = Make(1, 1);
    guitest::WhenModal([&](QWidget&) {
        const ElementPane& global = dlg->Sketch().globalPane;
        QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, NodePixel(global, 1));
        EXPECT_EQ(dlg->SelectedNode(), 1);
        // Node 3 is not on side 1: the click clears the node selection but leaves the Gauss point
        // at 1.
        QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, NodePixel(global, 3));
        EXPECT_EQ(dlg->SelectedNode(), 0);
        EXPECT_EQ(dlg->GaussPoint(), 1);
        const PixelRect row3 = dlg->VectorCell(3);
        QTest::mouseClick(dlg.get(), Qt::LeftButton, {},
                          QPoint(row3.left + 10, (row3.top + row3.bottom) / 2));
        EXPECT_EQ(dlg->SelectedNode(), 0);
        // Only node 1 has been visited so far, so OK shows message 37 and the dialog stays open.
        guitest::ClickControl(*dlg, IDOK);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(37)});
        // Completes the side. Node 1 still counts as visited although its selection was dropped in
        // between.
        QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, NodePixel(global, 2));
        EXPECT_TRUE(dlg->AllDone());
        guitest::ClickControl(*dlg, IDCANCEL);
    });
    EXPECT_EQ(dlg->DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.asked().size(), 1u);  // Cancel asked nothing

    SetMode(0);
    const auto example = Make(1, 1);
    // Drops the message recorded in the exercise part, so the check at the end sees only the
    // question asked by Cancel in example mode. The answer must be queued before the click that
    // asks for it.
    boxes.Clear();
    boxes.Answer(platform::IDYES);
    guitest::WhenModal([&](QWidget&) { guitest::ClickControl(*example, IDCANCEL); });
    EXPECT_EQ(example->DoModal(), IDCANCEL);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{platform::LoadString(66)});
}

TEST_F(CSideLoadDlgTest, ThePointerOverTheFirstSideNodeReadsItsCoordinatesAndCrossesTheOtherPanes) {
    Load("tri3_cargas", Source::CommonFixture);
    const auto dlg = Make(1, 1);
    guitest::WhenModal([&](QWidget&) {
        QTest::mouseMove(dlg.get(), NodePixel(dlg->Sketch().globalPane, 1));
        // Lets the mouse move be handled before the readouts are read.
        guitest::Settle();
        EXPECT_EQ(dlg->GetDlgItemText(teaching::kIdGlobalReadout), "x: 0.00  y:0.00");
        // Global node 1 at (0, 0) is the start of the reference segment, hence ξ = -1; the second
        // coordinate stays 0 on a segment.
        EXPECT_EQ(dlg->GetDlgItemText(teaching::kIdLocalReadout), "a: -1.00  b:0.00");
        EXPECT_TRUE(dlg->Sketch().localPane.cross.has_value());
        EXPECT_TRUE(dlg->ShapeCross().has_value());
        // Closes the dialog directly, without the question that Cancel asks in example mode.
        dlg->EndDialog(IDCANCEL);
    });
    dlg->DoModal();
}

// --- Pictures ---------------------------------------------------------------------------------------------

class CSideLoadDlgRenderTest : public CSideLoadDlgTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(CSideLoadDlgRenderTest, IsDrawnWithItsSideArrowsAndStrip) {
    SetMode(1);
    Load(GetParam().name, GetParam().source);
    const auto dlg = Make(GetParam().element, GetParam().side);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg->ContentsRect().size(), QSize(555, 364));
        // Selects the first node that is on the side, since its local number differs between the
        // cases: 1 for tri3_cargas, 3 for qu8_flujo_lateral.
        for (int i = 1; i <= dlg->NodeCount(); ++i)
            if (dlg->SideNodeOfElementNode(i)) {
                dlg->SelectNode(i);
                break;
            }
        EXPECT_GE(dlg->SideArrows().size(), 2u);
        guitest::SavePng(guitest::Render(*dlg), QString::fromStdString(dlg->ClassName()));
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the faults themselves.
        EXPECT_EQ(teachingtest::LayoutFaults(*dlg, dlg->ClassName()), std::vector<std::string>{});
        // The Gauss-point list shares no pixel with any other control: the terms picture below it
        // no longer hides its bottom edge.
        const QWidget* list = dlg->GetDlgItem(CElementLoadDlg::kIdGaussList);
        ASSERT_NE(list, nullptr);
        // Direct children share the dialog's coordinates, so their rectangles can be compared.
        for (const QWidget* control : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Leaves out the list itself, which would overlap itself, child windows with a frame
            // of their own, and hidden controls.
            if (control != list && !control->isWindow() && control->isVisibleTo(dlg.get())) {
                // Controls that merely touch pass, as intersects needs at least one common pixel.
                EXPECT_FALSE(control->geometry().intersects(list->geometry()))
                    << platform::TemplateDialog::GetDlgCtrlID(control);
            }
        }
        dlg->EndDialog(IDCANCEL);
    });
    dlg->DoModal();
}

// One case for each element type, so each of the five dialog classes is drawn and saved under its
// own class name.
INSTANTIATE_TEST_SUITE_P(Types, CSideLoadDlgRenderTest,
                         ::testing::Values(SideCase{"tri3_cargas", Source::CommonFixture, 1, 1},
                                           SideCase{"tri6_lado", Source::Fixture, 1, 1},
                                           SideCase{"qu4_cuatro_lados", Source::Fixture, 1, 2},
                                           SideCase{"qu8_flujo_lateral", Source::Example, 2, 1},
                                           SideCase{"qu9_conveccion", Source::Example, 2, 1}));

}  // namespace
