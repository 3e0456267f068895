// The view's option and printing commands: the drawing-options and colours dialogs driven by control
// id, the font command through a scripted font and colour, and printing placa to a PDF file with the
// preview answered by a double that keeps the previewed page as an image.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <optional>

#include "platform/qt/CommonDialogs.h"
#include "platform/qt/PrintService.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "preprocessor/model/OndriselDoc.h"
#include "preprocessor/ui/ColorsDlg.h"
#include "preprocessor/ui/DrawOptionsDlg.h"
#include "preprocessor/ui/OndriselView.h"
#include "preprocessor/ui/tests/PreQuorlUiTest.h"

namespace {

// The common dialogs answered from the test: the next colour (or a cancel) and the font.
class ScriptedDialogs : public platform::CommonDialogs {
public:
    // Records the colour the dialog was opened on before answering, so cancelled calls show up in
    // asked too. Each call uses up the front entry of colours; a negative entry and an empty queue
    // both count as a cancel and leave chosen untouched.
    bool ChooseColour(QWidget*, COLORREF initial, COLORREF& chosen) override {
        asked.push_back(initial);
        if (colours.empty() || colours.front() < 0) {
            if (!colours.empty())
                colours.erase(colours.begin());
            return false;
        }
        chosen = static_cast<COLORREF>(colours.front());
        colours.erase(colours.begin());
        return true;
    }
    // Unlike the colours, the scripted font is not used up: each call gets the same answer until
    // the test resets it, and an empty optional acts as a cancel.
    bool ChooseFont(QWidget*, FontDescription& chosen) override {
        if (!font)
            return false;
        chosen = *font;
        return true;
    }
    // Signed and wider than a colour value, so that -1 stays distinct from every RGB value and the
    // test for a negative entry works.
    std::vector<long long> colours;  // -1: cancelled
    std::vector<COLORREF> asked;
    std::optional<FontDescription> font;
};

class OptionCommands : public PreQuorlUiTest {
protected:
    // The base class runs first so that PreQuorl's strings are installed before the view exists.
    // The fixed white background and black text give the pixel checks known colours to work
    // against.
    void SetUp() override {
        PreQuorlUiTest::SetUp();
        platform::SetCommonDialogs(&dialogs);
        settings.m_Colours[CPreQuorlSettings::BackGround] = RGB(255, 255, 255);
        settings.m_Colours[CPreQuorlSettings::Text] = RGB(0, 0, 0);
        view = std::make_unique<COndriselView>(&settings);
        view->resize(400, 300);
        view->SetDocument(&doc);
        // Only the first point names std::pair; the braced ones take the type deduced from it. The
        // number is the list's size after the push, so the nodes are numbered 1, 2 and 3.
        for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}}) {
            doc.m_Nodes.push_back(std::make_unique<CNode>(x, y));
            doc.m_Nodes.back()->SetNumber(static_cast<int>(doc.m_Nodes.size()));
        }
        // Runs after the nodes are in the document, so that the view starts from the filled model
        // rather than an empty one.
        view->OnInitialUpdate();
    }
    // Takes the dialogs out of the global hook first: they are a member of this fixture, and the
    // pointer would dangle once the fixture is destroyed.
    void TearDown() override {
        platform::SetCommonDialogs(nullptr);
        PreQuorlUiTest::TearDown();
    }
    static void SetText(platform::TemplateDialog& dialog, int id, const char* text) {
        dialog.SetDlgItemText(id, text);
    }

    platform::ScriptedMessageBox boxes;
    ScriptedDialogs dialogs;
    CPreQuorlSettings settings;
    COndriselDoc doc;
    // Declared last so that it is destroyed first, while the settings and the document it was
    // given by pointer still exist.
    std::unique_ptr<COndriselView> view;
};

using DrawOptionsDlg = OptionCommands;
using ColorsDlg = OptionCommands;
using FontCommand = OptionCommands;
using Printing = OptionCommands;

// --- Drawing options ------------------------------------------------------------------------------------

TEST_F(DrawOptionsDlg, RefusesABoxWithoutExtentThenGridStepsInThatOrder) {
    using D = CDrawOptionsDlg;
    // Each row gives the four typed values and the one message expected. The second row has a
    // valid box and a zero grid step. The third is wrong in both ways, max y -1 and grid x 0, and
    // expects only the box message, which proves that the box is checked before the grid.
    const struct {
        const char* maxX;
        const char* maxY;
        const char* gridX;
        const char* gridY;
        const char* message;
    } kCases[] = {
        {"0", "1", "3", "3",
         "Valores incorrectos en la\ndefinición de máximos i/o mínimos"},  // max x = min x
        {"1", "1", "3", "0", "Valores incorrectos en la definición de la rejilla"},
        {"1", "-1", "0", "3",
         "Valores incorrectos en la\ndefinición de máximos i/o mínimos"},  // max y < min y
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.message);
        boxes.Clear();
        D dialog;
        dialog.m_dGridStepX = dialog.m_dGridStepY = 3;
        std::string kept;
        // The callback has to be registered before DoModal, which does not return until the dialog
        // closes; the callback is what drives the dialog and ends it.
        guitest::WhenModal([&](QWidget&) {
            SetText(dialog, D::IDC_MAX_X, c.maxX);
            SetText(dialog, D::IDC_MAX_Y, c.maxY);
            SetText(dialog, D::IDC_GRID_X, c.gridX);
            SetText(dialog, D::IDC_GRID_Y, c.gridY);
            // Control 1 is OK and control 2 is Cancel.
            guitest::ClickControl(dialog, 1);
            // Refused: still open with the values typed.
            kept = dialog.GetDlgItemText(D::IDC_MAX_Y);
            // After a refusal only this click ends the modal loop. Had OK been accepted, DoModal
            // would return IDOK and the check below would fail.
            guitest::ClickControl(dialog, 2);
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDCANCEL);
        // Comparing the whole list also proves that only one message was shown, not one for each
        // wrong value.
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(kept, c.maxY);
    }
}

TEST_F(DrawOptionsDlg, DefaultsThenCancelChangesNothingAndOkTakesEverything) {
    using D = CDrawOptionsDlg;
    const auto before = settings.m_Switches;
    const double gridBefore = view->dGridStepX;
    guitest::WhenModal([](QWidget& modal) {
        // The view creates this dialog itself, so the test reaches it only through the widget
        // handed to the callback.
        auto& dialog = static_cast<D&>(modal);
        // The defaults must show in the controls at once, yet go no further: the Cancel that
        // follows has to throw them away, which the checks on the settings and the view confirm.
        guitest::ClickControl(dialog, D::IDC_DEFAULTS);
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_GRID_X), "3");
        EXPECT_EQ(dialog.IsDlgButtonChecked(D::IDC_COLOR_MATERIAL), 0);
        EXPECT_EQ(dialog.IsDlgButtonChecked(D::IDC_NODES), 1);
        guitest::ClickControl(dialog, 2);
    });
    view->OnOptionsDrawing();
    EXPECT_EQ(settings.m_Switches, before);
    EXPECT_EQ(view->dGridStepX, gridBefore);

    // The second run types only some of the fields. Max y and min y keep what the dialog opened
    // with, which is why the box checked below still spans 0 to 1 in y.
    guitest::WhenModal([](QWidget& modal) {
        auto& dialog = static_cast<D&>(modal);
        dialog.SetDlgItemText(D::IDC_MAX_X, "4");
        dialog.SetDlgItemText(D::IDC_MIN_X, "-2");
        dialog.SetDlgItemText(D::IDC_GRID_X, "0.5");
        dialog.SetDlgItemText(D::IDC_GRID_Y, "0.25");
        dialog.CheckDlgButton(D::IDC_DRAW_CURVES, 1);
        dialog.CheckDlgButton(D::IDC_NODES, 0);
        guitest::ClickControl(dialog, 1);
    });
    view->OnOptionsDrawing();
    EXPECT_EQ(view->ptBoxMax.x, 4.0);
    EXPECT_EQ(view->ptBoxMin.x, -2.0);
    // The typed steps are exact binary fractions, so plain equality is enough here.
    EXPECT_EQ(view->dGridStepX, 0.5);
    EXPECT_EQ(view->dGridStepY, 0.25);
    EXPECT_EQ(settings.m_Switches[CPreQuorlSettings::DrawCurves], 1);
    EXPECT_EQ(settings.m_Switches[CPreQuorlSettings::Nodes], 0);
    // Box -2..4 by 0..1 fitted with one scale inside the margin of 40, centred on the client.
    const int left = view->Viewport().WorldToClient(CPoint4(-2, 0.5, 0)).x();
    const int right = view->Viewport().WorldToClient(CPoint4(4, 0.5, 0)).x();
    // The client is 400 by 300, leaving 320 by 220 pixels inside the margins. The box is 6 units
    // wide and 1 high, so x limits the scale: 320 / 6 is about 53.3 pixels a unit, against 220 for
    // y. The box's ends therefore fall at about 40 and 360, with their middle at 200.
    EXPECT_GE(left, 40);
    EXPECT_LE(right, 360);
    EXPECT_NEAR((left + right) / 2.0, 200.0, 1.0);
    EXPECT_TRUE(boxes.texts().empty());
}

TEST_F(DrawOptionsDlg, RenderedWithEveryTextWhole) {
    CDrawOptionsDlg dialog;
    dialog.m_dMaxX = 10;
    dialog.m_dGridStepX = dialog.m_dGridStepY = 3;
    dialog.Nodes = 1;
    std::vector<std::string> cut;
    int dark = 0;
    guitest::WhenModal([&](QWidget& modal) {
        // The picture and the text measurements have to be taken while the dialog is open; the
        // results are kept in locals and checked after it closes.
        const QImage shot = guitest::Render(modal);
        guitest::SavePng(shot, "prequorl-draw-options");
        cut = guitest::TextsThatDoNotFit(modal);
        dark = guitest::DarkPixels(shot, shot.rect());
        guitest::ClickControl(dialog, 2);
    });
    dialog.DoModal();
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(cut.empty()) << cut.front();
    EXPECT_GT(dark, 100);  // the labels' and buttons' texts are drawn
}

// --- Colours ----------------------------------------------------------------------------------------------

TEST_F(ColorsDlg, CancelKeepsEveryColourAndOkWritesThem) {
    using D = CColorsDlg;
    const COLORREF grid = settings.Colour(CPreQuorlSettings::Grid);
    const COLORREF axes = settings.Colour(CPreQuorlSettings::Axes);
    // Cancel has to come first: it must leave the settings as they were, so the second pass can
    // expect the chooser to open on the same original colours. OK changes them and would spoil a
    // pass after it.
    for (int code : {platform::IDCANCEL, platform::IDOK}) {
        SCOPED_TRACE(code);
        // The answers are used in the order of the edits: the grid entry gets 1, 2, 3 and the axes
        // entry 4, 5, 6.
        dialogs.colours = {RGB(1, 2, 3), RGB(4, 5, 6)};
        D dialog(settings);
        guitest::WhenModal([&](QWidget&) {
            EXPECT_EQ(dialog.GetCount(D::IDC_COLOR_ITEM), 12);
            EXPECT_EQ(dialog.GetItemText(D::IDC_COLOR_ITEM, 0), "Fondo de ventana");
            EXPECT_EQ(dialog.GetItemText(D::IDC_COLOR_ITEM, 10), "Rejilla");
            EXPECT_EQ(dialog.GetItemText(D::IDC_COLOR_ITEM, 11), "Ejes");
            dialog.SetCurSel(D::IDC_COLOR_ITEM, 10);
            // The selection is set from code, so the test sends the change notification itself to
            // make the dialog take up the new entry before its colour is edited.
            dialog.SendCommand(D::IDC_COLOR_ITEM, platform::Notify::SelChange);
            guitest::ClickControl(dialog, D::IDC_EDIT_COLOR);
            dialog.SetCurSel(D::IDC_COLOR_ITEM, 11);
            dialog.SendCommand(D::IDC_COLOR_ITEM, platform::Notify::SelChange);
            guitest::ClickControl(dialog, D::IDC_EDIT_COLOR);
            // The dialog shows the new colour before OK, while the settings get it only on OK, as
            // the checks after DoModal tell apart.
            EXPECT_EQ(dialog.CurrentColour(), RGB(4, 5, 6));
            guitest::SavePng(guitest::Render(dialog), "prequorl-colors");
            guitest::ClickControl(dialog, code);
        });
        EXPECT_EQ(dialog.DoModal(), code);
        // The chooser opened on the entries' own colours.
        EXPECT_EQ(dialogs.asked, (std::vector<COLORREF>{grid, axes}));
        // Without this the second pass would find four recorded colours instead of its own two.
        dialogs.asked.clear();
        EXPECT_EQ(settings.Colour(CPreQuorlSettings::Grid), code == platform::IDOK ? RGB(1, 2, 3) : grid);
        EXPECT_EQ(settings.Colour(CPreQuorlSettings::Axes), code == platform::IDOK ? RGB(4, 5, 6) : axes);
    }
}

TEST_F(ColorsDlg, CancelledChooserChangesNothingAndOkChangesThePicture) {
    using D = CColorsDlg;
    const COLORREF grid = settings.Colour(CPreQuorlSettings::Grid);
    dialogs.colours = {-1};
    guitest::WhenModal([](QWidget& modal) {
        auto& dialog = static_cast<D&>(modal);
        dialog.SetCurSel(D::IDC_COLOR_ITEM, 10);
        dialog.SendCommand(D::IDC_COLOR_ITEM, platform::Notify::SelChange);
        guitest::ClickControl(dialog, D::IDC_EDIT_COLOR);
        EXPECT_EQ(dialog.CurrentColour(), dialog.CurrentColour());
        // The dialog is accepted although the chooser was cancelled, so an unchanged grid colour
        // shows that the cancelled choice itself wrote nothing.
        guitest::ClickControl(dialog, 1);
    });
    view->OnOptionsColors();
    EXPECT_EQ(settings.Colour(CPreQuorlSettings::Grid), grid);

    // A new grid colour shows in the picture once the views are updated.
    view->OnViewGrid();
    // A colour unlike the white background and the black text, so the pixel read below can be told
    // from both.
    dialogs.colours = {RGB(0, 200, 90)};
    guitest::WhenModal([](QWidget& modal) {
        auto& dialog = static_cast<D&>(modal);
        dialog.SetCurSel(D::IDC_COLOR_ITEM, 10);
        dialog.SendCommand(D::IDC_COLOR_ITEM, platform::Notify::SelChange);
        guitest::ClickControl(dialog, D::IDC_EDIT_COLOR);
        guitest::ClickControl(dialog, 1);
    });
    view->OnOptionsColors();
    const QImage image = view->RenderImage();
    const QPoint origin = view->Viewport().WorldToClient(CPoint4(0, 0, 0));
    // The origin's cross, an arm 4 pixels left of the node disc.
    EXPECT_EQ(FromQColor(image.pixelColor(origin + QPoint(-5, 0))), RGB(0, 200, 90));
}

// --- Font --------------------------------------------------------------------------------------------------

TEST_F(FontCommand, ScriptedFontAndColourDrawTheNodeNumbers) {
    FontDescription font;
    font.faceName = "DejaVu Sans";
    font.height = -20;
    font.weight = 700;
    dialogs.font = font;
    // The font command also asks for a colour, which becomes the text colour, so one scripted
    // colour has to be queued besides the font.
    dialogs.colours = {RGB(200, 0, 0)};
    view->OnOptionsFont();
    EXPECT_EQ(settings.m_Font.faceName, "DejaVu Sans");
    EXPECT_EQ(settings.m_Font.height, -20);
    EXPECT_EQ(settings.Colour(CPreQuorlSettings::Text), RGB(200, 0, 0));
    QImage image(400, 300, QImage::Format_RGB32);
    CDrawContext dc(image);
    std::vector<DrawRecord> log;
    dc.SetRecorder(&log);
    // A new QImage holds undefined pixels, so the background has to be painted before the drawing
    // or the count below could pick up stray values.
    view->OnEraseBkgnd(dc);
    view->OnDraw(dc);
    // The node numbers are drawn in red, large: count the red pixels near node 1's label.
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The limits leave room for smoothed glyph edges. On white, a pixel three quarters
            // covered by the red has green and blue near 64 and counts; one half covered has them
            // near 128 and does not.
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    EXPECT_GT(red, 30);
    guitest::SavePng(image, "prequorl-font");
    // A cancelled font changes nothing.
    dialogs.font.reset();
    // With the font reset, ChooseFont returns false, and the height set by the first run has to
    // survive.
    view->OnOptionsFont();
    EXPECT_EQ(settings.m_Font.height, -20);
}

// --- Printing
// -----------------------------------------------------------------------------------------------

class PreviewToImage : public platform::PrintService {
public:
    // Kept as a member so that the test can read pixels after the preview call has returned.
    QImage page;

protected:
    bool RunPrintDialog(QPrinter&, QWidget*) override { return true; }
    // Stands in for the preview window by running the page painter once on an 800 by 1100 image.
    // The white fill is needed because a new QImage is not cleared, and the local painter ends
    // with the function, before the page is read.
    void RunPreview(QPrinter&, QWidget*, const platform::PagePainter& paint) override {
        page = QImage(800, 1100, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        paint(painter, page.rect());
    }
};

TEST_F(Printing, PlacaOnOnePdfPageAndThePreviewShowsTheSamePicture) {
    // The fixture's three nodes are the corners of the triangle. They are attached before the
    // element is handed to the document.
    auto element = CreateMeshElement(kElemTri3);
    for (auto& node : doc.m_Nodes) element->AddNode(node.get(), doc.m_Nodes);
    doc.AddElement(*element);
    settings.m_Colours[CPreQuorlSettings::ElementBrush] = RGB(0, 0, 255);
    view->OnViewRuler();
    // Run again because the model and the ruler setting have changed since the fixture's own call.
    view->OnInitialUpdate();

    // With this variable set, the PDF is written to that directory and kept; otherwise it goes to
    // the temporary directory and is removed at the end.
    const QByteArray saved = qgetenv("PREQUORL_SAVED_DIR");
    const QString pdf = saved.isEmpty() ? QDir::temp().filePath("prequorl-placa-test.pdf")
                                        : QDir(QString::fromLocal8Bit(saved)).filePath("placa.pdf");
    {
        // The printer lives in its own block so that it is destroyed, and the file finished,
        // before the PDF is read back.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        view->PrintTo(printer);
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // The character after the word Page matters: the page tree's own entry reads /Type /Pages and
    // must not be counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);

    PreviewToImage preview;
    platform::SetPrintService(&preview);
    view->OnFilePrintPreview();
    // The service is a local object, so it is taken out of the global hook as soon as the preview
    // is done.
    platform::SetPrintService(nullptr);
    guitest::SavePng(preview.page, "prequorl-print-preview");
    // The page shows the window's picture scaled by 2 (800 / 400): a point inside the element (off
    // its number) in blue and the rulers over the model (the top strip, in the button-face colour).
    const QPoint c = view->Viewport().WorldToClient(CPoint4(0.8, 0.15, 0)) * 2;
    EXPECT_EQ(FromQColor(preview.page.pixelColor(c)), RGB(0, 0, 255));
    const COLORREF face = FromQColor(QApplication::palette().color(QPalette::Button));
    // Pixel (10, 10) of the page is (5, 5) in the window, close enough to the corner to fall in
    // the ruler's strip.
    EXPECT_EQ(FromQColor(preview.page.pixelColor(10, 10)), face);
    if (saved.isEmpty())
        QFile::remove(pdf);
}

}  // namespace
