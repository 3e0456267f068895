// The mesh views through the running program: the value dialog that every on-screen question uses,
// the geometry and labels dialogs of the menu bar, the materials and information panels, the colour
// command, and the rendered pictures of the examples. placa.dat is the unit square cut along its
// diagonal, both triangles of material 1; the fitted window (-0.05, -0.05)-(1.05, 1.05).
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

#include "core/FemThermal.h"
#include "platform/qt/TemplateDialog.h"
#include "postprocessor/graphics/PlotLayer.h"
#include "postprocessor/ui/GeometryDlg.h"
#include "postprocessor/ui/ValueInputDlg.h"
#include "postprocessor/ui/ViewerPanels.h"
#include "postprocessor/ui/tests/PostQuorlRunFixture.h"

namespace {

using namespace posttest;

platform::TemplateDialog& Dialog(QWidget& modal) { return static_cast<platform::TemplateDialog&>(modal); }

// The colour of world point (x, y) of placa's window in the view's back buffer.
QColor PlacaPixel(float x, float y) {
    const QImage& image = MswinBackBufferImage();
    const int side = std::min(image.width(), image.height());
    const double px = (x + 0.05) / 1.1 * (side - 1);
    const double row = (image.height() - 1) - (y + 0.05) / 1.1 * (side - 1);
    return image.pixelColor(static_cast<int>(std::lround(px)), static_cast<int>(std::lround(row)));
}

TEST_F(PostQuorlRun, ValueDialogKeepsItsPlaceAcrossRunsAndCancelGivesNothing) {
    Start({});
    AwaitTopMenu();
    Then([this] {
        guitest::WhenModal([](QWidget& modal) {
            auto& dialog = Dialog(modal);
            EXPECT_EQ(dialog.GetDlgItemText(CValueInputDlg::IDC_PROMPT), "Nº de prueba:");
            guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_value_input"));
            // Over-long answers are refused with the framework's message.
            dialog.SetDlgItemText(CValueInputDlg::IDC_VALUE, std::string(300, '7'));
            dialog.SendCommand(platform::IDOK);
            EXPECT_TRUE(dialog.isVisible());
            dialog.move(100, 120);
            dialog.SetDlgItemText(CValueInputDlg::IDC_VALUE, "7");
            dialog.SendCommand(platform::IDOK);
        });
        std::string answer;
        SetInputPrompt("Nº de prueba:");
        EXPECT_TRUE(AskInputValue());
        EXPECT_EQ(GetInputValue(answer), 1);
        EXPECT_EQ(answer, "7");
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, "No introduzca más de 255 caracteres.");
        EXPECT_EQ(app->m_ptInputDlg.x, 100);
        EXPECT_EQ(app->m_ptInputDlg.y, 120);
        guitest::WhenModal([](QWidget& modal) {
            EXPECT_EQ(modal.frameGeometry().topLeft(), QPoint(100, 120));
            Dialog(modal).SetDlgItemText(CValueInputDlg::IDC_VALUE, "8");
            Dialog(modal).SendCommand(platform::IDCANCEL);
        });
        EXPECT_FALSE(AskInputValue());
        EXPECT_EQ(GetInputValue(answer), 0);
    });
    Click(3);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(settings.GetInt("DialogBox\\InputX", 0), 100);
    EXPECT_EQ(settings.GetInt("DialogBox\\InputY", 0), 120);
}

TEST_F(PostQuorlRun, MaterialFromTheMenuPaintsRedAndShowsItsPanel) {
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    EnterGeometryMenu();
    Then([] {
        guitest::WhenModal([](QWidget& modal) {
            EXPECT_EQ(Dialog(modal).GetDlgItemText(CValueInputDlg::IDC_PROMPT),
                      "Que material desea visualizar ? ( -1 Todos)");
            Dialog(modal).SetDlgItemText(CValueInputDlg::IDC_VALUE, "-1");
            Dialog(modal).SendCommand(platform::IDOK);
        });
    });
    Click(1);  // "Material"
    Wait(2);
    Then([this] {
        EXPECT_EQ(PlacaPixel(0.75f, 0.25f), QColor(255, 0, 0));
        EXPECT_EQ(PlacaPixel(0.25f, 0.75f), QColor(255, 0, 0));
        CMaterialsPanel& panel = Frame().MaterialsPanel();
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(panel.Texts(), std::vector<std::string>{"Mat. 1"});
        guitest::SavePng(panel.Image(), QStringLiteral("postquorl_materials_panel"));
        guitest::SavePng(guitest::Render(Frame()), QStringLiteral("postquorl_placa_materials"));
        // Closing the panel clears the switch; the menu command brings it back.
        panel.reject();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(Frame().m_bMaterialsPanelOn, 0);
        RedrawCurrent();
        EXPECT_FALSE(panel.isVisible());
        Frame().Commands().Execute(CMainFrame::ID_VIEW_MATERIALS);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(Frame().m_bMaterialsPanelOn, 1);
        // At its first showing it stood at the top-right corner of the view.
        QWidget* view = Frame().View();
        EXPECT_EQ(panel.frameGeometry().right(), view->mapToGlobal(QPoint(view->width() - 1, 0)).x());
        EXPECT_EQ(panel.frameGeometry().top(), view->mapToGlobal(QPoint(0, 0)).y());
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, GeometryDialogRefusesBadMaterialsAndDrawsAll) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        guitest::WhenModal([this](QWidget& modal) {
            auto& dialog = Dialog(modal);
            dialog.CheckDlgButton(CGeometryDlg::IDC_SHOW_MATERIALS, 1);
            dialog.SendCommand(CGeometryDlg::IDC_SHOW_MATERIALS);
            dialog.CheckRadioButton(CGeometryDlg::IDC_ALL, CGeometryDlg::IDC_SELECTION,
                                    CGeometryDlg::IDC_SELECTION);
            dialog.SendCommand(CGeometryDlg::IDC_SELECTION);
            dialog.SetDlgItemText(CGeometryDlg::IDC_MATERIAL, "abc");
            dialog.SendCommand(platform::IDOK);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.GetDlgItemText(CGeometryDlg::IDC_MATERIAL), "");
            dialog.SetDlgItemText(CGeometryDlg::IDC_MATERIAL, "9");
            dialog.SendCommand(platform::IDOK);
            EXPECT_TRUE(dialog.isVisible());
            guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_geometry_dialog"));
            dialog.CheckRadioButton(CGeometryDlg::IDC_ALL, CGeometryDlg::IDC_SELECTION,
                                    CGeometryDlg::IDC_ALL);
            dialog.SendCommand(CGeometryDlg::IDC_ALL);
            dialog.SendCommand(platform::IDOK);
            ASSERT_EQ(boxes.asked().size(), 2u);
            EXPECT_EQ(boxes.asked()[0].text, "Entrada errónea para el material seleccionado");
            EXPECT_EQ(boxes.asked()[1].text, "El material: 9 no existe");
        });
        Frame().Commands().UpdateAll();
        ASSERT_TRUE(Frame().Commands().Action(32771)->isEnabled());
        Frame().Commands().Execute(32771);
        EXPECT_EQ(theModel->plotKind, 0);
        EXPECT_EQ(theModel->shownMaterial, 255);
        EXPECT_EQ(PlacaPixel(0.75f, 0.25f), QColor(255, 0, 0));
        // OK with nothing changed runs no display command.
        GeometryOptions before, now;
        GetGeometryOptions(before);
        now = before;
        EXPECT_FALSE(GeometryOptionsChanged(before, now));
        EXPECT_EQ(before.material, 255);
        EXPECT_EQ(before.showMaterials, 1);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, LabelsDialogShowsAndHidesLabels) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        guitest::WhenModal([](QWidget& modal) {
            auto& dialog = Dialog(modal);
            EXPECT_EQ(dialog.IsDlgButtonChecked(CLabelsDlg::IDC_USE_LABELS), 1);
            EXPECT_EQ(dialog.IsDlgButtonChecked(CLabelsDlg::IDC_NODES), 1);
            dialog.CheckRadioButton(CLabelsDlg::IDC_NODES, CLabelsDlg::IDC_GAUSS, CLabelsDlg::IDC_BOTH);
            guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_labels_dialog"));
            dialog.SendCommand(platform::IDOK);
        });
        Frame().Commands().Execute(32775);
        EXPECT_EQ(theModel->labelMode, 3);
        guitest::SavePng(guitest::Render(Frame()), QStringLiteral("postquorl_placa_labels"));
        guitest::WhenModal([](QWidget& modal) {
            auto& dialog = Dialog(modal);
            dialog.CheckDlgButton(CLabelsDlg::IDC_USE_LABELS, 0);
            dialog.SendCommand(CLabelsDlg::IDC_USE_LABELS);
            EXPECT_FALSE(dialog.GetDlgItem(CLabelsDlg::IDC_NODES)->isEnabled());
            dialog.SendCommand(platform::IDOK);
        });
        Frame().Commands().Execute(32775);
        EXPECT_EQ(theModel->labelMode, kNone);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, InformationPanelReadsTheModelAndItsCloseBoxGoesToPostprocess) {
    Start({Placa()});
    AwaitTopMenu();
    Click(1);
    AwaitLabels(kMenu1);
    Click(10);  // "Opciones"
    AwaitLabels({"Nº de Colores", "Número de líneas", "Intervalos fijos", "Mostrar Info.", "Atrás"});
    Click(3);
    AwaitLabels(kMenu1);
    Then([this] {
        CInfoPanel& panel = Frame().InfoPanel();
        EXPECT_TRUE(panel.isVisible());
        const std::vector<std::string> lines = panel.Texts();
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0], "Archivo: '" + theModel->fileName + "'.");
        EXPECT_NE(lines[0].find("placa.dat"), std::string::npos);
        EXPECT_EQ(lines[1], "4 Puntos y 2 Elementos");
        EXPECT_EQ(lines[2], "3 Nodos por Elemento");
        EXPECT_EQ(lines[3], "1 Puntos de Gauss por elemento");
        EXPECT_EQ(lines[4], "Analisis en activo: 'Analisis temporal'.");
        EXPECT_EQ(lines[5], "Paso de carga en activo: '1'.");
        guitest::SavePng(panel.Image(), QStringLiteral("postquorl_info_panel"));
        // At its first showing it stood at the bottom-left corner of the view.
        QWidget* view = Frame().View();
        EXPECT_EQ(panel.frameGeometry().left(), view->mapToGlobal(QPoint(0, 0)).x());
        EXPECT_EQ(panel.frameGeometry().bottom(), view->mapToGlobal(QPoint(0, view->height() - 1)).y());
        EXPECT_EQ(theScreenMenus[12]->Item(3).text.value_or(""), "Ocultar Info.");
    });
    // The close box: the panel hides, the item reads "Mostrar Info." again, and menu 1 is current.
    Then([this] {
        // The close runs "Postproceso" as a nested menu: its loop takes the next steps, and "Atrás"
        // ends it.
        script.push_front([] {});
        script.push_front([this] { Frame().ButtonBarButton(11)->click(); });
        script.push_front([] {});
        script.push_front([this] {
            EXPECT_FALSE(Frame().InfoPanel().isVisible());
            EXPECT_EQ(theScreenMenus[12]->Item(3).text.value_or(""), "Mostrar Info.");
            EXPECT_EQ(Labels(), kMenu1);
        });
        Frame().InfoPanel().reject();
    });
    Quit();
    EXPECT_EQ(Run(), 0);
}

TEST_F(PostQuorlRun, ColourCommandChangesTheBackgroundAndItIsSaved) {
    Start({Placa()});
    AwaitTopMenu();
    Then([this] {
        Frame().View()->chooseColour = [](QColor) { return QColor(10, 200, 30); };
        Frame().Commands().Execute(32777);
    });
    Wait(2);
    Then([this] {
        EXPECT_EQ(PlacaPixel(0.75f, 0.9f), QColor(10, 200, 30));
        bool asked = false;
        Frame().View()->chooseFont = [&asked](QFont& font) {
            asked = true;
            font.setPixelSize(20);
            return true;
        };
        Frame().Commands().Execute(32778);
        EXPECT_TRUE(asked);
        FontDescription now;
        MswinGetSmallFont(now);
        EXPECT_EQ(std::abs(now.height), 20);
    });
    Quit();
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(settings.GetInt("ColorWindow\\Red", 0), 10);
    EXPECT_EQ(settings.GetInt("ColorWindow\\Green", 0), 200);
    EXPECT_EQ(settings.GetInt("ColorWindow\\Blue", 0), 30);
}

// Pixels of the view's drawing whose lightness differs from the background's by more than 100 of
// 255: the lines that a student can see on it.
int LinePixels(const QImage& image, const QColor& background) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(image.pixelColor(x, y).lightness() - background.lightness()) > 100)
                ++count;
    return count;
}

// The mesh and its outline, drawn in black, stand out on whatever background the student chose: on
// a dark one (navy's lightness is 64, black's 0, so black lines would differ by 64 at most) they are
// drawn white on the screen.
TEST_F(PostQuorlRun, MeshLinesStandOutOnDarkAndLightBackgrounds) {
    const QColor kBackgrounds[] = {QColor(0, 0, 128), QColor(0, 0, 0), QColor(255, 255, 255),
                                   QColor(192, 192, 192)};
    for (const QColor& background : kBackgrounds) {
        SCOPED_TRACE(background.name().toStdString());
        StoreBackground(background.red(), background.green(), background.blue());
        Start({Placa()});
        AwaitTopMenu();
        Click(1);
        AwaitLabels(kMenu1);
        EnterGeometryMenu();
        Click(0);  // "Malla"
        Wait(2);
        Then([&] {
            const QImage image = MswinBackBufferImage();
            guitest::SavePng(image, QStringLiteral("postquorl_mesh_on_%1").arg(background.name().mid(1)));
            EXPECT_EQ(PlacaPixel(1.04f, 1.04f), background) << "the drawing's background";
            // The outline of the unit square and its diagonal: about 5.3 times the side of the fitted
            // square (1/1.1 of the drawing's side) in one-pixel lines.
            const int side = std::min(image.width(), image.height());
            EXPECT_GT(LinePixels(image, background), 4 * side);
        });
        Quit();
        EXPECT_EQ(Run(), 0);
        Stop();
    }
}

}  // namespace
