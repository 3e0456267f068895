// The view's own mouse work in the running program: construction shapes entered by clicks, the zoom
// drag, the pointer's coordinates in the status bar.
#include <gtest/gtest.h>

#include <QLabel>

#include "ViewFixture.h"
#include "core/draw/AuxShape.h"
#include "core/draw/tests/DrawTestSupport.h"
#include "platform/qt/WindowSurface.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "preprocessor/ui/CoordDlg.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/ToolModes.h"
#include "preprocessor/ui/ViewMouse.h"

namespace {

class ViewMouseFixture : public ViewFixture {
protected:
    void Begin() {
        ASSERT_TRUE(StartView());
        view->resize(500, 400);
        view->OnInitialUpdate();
    }
};

class ConstructionShapes : public ViewMouseFixture {};
class ZoomDrag : public ViewMouseFixture {};
class StatusCoordinates : public ViewMouseFixture {};

}  // namespace

TEST_F(ConstructionShapes, ClicksCompleteShapesIntoTheDocumentWithoutModifyingIt) {
    Begin();
    Command(32815);  // line
    Click(Px(1, 1));
    EXPECT_TRUE(doc->m_AuxShapes.empty());
    Click(Px(8, 6));
    ASSERT_EQ(doc->m_AuxShapes.size(), 1u);
    EXPECT_EQ(doc->m_AuxShapes[0]->GetType(), kAuxLine);
    EXPECT_FALSE(doc->IsModified());
    Command(32813);  // horizontal: one click
    Click(Px(3, 2));
    ASSERT_EQ(doc->m_AuxShapes.size(), 2u);
    EXPECT_EQ(doc->m_AuxShapes[1]->GetType(), kAuxLineHorz);
    Command(32816);  // circle: centre and a point give the radius
    Click(Px(5, 5));
    Click(Px(8, 5));
    ASSERT_EQ(doc->m_AuxShapes.size(), 3u);
    const auto& circle = static_cast<const CCircle&>(*doc->m_AuxShapes[2]);
    const CPoint4 c = view->Viewport().ClientToWorld(Px(5, 5));
    const CPoint4 e = view->Viewport().ClientToWorld(Px(8, 5));
    EXPECT_DOUBLE_EQ(circle.GetRadius(), (e - c).Length());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ConstructionShapes, HalfEnteredLineSurvivesAnotherToolAndAnotherShapeDropsIt) {
    Begin();
    Command(32815);
    Click(Px(1, 1));
    Command(32784);  // eraser and back
    Command(32784);
    Command(32815);
    Click(Px(6, 6));
    ASSERT_EQ(doc->m_AuxShapes.size(), 1u);
    // A half-entered circle is dropped by a click in horizontal mode.
    Command(32816);
    Click(Px(2, 2));
    Command(32813);
    Click(Px(3, 3));
    ASSERT_EQ(doc->m_AuxShapes.size(), 2u);
    EXPECT_EQ(doc->m_AuxShapes[1]->GetType(), kAuxLineHorz);
    EXPECT_EQ(view->Mouse().PendingShape(), nullptr);
}

TEST_F(ConstructionShapes, RubberBandFollowsAndLeavesThePictureAsItWas) {
    Begin();
    Command(32815);
    Click(Px(1, 1));
    const QImage before = view->Surface().Image().copy();
    ASSERT_FALSE(before.isNull());
    view->Mouse().OnMouseMove(Px(4, 7));
    view->Mouse().OnMouseMove(Px(6, 3));
    EXPECT_NE(view->Surface().Image(), before);
    // The band drawn again at its last point erases it.
    {
        auto dc = view->Surface().GetDC();
        EXPECT_EQ(view->Mouse().PendingShape()->EraseRubberBand(*dc, view->ViewportForEditing()), 1);
    }
    EXPECT_EQ(view->Surface().Image(), before);
    if (const char* dir = std::getenv("QUORL_SHOTS_DIR")) {
        Click(Px(6, 3));
        Command(32816);
        Click(Px(5, 5));
        Click(Px(7, 5));
        Command(32814);
        Click(Px(2, 2));
        // The default grid colour is white, as the default window: a visible one for the picture.
        app->Settings().m_Colours[CPreQuorlSettings::Grid] = RGB(0, 128, 0);
        view->OnUpdate();
        view->RenderImage().save(QString(dir) + "/prequorl_shapes.png");
        // The same shapes over the rulers, grid and axes.
        view->bRuler = view->bGrid = view->bAxes = 1;
        view->dRulerStep = view->dGridStepX = view->dGridStepY = 1.0;
        view->OnUpdate();
        view->RenderImage().save(QString(dir) + "/prequorl_shapes_rulers.png");
    }
}

TEST_F(ConstructionShapes, ClickOnTheRulerStripDoesNothing) {
    Begin();
    view->bRuler = 1;
    Command(32813);
    Click(QPoint(view->nRulerWidth - 1, 200));
    EXPECT_TRUE(doc->m_AuxShapes.empty());
    Click(QPoint(view->nRulerWidth, 200));
    EXPECT_EQ(doc->m_AuxShapes.size(), 1u);
}

TEST_F(ZoomDrag, DragMakesTheBoxTheCornersWorldPointsAndStaysInZoomMode) {
    Begin();
    Command(32769);
    const CViewport& vp = view->Viewport();
    const QPoint a(150, 100), b(250, 200);
    const CPoint4 wa = vp.ClientToWorld(a), wb = vp.ClientToWorld(b);
    view->Mouse().OnLButtonDown(a);
    view->Mouse().OnMouseMove(QPoint(200, 160));
    view->Mouse().OnMouseMove(b);
    if (const char* dir = std::getenv("QUORL_SHOTS_DIR")) {
        view->Surface().Image().save(QString(dir) + "/prequorl_zoom_rect.png");
    }
    view->Mouse().OnLButtonUp(b);
    // The box centre lands at the client centre and the scale is half the box's extent.
    const CPoint4 centre = vp.ClientToWorld(QPoint(250, 200));
    EXPECT_NEAR(centre.x, (wa.x + wb.x) / 2, vp.PixelsToWorld(1));
    EXPECT_NEAR(centre.y, (wa.y + wb.y) / 2, vp.PixelsToWorld(1));
    EXPECT_EQ(view->Mode(), 104);
    EXPECT_FALSE(view->Mouse().IsZoomDragging());
    // A drag without area beeps once and changes nothing.
    drawtest::BeepCounter beeps;
    const double scale = vp.m_dScale;
    view->Mouse().OnLButtonDown(QPoint(100, 100));
    view->Mouse().OnLButtonUp(QPoint(100, 180));
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(vp.m_dScale, scale);
    // Another drag zooms again from the new picture, still in zoom mode.
    view->Mouse().OnLButtonDown(QPoint(200, 150));
    view->Mouse().OnLButtonUp(QPoint(300, 250));
    EXPECT_LT(vp.m_dScale, scale);
    EXPECT_EQ(view->Mode(), 104);
    // Zooming on down to a half-extent below 0.05 is refused with a beep.
    for (int i = 0; i < 40 && beeps.count == 1; ++i) {
        view->Mouse().OnLButtonDown(QPoint(240, 190));
        view->Mouse().OnLButtonUp(QPoint(260, 210));
    }
    EXPECT_EQ(beeps.count, 2);
    EXPECT_GE(vp.m_dScale, 0.05);
}

TEST_F(StatusCoordinates, PointerShowsItsWorldPointInEveryMode) {
    Begin();
    for (const unsigned command : {0u, 32769u, 32787u, 32813u}) {
        if (command)
            Command(command);
        const QPoint p = Px(1.5, 2);
        view->Mouse().OnMouseMove(p);
        const CPoint4 w = view->Viewport().ClientToWorld(p);
        // The pixel's own world point, to 2 decimals (the mapping truncates to whole pixels).
        EXPECT_NEAR(frame->XPane()->text().mid(3).toDouble(), w.x, 0.006);
        EXPECT_TRUE(frame->XPane()->text().startsWith("x: "));
        EXPECT_TRUE(frame->YPane()->text().startsWith("y: "));
    }
    // At a pixel whose world point is exactly (1.5, 2).
    const CViewport& vp = view->Viewport();
    const CPoint4 w = vp.ClientToWorld(Px(1.5, 2));
    if (std::abs(w.x - 1.5) < 1e-9 && std::abs(w.y - 2) < 1e-9) {
        EXPECT_EQ(frame->XPane()->text().toStdString(), "x: 1.50");
        EXPECT_EQ(frame->YPane()->text().toStdString(), "y: 2.00");
    }
}

// The right button in a shape mode: the coordinate dialog with the click's world point; only the
// coordinates the shape needs are editable.
TEST_F(ConstructionShapes, RightButtonOpensTheCoordinateDialogWithTheNeededFields) {
    Begin();
    struct Case {
        unsigned command;
        bool xEnabled, yEnabled;
        int focus;
    };
    const Case kCases[] = {
        {32816, true, true, CCoordDlg::IDC_X},   // circle
        {32815, true, true, CCoordDlg::IDC_X},   // line
        {32813, false, true, CCoordDlg::IDC_Y},  // horizontal
        {32814, true, false, CCoordDlg::IDC_X},  // vertical
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        // Read after every dialog: the frame's layout may have resized the view meanwhile.
        const QPoint click = Px(3, 2);
        const CPoint4 world = view->Viewport().ClientToWorld(click);
        bool seen = false;
        guitest::WhenModal([&](QWidget& modal) {
            auto* dlg = dynamic_cast<CCoordDlg*>(&modal);
            ASSERT_NE(dlg, nullptr);
            seen = true;
            EXPECT_EQ(dlg->GetWindowText(), "Edición de coordenadas");
            EXPECT_EQ(dlg->GetDlgItem(CCoordDlg::IDC_X)->isEnabled(), c.xEnabled);
            EXPECT_EQ(dlg->GetDlgItem(CCoordDlg::IDC_Y)->isEnabled(), c.yEnabled);
            EXPECT_EQ(CCoordDlg::GetDlgCtrlID(dlg->focusWidget()), c.focus);
            // The click's world point, shown with 6 significant digits: within half a unit of the
            // sixth digit.
            EXPECT_NEAR(std::stod(dlg->GetDlgItemText(CCoordDlg::IDC_X)), world.x, 5e-6 * std::abs(world.x));
            EXPECT_NEAR(std::stod(dlg->GetDlgItemText(CCoordDlg::IDC_Y)), world.y, 5e-6 * std::abs(world.y));
            guitest::ClickControl(*dlg, 2);
        });
        view->Mouse().OnRButtonDown(click);
        EXPECT_TRUE(seen);
        Command(c.command);  // back to mode 0
    }
    EXPECT_TRUE(doc->m_AuxShapes.empty());
}

// Mode 124: what the typed y does. OK adds the horizontal line at the typed y as a click would,
// Cancel adds nothing, a non-number is refused with the dialog left open.
TEST_F(ConstructionShapes, TypedCoordinateInHorizontalMode) {
    Begin();
    struct Case {
        const char* typed;
        int button;  // pressed after the typing (a refused OK is followed by Cancel)
        bool refused;
        size_t shapes;
    };
    const Case kCases[] = {
        {"2.5", 1, false, 1},
        {"2.5", 2, false, 0},
        {"abc", 1, true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.button));
        doc->m_AuxShapes.clear();
        boxes.Clear();
        Command(32813);
        bool stayedOpen = false;
        guitest::WhenModal([&](QWidget& modal) {
            auto& dlg = static_cast<CCoordDlg&>(modal);
            dlg.SetDlgItemText(CCoordDlg::IDC_Y, c.typed);
            guitest::ClickControl(dlg, c.button);
            if (c.refused) {
                stayedOpen = dlg.isVisible();
                guitest::ClickControl(dlg, 2);
            }
        });
        view->Mouse().OnRButtonDown(Px(1, 1));
        EXPECT_EQ(stayedOpen, c.refused);
        EXPECT_EQ(boxes.texts(),
                  c.refused ? std::vector<std::string>{"Introduzca un número."} : std::vector<std::string>{});
        ASSERT_EQ(doc->m_AuxShapes.size(), c.shapes);
        if (c.shapes) {
            EXPECT_EQ(doc->m_AuxShapes[0]->GetType(), kAuxLineHorz);
            EXPECT_DOUBLE_EQ(doc->m_AuxShapes[0]->GetWorldPoint(0).y, 2.5);  // 2.5 is exact in float
            EXPECT_FALSE(doc->IsModified());
        }
        Command(32813);
    }
}

TEST_F(ConstructionShapes, CoordinateDialogCentredOnItsPointAndRendered) {
    Begin();
    CCoordDlg dlg(view, QPoint(300, 300));
    dlg.m_x = 1.5f;
    dlg.m_y = -2.25f;
    dlg.m_bEditX = 0;
    QImage shot;
    guitest::WhenModal([&](QWidget& modal) {
        guitest::Settle();
        shot = guitest::Render(modal);
        // Centred on the screen point given (halves rounded toward zero: within a pixel).
        const QRect frame = modal.frameGeometry();
        EXPECT_LE(std::abs(frame.left() + frame.width() / 2 - 300), 1);
        EXPECT_LE(std::abs(frame.top() + frame.height() / 2 - 300), 1);
        guitest::ClickControl(static_cast<CCoordDlg&>(modal), 2);
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    ASSERT_FALSE(shot.isNull());
    guitest::SavePng(shot, "coord_dialog");
}
