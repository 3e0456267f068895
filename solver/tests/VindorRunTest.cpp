// The command-line entry `vindor`, run as its own process in a folder holding a project file and its
// Vindor.tmp: the listing it writes, its exit status, the files it leaves, and no sanitizer report.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/WriteFaults.h"
#include "solver/tests/TestFolder.h"

namespace {

using solvertest::ReadFile;
using solvertest::ReadLines;
using solvertest::WriteFile;

struct RunResult {
    int exitCode = -1;
    std::string errors;  // what the program wrote to its standard error
};

// Runs the program in folder, under a write fault when one is given (see WriteFaults.h).
RunResult RunVindor(const std::filesystem::path& folder, writefaults::Fault fault = writefaults::Fault::None,
                    long byteLimit = 0, const std::filesystem::path& program = QUORL_VINDOR) {
    // A pipe, not a file: the standard error must not be limited or refused with the outputs. What
    // the program writes there is a few lines, well within the pipe's buffer.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    RunResult result;
    result.exitCode = writefaults::RunWithFault(
        fault,
        [&] {
            ::close(pipeEnds[0]);
            if (::chdir(folder.c_str()) != 0) {
                return 126;
            }
            ::dup2(pipeEnds[1], 2);
            ::execl(program.c_str(), "vindor", static_cast<char*>(nullptr));
            return 127;
        },
        byteLimit);
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        result.errors.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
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
    RunResult result = RunVindor(folder.Path());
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
        EXPECT_EQ(RunVindor(folder->Path()).exitCode, 0);
    }
    EXPECT_EQ(ReadFile(crlf / "placa.out"), ReadFile(lf / "placa.out"));
}

// A node count of six digits, beyond what the five columns of the format hold, pushes the fields of
// the control card along: the run stops at once and says so.
std::string BeyondTheFormatDeck() {
    std::string deck = StripDeck(200);
    const std::size_t at = deck.find("  200  198");
    deck.replace(at, 5, "100000");
    return deck;
}

TEST(VindorRun, DeckBeyondTheFormatLimitStops) {
    solvertest::TempFolder folder;
    WriteFile(folder / "tira.tkq", BeyondTheFormatDeck());
    WriteFile(folder / "Vindor.tmp", solvertest::NameFile("tira.tkq"));
    RunResult result = RunVindor(folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    ExpectNoSanitizerReport(result);
    EXPECT_NE(result.errors.find("99999"), std::string::npos) << result.errors;

    const std::vector<std::string> listing = ReadLines(folder / "tira.out");
    const std::vector<std::string> message = {
        "", " ERROR EN LOS DATOS: REGISTRO     3 DEL FICHERO DE DATOS",
        " LA LINEA DE CONTROL PASA DE LA COLUMNA 45: CADA DATO OCUPA 5 COLUMNAS Y NO PUEDE PASAR DE 99999"};
    ASSERT_GE(listing.size(), message.size());
    EXPECT_EQ(std::vector<std::string>(listing.end() - static_cast<long>(message.size()), listing.end()),
              message);
    EXPECT_FALSE(std::filesystem::exists(folder / "BREMAL.POS"));
    EXPECT_FALSE(std::filesystem::exists(folder / "TEMP1.TMP"));
}

// Ten times the 200 nodes and elements the solver once held.
TEST(VindorRun, DeckFarBeyondTheOldLimitsRuns) {
    solvertest::TempFolder folder;
    WriteFile(folder / "tira.tkq", StripDeck(2001));
    WriteFile(folder / "Vindor.tmp", solvertest::NameFile("tira.tkq"));
    RunResult result = RunVindor(folder.Path());
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    ExpectNoSanitizerReport(result);
}

TEST(VindorRun, MissingNameFileFails) {
    solvertest::TempFolder folder;
    RunResult result = RunVindor(folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.errors.find("Vindor.tmp"), std::string::npos) << result.errors;
}

// A run that cannot write its files leaves the previous mesh and results files byte for byte as they
// were (the new ones are put in place only at a normal end, both together) and says which file it
// could not write, in the listing where it still can and on the standard error. The faults are real:
// a file-size limit (writes fail as on a full disk) and a read-only file for an ordinary user.
TEST(VindorRun, FailedWritesLeaveThePreviousFilesAndNameTheFile) {
    using writefaults::Fault;
    struct Case {
        const char* name;
        Fault fault;
        long byteLimit;
        const char* readOnly;  // made read-only before the run
        const char* named;     // the file the messages must name
    };
    // placa's listing is some 2 KB, its mesh and results files less than 600 bytes each, and the first
    // record of the element-matrix work file 248 bytes (the 3 columns of a 3-node element's matrix, 20
    // rows each, and the record's two counts): a limit of 200 bytes stops the run there.
    const Case cases[] = {
        {"disk full at once", Fault::DiskFull, 0, nullptr, "placa.out"},
        {"disk full in the work files", Fault::DiskFull, 200, nullptr, "TEMP1.TMP"},
        {"read-only results file", Fault::NotRoot, 0, "placa.res", "placa.res"},
        {"read-only mesh file", Fault::NotRoot, 0, "placa.dat", "placa.dat"},
    };
    // The ordinary user runs a copy of the program in a folder of its own: the checkout may lie under
    // a folder that user cannot enter (a clone in root's home, mode 0700).
    solvertest::TempFolder programFolder("quorl-vindor");
    const std::filesystem::path program = programFolder / "vindor";
    ASSERT_TRUE(std::filesystem::copy_file(QUORL_VINDOR, program));
    writefaults::OpenToEveryone(programFolder.Path());
    for (const Case& c : cases) {
        solvertest::TempFolder folder;
        WriteFile(folder / "placa.tkq", PlacaProjectFile());
        WriteFile(folder / "Vindor.tmp", solvertest::NameFile("placa.tkq"));
        WriteFile(folder / "placa.dat", "previous mesh\n");
        WriteFile(folder / "placa.res", "previous results\n");
        writefaults::OpenToEveryone(folder.Path());
        if (c.readOnly) {
            std::filesystem::permissions(folder / c.readOnly, std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);
        }
        const RunResult result = RunVindor(folder.Path(), c.fault, c.byteLimit, program);
        EXPECT_EQ(result.exitCode, 1) << c.name;
        ExpectNoSanitizerReport(result);
        EXPECT_EQ(ReadFile(folder / "placa.dat"), "previous mesh\n") << c.name;
        EXPECT_EQ(ReadFile(folder / "placa.res"), "previous results\n") << c.name;
        EXPECT_NE(result.errors.find(c.named), std::string::npos) << c.name << ": " << result.errors;
        if (std::string(c.named) != "placa.out" && c.byteLimit == 0) {
            const std::vector<std::string> listing = ReadLines(folder / "placa.out");
            bool named = false;
            for (const std::string& line : listing) {
                named = named || line.find(c.named) != std::string::npos;
            }
            EXPECT_TRUE(named) << c.name;
        } else if (std::string(c.named) == "placa.out") {
            // The listing failed first: the message names it and blames no results file.
            EXPECT_EQ(result.errors.find("placa.res"), std::string::npos) << c.name << ": " << result.errors;
            EXPECT_EQ(result.errors.find("placa.dat"), std::string::npos) << c.name << ": " << result.errors;
        }
        // Nothing is left beside them.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            EXPECT_NE(entry.path().filename().string().front(), '.') << c.name << ": " << entry.path();
        }
    }
}

// The names in a folder and what each file holds ("<folder>" for a folder).
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        contents[entry.path().filename().string()] =
            entry.is_directory() ? std::string("<folder>") : ReadFile(entry.path());
    }
    return contents;
}

// vindor works in its current folder and writes its listing, mesh and results files where the name
// file says, here beside the project in a folder of its own. Whatever file it refuses, and at
// whatever point, its working folder afterwards holds what it held before: the work files it made
// are gone, and files of the same names that it never opened keep what they held. A work file it
// could not make (a folder in the way) stops the run and is left as it was; the ones made before
// it are removed.
TEST(VindorRun, RefusedFileLeavesItsFolderAsItWas) {
    struct Case {
        const char* name;
        std::string deck;       // empty: no project file at all
        const char* inTheWay;   // a folder made under this work file's name before the run
        const char* stopsWith;  // what the standard error says
    };
    const std::string placa = PlacaProjectFile();
    auto replaced = [&placa](const std::string& from, const std::string& to) {
        std::string deck = placa;
        return deck.replace(deck.find(from), from.size(), to);
    };
    const Case cases[] = {
        {"missing project file", "", nullptr, "NO EXISTE EL FICHERO DE DATOS"},
        {"node count beyond the format", BeyondTheFormatDeck(), nullptr, "COLUMNA 45"},
        {"unreadable element record", replaced("    2    1    1    3    4", "    2    1    1    x    4"),
         nullptr, "ERROR EN LECTURA DE DATOS"},
        {"project that ends early", placa.substr(0, placa.find("PARAMETROS")), nullptr, "FIN DEL FICHERO"},
        {"work file that cannot be made", placa, "TEMP4.TMP", "TEMP4.TMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solvertest::TempFolder project, work;
        if (!c.deck.empty()) {
            WriteFile(project / "caso.tkq", c.deck);
        }
        const std::string base = (project / "caso").string();
        WriteFile(work / "Vindor.tmp", base + ".tkq\n" + base + ".out\n" + base + ".dat\n" + base + ".res\n");
        // Files of the user's that share the work files' names.
        WriteFile(work / "TEMP8.TMP", "the user's own TEMP8\n");
        WriteFile(work / "BREMAL.POS", "the user's own BREMAL\n");
        if (c.inTheWay) {
            std::filesystem::create_directory(work / c.inTheWay);
        }
        const std::map<std::string, std::string> before = FolderContents(work.Path());

        const RunResult result = RunVindor(work.Path());
        EXPECT_EQ(result.exitCode, 1);
        ExpectNoSanitizerReport(result);
        EXPECT_NE(result.errors.find(c.stopsWith), std::string::npos) << result.errors;
        const std::map<std::string, std::string> after = FolderContents(work.Path());
        if (std::string(c.name) == "missing project file" || c.inTheWay) {
            // Stopped before it opened these two: they are the user's, untouched.
            EXPECT_EQ(after, before);
        } else {
            // Opened (and so emptied) by the run, they were its own work files: gone with the others.
            std::map<std::string, std::string> expected = before;
            expected.erase("TEMP8.TMP");
            expected.erase("BREMAL.POS");
            EXPECT_EQ(after, expected);
        }
        // The listing says why, beside the project.
        EXPECT_TRUE(std::filesystem::exists(project / "caso.out"));
    }

    // A good run in the same arrangement leaves its working folder as it found it too.
    solvertest::TempFolder project, work;
    WriteFile(project / "caso.tkq", placa);
    const std::string base = (project / "caso").string();
    WriteFile(work / "Vindor.tmp", base + ".tkq\n" + base + ".out\n" + base + ".dat\n" + base + ".res\n");
    const std::map<std::string, std::string> before = FolderContents(work.Path());
    const RunResult result = RunVindor(work.Path());
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(FolderContents(work.Path()), before);
    EXPECT_TRUE(std::filesystem::exists(project / "caso.res"));
}

}  // namespace
