// "Importar malla de Gmsh..." in the running program, on a mesh gmsh makes of the bundled example's
// .geo: the counts said, the material dialog on the surface's material, the dialog of the named
// boundaries putting the pipe's temperature and the air's convection in one step each, and what is
// saved (the bundled example itself); a refused mesh said with its place and cause, the document
// kept; and the command line without a window, as the README's block of it runs as written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QListWidget>
#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "platform/qt/CommonDialogs.h"
#include "platform/testing/GuiTest.h"
#include "platform/testing/TextFit.h"
#include "preprocessor/model/tests/GmshRun.h"
#include "preprocessor/ui/ImportCommand.h"
#include "preprocessor/ui/MainFrame.h"
#include "preprocessor/ui/MaterialLibDlg.h"
#include "preprocessor/ui/NamedBoundaryDlg.h"
#include "preprocessor/ui/PreQuorlCommands.h"

namespace {

const std::string kGeo = std::string(QUORL_EXAMPLES) + "/qu8_gmsh_tubo.geo";

// The file-open dialog answered with one path (empty: cancelled), its title and filter recorded.
class ChosenFile : public platform::CommonDialogs {
public:
    bool OpenFileTitled(QWidget*, const std::string& title, const std::string& filter,
                        std::string& path) override {
        askedTitle = title;
        askedFilter = filter;
        path = chosen;
        return !chosen.empty();
    }
    std::string chosen, askedTitle, askedFilter;
};

class GmshImportUi : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        platform::SetCommonDialogs(&dialogs);
    }
    void TearDown() override {
        platform::SetCommonDialogs(nullptr);
        AppFixture::TearDown();
    }
    std::filesystem::path MakeMesh() {
        const std::filesystem::path mesh = folder / "qu8_gmsh_tubo.msh";
        EXPECT_EQ(gmshtest::MakeMeshes({{kGeo, {"-2", "-format", "msh22", "-bin"}, mesh}}, folder), "");
        return mesh;
    }
    ChosenFile dialogs;
};

}  // namespace

TEST_F(GmshImportUi, TheMeshComesInAndItsBoundariesTakeTheirTemperaturesInOneStepEach) {
    ASSERT_TRUE(Start());
    dialogs.chosen = MakeMesh().string();
    int materialDialogs = 0, boundaryDialogs = 0;
    guitest::ModalAnswerer answerer([&](QWidget& modal) {
        if (auto* materials = dynamic_cast<CMaterialLibDlg*>(&modal)) {
            ++materialDialogs;
            EXPECT_EQ(materials->GetItemText(CMaterialLibDlg::IDC_LIST, 0), "aislante");
            EXPECT_EQ(materials->GetDlgItemText(CMaterialLibDlg::kValueIds[0]), "2");
            materials->SetDlgItemText(CMaterialLibDlg::kValueIds[0], "0.04");
            materials->SetDlgItemText(CMaterialLibDlg::kValueIds[1], "0.04");
            materials->SendCommand(platform::IDOK);
            materials->SendCommand(platform::IDCANCEL);
            return;
        }
        auto* boundaries = dynamic_cast<CNamedBoundaryDlg*>(&modal);
        ASSERT_NE(boundaries, nullptr);
        ++boundaryDialogs;
        using D = CNamedBoundaryDlg;
        ASSERT_EQ(boundaries->GetCount(D::IDC_LIST), 2);
        EXPECT_EQ(boundaries->GetItemText(D::IDC_LIST, 0), "interior: 4 lados");
        EXPECT_EQ(boundaries->GetItemText(D::IDC_LIST, 1), "exterior: 4 lados");
        // A curve takes a temperature, a side flux or convection; the external temperature shows
        // with convection alone.
        EXPECT_EQ(boundaries->GetCount(D::IDC_KIND), 3);
        EXPECT_EQ(boundaries->GetItemText(D::IDC_KIND, 2), "Convección/Radiación");
        EXPECT_FALSE(boundaries->GetDlgItem(D::IDC_SECOND)->isVisibleTo(boundaries));
        boundaries->SetCurSel(D::IDC_KIND, 2);
        boundaries->SendCommand(D::IDC_KIND, platform::Notify::SelChange);
        EXPECT_TRUE(boundaries->GetDlgItem(D::IDC_SECOND)->isVisibleTo(boundaries));
        guitest::SavePng(guitest::Render(*boundaries),
                         QStringLiteral("prequorl_named_boundaries_convection"));
        boundaries->SetCurSel(D::IDC_KIND, 0);
        boundaries->SendCommand(D::IDC_KIND, platform::Notify::SelChange);
        boundaries->SetDlgItemText(D::IDC_VALUE, "100");
        EXPECT_TRUE(guitest::ClickControl(*boundaries, D::IDC_APPLY));
        EXPECT_EQ(boundaries->GetDlgItemText(D::IDC_STATUS),
                  "Condición aplicada a 9 nodos o lados de «interior».");
        boundaries->SetCurSel(D::IDC_LIST, 1);
        boundaries->SendCommand(D::IDC_LIST, platform::Notify::SelChange);
        boundaries->SetCurSel(D::IDC_KIND, 2);
        boundaries->SendCommand(D::IDC_KIND, platform::Notify::SelChange);
        boundaries->SetDlgItemText(D::IDC_VALUE, "10");
        boundaries->SetDlgItemText(D::IDC_SECOND, "20");
        EXPECT_TRUE(guitest::ClickControl(*boundaries, D::IDC_APPLY));
        EXPECT_EQ(boundaries->GetDlgItemText(D::IDC_STATUS),
                  "Condición aplicada a 4 nodos o lados de «exterior».");
        // A value that is no number is refused, nothing put.
        boundaries->SetDlgItemText(D::IDC_VALUE, "caliente");
        EXPECT_TRUE(guitest::ClickControl(*boundaries, D::IDC_APPLY));
        guitest::SavePng(guitest::Render(*boundaries), QStringLiteral("prequorl_named_boundaries"));
        boundaries->SendCommand(platform::IDOK);
    });
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_FILE_IMPORT_GMSH));
    EXPECT_EQ(dialogs.askedTitle, "Importar malla de Gmsh");
    EXPECT_EQ(dialogs.askedFilter, "Mallas de Gmsh (*.msh)|*.msh||");
    EXPECT_EQ(materialDialogs, 1);
    EXPECT_EQ(boundaryDialogs, 1);
    const std::vector<std::string> texts = boxes.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0],
              "Malla importada: 37 nodos, 8 elementos, 1 materiales, 2 contornos y 0 puntos con nombre.");
    EXPECT_EQ(texts[1], "Introduzca un número.");

    COndriselDoc& doc = app->Document();
    EXPECT_EQ(doc.m_Elements.size(), 8u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(app->Settings().m_ElementType, "QU8");
    int at100 = 0;
    for (const auto& node : doc.m_Nodes)
        at100 += node->m_bPrescribed && node->m_dPrescribedTemperature == 100.0;
    EXPECT_EQ(at100, 9);
    EXPECT_EQ(doc.m_ConvectionSides.size(), 4u);
    EXPECT_EQ(doc.m_LoadedSides.size(), 4u);
    EXPECT_EQ(doc.m_Materials[0]->m_dConvection, 10.0);
    // Saved as any project: the bundled example is this very file.
    const std::filesystem::path saved = folder / "qu8_gmsh_tubo.tkq";
    ASSERT_TRUE(doc.OnSaveDocument(saved.string()));
    EXPECT_EQ(Bytes(saved), Example("qu8_gmsh_tubo.tkq"));
}

TEST_F(GmshImportUi, ARefusedMeshIsSaidWithItsPlaceAndTheDocumentStays) {
    ASSERT_TRUE(Start());
    std::string text = testsupport::ReadFile(MakeMesh());
    const std::filesystem::path cut = folder / "cortada.msh";
    Write(cut, text.substr(0, text.size() - 100));
    COndriselDoc& doc = app->Document();
    const auto before = doc.EditCount();
    dialogs.chosen = cut.string();
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_FILE_IMPORT_GMSH));
    ASSERT_EQ(boxes.texts().size(), 1u);
    const std::string message = boxes.texts()[0];
    EXPECT_EQ(message.rfind(cut.string() + ":\n\nByte nº ", 0), 0u) << message;
    EXPECT_NE(message.find("truncado"), std::string::npos) << message;
    EXPECT_EQ(doc.EditCount(), before);
    EXPECT_TRUE(doc.m_Elements.empty());
    // Cancelling the file dialog does nothing at all.
    dialogs.chosen.clear();
    ASSERT_TRUE(app->MainFrame()->Router().Execute(prequorl::ID_FILE_IMPORT_GMSH));
    EXPECT_EQ(boxes.texts().size(), 1u);
}

namespace {

// The program run as its own process with the arguments and no display at all, so that a window it
// tried to make would end it; its status, standard output and error.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};
ProgramRun RunPrequorl(const std::vector<std::string>& arguments, const std::filesystem::path& folder) {
    std::vector<std::string> args = {"prequorl"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::string home = "HOME=" + folder.string(), path = "PATH=/usr/bin:/bin",
                asan = "ASAN_OPTIONS=detect_leaks=0";
    char* envp[] = {home.data(), path.data(), asan.data(), nullptr};
    const std::string out = (folder / "out.txt").string(), err = (folder / "err.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ProgramRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, QUORL_PREQUORL, &actions, nullptr, argv.data(), envp) == 0) {
        int status = 0;
        if (::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = testsupport::ReadFile(out);
    run.err = testsupport::ReadFile(err);
    return run;
}

}  // namespace

TEST_F(GmshImportUi, TheCommandLineImportsWithoutAWindowAndARefusalWritesNothing) {
    const std::filesystem::path mesh = MakeMesh();
    const std::filesystem::path project = folder / "problema.tkq";
    const ProgramRun done = RunPrequorl({"--import", mesh.string(), "-o", project.string()}, folder);
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out,
              "Malla importada: 37 nodos, 8 elementos, 1 materiales, 2 contornos y 0 puntos con nombre.\n");
    EXPECT_EQ(done.err, "");
    // The example less what the user put on it: the default conductivity, no temperatures.
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile(project.string()));
    EXPECT_EQ(doc.m_Elements.size(), 8u);
    EXPECT_EQ(doc.m_Nodes.size(), 37u);
    EXPECT_EQ(doc.m_Materials[0]->m_Name.Text(), "aislante");

    const std::filesystem::path cut = folder / "cortada.msh";
    const std::string text = testsupport::ReadFile(mesh);
    Write(cut, text.substr(0, text.size() / 2));
    const std::filesystem::path refused = folder / "rechazado.tkq";
    const ProgramRun refusal = RunPrequorl({"--import", cut.string(), "-o", refused.string()}, folder);
    EXPECT_EQ(refusal.status, 2);
    EXPECT_EQ(refusal.out, "");
    EXPECT_EQ(refusal.err.rfind(cut.string() + ":\n\nByte nº ", 0), 0u) << refusal.err;
    EXPECT_FALSE(std::filesystem::exists(refused));

    const ProgramRun help = RunPrequorl({"--help"}, folder);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("prequorl --import MALLA.msh -o ARCHIVO.tkq"), std::string::npos) << help.out;
    const ProgramRun wrong = RunPrequorl({"--import", mesh.string()}, folder);
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("Línea de órdenes no válida."), std::string::npos);
}

namespace {

// The README's block of the import without a window, as its lines stand after `make build-release`.
std::vector<std::string> ReadmeImportBlock() {
    std::ifstream readme(std::filesystem::path(QUORL_EXAMPLES) / ".." / "README.md");
    std::vector<std::string> block;
    for (std::string line; std::getline(readme, line);) {
        if (line == "    make build-release")
            block.clear();
        else if (line.rfind("    gmsh ", 0) == 0 || line.rfind("    build/release/bin/prequorl ", 0) == 0)
            block.push_back(line.substr(4));
        if (block.size() == 2)
            break;
    }
    return block;
}

// Runs a command line of plain words in folder (the built program for build/release/bin/prequorl);
// its exit status.
int RunInFolder(const std::string& line, const std::filesystem::path& folder) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word == "build/release/bin/prequorl" ? QUORL_PREQUORL : word);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // HOME in the folder, where gmsh leaves its preference files.
    std::vector<std::string> environment = {"HOME=" + folder.string(), "PATH=/usr/bin:/bin",
                                            "ASAN_OPTIONS=detect_leaks=0"};
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet < 0 || ::chdir(folder.c_str()) != 0)
            _exit(126);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST_F(GmshImportUi, TheReadmeBlockOfTheImportRunsAsWritten) {
    const std::vector<std::string> block = ReadmeImportBlock();
    ASSERT_EQ(block.size(), 2u);
    // A tree of the repository's shape: the example's .geo and a build folder.
    std::filesystem::create_directories(folder / "examples");
    std::filesystem::create_directories(folder / "build");
    std::filesystem::copy_file(kGeo, folder / "examples" / "qu8_gmsh_tubo.geo");
    for (const std::string& line : block) EXPECT_EQ(RunInFolder(line, folder), 0) << line;
    COndriselDoc doc;
    ASSERT_TRUE(doc.ReadFile((folder / "build" / "qu8_gmsh_tubo.tkq").string()));
    EXPECT_EQ(doc.m_Elements.size(), 8u);
    EXPECT_EQ(doc.m_Materials[0]->m_Name.Text(), "aislante");
}
