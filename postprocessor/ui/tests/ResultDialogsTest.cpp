// The result-selection and load-case dialogs over models read from hand-written files: what they
// list, what OK stores, and what they do without results.
//
// The results files are written here: placa's temperature and smoothed flux (core/tests/data), a
// scalar set at the Gauss points added to them (sets are ordered by data type, then location, so
// the step's sets are Temperatura 0, the Gauss set 1, the flux 2), and a 20-step temperature
// series (steps 1 to 20).
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/testing/GuiTest.h"
#include "platform/testing/TempFolder.h"
#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/ViewerModel.h"
#include "postprocessor/ui/LoadCaseDlg.h"
#include "postprocessor/ui/ResultSelectDlg.h"
#include "resources/strings/PostQuorlStrings.h"

namespace fs = std::filesystem;

namespace {

// Compared whole with the text of the message box, so a change of even one character in the
// program's message fails the test.
constexpr const char* kNoLoadCase =
    "No se ha elegido un estado de carga o un paso. Se selecciona el primero por defecto.";

using testsupport::ReadFile;

// Each test gets its own folder, and a model read from the files OpenPlaca writes there. The
// dialogs work on the global theModel, so the fixture deletes it after each test.
class ResultDialogs : public guitest::GuiTest {
protected:
    ResultDialogs() {
        resources::InstallPostQuorlStrings();
        // The process id keeps test programs running side by side out of each other's files; tests
        // of one process reuse the name, since the destructor empties it.
        folder = fs::temp_directory_path() / ("postquorl-resultdlg-" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    ~ResultDialogs() override {
        delete theModel;
        // Set to null because theModel outlives the fixture: the next test would otherwise start
        // with a dangling pointer.
        theModel = nullptr;
        // With an error code remove_all does not throw for a failed removal, which in a destructor
        // would end the program.
        std::error_code error;
        fs::remove_all(folder, error);
    }
    // placa's mesh with the given results (no results file when results is null).
    void OpenPlaca(const char* results) {
        const std::string placa = std::string(QUORL_CORE_TEST_DATA) + "/placa";
        // The unnamed stream closes at the end of its statement, so the file is complete on disk
        // before OpenDocumentFiles reads it.
        std::ofstream(folder / "placa.dat", std::ios::binary) << ReadFile(placa + ".dat");
        std::error_code error;
        // A test may open twice: results left by the first call would otherwise be found by a
        // second one that asks for none.
        fs::remove(folder / "placa.res", error);
        if (results)
            std::ofstream(folder / "placa.res", std::ios::binary) << results;
        DocumentResults read;
        ASSERT_TRUE(OpenDocumentFiles((folder / "placa.dat").string(), read));
    }
    // The texts in list order, so comparing them checks the order of the rows too.
    static std::vector<std::string> Items(platform::TemplateDialog& dialog, int id) {
        std::vector<std::string> items;
        for (int i = 0; i < dialog.GetCount(id); ++i) items.push_back(dialog.GetItemText(id, i));
        return items;
    }
    fs::path folder;
};

std::string PlacaResults() { return ReadFile(std::string(QUORL_CORE_TEST_DATA) + "/placa.res"); }

// The added set stands last in the text but takes index 1 and moves the flux to 2. A row of the
// dialog's list and a set's index then differ, which the tests below rely on.
std::string WithGaussSet() {
    return PlacaResults() + "Calor generado      1    1    1    2    0\n    1  1.0\n    2  2.0\n";
}

// Each of the four points gets step + p, so point 2 of step 3 holds 5.
std::string TwentySteps() {
    std::string text;
    for (int step = 1; step <= 20; ++step) {
        text += "Temperatura        2 " + std::to_string(step) + "    1    1    0\n";
        for (int p = 1; p <= 4; ++p) text += std::to_string(p) + " " + std::to_string(step + p) + "\n";
    }
    return text;
}

TEST_F(ResultDialogs, ContourChoiceListsTheSetsAtThePointsByTheirStepIndex) {
    const std::string results = WithGaussSet();
    OpenPlaca(results.c_str());
    ASSERT_EQ(theModel->analyses.size(), 1u);
    ASSERT_EQ(theModel->analyses[0].steps[0].sets.size(), 3u);
    CResultSelectDlg dialog;
    // Registered before DoModal, which blocks until the callback's IDOK ends the dialog.
    guitest::WhenModal([&](QWidget&) {
        // The Gauss set is left out. Names keep their width of 15 characters, hence the four
        // spaces after the 11 letters of Temperatura.
        EXPECT_EQ(Items(dialog, CResultSelectDlg::IDC_RESULT),
                  (std::vector<std::string>{"Temperatura    ", "Flujo suavizado"}));
        EXPECT_EQ(Items(dialog, CResultSelectDlg::IDC_COMPONENT),
                  (std::vector<std::string>{"Temperatura    "}));
        EXPECT_FALSE(dialog.GetDlgItem(CResultSelectDlg::IDC_COLOUR_MODULUS)->isVisible());
        dialog.SetCurSel(CResultSelectDlg::IDC_RESULT, 1);
        // The notification a user's click would bring is sent by hand; the components are then
        // listed for the flux.
        dialog.SendCommand(CResultSelectDlg::IDC_RESULT, platform::Notify::SelChange);
        EXPECT_EQ(Items(dialog, CResultSelectDlg::IDC_COMPONENT),
                  (std::vector<std::string>{"X Flujo suavizado", "Y Flujo suavizado", "|Flujo suavizado|"}));
        dialog.SetCurSel(CResultSelectDlg::IDC_COMPONENT, 2);
        guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_result_select"));
        dialog.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.m_nResult, 2);  // the flux is the step's third set
    EXPECT_EQ(dialog.m_nComponent, 2);
}

TEST_F(ResultDialogs, VectorChoiceListsTheNonScalarSetsWithTheColourSwitch) {
    const std::string results = WithGaussSet();
    OpenPlaca(results.c_str());
    CResultSelectDlg dialog;
    // Set before DoModal, as the lists are already filled when the callback runs.
    dialog.m_bVectors = 1;
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(Items(dialog, CResultSelectDlg::IDC_RESULT), (std::vector<std::string>{"Flujo suavizado"}));
        EXPECT_EQ(dialog.GetCount(CResultSelectDlg::IDC_COMPONENT), 3);
        EXPECT_TRUE(dialog.GetDlgItem(CResultSelectDlg::IDC_COLOUR_MODULUS)->isVisible());
        dialog.CheckDlgButton(CResultSelectDlg::IDC_COLOUR_MODULUS, 1);
        guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_result_select_vectors"));
        dialog.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    // Nothing was selected by hand: row 0, the only one, is stored as set 2, with its first
    // component.
    EXPECT_EQ(dialog.m_nResult, 2);
    EXPECT_EQ(dialog.m_nComponent, 0);
    EXPECT_EQ(dialog.m_bColourModulus, 1);
}

TEST_F(ResultDialogs, WithoutALoadCaseTheFirstIsTakenAndWithoutResultsNothing) {
    const std::string results = PlacaResults();
    OpenPlaca(results.c_str());
    // Both markers together stand for no load case chosen; the dialog answers with one message and
    // makes analysis 0, step 0 current.
    theModel->currentAnalysis = kNone;
    theModel->currentStep = kNoStep;
    {
        CResultSelectDlg dialog;
        guitest::WhenModal([&](QWidget&) { dialog.SendCommand(platform::IDOK); });
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        ASSERT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(boxes.texts()[0], kNoLoadCase);
        EXPECT_EQ(theModel->currentAnalysis, 0);
        EXPECT_EQ(theModel->currentStep, 0);
        EXPECT_EQ(dialog.m_nResult, 0);
    }
    // A mesh without results: nothing asked, nothing listed, nothing made current.
    delete theModel;
    theModel = nullptr;
    OpenPlaca(nullptr);
    ASSERT_TRUE(theModel->analyses.empty());
    CResultSelectDlg dialog;
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(dialog.GetCount(CResultSelectDlg::IDC_RESULT), 0);
        EXPECT_EQ(dialog.GetCount(CResultSelectDlg::IDC_COMPONENT), 0);
        dialog.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    // OK is accepted with an empty list, and -1 tells the caller that there is no set to draw.
    EXPECT_EQ(dialog.m_nResult, -1);
    // The boxes are gathered over the whole test, so a count still at 1 means the second dialog
    // showed none.
    EXPECT_EQ(boxes.texts().size(), 1u);
    EXPECT_EQ(theModel->currentAnalysis, kNone);
    CLoadCaseDlg loadCase;
    guitest::WhenModal([&](QWidget&) {
        EXPECT_EQ(loadCase.GetCount(CLoadCaseDlg::IDC_ANALYSIS), 0);
        EXPECT_EQ(loadCase.GetCount(CLoadCaseDlg::IDC_STEP), 0);
        loadCase.SendCommand(platform::IDOK);
    });
    EXPECT_EQ(loadCase.DoModal(), platform::IDOK);
    // OK on empty lists leaves the markers as they were instead of storing index 0.
    EXPECT_EQ(theModel->currentAnalysis, kNone);
    EXPECT_EQ(theModel->currentStep, kNoStep);
}

TEST_F(ResultDialogs, LoadCaseListsEveryStepAndStoresTheChoice) {
    const std::string results = TwentySteps();
    OpenPlaca(results.c_str());
    ASSERT_EQ(theModel->analyses.size(), 1u);
    ASSERT_EQ(theModel->analyses[0].steps.size(), 20u);
    // Neither 0 nor 17, so each value expected below must have been stored by a dialog.
    theModel->currentStep = 7;
    {
        CLoadCaseDlg dialog;
        guitest::WhenModal([&](QWidget&) {
            const std::vector<std::string> steps = Items(dialog, CLoadCaseDlg::IDC_STEP);
            ASSERT_EQ(steps.size(), 20u);
            // Rows count from 0 and step numbers from 1: row 17 reads "18".
            for (int i = 0; i < 20; ++i) EXPECT_EQ(steps[i], std::to_string(i + 1));
            guitest::SavePng(guitest::Render(dialog), QStringLiteral("postquorl_load_case"));
            dialog.SendCommand(platform::IDOK);  // nothing selected: step 0
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDOK);
        EXPECT_EQ(theModel->currentAnalysis, 0);
        EXPECT_EQ(theModel->currentStep, 0);
    }
    CLoadCaseDlg dialog;
    guitest::WhenModal([&](QWidget&) {
        dialog.SetCurSel(CLoadCaseDlg::IDC_STEP, 17);
        // A double click on a step closes the dialog as OK does, with no IDOK sent here.
        dialog.SendCommand(CLoadCaseDlg::IDC_STEP, platform::Notify::DoubleClicked);
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    // The row's index is stored, not the step number 18 shown in it.
    EXPECT_EQ(theModel->currentStep, 17);
}

}  // namespace
