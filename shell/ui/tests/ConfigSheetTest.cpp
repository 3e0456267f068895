// The configuration sheet: its pages and controls, the sheet's OK / Aplicar / Cancelar rules, and the
// settings each page edits, driven through the controls by id. The application's side (redraws, the
// working folder, the common dialogs) is a recording host; outside files (classes.ini, mxp.ini, MXP's
// folder) live in a temporary folder.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Settings.h"
#include "platform/StringTable.h"
#include "platform/qt/ClassesRoot.h"
#include "platform/qt/DrawContext.h"
#include "platform/testing/GuiTest.h"
#include "shell/model/ProgramConfig.h"
#include "shell/ui/ConfigSheet.h"
#include "shell/ui/FirstRun.h"
#include "shell/ui/tests/StartTestHost.h"

namespace {

namespace fs = std::filesystem;
using platform::IDCANCEL;
using platform::IDOK;
using platform::IDYES;
using platform::kIdApplyNow;

// The refusal text of the "Directorios" page, compared whole in
// MissingExamplesFolderKeepsTheSheetOpen, so a change of wording or case has to be made here as
// well.
constexpr const char* kNoExamples = "El directorio de ejemplos no existe";

// Writes a small input file for the code under test. The parent folders are made first because
// std::ofstream does not create them, binary mode keeps each "\n" a single byte on every platform,
// and the temporary stream is closed at the end of its statement, so the file is complete when the
// function returns.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The application's side: counts what the sheet asks and answers the common dialogs from a script
// (no answer: the dialog is cancelled).
class RecordingHost : public CConfigHost {
public:
    void RedrawMeshView() override { ++redraws; }
    void UpdateActiveDocumentViews() override { ++viewUpdates; }
    // Keeps the text found in the settings at the moment of the call, not a reference to them, so
    // a test can tell that the new folder had already been written when the sheet asked for it to
    // be entered.
    void EnterExamplesFolder(const CProgramConfig& config) override {
        entered.push_back(config.PathExamples.Text());
    }
    // The initial colour is recorded before the answer is looked at, so a cancelled chooser counts
    // as asked too; chosen is left untouched in that case.
    bool ChooseColour(QWidget*, COLORREF initial, COLORREF& chosen) override {
        colourAsked.push_back(initial);
        if (!colourAnswer)
            return false;
        chosen = *colourAnswer;
        return true;
    }
    // An answer that holds an empty string is still an acceptance: folder becomes empty and the
    // result is true. Only an unset answer plays the cancelled dialog.
    bool BrowseForFolder(QWidget*, const std::string& title, std::string& folder) override {
        folderTitles.push_back(title);
        if (!folderAnswer)
            return false;
        folder = *folderAnswer;
        return true;
    }
    bool OpenFileName(QWidget*, const std::string& initialFile, const std::string& filter,
                      std::string& path) override {
        fileInitial.push_back(initialFile);
        fileFilters.push_back(filter);
        if (!fileAnswer)
            return false;
        path = *fileAnswer;
        return true;
    }

    int redraws = 0;
    int viewUpdates = 0;
    std::vector<std::string> entered;
    // The three answers stay set after use: each later dialog of the same kind gets the same reply
    // until the test assigns another, and a test that wants a cancel has to ask before it sets
    // one.
    std::optional<COLORREF> colourAnswer;
    std::vector<COLORREF> colourAsked;
    std::optional<std::string> folderAnswer;
    std::vector<std::string> folderTitles;
    std::optional<std::string> fileAnswer;
    // Filled together in OpenFileName, so the same index in both belongs to the same dialog.
    std::vector<std::string> fileInitial, fileFilters;
};

// googletest builds a new fixture for each test, so the temporary folder, the settings and the
// host's counters start fresh every time. Tests that loop over cases share them between rounds and
// have to put back what matters themselves.
class ConfigSheetTest : public guitest::GuiTest {
protected:
    // Points the two folder lookups into the temporary folder: tests then place classes.ini
    // directly in root and mxp.ini in root/windows. The examples folder is really created because
    // the "Directorios" page refuses a missing one, which would block OK in tests about something
    // else.
    ConfigSheetTest() {
        root = fs::path(tmp.path().toStdString());
        fs::create_directories(root / "examples");
        fs::create_directories(root / "windows");
        SetClassesRootFolder(root.string());
        SetSystemFolder((root / "windows").string());
        config.PathExamples = CTaggedString((root / "examples").string());
    }
    // A destructor body runs before the members are destroyed, so the two folder settings, which
    // live outside the fixture, let go of the path before QTemporaryDir deletes the folder.
    ~ConfigSheetTest() override {
        SetClassesRootFolder(std::string());
        SetSystemFolder(std::string());
    }

    // A sheet on the settings as they are now, built and showing page index.
    std::unique_ptr<CConfigSheet> Open(int page = 0) {
        // The sheet works on the fixture's own settings and host, not on copies, which is how
        // tests see what it writes. The caller owns the sheet, and as a local of the test body it
        // is gone before those members are.
        auto sheet = std::make_unique<CConfigSheet>(config, &host);
        sheet->Create();
        sheet->show();
        // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
        // this function has to return the sheet.
        EXPECT_TRUE(sheet->SetActivePage(page));
        guitest::Settle();
        return sheet;
    }
    // The state of "Aplicar" is how the tests see whether some page has been marked as changed.
    static bool ApplyEnabled(CConfigSheet& sheet) { return sheet.GetDlgItem(kIdApplyNow)->isEnabled(); }
    // The colour in the middle of the sample as drawn.
    static QColor SampleColour(CConfigPage4& page) {
        // Reads the rendered pixels instead of a field of the page, so a test also fails when the
        // colour is right in memory but the sample was not painted again. The middle pixel stays
        // clear of any border.
        const QImage image = guitest::Render(page.m_wndSample);
        return image.pixelColor(image.width() / 2, image.height() / 2);
    }

    // Declared first and therefore destroyed last, after the settings and the host.
    QTemporaryDir tmp;
    fs::path root;
    CProgramConfig config;
    RecordingHost host;
};

// --- The sheet ---------------------------------------------------------------------------------------

TEST_F(ConfigSheetTest, SixPagesInOrderOpeningOnTheFirst) {
    auto sheet = Open();
    EXPECT_EQ(sheet->GetWindowText(), "Configuración del programa");
    auto* tabs = sheet->findChild<QTabWidget*>();
    // Fatal, since the lines below use the pointer; the count is fatal too, so that the loop does
    // not ask for a page that is not there.
    ASSERT_NE(tabs, nullptr);
    const char* captions[] = {"Dibujo", "Flujos", "Mensajes", "Colores", "Directorios", "MXP"};
    // Parallel to the captions. The numbers jump from 634 to 640 and then 642, so they cannot be
    // worked out from the page index and have to be listed.
    const int templates[] = {631, 632, 633, 634, 640, 642};
    ASSERT_EQ(tabs->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs->tabText(i).toStdString(), captions[i]);
        EXPECT_EQ(sheet->GetPage(i)->TemplateId(), templates[i]);
        auto* defaults = sheet->GetPage(i)->DlgItem<QPushButton>(IDC_CONFIG_DEFAULTS);
        ASSERT_NE(defaults, nullptr);
        EXPECT_EQ(defaults->text().toStdString(), "Configuración por defecto");
    }
    EXPECT_EQ(sheet->GetActiveIndex(), 0);
    EXPECT_EQ(sheet->GetDlgItem(IDOK)->text().toStdString(), "Aceptar");
    EXPECT_EQ(sheet->GetDlgItem(IDCANCEL)->text().toStdString(), "Cancelar");
    EXPECT_EQ(sheet->GetDlgItem(kIdApplyNow)->text().toStdString(), "Aplicar");
    EXPECT_FALSE(ApplyEnabled(*sheet)) << "nothing changed yet";
}

TEST_F(ConfigSheetTest, ModalRunReturnsTheButtonsCode) {
    {
        CConfigSheet sheet(config, &host);
        // The handler has to be in place before DoModal, which does not return until the sheet has
        // been closed. Each of the three ways out gets a new sheet, since a run ends it.
        guitest::WhenModal([&](QWidget&) { sheet.GetDlgItem(IDOK)->click(); });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    {
        CConfigSheet sheet(config, &host);
        guitest::WhenModal([](QWidget& modal) { guitest::PressKey(modal, Qt::Key_Escape); });
        EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    }
    {
        // Enter inside a page is the sheet's OK.
        CConfigSheet sheet(config, &host);
        guitest::WhenModal([&](QWidget&) {
            // The focus goes to the page itself, not to one of its buttons, so the key has to find
            // its way from the page to the sheet's OK instead of pressing whatever control had the
            // focus.
            sheet.m_Page1.setFocus();
            QTest::keyClick(&sheet.m_Page1, Qt::Key_Return);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
}

// Pages the student never opens copy the settings but neither apply nor reset them: an invalid
// examples folder does not stop OK on "Dibujo", and Cancel leaves MXP settings changed meanwhile.
TEST_F(ConfigSheetTest, PagesNeverOpenedAreNeitherAppliedNorReset) {
    // An empty examples folder makes the "Directorios" page refuse OK with a message box. That OK
    // ends the sheet here without a box shows that the page was not asked.
    config.PathExamples = CTaggedString();
    auto sheet = Open(0);
    sheet->PressButton(IDOK);
    EXPECT_TRUE(sheet->Ended());
    EXPECT_EQ(sheet->EndCode(), IDOK);
    EXPECT_TRUE(boxes.texts().empty());

    auto again = Open(0);
    // Changed after the sheet was built and so after its pages copied the settings: a reset by an
    // unopened page would bring the older values back. UsesMXP belongs to the page "MXP" and
    // PreProceso to "Directorios", so two unopened pages are watched.
    config.UsesMXP = 1;
    config.PreProceso = CTaggedString("/otro/prequorl");
    again->PressButton(IDCANCEL);
    EXPECT_EQ(again->EndCode(), IDCANCEL);
    EXPECT_EQ(config.UsesMXP, 1);
    EXPECT_EQ(config.PreProceso.Text(), "/otro/prequorl");
}

TEST_F(ConfigSheetTest, EveryPageRendersTidily) {
    // Without the installation the preprocessor's controls on "MXP" are grey, and that is the
    // state its image shows.
    config.MXPInstalled = 0;
    config.PreProceso = CTaggedString("/usr/local/bin/prequorl");
    config.PostProceso = CTaggedString("/usr/local/bin/postquorl");
    auto sheet = Open();
    const char* names[] = {"config-1-dibujo",  "config-2-flujos",      "config-3-mensajes",
                           "config-4-colores", "config-5-directorios", "config-6-mxp"};
    // The bounds check looks at direct children only, because geometry() is given in the parent's
    // coordinates, the same ones as the page's rect(). QRect::contains wants the whole rectangle
    // inside, so a control that sticks out by one pixel fails and is named in the message.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(sheet->SetActivePage(i));
        const QImage image = guitest::Render(*sheet);
        ASSERT_FALSE(image.isNull());
        // Every control of the page lies inside the page.
        for (QWidget* control : sheet->GetPage(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_TRUE(sheet->GetPage(i)->rect().contains(control->geometry()))
                << names[i] << " " << control->objectName().toStdString();
        guitest::SavePng(image, names[i]);
    }
}

// The application's default hooks are Qt's own dialogs: an accepted colour dialog gives its colour,
// a cancelled file dialog changes nothing.
TEST_F(ConfigSheetTest, DefaultHostUsesQtsDialogs) {
    // The base class itself, not the recording host, so the calls below open real dialogs that the
    // handlers have to close.
    CConfigHost qtDialogs;
    guitest::WhenModal([](QWidget& modal) {
        auto* dialog = qobject_cast<QColorDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        // Three different components, so red and blue exchanged on the way from COLORREF to QColor
        // would show; the colour set below checks the way back in the same manner.
        EXPECT_EQ(dialog->currentColor(), QColor(1, 2, 3));
        dialog->setCurrentColor(QColor(40, 50, 60));
        dialog->accept();
    });
    COLORREF chosen = 0;
    ASSERT_TRUE(qtDialogs.ChooseColour(nullptr, RGB(1, 2, 3), chosen));
    EXPECT_EQ(chosen, RGB(40, 50, 60));

    guitest::WhenModal([](QWidget& modal) {
        auto* dialog = qobject_cast<QFileDialog*>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // A value no dialog would give, so that it is still there afterwards proves the path was not
    // touched.
    std::string path = "unchanged";
    EXPECT_FALSE(qtDialogs.OpenFileName(nullptr, "/usr/bin/prequorl", "Programas (*.exe)|*.exe||", path));
    EXPECT_EQ(path, "unchanged");
}

// --- "Dibujo" and "Flujos" ---------------------------------------------------------------------------

struct SwitchCase {
    int page;
    int id;
    const char* caption;
    // A pointer to member, so that one loop can read and write any of the switches through
    // config.*setting without a branch for each.
    int CProgramConfig::*setting;
};
// Five switches of "Dibujo" (page 0) and three of "Flujos" (page 1). Three tests loop over this
// table, so a row added here also has to fit the starting values and defaults they expect.
const SwitchCase kSwitches[] = {
    {0, IDC_DRAW_SHOWNODES, "Mostrar nodos", &CProgramConfig::DrawShowNodes},
    {0, IDC_DRAW_NODENUMBERS, "Numeración de los nodos", &CProgramConfig::DrawNosNodes},
    {0, IDC_DRAW_ELEMNUMBERS, "Numeración de los elementos", &CProgramConfig::DrawNosElem},
    {0, IDC_DRAW_SUPPORTS, "Apoyos", &CProgramConfig::DrawRecolcaments},
    {0, IDC_DRAW_CURVEDSIDES, "Dibujar lados curvos", &CProgramConfig::DrawCostatsCorbs},
    {1, IDC_FLUX_POINT, "Puntuales nodales", &CProgramConfig::DrawForcesPunt},
    {1, IDC_FLUX_GENERATION, "Generación interna de calor", &CProgramConfig::DrawForcesPes},
    {1, IDC_FLUX_SIDE, "Repartidos en un lado", &CProgramConfig::DrawForcesCostat},
};

// Each check box shows its switch, marks the page changed and, with OK, flips only its own switch.
TEST_F(ConfigSheetTest, EachCheckBoxEditsItsOwnSwitch) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.caption);
        // All switches on and the one under test off: after the click and OK all eight must be 1.
        // A box tied to the wrong setting would be seen twice, with its own switch still 0 and
        // another one turned to 0.
        for (const SwitchCase& other : kSwitches) config.*other.setting = 1;
        config.*c.setting = 0;
        auto sheet = Open(c.page);
        platform::CPropertyPage& page = *sheet->GetPage(c.page);
        auto* box = page.DlgItem<QAbstractButton>(c.id);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), c.caption);
        EXPECT_EQ(page.IsDlgButtonChecked(c.id), 0);
        // ClickControl tells whether the click got through; a disabled control gives false, as the
        // "Mensajes" test relies on.
        ASSERT_TRUE(guitest::ClickControl(page, c.id));
        EXPECT_TRUE(ApplyEnabled(*sheet));
        EXPECT_EQ(config.*c.setting, 0) << "nothing is written before OK";
        sheet->PressButton(IDOK);
        EXPECT_EQ(sheet->EndCode(), IDOK);
        for (const SwitchCase& other : kSwitches) EXPECT_EQ(config.*other.setting, 1) << other.caption;
    }
}

// Switching node numbers off, Aplicar, then Cancelar: the numbers go at Aplicar and come back at
// Cancelar, with a mesh-view redraw each time.
TEST_F(ConfigSheetTest, ApplyThenCancelUndoesTheApply) {
    config.DrawNosNodes = 1;
    auto sheet = Open(0);
    ASSERT_TRUE(guitest::ClickControl(sheet->m_Page1, IDC_DRAW_NODENUMBERS));
    sheet->GetDlgItem(kIdApplyNow)->click();
    EXPECT_EQ(config.DrawNosNodes, 0);
    EXPECT_EQ(host.redraws, 1);
    EXPECT_FALSE(ApplyEnabled(*sheet)) << "applied: nothing pending";
    EXPECT_FALSE(sheet->Ended());

    sheet->GetDlgItem(IDCANCEL)->click();
    // Cancelar goes back to the value found when the sheet opened, not to the one last applied:
    // DrawNosNodes goes 1, then 0 at Aplicar, then 1 again.
    EXPECT_EQ(sheet->EndCode(), IDCANCEL);
    EXPECT_EQ(config.DrawNosNodes, 1);
    EXPECT_EQ(host.redraws, 2);
}

TEST_F(ConfigSheetTest, CancelWithoutChangeDoesNotRedraw) {
    // Both pages are opened here, so Cancelar does reach them. Since neither has been applied
    // there is nothing on the screen to take back, and the redraw count stays at zero.
    auto sheet = Open(0);
    sheet->SetActivePage(1);
    guitest::ClickControl(sheet->m_Page2, IDC_FLUX_SIDE);  // changed on the page, never applied
    sheet->PressButton(IDCANCEL);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_EQ(config.DrawForcesCostat, 1);
}

// The defaults of the two pages (both numberings off, unlike a fresh installation's).
TEST_F(ConfigSheetTest, DefaultsOfDrawingAndFluxPages) {
    // Checks the starting point the test depends on: a new record has both numberings on, so the
    // zeros expected at the end come from the buttons.
    ASSERT_EQ(config.DrawNosNodes, 1);
    ASSERT_EQ(config.DrawNosElem, 1);
    // Node display starts at 0 and has to become 1; the other seven start at 1. Of these, both
    // numberings, curved sides and heat generation have to drop to 0, and supports, side and point
    // fluxes stay at 1.
    for (const SwitchCase& c : kSwitches) config.*c.setting = c.id == IDC_DRAW_SHOWNODES ? 0 : 1;
    config.DrawForcesPes = 1;
    auto sheet = Open(0);
    ASSERT_TRUE(guitest::ClickControl(sheet->m_Page1, IDC_CONFIG_DEFAULTS));
    EXPECT_TRUE(ApplyEnabled(*sheet));
    // Each page has its own defaults button for its own switches, so the second page must be
    // opened and its button pressed as well.
    ASSERT_TRUE(sheet->SetActivePage(1));
    ASSERT_TRUE(guitest::ClickControl(sheet->m_Page2, IDC_CONFIG_DEFAULTS));
    sheet->PressButton(IDOK);
    EXPECT_EQ(config.DrawShowNodes, 1);
    EXPECT_EQ(config.DrawNosNodes, 0);
    EXPECT_EQ(config.DrawNosElem, 0);
    EXPECT_EQ(config.DrawRecolcaments, 1);
    EXPECT_EQ(config.DrawCostatsCorbs, 0);
    EXPECT_EQ(config.DrawForcesCostat, 1);
    EXPECT_EQ(config.DrawForcesPes, 0);
    EXPECT_EQ(config.DrawForcesPunt, 1);
}

// Pressed on "Dibujo", "Flujos" and "Colores" over settings that are all off their defaults, the button
// gives what a first start runs on (a record loaded from a store never written), but for the three
// switches those pages choose themselves: both numberings and the heat generation off.
TEST_F(ConfigSheetTest, DefaultButtonsGiveTheFirstStartsSettingsButThePagesOwnChoices) {
    CProgramConfig expected;
    expected.Load(platform::MemorySettings());
    // No button is pressed on "Directorios", so the folder stays as the fixture set it; copying it
    // keeps it out of the comparison of whole records below.
    expected.PathExamples = config.PathExamples;
    expected.DrawNosNodes = 0;
    expected.DrawNosElem = 0;
    expected.DrawForcesPes = 0;
    // Turns 0 into 1 and 1 into 0, so each switch starts on the other side of its value in a new
    // record and the button has something to do.
    for (const SwitchCase& c : kSwitches) config.*c.setting = 1 - config.*c.setting;
    // The ten colours of the "Colores" page, in the order of its list. One added to the page but
    // not here would start at its default and go untested.
    for (COLORREF CProgramConfig::*colour :
         {&CProgramConfig::Background, &CProgramConfig::ElemBrush, &CProgramConfig::ElemPen,
          &CProgramConfig::NodeBrush, &CProgramConfig::NodePen, &CProgramConfig::Supports,
          &CProgramConfig::PunctualLoad, &CProgramConfig::DistrLoad, &CProgramConfig::DistrLoadTan,
          &CProgramConfig::WeightLoad})
        config.*colour = RGB(1, 2, 3);

    auto sheet = Open(0);
    ASSERT_TRUE(guitest::ClickControl(sheet->m_Page1, IDC_CONFIG_DEFAULTS));
    ASSERT_TRUE(sheet->SetActivePage(1));
    ASSERT_TRUE(guitest::ClickControl(sheet->m_Page2, IDC_CONFIG_DEFAULTS));
    ASSERT_TRUE(sheet->SetActivePage(3));
    ASSERT_TRUE(guitest::ClickControl(sheet->m_Page4, IDC_CONFIG_DEFAULTS));
    sheet->PressButton(IDOK);
    // Compares the complete records, so a setting outside these pages that a button changed by
    // mistake is caught too. The loop after it adds nothing to the check but names the switch that
    // differs.
    EXPECT_TRUE(config == expected);
    for (const SwitchCase& c : kSwitches) EXPECT_EQ(config.*c.setting, expected.*c.setting) << c.caption;
}

// --- "Mensajes" --------------------------------------------------------------------------------------

TEST_F(ConfigSheetTest, MessagesPageShowsTheModeAndChangesNothing) {
    struct {
        // The mode counts down while the buttons go from top to bottom: 2 is always, 1 the chosen
        // ones, 0 never.
        int messages;
        int checked;
    } const cases[] = {{2, IDC_MESSAGES_ALWAYS}, {1, IDC_MESSAGES_CHOSEN}, {0, IDC_MESSAGES_NEVER}};
    for (const auto& c : cases) {
        config.Messages = c.messages;
        config.MessagesArray.fill(1);
        // One switch that differs from the rest shows that the page carries the array itself and
        // does not fill it with a single value.
        config.MessagesArray[4] = 0;
        auto sheet = Open(2);
        CConfigPage3& page = sheet->m_Page3;
        EXPECT_EQ(page.GetCheckedRadioButton(IDC_MESSAGES_ALWAYS, IDC_MESSAGES_NEVER), c.checked);
        for (int id : {IDC_MESSAGES_ALWAYS, IDC_MESSAGES_CHOSEN, IDC_MESSAGES_NEVER, IDC_MESSAGES_REACTIVATE,
                       IDC_CONFIG_DEFAULTS}) {
            EXPECT_FALSE(page.GetDlgItem(id)->isEnabled()) << id;
            // The page is display only: even the defaults button is disabled, and a click on it
            // has to be turned away.
            EXPECT_FALSE(guitest::ClickControl(page, id));
        }
        // OK stores the mode and the switches it showed, whatever happened meanwhile.
        config.Messages = 7;
        config.MessagesArray[4] = 1;
        sheet->PressButton(IDOK);
        // With the first case the mode was 2 when shown, 7 meanwhile and 2 again after OK; switch
        // 4 goes 0, 1, 0 in the same way. OK therefore writes the page's copy even though no
        // control on it can be changed.
        EXPECT_EQ(config.Messages, c.messages);
        EXPECT_EQ(config.MessagesArray[4], 0);
    }
}

TEST_F(ConfigSheetTest, MessagesModeOutsideTheThreeSelectsNothingAndIsLeftAlone) {
    config.Messages = 5;
    auto sheet = Open(2);
    // 0 is no button at all, since a checked one would give its own id. The page must keep the
    // number itself, because OK could not work 5 out again from the buttons.
    EXPECT_EQ(sheet->m_Page3.GetCheckedRadioButton(IDC_MESSAGES_ALWAYS, IDC_MESSAGES_NEVER), 0);
    sheet->PressButton(IDOK);
    EXPECT_EQ(config.Messages, 5);

    // Cancelar puts back the mode and the switches found.
    auto again = Open(2);
    config.Messages = 0;
    config.MessagesArray[3] = 0;
    again->PressButton(IDCANCEL);
    EXPECT_EQ(config.Messages, 5);
    // The 1 is the value of a new record, which the page copied when the sheet opened; the 0 was
    // set after that.
    EXPECT_EQ(config.MessagesArray[3], 1);
}

// --- "Colores" ---------------------------------------------------------------------------------------

TEST_F(ConfigSheetTest, ColourListAndSampleFollowTheSelection) {
    config.Background = RGB(10, 20, 30);
    config.NodeBrush = RGB(200, 100, 50);
    auto sheet = Open(3);
    CConfigPage4& page = sheet->m_Page4;
    const char* items[] = {"Fondo de ventana",
                           "Elementos",
                           "Borde Elementos",
                           "Nodos",
                           "Borde Nodos",
                           "Apoyos",
                           "Flujos puntuales nodales",
                           "Flujos repartidos en una cara",
                           "Flujos de convección radiación",
                           "Generación interna de calor"};
    // Fatal, so the loop does not ask for items that are missing.
    ASSERT_EQ(page.GetCount(IDC_COLOUR_LIST), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(page.GetItemText(IDC_COLOUR_LIST, i), items[i]);
    EXPECT_EQ(page.GetCurSel(IDC_COLOUR_LIST), 0);
    EXPECT_EQ(SampleColour(page), QColor(10, 20, 30));

    page.SetCurSel(IDC_COLOUR_LIST, 3);
    // Sent by hand after the selection is set, so that the page's handler runs as it would after a
    // user's choice and repaints the sample. Index 3 is "Nodos", the fill set from NodeBrush
    // above.
    page.SendCommand(IDC_COLOUR_LIST, platform::Notify::SelChange);
    EXPECT_EQ(SampleColour(page), QColor(200, 100, 50));
    EXPECT_FALSE(ApplyEnabled(*sheet)) << "looking is no change";
}

// "Edición" and a double-click on the sample open the colour chooser with the current colour; its
// colour goes to the selected item; Aplicar writes the colours and updates the views; a cancelled
// chooser changes nothing.
TEST_F(ConfigSheetTest, EditingAColourAndApplying) {
    config.ElemBrush = RGB(0, 0, 255);
    auto sheet = Open(3);
    CConfigPage4& page = sheet->m_Page4;
    page.SetCurSel(IDC_COLOUR_LIST, 1);
    page.SendCommand(IDC_COLOUR_LIST, platform::Notify::SelChange);

    // The host has no answer yet, so this first chooser is cancelled; the request is still
    // recorded, which is what gives the 1 below.
    ASSERT_TRUE(guitest::ClickControl(page, IDC_COLOUR_EDIT));  // cancelled
    ASSERT_EQ(host.colourAsked.size(), 1u);
    EXPECT_EQ(host.colourAsked[0], RGB(0, 0, 255));
    EXPECT_FALSE(ApplyEnabled(*sheet));

    host.colourAnswer = RGB(12, 34, 56);
    // In the page's coordinates, as the double-clicks are sent to the page and not to the sample:
    // the page decides by position whether the sample was hit.
    const QPoint inside = page.DlgItemRect(IDC_COLOUR_SAMPLE).center();
    QTest::mouseDClick(&page, Qt::LeftButton, {}, QPoint(2, 2));  // outside the sample
    EXPECT_EQ(host.colourAsked.size(), 1u);
    QTest::mouseDClick(&page, Qt::LeftButton, {}, inside);
    ASSERT_EQ(host.colourAsked.size(), 2u);
    EXPECT_EQ(SampleColour(page), QColor(12, 34, 56));
    EXPECT_TRUE(ApplyEnabled(*sheet));
    // The new colour is so far only in the page: the sample already shows it, while the settings
    // keep the old one until Aplicar.
    EXPECT_EQ(config.ElemBrush, RGB(0, 0, 255));

    // "Dibujo", where the sheet opened, applies too and redraws once itself.
    sheet->PressButton(kIdApplyNow);
    EXPECT_EQ(config.ElemBrush, RGB(12, 34, 56));
    EXPECT_EQ(host.viewUpdates, 1);
    // One redraw from "Dibujo" and one from "Colores"; Cancelar then adds only the one from
    // "Colores", which makes 3.
    EXPECT_EQ(host.redraws, 2);

    // Cancelar after Aplicar puts the colours found back and updates the views again ("Dibujo" had
    // no change to take back).
    sheet->PressButton(IDCANCEL);
    EXPECT_EQ(config.ElemBrush, RGB(0, 0, 255));
    EXPECT_EQ(host.viewUpdates, 2);
    EXPECT_EQ(host.redraws, 3);
}

// Defaults go straight into the settings (Cancelar takes them back); the list keeps "Nodos" and the
// sample shows the default of "Nodos", white.
TEST_F(ConfigSheetTest, ColourDefaultsAreWrittenAtOnceAndCancelledBack) {
    // Colours unlike their defaults at items 0, 3 and 8 of the list, so both the defaults and the
    // way back by Cancelar are visible.
    config.Background = RGB(1, 2, 3);
    config.NodeBrush = RGB(4, 5, 6);
    config.DistrLoadTan = RGB(7, 8, 9);
    config.TextElem = RGB(9, 9, 9);  // not one of the page's colours
    auto sheet = Open(3);
    CConfigPage4& page = sheet->m_Page4;
    page.SetCurSel(IDC_COLOUR_LIST, 3);
    page.SendCommand(IDC_COLOUR_LIST, platform::Notify::SelChange);
    ASSERT_TRUE(guitest::ClickControl(page, IDC_CONFIG_DEFAULTS));

    // The defaults of the program settings: (255, 255, 255) for the node fill, (128, 0, 128) for
    // convection sides, the window colour of the palette for the background.
    EXPECT_EQ(config.NodeBrush, RGB(255, 255, 255));
    EXPECT_EQ(config.DistrLoadTan, RGB(128, 0, 128));
    // Read from the palette at run time, as this default follows the desktop's theme and has no
    // fixed number to compare with.
    EXPECT_EQ(config.Background,
              FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base)));
    EXPECT_EQ(config.TextElem, RGB(9, 9, 9));
    EXPECT_EQ(page.GetCurSel(IDC_COLOUR_LIST), 3);
    EXPECT_EQ(SampleColour(page), QColor(255, 255, 255));
    EXPECT_TRUE(ApplyEnabled(*sheet));

    sheet->PressButton(IDCANCEL);
    EXPECT_EQ(config.Background, RGB(1, 2, 3));
    EXPECT_EQ(config.NodeBrush, RGB(4, 5, 6));
    EXPECT_EQ(config.DistrLoadTan, RGB(7, 8, 9));
    // Counted over the defaults button and Cancelar together: the views are updated a single time
    // between them.
    EXPECT_EQ(host.viewUpdates, 1);
}

// --- "Directorios" ------------------------------------------------------------------------------------

TEST_F(ConfigSheetTest, FoldersAreShownAndAppliedWithTheExamplesFolderEntered) {
    config.PreProceso = CTaggedString("/opt/quorl/prequorl");
    config.PostProceso = CTaggedString("/opt/quorl/postquorl");
    auto sheet = Open(4);
    CConfigPage5& page = sheet->m_Page5;
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_EXAMPLES), (root / "examples").string());
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_PRE), "/opt/quorl/prequorl");
    EXPECT_FALSE(ApplyEnabled(*sheet)) << "loading the texts is no change";

    // Made before OK, because the page accepts only a folder that exists.
    fs::create_directories(root / "other");
    // QLineEdit::setText sends textChanged just as typing does, so this goes the way of a user's
    // edit and marks the page.
    page.DlgItem<QLineEdit>(IDC_FOLDER_EXAMPLES)->setText(QString::fromStdString((root / "other").string()));
    EXPECT_TRUE(ApplyEnabled(*sheet));
    // Program paths are taken as typed, existing or not.
    page.DlgItem<QLineEdit>(IDC_FOLDER_POST)->setText(QStringLiteral("no/existe"));
    EXPECT_EQ(config.PathExamples.Text(), (root / "examples").string()) << "OK writes, typing does not";

    sheet->PressButton(IDOK);
    EXPECT_EQ(sheet->EndCode(), IDOK);
    EXPECT_EQ(config.PathExamples.Text(), (root / "other").string());
    EXPECT_EQ(config.PreProceso.Text(), "/opt/quorl/prequorl");
    EXPECT_EQ(config.PostProceso.Text(), "no/existe");
    // Entered once, and with the new folder: the host notes the text in the settings it is given,
    // so they were written before the call.
    ASSERT_EQ(host.entered.size(), 1u);
    EXPECT_EQ(host.entered[0], (root / "other").string());
}

// An examples folder that is empty or missing is refused with message 51: nothing is written and
// the sheet stays open on that page.
TEST_F(ConfigSheetTest, MissingExamplesFolderKeepsTheSheetOpen) {
    for (const std::string& text : {std::string(), (root / "missing").string()}) {
        SCOPED_TRACE(text);
        // The fixture's box record lasts for both rounds; without clearing it the second would
        // count two boxes.
        boxes.Clear();
        auto sheet = Open(4);
        CConfigPage5& page = sheet->m_Page5;
        page.SetDlgItemText(IDC_FOLDER_EXAMPLES, text);
        // A second edit on the same page, valid in itself, shows that the refusal comes before
        // anything is written and not halfway through.
        page.SetDlgItemText(IDC_FOLDER_PRE, "/x/prequorl");
        // Leaves the page before OK, so the sheet has to bring page 4 back by itself for the user
        // to see what was refused.
        ASSERT_TRUE(sheet->SetActivePage(0));
        sheet->PressButton(IDOK);
        EXPECT_FALSE(sheet->Ended());
        EXPECT_EQ(sheet->GetActiveIndex(), 4) << "the refusing page is shown";
        ASSERT_EQ(boxes.asked().size(), 1u);
        EXPECT_EQ(boxes.asked()[0].text, kNoExamples);
        // Only the icon bits are compared; the bits for the box's buttons are masked out.
        EXPECT_EQ(boxes.asked()[0].style & platform::MB_ICONMASK, platform::MB_ICONEXCLAMATION);
        EXPECT_EQ(config.PathExamples.Text(), (root / "examples").string());
        EXPECT_NE(config.PreProceso.Text(), "/x/prequorl");
        EXPECT_TRUE(host.entered.empty());
        // Closes this round's sheet without writing, so the next one starts from the same
        // settings.
        sheet->PressButton(IDCANCEL);
    }
}

TEST_F(ConfigSheetTest, BrowsingForTheFoldersAndPrograms) {
    config.PreProceso = CTaggedString("/opt/quorl/prequorl");
    auto sheet = Open(4);
    CConfigPage5& page = sheet->m_Page5;

    ASSERT_TRUE(guitest::ClickControl(page, IDC_FOLDER_BROWSE_EXAMPLES));  // cancelled
    ASSERT_EQ(host.folderTitles.size(), 1u);
    EXPECT_EQ(host.folderTitles[0], "Seleccione el directorio (o carpeta) de ejemplos del programa");
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_EXAMPLES), (root / "examples").string());
    host.folderAnswer = std::string();  // an item without a file-system path
    guitest::ClickControl(page, IDC_FOLDER_BROWSE_EXAMPLES);
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_EXAMPLES), "");
    host.folderAnswer = "/srv/ejemplos";
    guitest::ClickControl(page, IDC_FOLDER_BROWSE_EXAMPLES);
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_EXAMPLES), "/srv/ejemplos");

    ASSERT_TRUE(guitest::ClickControl(page, IDC_FOLDER_BROWSE_PRE));  // cancelled
    ASSERT_EQ(host.fileInitial.size(), 1u);
    // The chooser starts from the path in the edit field, so the user begins where the current
    // program is.
    EXPECT_EQ(host.fileInitial[0], "/opt/quorl/prequorl");
    // The filter is in the MFC form: a caption and a pattern separated by a bar, with two bars at
    // the end.
    EXPECT_EQ(host.fileFilters[0], "Programas (*.exe)|*.exe||");
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_PRE), "/opt/quorl/prequorl");
    host.fileAnswer = "/usr/bin/postquorl";
    ASSERT_TRUE(guitest::ClickControl(page, IDC_FOLDER_BROWSE_POST));
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_POST), "/usr/bin/postquorl");
    EXPECT_TRUE(ApplyEnabled(*sheet));
}

// A dropped file or folder replaces the examples text with its whole path, however long.
TEST_F(ConfigSheetTest, DroppedItemReplacesTheExamplesText) {
    auto sheet = Open(4);
    CConfigPage5& page = sheet->m_Page5;
    // The control found by id must be the page's own member, otherwise the drops below would go to
    // a field the user does not see.
    ASSERT_EQ(page.GetDlgItem(IDC_FOLDER_EXAMPLES), &page.m_editExamples);
    EXPECT_TRUE(page.m_editExamples.acceptDrops());
    // 301 characters, more than the 260 of Windows' MAX_PATH, so a path cut to such a buffer would
    // show.
    const std::string longPath = "/" + std::string(300, 'a');
    // Of several dropped items the first one counts; the later drop with none leaves the text as
    // it is.
    page.m_editExamples.DropPaths({QString::fromStdString(longPath), QStringLiteral("/second")});
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_EXAMPLES), longPath);
    EXPECT_TRUE(ApplyEnabled(*sheet));
    page.m_editExamples.DropPaths({});
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_EXAMPLES), longPath);
}

TEST_F(ConfigSheetTest, FolderDefaultsAndCancelAfterApply) {
    // The defaults button takes the examples folder from this entry. The folder itself is created
    // as well, because Aplicar further down would refuse a missing one.
    WriteFile(root / "classes.ini",
              "[Quorl.Project.File]\nPathExamples=" + (root / "installed").string() + "\n");
    fs::create_directories(root / "installed");
    auto sheet = Open(4);
    CConfigPage5& page = sheet->m_Page5;
    ASSERT_TRUE(guitest::ClickControl(page, IDC_CONFIG_DEFAULTS));
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_EXAMPLES), (root / "installed").string());
    // Compared with the result of the search functions and not with fixed paths, since what they
    // find can differ from one machine to another.
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_PRE), FindPreprocessor().Text());
    EXPECT_EQ(page.GetDlgItemText(IDC_FOLDER_POST), FindPostprocessor().Text());
    EXPECT_TRUE(ApplyEnabled(*sheet));

    sheet->PressButton(kIdApplyNow);
    EXPECT_EQ(config.PathExamples.Text(), (root / "installed").string());
    sheet->PressButton(IDCANCEL);
    EXPECT_EQ(config.PathExamples.Text(), (root / "examples").string());
    EXPECT_EQ(config.PreProceso.Text(), "");
}

// --- "MXP" --------------------------------------------------------------------------------------------

constexpr int kPreControls[] = {IDC_MXP_USE_PRE, IDC_MXP_LABEL_CMDLINE, IDC_MXP_LABEL_PATH,
                                IDC_MXP_CMDLINE, IDC_MXP_PATH,          IDC_MXP_BROWSE};
// These three stay enabled whether or not MXPInstalled is set, unlike the six preprocessor
// controls above.
constexpr int kPostControls[] = {IDC_MXP_USE_POST, IDC_MXP_LABEL_CMDLINE_POST, IDC_MXP_CMDLINE_POST};

TEST_F(ConfigSheetTest, MxpPreprocessorControlsNeedTheInstallation) {
    for (int installed : {0, 1}) {
        // Set before the sheet is built, as the page takes the state of its controls from the
        // settings when it opens.
        config.MXPInstalled = installed;
        auto sheet = Open(5);
        for (int id : kPreControls)
            EXPECT_EQ(sheet->m_Page6.GetDlgItem(id)->isEnabled(), installed == 1) << id;
        for (int id : kPostControls) EXPECT_TRUE(sheet->m_Page6.GetDlgItem(id)->isEnabled()) << id;
        sheet->PressButton(IDCANCEL);
    }
}

// The preprocessor's check box and command line mark the page changed, the postprocessor's do not;
// OK writes all five values as the controls show them, Cancelar the values found.
TEST_F(ConfigSheetTest, MxpValuesAreWrittenAsShown) {
    config.MXPInstalled = 1;
    config.UsesMXP = 0;
    config.UsesMXPPost = 0;
    config.MxpPath = CTaggedString("/opt/mxp/mxp.exe");
    config.MxpCmdLine = CTaggedString("-p TKQuorl");
    config.MxpCmdLinePost = CTaggedString("-e post files read $FILENAME$");
    auto sheet = Open(5);
    CConfigPage6& page = sheet->m_Page6;
    // The path cannot be typed; in this test it changes through the browse button.
    EXPECT_TRUE(page.DlgItem<QLineEdit>(IDC_MXP_PATH)->isReadOnly());
    EXPECT_EQ(page.GetDlgItemText(IDC_MXP_CMDLINE_POST), "-e post files read $FILENAME$");

    // The postprocessor's controls have to be changed first: once the preprocessor's command line
    // has enabled "Aplicar", nothing would show that these two left it grey.
    guitest::ClickControl(page, IDC_MXP_USE_POST);
    page.DlgItem<QLineEdit>(IDC_MXP_CMDLINE_POST)->setText(QStringLiteral("-post $FILENAME$"));
    EXPECT_FALSE(ApplyEnabled(*sheet));
    page.DlgItem<QLineEdit>(IDC_MXP_CMDLINE)->setText(QStringLiteral("-p otro"));
    EXPECT_TRUE(ApplyEnabled(*sheet));
    host.fileAnswer = "/srv/mxp/mxp.exe";
    ASSERT_TRUE(guitest::ClickControl(page, IDC_MXP_BROWSE));
    EXPECT_EQ(host.fileInitial.at(0), "/opt/mxp/mxp.exe");
    EXPECT_EQ(host.fileFilters.at(0), "Programas (*.exe)|*.exe||");
    guitest::ClickControl(page, IDC_MXP_USE_PRE);

    sheet->PressButton(kIdApplyNow);
    EXPECT_EQ(config.UsesMXP, 1);
    // Written although its check box did not mark the page: applying stores all the controls, not
    // just those that enabled "Aplicar".
    EXPECT_EQ(config.UsesMXPPost, 1);
    EXPECT_EQ(config.MxpPath.Text(), "/srv/mxp/mxp.exe");
    EXPECT_EQ(config.MxpCmdLine.Text(), "-p otro");
    EXPECT_EQ(config.MxpCmdLinePost.Text(), "-post $FILENAME$");

    sheet->PressButton(IDCANCEL);
    EXPECT_EQ(config.UsesMXP, 0);
    EXPECT_EQ(config.UsesMXPPost, 0);
    EXPECT_EQ(config.MxpPath.Text(), "/opt/mxp/mxp.exe");
    EXPECT_EQ(config.MxpCmdLine.Text(), "-p TKQuorl");
    EXPECT_EQ(config.MxpCmdLinePost.Text(), "-e post files read $FILENAME$");
}

TEST_F(ConfigSheetTest, MxpDefaults) {
    config.MXPInstalled = 1;
    config.UsesMXP = 1;
    config.UsesMXPPost = 1;
    config.MxpPath = CTaggedString("/old/mxp.exe");
    config.MxpCmdLine = CTaggedString("a");
    config.MxpCmdLinePost = CTaggedString("b");
    auto sheet = Open(5);
    CConfigPage6& page = sheet->m_Page6;
    ASSERT_TRUE(guitest::ClickControl(page, IDC_CONFIG_DEFAULTS));
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_MXP_USE_PRE), 0);
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_MXP_USE_POST), 0);
    EXPECT_EQ(page.GetDlgItemText(IDC_MXP_PATH), "") << "no mxp.ini: MXP is not found";
    EXPECT_EQ(page.GetDlgItemText(IDC_MXP_CMDLINE), "-p TKQuorl");
    EXPECT_EQ(page.GetDlgItemText(IDC_MXP_CMDLINE_POST), "-e post files read $FILENAME$");
    EXPECT_TRUE(ApplyEnabled(*sheet));

    // With MXP on the machine the path is its program.
    WriteFile(root / "mxp" / "mxp.exe", "");
    // The file names the folder and the page adds the program: with MXPDEFAULT followed by
    // root/mxp the path field shows root/mxp/mxp.exe. It must lie in the folder given to
    // SetSystemFolder by the fixture.
    WriteFile(root / "windows" / "mxp.ini", "MXPDEFAULT " + (root / "mxp").string() + "\n");
    guitest::ClickControl(page, IDC_CONFIG_DEFAULTS);
    EXPECT_EQ(page.GetDlgItemText(IDC_MXP_PATH), (root / "mxp" / "mxp.exe").string());
}

// "Instalar extensiones de MXP" runs the detection with force: MXP found, offered, the interface
// copied. The preprocessor's controls come alive; the check boxes keep what they showed, so OK leaves
// UsesMXP at 0; the path found by the installation is kept.
TEST_F(ConfigSheetTest, InstallingMxpFromThePage) {
    // Four pieces are needed: the program, mxp.ini leading to it, an interface folder with one
    // file to copy, and classes.ini naming that folder.
    WriteFile(root / "mxp" / "mxp.exe", "");
    WriteFile(root / "windows" / "mxp.ini", "MXPDEFAULT " + (root / "mxp").string() + "\n");
    WriteFile(root / "interface" / "a.tkq", "a");
    WriteFile(root / "classes.ini",
              "[Quorl.Project.File]\nPathMXPInterface=" + (root / "interface").string() + "\n");
    starttest::FakeHost startup(true);  // a main window, so that the offer is made
    config.MXPInstalled = 0;
    // Set on purpose: the installation started from the page makes its offer even with this switch
    // on.
    config.IgnoraInterfaceMXP = 1;
    config.UsesMXP = 0;
    config.UsesMXPPost = 0;
    auto sheet = Open(5);
    CConfigPage6& page = sheet->m_Page6;
    ASSERT_FALSE(page.GetDlgItem(IDC_MXP_USE_PRE)->isEnabled());

    // Scripted before the click, because the question comes up while the click is still being
    // handled.
    boxes.Answer(IDYES);
    ASSERT_TRUE(guitest::ClickControl(page, IDC_MXP_INSTALL));
    // Two boxes: the offer, answered with yes, and then the report of success. The count is fatal
    // because the second one is read next.
    ASSERT_EQ(boxes.texts().size(), 2u);
    EXPECT_EQ(boxes.texts()[1], "Se han instalado correctamente las extensiones de MXP");
    EXPECT_EQ(config.MXPInstalled, 1);
    EXPECT_TRUE(fs::exists(root / "mxp" / "TKQuorl.mxp" / "a.tkq"));
    for (int id : kPreControls) EXPECT_TRUE(page.GetDlgItem(id)->isEnabled()) << id;
    // The page and the settings disagree on purpose from here on: the box still shows 0 while the
    // installation has put 1 into the settings, and OK decides for the box.
    EXPECT_EQ(page.IsDlgButtonChecked(IDC_MXP_USE_PRE), 0);
    EXPECT_EQ(config.UsesMXP, 1) << "the installation switched MXP on";

    sheet->PressButton(IDOK);
    EXPECT_EQ(config.UsesMXP, 0) << "the check box as it was shown";
    EXPECT_EQ(config.UsesMXPPost, 0);
    // OK writes the page's values back, and the path among them has to be the one just found, not
    // the one the page was opened with.
    EXPECT_EQ(config.MxpPath.Text(), (root / "mxp" / "mxp.exe").string());
    EXPECT_EQ(config.MXPInstalled, 1);
}

TEST_F(ConfigSheetTest, FailedMxpDetectionLeavesTheControlsGrey) {
    // No mxp.ini is written in this test and the system folder is the fixture's empty one, so the
    // search finds nothing whatever is installed on the machine.
    config.MXPInstalled = 0;
    auto sheet = Open(5);
    // The install button has to work while MXPInstalled is 0, or the extensions could not be
    // installed from this page.
    ASSERT_TRUE(guitest::ClickControl(sheet->m_Page6, IDC_MXP_INSTALL));
    EXPECT_EQ(config.MXPInstalled, 0);
    EXPECT_TRUE(boxes.texts().empty()) << "MXP not found: nothing to say";
    EXPECT_FALSE(sheet->m_Page6.GetDlgItem(IDC_MXP_USE_PRE)->isEnabled());
}

}  // namespace
