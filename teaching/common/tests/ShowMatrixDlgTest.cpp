// The matrix display and the element viewers on placa element 1 (nodes (0,0), (1,0), (1,1), k = 1.5).
//
// Hand calculation: the triangle has area 1/2 and B = (1/2A) [y2-y3, y3-y1, y1-y2 ; x3-x2, x1-x3, x2-x1]
// = [[-1, 1, 0], [0, -1, 1]], so Ke = k A B^T B = 0.75 [[1, -1, 0], [-1, 2, -1], [0, -1, 1]].
#include <gtest/gtest.h>

#include <QScrollBar>
#include <algorithm>
#include <utility>

#include "platform/qt/Bitmaps.h"
#include "platform/testing/GuiTest.h"
#include "teaching/common/ElemMatrixDlg.h"
#include "teaching/common/ElemVectorDlg.h"
#include "teaching/common/ShowMatrixDlg.h"
#include "teaching/common/tests/LayoutChecks.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace {

using teachingtest::PaintedTexts;

// CMatrixHandle and CVector count from 1, so the single entry of a 1 x 1 matrix is m(1, 1). The
// tests fill their vectors the same way, from v(1) upward.
CMatrixHandle Matrix1(double v) {
    CMatrixHandle m(1, 1);
    m(1, 1) = v;
    return m;
}

class CShowMatrixDlgTest : public guitest::GuiTest {
protected:
    // Has to run before the dialog opens: the formula test shows that this setting decides what
    // the first OK does.
    void SetMode(int mode) { settings.SetInt("Resolucio", mode); }
};

TEST_F(CShowMatrixDlgTest, PartialAloneHasNoRadioButtons) {
    const CMatrixHandle partial = Matrix1(-0.75);
    CShowMatrixDlg dlg(CTaggedString(49u), partial);
    std::vector<std::string> texts;
    // The check is registered before DoModal because DoModal holds this function until the dialog
    // ends. The callback therefore has to call EndDialog itself, or the test would never get past
    // DoModal.
    guitest::WhenModal([&](QWidget&) {
        texts = PaintedTexts(dlg);
        for (int id : {CShowMatrixDlg::kIdPartial, CShowMatrixDlg::kIdAccumulated, CShowMatrixDlg::kIdTotal})
            EXPECT_FALSE(dlg.GetDlgItem(id)->isVisible()) << id;
        // The dialog was built without a picture, so the button that switches to the formula is
        // hidden too, like the radio buttons that have no second matrix to show.
        EXPECT_FALSE(dlg.GetDlgItem(CShowMatrixDlg::kIdFormula)->isVisible());
        EXPECT_EQ(dlg.GetWindowText(), "Coeficiente matriz de Rigidez");
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(texts, (std::vector<std::string>{"-0.75"}));
}

// A node's flux term as the flux window shows it (element 1 of qu8_flujo_lateral: the y component
// is the rounding left of a zero, 64 units of rounding of the largest entry being 64 x 2.2e-16 x 3.3
// = 4.7e-14): written as 0, a small entry that is more than rounding as itself.
TEST_F(CShowMatrixDlgTest, EntriesWithinTheRoundingOfTheLargestAreWrittenAsZero) {
    // In the second vector the largest entry is 0.47, so the limit is 64 x 2.2e-16 x 0.47, about
    // 6.6e-15. The entry -2.14587e-6 is far above it and has to stay, although it looks tiny
    // beside 0.47.
    CVector term(2), kept(2);
    term(1) = -3.33333;
    term(2) = -4.996e-15;
    kept(1) = 0.47;
    kept(2) = -2.14587e-6;
    // The expected texts are padded on the left to five characters, as in "    0" and " 0.47".
    // Longer numbers such as "-3.33333" are written whole, not cut.
    for (const auto& [vector, expected] :
         {std::pair{term, std::vector<std::string>{"-3.33333", "    0"}},
          std::pair{kept, std::vector<std::string>{" 0.47", "-2.14587e-06"}}}) {
        CShowMatrixDlg dlg(CTaggedString(49u), vector);
        std::vector<std::string> texts;
        guitest::WhenModal([&](QWidget&) {
            texts = PaintedTexts(dlg);
            // The sign of the first entry tells the two passes apart, so each saves its own
            // picture: -3.33333 gives the residue name, 0.47 the small one.
            guitest::SavePng(guitest::Render(dlg),
                             vector(1) < 0 ? "CShowMatrixDlg_residue" : "CShowMatrixDlg_small");
            dlg.EndDialog(platform::IDOK);
        });
        dlg.DoModal();
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(CShowMatrixDlgTest, PartialAndTotalSwitchWithTheRadioButtons) {
    const CMatrixHandle partial = Matrix1(0.75), total = Matrix1(1.5);
    // The 0 means no formula picture and the null pointer means no accumulated matrix. Only the
    // total is given as a second choice, which is why the checks below find Total enabled and
    // Acumulado disabled.
    CShowMatrixDlg dlg(CTaggedString(49u), partial, 0, nullptr, &total);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg.GetCheckedRadioButton(CShowMatrixDlg::kIdPartial, CShowMatrixDlg::kIdTotal),
                  CShowMatrixDlg::kIdPartial);
        EXPECT_FALSE(dlg.GetDlgItem(CShowMatrixDlg::kIdAccumulated)->isEnabled());
        EXPECT_TRUE(dlg.GetDlgItem(CShowMatrixDlg::kIdTotal)->isEnabled());
        EXPECT_EQ(dlg.GetDlgItemText(CShowMatrixDlg::kIdAccumulated), "Acumulado");
        EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{" 0.75"}));
        guitest::ClickControl(dlg, CShowMatrixDlg::kIdTotal);
        EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{"  1.5"}));
        guitest::SavePng(guitest::Render(dlg), "CShowMatrixDlg");
        EXPECT_EQ(dlg.ContentsRect().size(), QSize(357, 150));
        // Comparing with an empty list instead of testing for emptiness makes a failure print the
        // titles that were cut.
        EXPECT_EQ(teachingtest::TitleCut(dlg, "CShowMatrixDlg"), std::vector<std::string>{});
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

void PaintFormulaStandIn(QPainter& p, const QSize& size) {
    p.setPen(Qt::black);
    p.drawText(QRect(QPoint(), size), Qt::AlignCenter, QStringLiteral("(ε) = Σ B a"));
}
// The id 267 has to match the one given to the dialog in the formula test, since that is how the
// dialog asks for its picture.
const platform::BitmapEntry kStandIn[] = {{267, nullptr, 200, 100, 0xffffffff, PaintFormulaStandIn}};

// One run of the formula test: the value written to the setting, and how many times OK must be
// pressed before the dialog closes.
struct FormulaOkCase {
    int mode;
    int oksToClose;
};

class CShowMatrixDlgFormulaTest : public CShowMatrixDlgTest,
                                  public ::testing::WithParamInterface<FormulaOkCase> {};

TEST_P(CShowMatrixDlgFormulaTest, OpensOnThePictureAndExampleModeShowsTheNumbersFirst) {
    // Both the setting and the picture have to be in place before the dialog is built and opened,
    // because what it shows and how it answers OK depend on them.
    SetMode(GetParam().mode);
    platform::RegisterBitmaps(kStandIn);
    CVector partial(2), total(2);
    partial(1) = -0.5;
    partial(2) = 0.25;
    total(1) = 1.0;
    total(2) = 2.0;
    CShowMatrixDlg dlg(CTaggedString(46u), partial, 267, nullptr, &total);
    int oks = 0;
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dlg.IsDlgButtonChecked(CShowMatrixDlg::kIdFormula), 1);
        // The total was supplied, yet its button is disabled as well: while the picture is up
        // there are no numbers to choose between.
        for (int id : {CShowMatrixDlg::kIdPartial, CShowMatrixDlg::kIdAccumulated, CShowMatrixDlg::kIdTotal})
            EXPECT_FALSE(dlg.GetDlgItem(id)->isEnabled()) << id;
        EXPECT_TRUE(PaintedTexts(dlg).empty());  // the picture, no numbers
        // A radio button while the picture shows changes nothing on screen.
        const QImage before = dlg.SurfaceImage().copy();
        // The command goes straight to the dialog because the button is disabled at this point.
        // This exercises the dialog's own handling and not just the disabled control.
        dlg.SendCommand(CShowMatrixDlg::kIdTotal);
        guitest::Settle();
        EXPECT_EQ(dlg.SurfaceImage(), before);
        // The most presses expected is two, so the limit of three ends the loop even if OK stops
        // closing the dialog, and the count then fails the comparison at the end.
        while (dlg.isVisible() && oks < 3) {
            ++oks;
            guitest::ClickControl(dlg, platform::IDOK);
            guitest::Settle();
            // Reached only in the mode where the first OK swaps the picture for the numbers. In
            // the other mode that press has already closed the dialog.
            if (dlg.isVisible()) {
                EXPECT_EQ(dlg.IsDlgButtonChecked(CShowMatrixDlg::kIdFormula), 0);
                EXPECT_TRUE(dlg.GetDlgItem(CShowMatrixDlg::kIdTotal)->isEnabled());
                // These are the partial's values, not the total's 1 and 2, so the Total command
                // sent while the picture was showing did not change the selection either.
                EXPECT_EQ(PaintedTexts(dlg), (std::vector<std::string>{" -0.5", " 0.25"}));
            }
        }
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
    EXPECT_EQ(oks, GetParam().oksToClose);
}

// Mode 0 needs two presses, one to leave the picture and one to close. Mode 1 closes on the first.
INSTANTIATE_TEST_SUITE_P(Modes, CShowMatrixDlgFormulaTest,
                         ::testing::Values(FormulaOkCase{0, 2}, FormulaOkCase{1, 1}));

// --- Element matrix viewer -----------------------------------------------------------------------

using CElemMatrixDlgTest = guitest::GuiTest;

// The end is clamped to the list, so a list that is too short gives a shorter slice and a failed
// comparison instead of a read past the end. The start is not clamped: from must not exceed
// texts.size().
std::vector<std::string> Slice(const std::vector<std::string>& texts, size_t from, size_t count) {
    return std::vector<std::string>(texts.begin() + static_cast<long>(from),
                                    texts.begin() + static_cast<long>(std::min(texts.size(), from + count)));
}

TEST_F(CElemMatrixDlgTest, PlacaMatrixFillsThreeRowsAndDoesNotScroll) {
    const auto problem = teachingtest::OpenExample("placa");
    ASSERT_TRUE(problem);
    CElemMatrixDlg dlg(problem->ElementStiffness(1));
    guitest::WhenModal([&](QWidget&) {
        const std::vector<std::string> texts = PaintedTexts(dlg);
        // Header row 1 2 3, then each row: its number and three values; rows 4 and 5 empty.
        ASSERT_EQ(texts.size(), 3u + 3u * 4u);
        EXPECT_EQ(Slice(texts, 0, 3), (std::vector<std::string>{"1", "2", "3"}));
        // With three columns, row r starts at text 3 + 4(r - 1), that is at 3, 7 and 11. The
        // values are the Ke worked out at the top of the file.
        EXPECT_EQ(Slice(texts, 3, 4), (std::vector<std::string>{"1", "0.7500", "-0.7500", "0.0000"}));
        EXPECT_EQ(Slice(texts, 7, 4), (std::vector<std::string>{"2", "-0.7500", "1.5000", "-0.7500"}));
        EXPECT_EQ(Slice(texts, 11, 4), (std::vector<std::string>{"3", "0.0000", "-0.7500", "0.7500"}));
        for (int id : {CElemMatrixDlg::kIdColumnBar, CElemMatrixDlg::kIdRowBar}) {
            auto* bar = dlg.DlgItem<QScrollBar>(id);
            EXPECT_FALSE(bar->isEnabled());
            // Disabling a Qt scroll bar blocks the user but not triggerAction, so this asks for
            // the far end anyway and the offsets below must still be 0.
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
        }
        EXPECT_EQ(dlg.RowOffset(), 0);
        EXPECT_EQ(dlg.ColumnOffset(), 0);
        guitest::SavePng(guitest::Render(dlg), "CElemMatrixDlg");
        EXPECT_EQ(guitest::Render(dlg).size(), QSize(447, 150));
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

// A four-node element's matrix is seen whole: all its rows and columns, nothing to scroll. qu4_flujos
// element 1 is the unit square with k = 0.5: the bilinear square's matrix is k/6 [4 -1 -2 -1; ...]
// (diagonal 2/3 k, along a side -1/6 k, across -1/3 k) with nodes 1 (0,0), 2 (1,0), 5 (1,1), 4 (0,1).
TEST_F(CElemMatrixDlgTest, AFourNodeMatrixIsSeenWhole) {
    const auto problem = teachingtest::OpenExample("qu4_flujos");
    ASSERT_TRUE(problem);
    CElemMatrixDlg dlg(problem->ElementStiffness(1));
    guitest::WhenModal([&](QWidget&) {
        for (int id : {CElemMatrixDlg::kIdColumnBar, CElemMatrixDlg::kIdRowBar})
            EXPECT_FALSE(dlg.DlgItem<QScrollBar>(id)->isEnabled());
        const std::vector<std::string> texts = PaintedTexts(dlg);
        ASSERT_EQ(texts.size(), 4u + 4u * 5u);
        EXPECT_EQ(Slice(texts, 0, 4), (std::vector<std::string>{"1", "2", "3", "4"}));
        EXPECT_EQ(Slice(texts, 4, 5),
                  (std::vector<std::string>{"1", "0.3333", "-0.0833", "-0.1667", "-0.0833"}));
        // Row 4 starts at text 4 + 3 x 5 = 19. With k = 0.5 the entries are 0.3333 on the
        // diagonal, -0.0833 along a side and -0.1667 across. Node 4 lies across from node 2, so
        // the -0.1667 falls in column 2.
        EXPECT_EQ(Slice(texts, 19, 5),
                  (std::vector<std::string>{"4", "-0.0833", "-0.1667", "-0.0833", "0.3333"}));
        EXPECT_TRUE(teachingtest::TextsThatDoNotFit(dlg, "CElemMatrixDlg").empty());
        guitest::SavePng(guitest::Render(dlg), "CElemMatrixDlg_qu4");
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

TEST_F(CElemMatrixDlgTest, NineByNineScrollsToItsLastColumnsAndRows) {
    const auto problem = teachingtest::OpenExample("qu9_conveccion");
    ASSERT_TRUE(problem);
    CElemMatrixDlg dlg(problem->ElementStiffness(2));
    guitest::WhenModal([&](QWidget&) {
        auto* columns = dlg.DlgItem<QScrollBar>(CElemMatrixDlg::kIdColumnBar);
        auto* rows = dlg.DlgItem<QScrollBar>(CElemMatrixDlg::kIdRowBar);
        // Four columns and five rows are visible at a time, so the last offsets are 9 - 4 = 5 and
        // 9 - 5 = 4.
        EXPECT_EQ(columns->maximum(), 5);
        EXPECT_EQ(rows->maximum(), 4);
        columns->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(dlg.ColumnOffset(), 1);  // a page is one column
        columns->triggerAction(QAbstractSlider::SliderToMaximum);
        rows->triggerAction(QAbstractSlider::SliderToMaximum);
        EXPECT_EQ(dlg.ColumnOffset(), 5);
        EXPECT_EQ(dlg.RowOffset(), 4);
        EXPECT_EQ(columns->sliderPosition(), 5);
        const std::vector<std::string> texts = PaintedTexts(dlg);
        EXPECT_EQ(Slice(texts, 0, 4), (std::vector<std::string>{"6", "7", "8", "9"}));
        std::vector<std::string> rowNumbers;
        // After the four column numbers each row paints its own number and four values, so row
        // numbers stand at 4, 9, 14, 19 and 24.
        for (size_t k = 4; k < texts.size(); k += 5) rowNumbers.push_back(texts[k]);
        EXPECT_EQ(rowNumbers, (std::vector<std::string>{"5", "6", "7", "8", "9"}));
        columns->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(dlg.ColumnOffset(), 5);  // clamped at M
        guitest::SavePng(guitest::Render(dlg), "CElemMatrixDlg_qu9");
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

// --- Element vector viewer -----------------------------------------------------------------------

using CElemVectorDlgTest = guitest::GuiTest;

TEST_F(CElemVectorDlgTest, ThreeEntriesWithoutScrolling) {
    CVector v(3);
    v(1) = -0.5;
    v(2) = -0.0;  // from the arithmetic: written without a sign
    v(3) = 2.25;
    CElemVectorDlg dlg(v);
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(PaintedTexts(dlg),
                  (std::vector<std::string>{"1", "-0.5000", "2", "0.0000", "3", "2.2500"}));
        // Six entries fit in the window, so three leave nothing to scroll.
        EXPECT_FALSE(dlg.DlgItem<QScrollBar>(CElemVectorDlg::kIdBar)->isEnabled());
        guitest::SavePng(guitest::Render(dlg), "CElemVectorDlg");
        EXPECT_EQ(dlg.ContentsRect().size(), QSize(242, 132));
        EXPECT_EQ(teachingtest::TitleCut(dlg, "CElemVectorDlg"), std::vector<std::string>{});
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
}

TEST_F(CElemVectorDlgTest, NineEntriesScrollOverOffsetsZeroToThree) {
    CVector v(9);
    // Each entry equals its own index, so a painted value shows which entry it came from.
    for (int i = 1; i <= 9; ++i) v(i) = i;
    CElemVectorDlg dlg(v);
    std::vector<int> offsets;
    guitest::WhenModal([&](QWidget&) {
        auto* bar = dlg.DlgItem<QScrollBar>(CElemVectorDlg::kIdBar);
        EXPECT_TRUE(bar->isEnabled());
        for (int k = 0; k < 5; ++k) {
            // The offset is noted before each step, so the list starts with 0. The fourth step
            // already finds the end at 9 - 6 = 3, and the fifth reading repeats it.
            offsets.push_back(dlg.Offset());
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        }
        const std::vector<std::string> texts = PaintedTexts(dlg);
        // At offset 3 the window shows entries 4 to 9. The first text is an index and the last is
        // a value, since each line paints its index before its number.
        EXPECT_EQ(texts.front(), "4");
        EXPECT_EQ(texts.back(), "9.0000");
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        EXPECT_EQ(dlg.Offset(), 0);
        dlg.EndDialog(platform::IDOK);
    });
    dlg.DoModal();
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3, 3}));
}

}  // namespace
