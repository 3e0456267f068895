// The road from a drawing to a solved file, in the running program, by clicks, commands and scripted
// dialogs only: placa drawn on the grid, its conditions, material and title given, saved, and compared
// byte for byte with the example written by hand; a 2 x 2 mesh of every element type under the linear
// field T = x + 2y prescribed on its boundary, solved by the core and by the batch solver (every
// element type reproduces a linear field exactly, so the interior nodes must give x + 2y too); and a
// transient strip with a convection side and initial temperatures run through the solver.
// With PREQUORL_SAVED_DIR set, every file saved here is left there under its name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>
#include <sstream>

#include "ViewFixture.h"
#include "core/Assembly.h"
#include "core/FemThermal.h"
#include "core/tests/OpenProblem.h"
#include "platform/StringTable.h"
#include "platform/testing/GuiTest.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/model/tests/VindorRun.h"
#include "preprocessor/ui/EditBar.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/MaterialLibDlg.h"
#include "preprocessor/ui/MaterialNameDlg.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/PointFluxEditDlg.h"
#include "preprocessor/ui/PreQuorlCommands.h"
#include "preprocessor/ui/PrescribedTempDlg.h"
#include "preprocessor/ui/ProblemDataDlg.h"
#include "preprocessor/ui/ToolModes.h"
#include "preprocessor/ui/ViewMouse.h"

namespace {

using modeltest::KeepCopy;

std::string Number(double value) {
    std::ostringstream text;
    text.precision(17);
    text << value;
    return text.str();
}

class Road : public ViewFixture {
protected:
    void Begin() {
        ASSERT_TRUE(StartView());
        // Shown and laid out first, so that the view keeps its size through the dialogs' modal runs.
        frame->resize(800, 600);
        frame->show();
        guitest::Settle();
        view->OnInitialUpdate();
        // The grid at step 1, so that every click lands on a whole point.
        Command(prequorl::ID_VIEW_GRID);
        view->dGridStepX = view->dGridStepY = 1.0;
    }
    // The picture of the drawing, fitted to the view ("Redibujar") as the user would look at it.
    void Picture(const QString& name) {
        Command(prequorl::ID_VIEW_REDRAW);
        guitest::SavePng(view->RenderImage(), name);
    }
    // The element type chosen in the edit bar's list, as the user picks it.
    void ChooseType(unsigned nameId) {
        QComboBox* list = frame->EditBar()->ElementTypeList();
        const int index = list->findText(QString::fromStdString(platform::LoadString(nameId)));
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Enters a temperature tool (111 or 112) with value typed in the dialog that entering opens.
    void EnterTemperatureTool(unsigned command, double value) {
        if (view->Mode() == (command == prequorl::ID_TOOL_PRESCRIBED ? 111 : 112))
            Command(command);  // leave first: entering again asks for the value
        guitest::WhenModal([value](QWidget& modal) {
            auto& dlg = dynamic_cast<CPrescribedTempDlg&>(modal);
            dlg.SetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE, Number(value));
            dlg.SendCommand(platform::IDOK);
        });
        Command(command);
    }
    void Prescribe(double x, double y, double T) {
        EnterTemperatureTool(prequorl::ID_TOOL_PRESCRIBED, T);
        Click(x, y);
    }
    void DrawCell(unsigned type, double x0, double y0) {
        const double x1 = x0 + 1, y1 = y0 + 1;
        if (type == 19 || type == 20) {
            for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}}) Click(x, y);
            for (auto [x, y] : {std::pair{x0, y0}, {x1, y1}, {x0, y1}}) Click(x, y);
        } else {
            for (auto [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) Click(x, y);
        }
    }
    // Saved through "Guardar como" with the file chooser answering path.
    void SaveAs(const std::string& name) {
        chosen = (folder / name).string();
        ASSERT_TRUE(app->DocumentLayer().FileSaveAs());
        ASSERT_FALSE(doc->IsModified());
        KeepCopy(folder / name, name);
    }
};

using testprojects::ReadProblem;

}  // namespace

// placa's temperatures: nodes 1 and 4 held at 20, a flux of 5 at node 3, k = 1.5 in two triangles.
// The free system of nodes 2 and 3 (each triangle's conductivity matrix k/2 [[1,-1,0],[-1,2,-1],
// [0,-1,1]] on its right-angle corner) is 0.75 (2 T2 - T3) = 0.75 T1 and 0.75 (2 T3 - T2) = 0.75 T4 + 5,
// so T2 = 20 + 20/9 = 200/9 and T3 = 20 + 40/9 = 220/9.
TEST_F(Road, PlacaDrawnByClicksIsTheExampleByteForByte) {
    Begin();
    ChooseType(19);
    Command(prequorl::ID_TOOL_ELEMENT);
    DrawCell(19, 0, 0);
    ASSERT_EQ(doc->m_Elements.size(), 2u);
    ASSERT_EQ(doc->m_Nodes.size(), 4u);

    Prescribe(0, 0, 20.0);
    Click(0, 1);  // the tool keeps its value: node 4 gets 20 too
    Command(prequorl::ID_TOOL_POINT_FLUX);
    guitest::WhenModal([](QWidget& modal) {
        auto& dlg = dynamic_cast<CPointFluxEditDlg&>(modal);
        dlg.SetDlgItemText(CPointFluxEditDlg::IDC_FLUX, "5");
        dlg.SendCommand(platform::IDOK);
    });
    Click(1, 1);

    guitest::WhenModal([](QWidget& modal) {
        auto& lib = dynamic_cast<CMaterialLibDlg&>(modal);
        guitest::WhenModal([](QWidget& named) {
            auto& dlg = dynamic_cast<CMaterialNameDlg&>(named);
            dlg.SetDlgItemText(CMaterialNameDlg::IDC_NAME, "Acero");
            dlg.SendCommand(platform::IDOK);
        });
        lib.SendCommand(CMaterialLibDlg::IDC_RENAME);
        const char* values[] = {"1.5", "1.5", "0", "0", "0"};
        for (size_t k = 0; k < 5; ++k) lib.SetDlgItemText(CMaterialLibDlg::kValueIds[k], values[k]);
        lib.SendCommand(platform::IDOK);
    });
    Command(prequorl::ID_LIBRARY_MATERIAL);
    guitest::WhenModal([](QWidget& modal) {
        auto& dlg = dynamic_cast<CProblemDataDlg&>(modal);
        dlg.SetDlgItemText(CProblemDataDlg::IDC_TITLE, "Placa");
        dlg.SendCommand(platform::IDOK);
    });
    Command(prequorl::ID_EDIT_PROBLEM);
    Picture(QStringLiteral("prequorl_road_placa"));

    SaveAs("placa.tkq");
    EXPECT_EQ(Bytes(folder / "placa.tkq"), Example("placa.tkq"));
    EXPECT_TRUE(boxes.asked().empty());

    auto problem = ReadProblem(folder / "placa.tkq");
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    const double expected[] = {20.0, 200.0 / 9.0, 220.0 / 9.0, 20.0};
    for (int n = 1; n <= 4; ++n) EXPECT_NEAR(problem->vU(n), expected[n - 1], 1e-12) << "node " << n;
}

struct LinearCase {
    const char* file;
    unsigned nameId;  // the type's name in the edit bar's list
    size_t nodes;
};

class RoadLinear : public Road, public ::testing::WithParamInterface<LinearCase> {};

// Node counts of the 2 x 2 cells over [0,2] x [0,2]: 3 x 3 corners; 5 x 5 with the midside nodes of
// TRI6 (its diagonals' midpoints included) and QU9 (cell centres); QU8 has no cell centres: 25 - 4.
const LinearCase kLinearCases[] = {
    {"linear_tri3.tkq", 19, 9}, {"linear_tri6.tkq", 20, 25}, {"linear_qu4.tkq", 53, 9},
    {"linear_qu8.tkq", 54, 21}, {"linear_qu9.tkq", 55, 25},
};

TEST_P(RoadLinear, BoundaryValuesOfALinearFieldGiveItInside) {
    const LinearCase& c = GetParam();
    Begin();
    ChooseType(c.nameId);
    Command(prequorl::ID_TOOL_ELEMENT);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) DrawCell(c.nameId, i, j);
    ASSERT_EQ(doc->m_Nodes.size(), c.nodes);
    // Every boundary node prescribed with x + 2y through mode 111, each value typed on entering.
    std::vector<std::tuple<double, double, int>> boundary;
    for (const auto& node : doc->m_Nodes)
        if (node->m_dX == 0.0 || node->m_dX == 2.0 || node->m_dY == 0.0 || node->m_dY == 2.0)
            boundary.emplace_back(node->m_dX, node->m_dY, node->m_nNumber);
    for (auto [x, y, number] : boundary) Prescribe(x, y, x + 2 * y);
    Picture(QString("prequorl_road_") + QString(c.file).chopped(4));
    SaveAs(c.file);

    std::map<int, std::pair<double, double>> at;
    for (const auto& node : doc->m_Nodes) {
        at[node->m_nNumber] = {node->m_dX, node->m_dY};
        if (node->m_bPrescribed) {
            EXPECT_EQ(node->m_dPrescribedTemperature, node->m_dX + 2 * node->m_dY);
        }
    }
    auto problem = ReadProblem(folder / c.file);
    ASSERT_EQ(problem->nError, 0) << problem->GetErrorText().Text();
    ASSERT_EQ(problem->nNodes, static_cast<int>(c.nodes));
    CSteadySystem system;
    ASSERT_TRUE(SolveSteady(*problem, system));
    for (const auto& [number, xy] : at)
        EXPECT_NEAR(problem->vU(number), xy.first + 2 * xy.second, 1e-12) << "node " << number;

#ifdef QUORL_VINDOR
    ASSERT_EQ(modeltest::RunVindor(folder, c.file), 0) << Bytes(folder / "vindor.stderr");
    const std::string base = std::string(c.file).substr(0, std::string(c.file).size() - 4);
    const std::vector<double> T =
        modeltest::ListedValues(folder / (base + ".out"), "NODO  TEMPERATURA", static_cast<int>(c.nodes));
    ASSERT_EQ(T.size(), c.nodes);
    // Single precision, listed with six significant digits; values up to 6.
    for (const auto& [number, xy] : at)
        EXPECT_NEAR(T[static_cast<size_t>(number - 1)], xy.first + 2 * xy.second, 1e-4) << "node " << number;
#endif
}

INSTANTIATE_TEST_SUITE_P(Road, RoadLinear, ::testing::ValuesIn(kLinearCases), [](const auto& info) {
    const std::string file(info.param.file);
    return file.substr(7, file.find('.') - 7);
});

// A QU4 strip of three cells over [0,3] x [0,1], held at 100 on its left side, a convection side on
// its right end, transient; initial temperatures given to two nodes and saved, then to every node and
// saved again. Both files run through the solver; the second lists each node's own initial value.
TEST_F(Road, TransientStripWithConvectionRunsThroughTheSolver) {
    Begin();
    ChooseType(53);
    Command(prequorl::ID_TOOL_ELEMENT);
    for (int i = 0; i < 3; ++i) DrawCell(53, i, 0);
    ASSERT_EQ(doc->m_Elements.size(), 3u);
    guitest::WhenModal([](QWidget& modal) {
        auto& dlg = dynamic_cast<CProblemDataDlg&>(modal);
        dlg.SetDlgItemText(CProblemDataDlg::IDC_TITLE, "Tira");
        dlg.DlgItem<QComboBox>(CProblemDataDlg::IDC_TYPE)->setCurrentIndex(1);
        dlg.SendCommand(CProblemDataDlg::IDC_TYPE, platform::Notify::SelChange);
        dlg.SetDlgItemText(CProblemDataDlg::IDC_STEPS, "3");
        dlg.SetDlgItemText(CProblemDataDlg::IDC_INCREMENT, "0.1");
        dlg.SetDlgItemText(CProblemDataDlg::IDC_ALPHA, "1");
        dlg.SetDlgItemText(CProblemDataDlg::IDC_INITIAL, "5");
        dlg.SendCommand(platform::IDOK);
    });
    Command(prequorl::ID_EDIT_PROBLEM);
    ASSERT_EQ(doc->m_Problem.m_nType, 1);
    Prescribe(0, 0, 100.0);
    Click(0, 1);
    // The convection side: a click just outside the right end's middle, in its side band.
    Command(prequorl::ID_TOOL_CONVECTION);
    const QPoint end = Px(3, 0.5) + QPoint(3, 0);
    view->Mouse().OnLButtonDown(end);
    ASSERT_EQ(doc->m_ConvectionSides.size(), 1u);
    EXPECT_EQ(doc->m_ConvectionSides.front()->m_nNumber, 1);

    EnterTemperatureTool(prequorl::ID_TOOL_INITIAL, 10.0);
    Click(1, 0);
    Click(2, 1);
    SaveAs("strip_some.tkq");
    for (const auto& node : doc->m_Nodes) {
        EnterTemperatureTool(prequorl::ID_TOOL_INITIAL, 20.0 + node->m_nNumber);
        if (node->HasInitialTemperature()) {
            // A node with one opens the dialog on its value: the typed value replaces it.
            const double value = 20.0 + node->m_nNumber;
            guitest::WhenModal([value](QWidget& modal) {
                auto& dlg = dynamic_cast<CPrescribedTempDlg&>(modal);
                dlg.SetDlgItemText(CPrescribedTempDlg::IDC_TEMPERATURE, Number(value));
                dlg.SendCommand(platform::IDOK);
            });
        }
        Click(node->m_dX, node->m_dY);
    }
    for (const auto& node : doc->m_Nodes) EXPECT_EQ(node->m_dInitialTemperature, 20.0 + node->m_nNumber);
    Picture(QStringLiteral("prequorl_road_strip"));
    SaveAs("strip_all.tkq");
    EXPECT_TRUE(boxes.asked().empty());

#ifdef QUORL_VINDOR
    ASSERT_EQ(modeltest::RunVindor(folder, "strip_some.tkq"), 0) << Bytes(folder / "vindor.stderr");
    ASSERT_EQ(modeltest::RunVindor(folder, "strip_all.tkq"), 0) << Bytes(folder / "vindor.stderr");
    const std::vector<double> T0 = modeltest::ListedValues(folder / "strip_all.out", "NODO   TEMP.o", 8);
    ASSERT_EQ(T0.size(), 8u);
    for (int n = 1; n <= 8; ++n) EXPECT_NEAR(T0[static_cast<size_t>(n - 1)], 20.0 + n, 1e-4) << "node " << n;
#endif
}
