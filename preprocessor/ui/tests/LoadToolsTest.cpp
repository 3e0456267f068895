// The tools that put loads and conditions on the mesh, clicked in the running program's view: point
// fluxes through their dialog, prescribed and initial temperatures, the side dialog and the sides'
// pick regions, and the eraser. The mesh is placa (two triangles over the unit square, nodes 1
// (0,0), 2 (1,0), 3 (1,1), 4 (0,1)) fitted into a 500 x 400 view; expected pixels come from the same
// viewport mapping the view uses, the pick depths (1.2 and 1.1 times 24 pixels) from the pick rule.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScreen>

#include "ViewFixture.h"
#include "core/draw/AuxShape.h"
#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/Side.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PointFluxEditDlg.h"
#include "preprocessor/ui/PrescribedTempDlg.h"
#include "preprocessor/ui/SideLoadEditDlg.h"
#include "preprocessor/ui/ToolModes.h"
#include "preprocessor/ui/ViewLoadTools.h"
#include "preprocessor/ui/ViewMouse.h"

namespace {

class LoadToolsFixture : public ViewFixture {
protected:
    void Begin(int type = kElemTri3) {
        ASSERT_TRUE(StartView());
        if (type == kElemTri3) {
            EnterPlaca(*doc);
        } else {
            Enter(type, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
        }
        // Shown and laid out first, so that the view keeps its size and place through the modal
        // runs of the dialogs (their event loops would otherwise lay the frame out mid-test).
        frame->resize(700, 600);
        frame->show();
        guitest::Settle();
        view->OnInitialUpdate();
        doc->SetModifiedFlag(false);
    }
    CMeshElement* Enter(int type, Corners corners) { return EnterElement(*doc, type, corners); }
    CNode* Node(int number) {
        for (const auto& node : doc->m_Nodes)
            if (node->m_nNumber == number)
                return node.get();
        return nullptr;
    }
    CMeshElement* Element(int number) {
        for (const auto& element : doc->m_Elements)
            if (element->GetNumber() == number)
                return element.get();
        return nullptr;
    }
    CSide* AddSide(CMeshElement* element, int s, bool convection) {
        auto side = std::make_unique<CSide>(element, s);
        side->m_bConvection = convection ? 1 : 0;
        SideList& list = convection ? doc->m_ConvectionSides : doc->m_LoadedSides;
        side->m_nNumber = static_cast<int>(list.size()) + 1;
        list.push_back(std::move(side));
        return list.back().get();
    }
    void SetMode(int mode) { view->Modes().nMode = mode; }
};

class LoadTools : public LoadToolsFixture {};
class SideTools : public LoadToolsFixture {};
class Eraser : public LoadToolsFixture {};

}  // namespace

// --- Point flux ------------------------------------------------------------------------------------------

TEST_F(LoadTools, PointFluxTextIsReadWithoutMessages) {
    Begin();
    SetMode(prequorl::kModePointFlux);
    const struct {
        const char* typed;
        double value;
    } kCases[] = {{"1e-3", 0.001}, {"abc", 0.0}, {"1,5", 1.0}, {"-12.25", -12.25}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        doc->SetModifiedFlag(false);
        guitest::WhenModal([&](QWidget& modal) {
            auto& dlg = dynamic_cast<CPointFluxEditDlg&>(modal);
            dlg.SetDlgItemText(CPointFluxEditDlg::IDC_FLUX, c.typed);
            dlg.SendCommand(platform::IDOK);
        });
        Click(Px(1, 1) + QPoint(4, -3));
        EXPECT_EQ(Node(3)->m_dPointFlux, c.value);
        EXPECT_EQ(Node(3)->m_bPointFlux, 1);
        EXPECT_TRUE(doc->IsModified());
    }
    EXPECT_TRUE(boxes.asked().empty());
}

TEST_F(LoadTools, PointFluxDialogShowsTheNodeAndCancelChangesNothing) {
    Begin();
    Node(3)->m_dPointFlux = 5.0;
    Node(3)->m_bPointFlux = 1;
    SetMode(prequorl::kModePointFlux);
    const QPoint click = Px(1, 1);
    const QPoint expected = view->mapToGlobal(click);
    QPoint centre;
    guitest::WhenModal([&](QWidget& modal) {
        auto& dlg = dynamic_cast<CPointFluxEditDlg&>(modal);
        EXPECT_EQ(dlg.GetWindowText(), "Editar flujos puntuales - Nodo 3");
        EXPECT_EQ(guitest::TitleThatDoesNotFit(dlg), "");
        EXPECT_EQ(dlg.GetDlgItemText(CPointFluxEditDlg::IDC_FLUX), "5.000000");
        centre = dlg.frameGeometry().center();
        guitest::SavePng(guitest::Render(dlg), QStringLiteral("prequorl_point_flux"));
        dlg.SetDlgItemText(CPointFluxEditDlg::IDC_FLUX, "8");
        dlg.SendCommand(platform::IDCANCEL);
    });
    Click(click);
    EXPECT_EQ(Node(3)->m_dPointFlux, 5.0);
    EXPECT_FALSE(doc->IsModified());
    // Centred on the click (QRect::center rounds down: within a pixel).
    EXPECT_LE(std::abs(centre.x() - expected.x()), 1);
    EXPECT_LE(std::abs(centre.y() - expected.y()), 1);
    // Away from every node nothing opens.
    guitest::ModalAnswerer none(
        [](QWidget& modal) { static_cast<platform::TemplateDialog&>(modal).SendCommand(2); });
    Click(Px(0.5, 0.3));
    EXPECT_EQ(none.count(), 0);
}

// --- Temperatures -----------------------------------------------------------------------------------------

TEST_F(LoadTools, TemperatureClicksGiveTheToolValueOrOpenTheDialog) {
    enum Answer { NoDialog, Ok, Cancel };
    const struct {
        const char* name;
        int mode;
        bool before;       // the node already has a value (prescribed mark, or a non-zero initial)
        double nodeValue;  // its value then
        Answer answer;
        const char* typed;
        double toolValue;  // the tool's value before the click
        double expected;   // the node's value after
        double toolAfter;
        bool modified;
    } kCases[] = {
        {"PrescribedNone", 111, false, 0.0, NoDialog, nullptr, 20.0, 20.0, 20.0, true},
        {"PrescribedZeroIsAValue", 111, false, 0.0, NoDialog, nullptr, 0.0, 0.0, 0.0, true},
        {"PrescribedOk", 111, true, 20.0, Ok, "35", 10.0, 35.0, 35.0, true},
        {"PrescribedCancel", 111, true, 20.0, Cancel, "35", 10.0, 20.0, 10.0, false},
        {"InitialNone", 112, false, 0.0, NoDialog, nullptr, 15.0, 15.0, 15.0, true},
        {"InitialOk", 112, true, 7.0, Ok, "-4", 15.0, -4.0, -4.0, true},
        {"InitialCancel", 112, true, 7.0, Cancel, "9", 15.0, 7.0, 15.0, false},
    };
    Begin();
    doc->m_Problem.m_nType = 1;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CNode& node = *Node(2);
        node.m_bPrescribed = c.mode == 111 && c.before ? 1 : 0;
        node.m_dPrescribedTemperature = c.mode == 111 ? c.nodeValue : 0.0;
        node.m_dInitialTemperature = c.mode == 112 ? c.nodeValue : 0.0;
        view->Modes().dPrescribedTemp = view->Modes().dInitialTemp = c.toolValue;
        doc->SetModifiedFlag(false);
        SetMode(c.mode);
        std::string shown, title;
        guitest::ModalAnswerer answerer([&](QWidget& modal) {
            auto& dlg = dynamic_cast<CPrescribedTempDlg&>(modal);
            shown = dlg.GetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE);
            title = dlg.GetWindowText();
            if (c.typed)
                dlg.SetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE, c.typed);
            dlg.SendCommand(c.answer == Ok ? platform::IDOK : platform::IDCANCEL);
        });
        Click(Px(1, 0) + QPoint(-5, 5));
        EXPECT_EQ(answerer.count(), c.answer == NoDialog ? 0 : 1);
        if (c.answer != NoDialog) {
            std::ostringstream value;
            value << c.nodeValue;
            EXPECT_EQ(shown, value.str());
            EXPECT_EQ(title, c.mode == 111 ? "Editar temperatura prescrita" : "Editar temperatura inicial");
        }
        if (c.mode == 111) {
            EXPECT_EQ(node.m_bPrescribed, 1);
            EXPECT_EQ(node.m_dPrescribedTemperature, c.expected);
            EXPECT_EQ(view->Modes().dPrescribedTemp, c.toolAfter);
        } else {
            EXPECT_EQ(node.m_dInitialTemperature, c.expected);
            EXPECT_EQ(view->Modes().dInitialTemp, c.toolAfter);
        }
        EXPECT_EQ(doc->IsModified(), c.modified);
    }
}

TEST_F(LoadTools, InitialTemperatureSetToZeroCountsAsNone) {
    Begin();
    doc->m_Problem.m_nType = 1;
    Node(4)->m_dInitialTemperature = 30.0;
    SetMode(prequorl::kModeInitialTemp);
    view->Modes().dInitialTemp = 12.0;
    {
        guitest::ModalAnswerer zero([](QWidget& modal) {
            auto& dlg = dynamic_cast<CPrescribedTempDlg&>(modal);
            dlg.SetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE, "0");
            dlg.SendCommand(platform::IDOK);
        });
        Click(Px(0, 1));
        EXPECT_EQ(zero.count(), 1);
    }
    EXPECT_EQ(Node(4)->m_dInitialTemperature, 0.0);
    EXPECT_EQ(view->Modes().dInitialTemp, 0.0);
    // The next click gives the tool's value (now 0.0, the typed one) without a dialog; set another.
    view->Modes().dInitialTemp = 12.0;
    guitest::ModalAnswerer none(
        [](QWidget& modal) { static_cast<platform::TemplateDialog&>(modal).SendCommand(2); });
    Click(Px(0, 1));
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(Node(4)->m_dInitialTemperature, 12.0);
}

TEST_F(LoadTools, PrescribedZeroIsARealCondition) {
    Begin();
    SetMode(prequorl::kModePrescribedTemp);
    view->Modes().dPrescribedTemp = 0.0;
    Click(Px(0, 0));
    EXPECT_EQ(Node(1)->m_bPrescribed, 1);
    // A second click finds a prescribed temperature and opens the dialog on it.
    guitest::ModalAnswerer answerer(
        [](QWidget& modal) { static_cast<platform::TemplateDialog&>(modal).SendCommand(2); });
    Click(Px(0, 0));
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(LoadTools, ClicksOnTheRulerStripsDoNothing) {
    Begin();
    view->bRuler = 1;
    view->nRulerWidth = 20;
    SetMode(prequorl::kModePrescribedTemp);
    view->Modes().dPrescribedTemp = 20.0;
    // A node drawn under the left strip is not reachable there.
    view->Viewport().ZoomRect(Px(0, 0).x() + 5, Px(1, 1).y(), Px(1, 1).x(), Px(0, 0).y());
    const QPoint under = Px(0, 0);
    if (under.x() < 20) {
        Click(under);
        EXPECT_EQ(Node(1)->m_bPrescribed, 0);
    }
    Click(QPoint(5, 200));
    EXPECT_FALSE(doc->IsModified());
}

// --- Sides: pick region and dialog ----------------------------------------------------------------------

TEST_F(SideTools, PickRegionLiesOutsideTheBandToItsDepth) {
    Begin();
    // Side 1 of element 1 runs (0,0) -> (1,0); the band lies above it, the pick region below.
    CSide* side = AddSide(Element(1), 1, false);
    const QPoint mid = Px(0.5, 0);
    const struct {
        QPoint at;
        bool hit;
    } kCases[] = {
        {mid + QPoint(0, 3), true},          {mid + QPoint(0, 27), true},
        {mid + QPoint(0, 31), false},        {mid + QPoint(0, -3), false},
        {Px(0.02, 0) + QPoint(0, 3), false}, {Px(0.98, 0) + QPoint(0, 3), false},
        {Px(0.15, 0) + QPoint(0, 3), true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        EXPECT_EQ(side->HitTest(c.at, view->Viewport()), c.hit);
    }
}

TEST_F(SideTools, SecondSegmentOfAThreeNodeSideIsShallower) {
    Begin(kElemQu8);
    // Side 3 of the QU8 runs (2,2) -> (1,2) -> (0,2): picked above it, 28.8 pixels deep on its first
    // half and 26.4 on its second.
    CSide* side = AddSide(Element(1), 3, false);
    ASSERT_EQ(side->NodeCount(), 3);
    EXPECT_TRUE(side->HitTest(Px(1.5, 2) - QPoint(0, 28), view->Viewport()));
    EXPECT_FALSE(side->HitTest(Px(0.5, 2) - QPoint(0, 28), view->Viewport()));
    EXPECT_TRUE(side->HitTest(Px(0.5, 2) - QPoint(0, 25), view->Viewport()));
}

TEST_F(SideTools, AreaRegionJoinsBandAndPick) {
    Begin();
    CSide* side = AddSide(Element(1), 1, false);
    QRegion area;
    ASSERT_TRUE(side->AreaRegion(area, view->Viewport(), *doc));
    EXPECT_TRUE(area.contains(Px(0.5, 0.03)));               // the band (0.05 deep)
    EXPECT_TRUE(area.contains(Px(0.5, 0) + QPoint(0, 20)));  // the pick region
    EXPECT_FALSE(area.contains(Px(0.5, 0.5)));
    doc->m_dSideLoadReference = 0.0;
    EXPECT_FALSE(side->AreaRegion(area, view->Viewport(), *doc));
    // A side whose nodes coincide has neither.
    doc->m_dSideLoadReference = 1.0;
    Node(2)->m_dX = 0.0;
    EXPECT_FALSE(side->AreaRegion(area, view->Viewport(), *doc));
    EXPECT_FALSE(side->HitTest(Px(0, 0) + QPoint(0, 5), view->Viewport()));
}

TEST_F(SideTools, SideDialogShowsRowsByNodeCountAndWritesAllSix) {
    const struct {
        int type;
        int rows;
        const char* picture;
    } kCases[] = {{kElemTri3, 2, "prequorl_side_load_2"}, {kElemQu8, 3, "prequorl_side_load_3"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.rows);
        app.reset();
        doc = nullptr;
        Begin(c.type);
        CSide* side = AddSide(Element(1), 1, false);
        side->m_dValues = {1.5, 20.0, 2.5, 21.0, 7.25, -3.0};
        CSideLoadEditDlg dlg(*side, QPoint(300, 300), view);
        guitest::WhenModal([&](QWidget&) {
            EXPECT_EQ(dlg.GetWindowText(), "Flujo y temperatura externa sobre un lado - Elemento 1");
            EXPECT_EQ(dlg.GetDlgItemText(152), "1.500000");
            EXPECT_EQ(dlg.GetDlgItemText(147), "20.000000");
            for (int id : {CSideLoadEditDlg::IDC_NODE3_LABEL, 150, 151})
                EXPECT_EQ(dlg.GetDlgItem(id)->isVisible(), c.rows == 3) << id;
            EXPECT_LE(std::abs(dlg.frameGeometry().center().x() - 300), 1);
            dlg.SetDlgItemText(148, "1e-3");
            dlg.SetDlgItemText(149, "abc");
            guitest::SavePng(guitest::Render(dlg), QString::fromLatin1(c.picture));
            dlg.SendCommand(platform::IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), platform::IDOK);
        EXPECT_EQ(side->m_dValues, (std::array<double, 6>{1.5, 20.0, 0.001, 0.0, 7.25, -3.0}));
    }
}

// --- Eraser -----------------------------------------------------------------------------------------------

TEST_F(Eraser, NodeAttributesGoOneAClickInOrder) {
    Begin();
    CNode& node = *Node(3);
    node.m_bPrescribed = 1;
    node.m_dPrescribedTemperature = 20.0;
    node.m_dInitialTemperature = 5.0;
    node.m_bPointFlux = 1;
    node.m_dPointFlux = 3.0;
    SetMode(prequorl::kModeEraser);
    const struct {
        int prescribed;
        double initial;
        int pointFlux;
    } kAfter[] = {{0, 5.0, 1}, {0, 0.0, 1}, {0, 0.0, 0}};
    for (const auto& a : kAfter) {
        doc->SetModifiedFlag(false);
        Click(Px(1, 1));
        EXPECT_EQ(node.m_bPrescribed, a.prescribed);
        EXPECT_EQ(node.m_dInitialTemperature, a.initial);
        EXPECT_EQ(node.m_bPointFlux, a.pointFlux);
        EXPECT_TRUE(doc->IsModified());
        ASSERT_EQ(doc->m_Elements.size(), 2u);
    }
    EXPECT_EQ(node.m_dPrescribedTemperature, 0.0);
    EXPECT_EQ(node.m_dPointFlux, 0.0);
    // A fourth click keeps the node: elements use it.
    Click(Px(1, 1));
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
}

TEST_F(Eraser, FreeNodeGoesAtTheFirstClick) {
    Begin();
    CNode* free = CMeshElement::FindOrAddNode(CPoint4(1.5, 0.5, 0), doc->m_Nodes);
    free->m_bPrescribed = 0;
    view->OnInitialUpdate();
    SetMode(prequorl::kModeEraser);
    Click(Px(1.5, 0.5));
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Eraser, ErasingTheSecondOfThreeSidesClosesTheGap) {
    Begin();
    CSide* first = AddSide(Element(1), 1, false);  // (0,0) -> (1,0)
    AddSide(Element(1), 2, false);                 // (1,0) -> (1,1)
    CSide* third = AddSide(Element(2), 2, false);  // (1,1) -> (0,1)
    SetMode(prequorl::kModeEraser);
    // The second side's pick region lies right of x = 1.
    Click(Px(1, 0.5) + QPoint(12, 0));
    ASSERT_EQ(doc->m_LoadedSides.size(), 2u);
    EXPECT_EQ(doc->m_LoadedSides.front().get(), first);
    EXPECT_EQ(doc->m_LoadedSides.back().get(), third);
    EXPECT_EQ(first->m_nNumber, 1);
    EXPECT_EQ(third->m_nNumber, 2);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Eraser, ConstructionShapeGoesWithoutModifyingTheDocument) {
    Begin();
    doc->m_AuxShapes.push_back(std::make_unique<CLineVert>());
    CMeshElement::FindOrAddNode(CPoint4(2, 0, 0), doc->m_Nodes);
    view->OnInitialUpdate();
    doc->m_AuxShapes.back()->AddPoint(Px(1.6, 0.5), CPoint4(1.6, 0.5, 0));
    SetMode(prequorl::kModeEraser);
    Click(Px(1.6, 0.2));
    EXPECT_TRUE(doc->m_AuxShapes.empty());
    EXPECT_FALSE(doc->IsModified());
}

// --- Sides: clicks ----------------------------------------------------------------------------------------

namespace {

// Answers the side dialog: the element number in its title, then OK with a flux typed in row 1, or
// Cancel.
struct SideAnswer {
    int button;
    const char* flux;
    std::string* title;
};

void AnswerSideDialog(SideAnswer answer) {
    guitest::WhenModal([answer](QWidget& modal) {
        auto& dlg = dynamic_cast<CSideLoadEditDlg&>(modal);
        if (answer.title)
            *answer.title = dlg.GetWindowText();
        if (answer.flux)
            dlg.SetDlgItemText(CSideLoadEditDlg::kValueIds[0], answer.flux);
        dlg.SendCommand(answer.button);
    });
}

}  // namespace

TEST_F(SideTools, LoadedSideOpensTheDialogAndOkAddsItNumbered) {
    Begin();
    SetMode(prequorl::kModeSideFlux);
    // Just below the middle of the bottom side: side 1 of element 1.
    const QPoint bottom = Px(0.5, 0) + QPoint(0, 3);
    AnswerSideDialog({platform::IDCANCEL, "4", nullptr});
    Click(bottom);
    EXPECT_TRUE(doc->m_LoadedSides.empty());
    EXPECT_FALSE(doc->IsModified());

    std::string title;
    AnswerSideDialog({platform::IDOK, "4", &title});
    Click(bottom);
    EXPECT_EQ(title, "Flujo y temperatura externa sobre un lado - Elemento 1");
    ASSERT_EQ(doc->m_LoadedSides.size(), 1u);
    CSide& first = *doc->m_LoadedSides.front();
    EXPECT_EQ(first.m_nNumber, 1);
    EXPECT_EQ(first.m_dValues[0], 4.0);
    EXPECT_EQ(first.m_nNodeNumbers, (std::array<int, 3>{1, 2, 0}));
    EXPECT_TRUE(doc->IsModified());

    // A second click on it edits that side and adds nothing; Cancel leaves it as it was.
    AnswerSideDialog({platform::IDOK, "6", nullptr});
    Click(bottom);
    ASSERT_EQ(doc->m_LoadedSides.size(), 1u);
    EXPECT_EQ(first.m_dValues[0], 6.0);
    AnswerSideDialog({platform::IDCANCEL, "9", nullptr});
    Click(bottom);
    EXPECT_EQ(first.m_dValues[0], 6.0);

    // Another side is numbered count + 1: the right side (1,0) -> (1,1), side 2 of element 1.
    AnswerSideDialog({platform::IDOK, nullptr, nullptr});
    Click(Px(1, 0.5) + QPoint(3, 0));
    ASSERT_EQ(doc->m_LoadedSides.size(), 2u);
    EXPECT_EQ(doc->m_LoadedSides.back()->m_nNumber, 2);
    EXPECT_EQ(doc->m_LoadedSides.back()->m_nSideIndex, 2);
}

TEST_F(SideTools, ConvectionSideIsAddedAtOnceAndASecondClickEditsIt) {
    Begin();
    SetMode(prequorl::kModeConvection);
    const QPoint top = Px(0.5, 1) + QPoint(0, -3);  // side 2 of element 2, (1,1) -> (0,1)
    {
        guitest::ModalAnswerer none(
            [](QWidget& modal) { static_cast<platform::TemplateDialog&>(modal).SendCommand(2); });
        Click(top);
        EXPECT_EQ(none.count(), 0);
    }
    ASSERT_EQ(doc->m_ConvectionSides.size(), 1u);
    CSide& side = *doc->m_ConvectionSides.front();
    EXPECT_EQ(side.m_bConvection, 1);
    EXPECT_EQ(side.m_nNumber, 1);
    EXPECT_EQ(side.m_nElementNumber, 2);
    EXPECT_TRUE(doc->IsModified());
    std::string title;
    AnswerSideDialog({platform::IDOK, "2", &title});
    Click(top);
    EXPECT_EQ(title, "Flujo y temperatura externa sobre un lado - Elemento 2");
    EXPECT_EQ(doc->m_ConvectionSides.size(), 1u);
    EXPECT_TRUE(doc->m_LoadedSides.empty());
    // Nowhere near a side: nothing.
    Click(Px(0.7, 0.3));
    EXPECT_EQ(doc->m_ConvectionSides.size(), 1u);
}

TEST_F(SideTools, PlacaWithEveryLoadRendered) {
    Begin();
    app->Settings().m_Colours[CPreQuorlSettings::BackGround] = RGB(255, 255, 255);
    view->OnUpdate();
    SetMode(prequorl::kModePrescribedTemp);
    view->Modes().dPrescribedTemp = 20.0;
    Click(Px(0, 0));
    Click(Px(0, 1));
    SetMode(prequorl::kModePointFlux);
    guitest::WhenModal([](QWidget& modal) {
        auto& dlg = dynamic_cast<CPointFluxEditDlg&>(modal);
        dlg.SetDlgItemText(CPointFluxEditDlg::IDC_FLUX, "5");
        dlg.SendCommand(platform::IDOK);
    });
    Click(Px(1, 1));
    SetMode(prequorl::kModeSideFlux);
    AnswerSideDialog({platform::IDOK, "3", nullptr});
    Click(Px(0.5, 0) + QPoint(0, 3));
    SetMode(prequorl::kModeConvection);
    Click(Px(1, 0.5) + QPoint(3, 0));
    doc->m_Problem.m_nType = 1;
    SetMode(prequorl::kModeInitialTemp);
    view->Modes().dInitialTemp = 50.0;
    Click(Px(1, 0));
    const QImage image = view->RenderImage();
    guitest::SavePng(image, QStringLiteral("prequorl_placa_loads"));
    EXPECT_EQ(doc->m_LoadedSides.size(), 1u);
    EXPECT_EQ(doc->m_ConvectionSides.size(), 1u);
    EXPECT_EQ(Node(2)->m_dInitialTemperature, 50.0);
}

// --- Eraser, one table -------------------------------------------------------------------------------

namespace {

// A small placa (25 pixels to the unit, so that one click can be near node 3, in the pick region of
// the diagonal side and inside element 1 at once) with: loaded sides on element 1's bottom (1),
// element 2's diagonal (2) and element 2's top (3); a convection side on element 2's diagonal; node 3
// carrying a prescribed temperature, an initial temperature and a point flux; a free node at
// (2.4, 0.5); a vertical construction line at x = 0.3 (through both elements) and a horizontal one at
// y = -2.5 (outside the mesh and every side's pick region, which reaches 1.2 x 24 pixels = 1.15 units).
struct EraseStep {
    const char* click;  // "node3", "free", "side2", "shapeIn", "shapeOut"
    int prescribed, pointFlux;
    double initial;
    size_t nodes, elements, loaded, convection, shapes;
    std::vector<int> loadedNumbers;
    bool modified;
};

struct EraseCase {
    const char* name;
    std::vector<EraseStep> steps;
};

const EraseCase kEraseCases[] = {
    {"NodeAttributesThenSidesThenElement",
     {{"node3", 0, 1, 5.0, 5, 2, 3, 1, 2, {1, 2, 3}, true},
      {"node3", 0, 1, 0.0, 5, 2, 3, 1, 2, {1, 2, 3}, true},
      {"node3", 0, 0, 0.0, 5, 2, 3, 1, 2, {1, 2, 3}, true},
      // The fourth click keeps node 3 (elements use it), erases the diagonal's loaded side (2) and
      // convection side, then element 1 with its bottom side (1) and node 2, which only it used.
      {"node3", 0, 0, 0.0, 4, 1, 1, 0, 2, {1}, true}}},
    {"FreeNodeAtTheFirstClick", {{"free", 1, 1, 5.0, 4, 2, 3, 1, 2, {1, 2, 3}, true}}},
    {"SidesThenTheElementUnderThem",
     // Inside element 1 near the diagonal's middle: its loaded side (2) and convection side go, then
     // element 1 with side 1 and node 2; side 3 is renumbered 1.
     {{"side2", 1, 1, 5.0, 4, 1, 1, 0, 2, {1}, true}}},
    {"ShapeOnlyWhereNoElementIsHit",
     // On the vertical line inside element 2: element 2 goes with its three sides and node 4, the
     // line stays; then the horizontal line outside the mesh goes, the document unmodified.
     {{"shapeIn", 1, 1, 5.0, 4, 1, 1, 0, 2, {1}, true}, {"shapeOut", 1, 1, 5.0, 4, 1, 1, 0, 1, {1}, false}}},
};

class EraserTable : public LoadToolsFixture, public ::testing::WithParamInterface<EraseCase> {};

}  // namespace

TEST_P(EraserTable, ClicksEraseInOrder) {
    Begin();
    // Fitted box [0, 2.4] x [0, 1] with 40-pixel margins: (140 - 80) / 2.4 = 25 pixels to the unit.
    view->resize(140, 200);
    CMeshElement::FindOrAddNode(CPoint4(2.4, 0.5, 0), doc->m_Nodes);
    CNode& node3 = *Node(3);
    node3.m_bPrescribed = 1;
    node3.m_dPrescribedTemperature = 20.0;
    node3.m_dInitialTemperature = 5.0;
    node3.m_bPointFlux = 1;
    node3.m_dPointFlux = 3.0;
    AddSide(Element(1), 1, false);
    AddSide(Element(2), 1, false);
    AddSide(Element(2), 2, false);
    AddSide(Element(2), 1, true);
    doc->m_AuxShapes.push_back(std::make_unique<CLineVert>());
    doc->m_AuxShapes.push_back(std::make_unique<CLineHorz>());
    view->OnInitialUpdate();
    ASSERT_NEAR(view->Viewport().PixelsToWorld(25), 1.0, 0.05);
    doc->m_AuxShapes[0]->AddPoint(Px(0.3, 0.5), CPoint4(0.3, 0.5, 0));
    doc->m_AuxShapes[1]->AddPoint(Px(0.2, -2.5), CPoint4(0.2, -2.5, 0));
    doc->SetModifiedFlag(false);
    SetMode(prequorl::kModeEraser);

    const std::map<std::string, QPoint> clicks = {
        // From node 3, 4.95 pixels back along the diagonal and 3.5 pixels into element 1: within the
        // node's 10 pixels, inside element 1, and in the diagonal side's pick region, whose end lies
        // 0.1 x 35.4 = 3.5 pixels from node 3 on the side and nears it with depth.
        {"node3", Px(1, 1) + QPoint(-1, 6)},
        {"free", Px(2.4, 0.5)},
        {"side2", Px(0.5, 0.5) + QPoint(3, 0)},
        {"shapeIn", Px(0.3, 0.6)},
        {"shapeOut", Px(0.8, -2.5)},
    };
    for (const EraseStep& step : GetParam().steps) {
        SCOPED_TRACE(step.click);
        Click(clicks.at(step.click));
        if (Node(3)) {
            EXPECT_EQ(Node(3)->m_bPrescribed, step.prescribed);
            EXPECT_EQ(Node(3)->m_bPointFlux, step.pointFlux);
            EXPECT_EQ(Node(3)->m_dInitialTemperature, step.initial);
        }
        EXPECT_EQ(doc->m_Nodes.size(), step.nodes);
        EXPECT_EQ(doc->m_Elements.size(), step.elements);
        EXPECT_EQ(doc->m_LoadedSides.size(), step.loaded);
        EXPECT_EQ(doc->m_ConvectionSides.size(), step.convection);
        EXPECT_EQ(doc->m_AuxShapes.size(), step.shapes);
        std::vector<int> numbers;
        for (const auto& side : doc->m_LoadedSides) numbers.push_back(side->m_nNumber);
        EXPECT_EQ(numbers, step.loadedNumbers);
        EXPECT_EQ(doc->IsModified(), step.modified);
        doc->SetModifiedFlag(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Eraser, EraserTable, ::testing::ValuesIn(kEraseCases),
                         [](const auto& info) { return std::string(info.param.name); });
