// The command-line entry `vindor`, run as its own process in a folder holding a project file and its
// Vindor.tmp: the listing it writes, its exit status, the files it leaves, and no sanitizer report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "solver/tests/TestFolder.h"

namespace {

using solvertest::ReadFile;
using solvertest::ReadLines;
using solvertest::WriteFile;

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the program wrote to its standard error
};

RunResult RunVindor(const std::filesystem::path& folder) {
    const std::filesystem::path errors = folder / "vindor.stderr";
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        ::dup2(fd, 2);
        ::close(fd);
        ::execl(QUORL_VINDOR, "vindor", static_cast<char*>(nullptr));
        _exit(127);
    }
    RunResult result;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    result.errors = ReadFile(errors);
    return result;
}

std::string PlacaProjectFile() {
    const std::filesystem::path example = std::filesystem::path(QUORL_EXAMPLES) / "placa.tkq";
    return std::filesystem::exists(example) ? ReadFile(example)
                                            : ReadFile(std::filesystem::path(QUORL_TEST_DATA) / "placa.tkq");
}

void ExpectNoSanitizerReport(const RunResult& result) {
    EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("runtime error"), std::string::npos) << result.errors;
}

// A steady strip of 3-node triangles between y = 0 and y = 1 with `nodes` nodes: the bottom row holds
// the odd one out; the left edge is held at 20.
std::string StripDeck(int nodes) {
    const int bottom = (nodes + 1) / 2;
    const int top = nodes - bottom;
    std::vector<std::vector<int>> elements;
    for (int i = 1; i < top; ++i) {
        elements.push_back({i, i + 1, bottom + i + 1});
        elements.push_back({i, bottom + i + 1, bottom + i});
    }
    if (bottom > top) {
        elements.push_back({top, bottom, bottom + top});
    }
    char line[128];
    std::string deck = "    1\nTira\n";
    std::snprintf(line, sizeof line, "%5d%5d%5d%5d%5d%5d%5d    2    1\n", nodes,
                  static_cast<int>(elements.size()), 2, 0, 3, 1, 1);
    deck += line;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        std::snprintf(line, sizeof line, "%5d%5d%5d%5d%5d\n", static_cast<int>(e + 1), 1, elements[e][0],
                      elements[e][1], elements[e][2]);
        deck += line;
    }
    for (int n = 1; n <= nodes; ++n) {
        const bool onBottom = n <= bottom;
        const int column = onBottom ? n - 1 : n - bottom - 1;
        std::snprintf(line, sizeof line, "%5d %9.5f %9.5f\n", n, static_cast<double>(column),
                      onBottom ? 0.0 : 1.0);
        deck += line;
    }
    std::snprintf(line, sizeof line, "%5d   %d%12.5f\n%5d   %d%12.5f\n", 1, 1, 20.0, bottom + 1, 1, 20.0);
    deck += line;
    deck +=
        "    1              1              1              0              0              0\n"
        "    0   2\n"
        "PARAMETROS DEL ESTADO DE CARGAS\n"
        "    0    0    0\n"
        "TIRAfv\n";
    return deck;
}

TEST(VindorRun, PlacaListingEchoesTheDeck) {
    solvertest::TempFolder folder;
    WriteFile(folder / "placa.tkq", PlacaProjectFile());
    WriteFile(folder / "Vindor.tmp", solvertest::NameFile("placa.tkq"));
    RunResult result = RunVindor(folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectNoSanitizerReport(result);

    // By hand from the layouts of the driver and the deck reader and the values of placa.tkq.
    const std::vector<std::string> expected = {
        "",
        "",
        "          NUMERO DE PROBLEMAS=     1",
        "",
        "",
        "",
        "",
        "",
        "      PROBLEMA NO.  1",
        "",
        "",
        "",
        "",
        "Placa" + std::string(75, ' '),
        "",
        "",
        "",
        "",
        "   NPNOD =   4     NELEM =   2     NPRES =   2     NTRAN =   0    *NTIPO =   1",
        "",
        "   NNODE =   3    *NGDLN =   1     NMATS =   1    *NPROP =   4     NGAUS =   1",
        "",
        "   NDIME =   2    *NTENS =   2    *NEVAB =   3     IWRIT =   1",
        "",
        "",
        "ELEMENTO  PROPIEDAD    NUMERO DE NODOS",
        "     1        1         1    2    3",
        "     2        1         1    3    4",
        "",
        "",
        "COORDENADAS DE PUNTOS NODALES",
        "  NODO       X         Y         Z",
        "     1     0.000     0.000",
        "     2     1.000     0.000",
        "     3     1.000     1.000",
        "     4     0.000     1.000",
        "",
        "",
        "NODOS RESTRINGIDOS Y PRESCRIPCIONES",
        "NODO CODIGO   VALORES PRESCRITOS",
        "    1   1  20.00000",
        "    4   1  20.00000",
        "",
        "",
        "PROPIEDADES DE LOS MATERIALES",
        "NUMERO       PROPIEDADES",
        "    1     K=       0.15E+01     K=       0.15E+01",
        "      ALPHA=       0.00E+00   ROr=       0.00E+00   ROc=",
        " FRONTERAS CON FLUJO DE CONVECCION/RADIACION =   0",
        "NUMERO DE NODOS POR FRONTERA =   2",
    };
    const std::vector<std::string> listing = ReadLines(folder / "placa.out");
    ASSERT_GE(listing.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(listing.begin(), listing.begin() + static_cast<long>(expected.size())),
              expected);

    for (const char* scratch :
         {"TEMP1.TMP", "TEMP3.TMP", "TEMP4.TMP", "TEMP8.TMP", "TEMP10.TMP", "TENS.TMP", "BREMAL.POS"}) {
        EXPECT_FALSE(std::filesystem::exists(folder / scratch)) << scratch;
    }
}

TEST(VindorRun, CrLfDeckGivesTheSameListing) {
    solvertest::TempFolder lf, crlf;
    const std::string deck = PlacaProjectFile();
    WriteFile(lf / "placa.tkq", deck);
    WriteFile(crlf / "placa.tkq", solvertest::ToCrLf(deck));
    for (const auto* folder : {&lf, &crlf}) {
        WriteFile(*folder / "Vindor.tmp", solvertest::NameFile("placa.tkq"));
        EXPECT_EQ(RunVindor(folder->path()).exitCode, 0);
    }
    EXPECT_EQ(ReadFile(crlf / "placa.out"), ReadFile(lf / "placa.out"));
}

TEST(VindorRun, DeckBeyondTheNodeLimitStops) {
    solvertest::TempFolder folder;
    WriteFile(folder / "tira.tkq", StripDeck(201));
    WriteFile(folder / "Vindor.tmp", solvertest::NameFile("tira.tkq"));
    RunResult result = RunVindor(folder.path());
    EXPECT_EQ(result.exitCode, 1);
    ExpectNoSanitizerReport(result);
    EXPECT_NE(result.errors.find("NPNOD"), std::string::npos) << result.errors;

    const std::vector<std::string> listing = ReadLines(folder / "tira.out");
    const std::vector<std::string> message = {
        "", " ERROR EN LOS DATOS: NPNOD =   201 FUERA DE LOS LIMITES     1 -   200",
        " NUMERO DE NODOS (UNA ECUACION POR NODO)"};
    ASSERT_GE(listing.size(), message.size());
    EXPECT_EQ(std::vector<std::string>(listing.end() - static_cast<long>(message.size()), listing.end()),
              message);
    EXPECT_TRUE(std::filesystem::exists(folder / "BREMAL.POS"));
    EXPECT_FALSE(std::filesystem::exists(folder / "TEMP1.TMP"));
}

TEST(VindorRun, DeckAtTheNodeLimitRuns) {
    solvertest::TempFolder folder;
    WriteFile(folder / "tira.tkq", StripDeck(200));
    WriteFile(folder / "Vindor.tmp", solvertest::NameFile("tira.tkq"));
    RunResult result = RunVindor(folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectNoSanitizerReport(result);
}

TEST(VindorRun, MissingNameFileFails) {
    solvertest::TempFolder folder;
    RunResult result = RunVindor(folder.path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("Vindor.tmp"), std::string::npos) << result.errors;
}

}  // namespace
