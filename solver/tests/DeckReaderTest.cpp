// The driver and the deck reader, run in-process in a temporary current folder: what LEEDAT stores and
// echoes, the name file, the stops with their listing messages and files, and the progress hook.
// Expected listing lines are worked out by hand from the layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solver/Vindor.h"
#include "solver/VindorCommon.h"
#include "solver/tests/TestFolder.h"

namespace {

using namespace vindor;
using solvertest::ReadLines;
using solvertest::WriteFile;

// Works on its own copy of `text` and swaps only the first match, so `from` must be long enough
// not to hit an earlier card. If `from` is not found, the test is marked as failed but goes on
// with the text unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// A transient 4-node square; `initial` is the initial-temperature section (head and lines).
std::string TransientDeck(const std::string& initial, const std::string& iwrit = "1",
                          const std::string& steps = "3") {
    // The control card gives 4 nodes, 1 element, 1 prescribed node, NTRAN 1, 4 nodes per element,
    // 1 material, NGAUS 2, NDIME 2 and then `iwrit`. `steps` is padded on the left to five
    // columns: "3" gets four blanks and "40000" none. More than five characters would wrap the
    // unsigned subtraction. `initial` must end in a newline, because the boundary head "    0   2"
    // is appended straight after it.
    return "    1\n"
           "Transitorio\n"
           "    4    1    1    1    4    1    2    2    " +
           iwrit +
           "\n"
           "    1    1    1    2    3    4\n"
           "    1   0.00000   0.00000\n"
           "    2   1.00000   0.00000\n"
           "    3   1.00000   1.00000\n"
           "    4   0.00000   1.00000\n"
           "    1   1    20.00000\n"
           "    1              1              1              0              0              2"
           "                Acero\n" +
           std::string(5 - steps.size(), ' ') + steps + "        0.10000        0.50000\n" + initial +
           "    0   2\n"
           "PARAMETROS DEL ESTADO DE CARGAS\n"
           "    0    0    0\n"
           "TRANfv\n";
}

// Gives each test its own folder as the current one and runs the whole driver there. The solver's
// state `S`, the channels and the stop text are global, so a test looks at them after `Run`
// returns and before it starts another run.
class DeckReader : public testing::Test {
protected:
    // The hook is a global pointer. It is cleared before and after a test so that one set in a
    // test that ended early cannot be called from another.
    void SetUp() override { SolverProgressStep = nullptr; }
    void TearDown() override { SolverProgressStep = nullptr; }

    // Writes the deck and the name file that leads to it, then calls the driver, whose result is
    // false on a stop. A second call in the same test overwrites both files. `Listing` always
    // reads deck.out, so it matches only runs under the default name.
    bool Run(const std::string& deck, const std::string& name = "deck.tkq") {
        WriteFile(folder_ / name, deck);
        WriteFile(folder_ / "Vindor.tmp", solvertest::NameFile(name));
        return VindorMain();
    }
    std::vector<std::string> Listing() const { return ReadLines(folder_ / "deck.out"); }
    // Compares whole lines, leading blanks included, so a shifted column or a changed field width
    // fails the test. The listing is read again on each call and therefore shows the latest run.
    bool ListingHas(const std::string& line) const {
        auto lines = Listing();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

    solvertest::TempFolder folder_;
    // Must stay below `folder_`: its initializer uses that folder's path, and members are
    // destroyed in reverse order, so this one goes first.
    solvertest::ScopedCurrentFolder inFolder_{folder_.Path()};
};

TEST_F(DeckReader, ControlCardAndComputedValues) {
    // Raises NELEM and NPRES from 1 to 2. The next two replacements add the second element line
    // and the second prescribed node, because the cards are read in sequence and the counts have
    // to agree with the lines present.
    std::string deck =
        Replace(TransientDeck("    4        0.00000\n"), "    4    1    1    1    4    1    2    2    1",
                "    4    2    2    1    4    1    2    2    1");
    deck = Replace(deck, "    1    1    1    2    3    4\n",
                   "    1    1    1    2    3    4\n    2    1    1    2    3    4\n");
    deck = Replace(deck, "    1   1    20.00000\n", "    1   1    20.00000\n    3   1    10.00000\n");
    ASSERT_TRUE(Run(deck)) << VindorStopText();
    // After a successful run `S` still holds the values of the problem, whereas a stop resets them
    // to zero.
    EXPECT_EQ(S.NPNOD, 4);
    EXPECT_EQ(S.NELEM, 2);
    EXPECT_EQ(S.NPRES, 2);
    EXPECT_EQ(S.NTRAN, 1);
    EXPECT_EQ(S.NNODE, 4);
    EXPECT_EQ(S.NMATS, 1);
    EXPECT_EQ(S.NGAUS, 2);
    EXPECT_EQ(S.NDIME, 2);
    EXPECT_EQ(S.IWRIT, 1);
    // The starred names in these three lines are the values that have no field on the control
    // card. The unstarred ones are its nine fields, in card order.
    EXPECT_TRUE(ListingHas("   NPNOD =   4     NELEM =   2     NPRES =   2     NTRAN =   1    *NTIPO =   1"));
    EXPECT_TRUE(ListingHas("   NNODE =   4    *NGDLN =   1     NMATS =   1    *NPROP =   5     NGAUS =   2"));
    EXPECT_TRUE(ListingHas("   NDIME =   2    *NTENS =   2    *NEVAB =   4     IWRIT =   1"));
    // Transient material: five values, the capacity echoed, then an empty line.
    EXPECT_FLOAT_EQ(S.PROPS(1, 5), 2.0f);
    // The material line is a five-column number and five fields of 15 columns, here 1, 1, 0, 0 and
    // 2. The last one is the capacity, printed as 0.20E+01.
    EXPECT_TRUE(ListingHas("      ALPHA=       0.00E+00   ROr=       0.00E+00   ROc=       0.20E+01"));
    EXPECT_TRUE(ListingHas("  NUMERO DE PASOS DE TIEMPO.....    3"));
    EXPECT_TRUE(ListingHas("  INCREMENTO DE TIEMPO..........    0.10000E+00"));
    // PRESC is indexed by the order of the lines, not by node number: row 2 is the added line for
    // node 3, with the value 10.
    EXPECT_EQ(S.PRESC(2, 1), 10.0f);
    EXPECT_EQ(S.LNODS(2, 4), 4);
}

// With IWRIT 0 the control values are still echoed, and so are the initial temperatures listed
// node by node. The element heading appears with no element lines under it.
TEST_F(DeckReader, ListingOptionOtherThanOneEchoesLittle) {
    ASSERT_TRUE(
        Run(TransientDeck("    2        0.00000\n    2    3.00000E+01\n    4    4.00000E+01\n", "0")));
    const std::vector<std::string> lines = Listing();
    // Cuts off whatever precedes the control values. If that line is missing, `find` returns the
    // end and the tail is empty, which the size assertion below catches before the range of
    // expected length is formed.
    const std::vector<std::string> tail(
        std::find(lines.begin(), lines.end(),
                  "   NPNOD =   4     NELEM =   1     NPRES =   1     NTRAN =   1    "
                  "*NTIPO =   1"),
        lines.end());
    const std::vector<std::string> expected = {
        "   NPNOD =   4     NELEM =   1     NPRES =   1     NTRAN =   1    *NTIPO =   1",
        "",
        "   NNODE =   4    *NGDLN =   1     NMATS =   1    *NPROP =   5     NGAUS =   2",
        "",
        "   NDIME =   2    *NTENS =   2    *NEVAB =   4     IWRIT =   0",
        "",
        "",
        "ELEMENTO  PROPIEDAD    NUMERO DE NODOS",
        "     2     0.30000E+02",
        "     4     0.40000E+02",
    };
    // Nothing else of the deck reader follows (the later routines may add their own sections).
    ASSERT_GE(tail.size(), expected.size());
    // Only the first ten lines are compared, in order and with the empty ones included, so an
    // extra echo between them would show up as a mismatch.
    EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + static_cast<long>(expected.size())),
              expected);
    EXPECT_FALSE(ListingHas("COORDENADAS DE PUNTOS NODALES"));
}

// The coordinate 12 is written without a point in a ten-column field. Reading it with five implied
// decimals, as a Fortran F10.5 field would be, gives 0.00012 instead of 12.
TEST_F(DeckReader, NumbersWithoutDecimalPointReadAtFaceValue) {
    std::string deck =
        Replace(solvertest::PlacaDeck(), "    3   1.00000   1.00000", "    3        12   1.00000");
    // A prescribed value fills its whole 12-column field (columns 10-21), last decimals included.
    deck = Replace(deck, "    4   1    20.00000", "    4   1    20.12345");
    ASSERT_TRUE(Run(deck)) << VindorStopText();
    EXPECT_FLOAT_EQ(S.PROPS(1, 1), 1.5f);
    EXPECT_FLOAT_EQ(S.PROPS(1, 3), 0.0f);
    EXPECT_FLOAT_EQ(S.COORD(3, 1), 12.0f);
    EXPECT_FLOAT_EQ(S.PRESC(2, 1), 20.12345f);  // not 20.123, the first ten columns
    EXPECT_EQ(S.NPROP, 4);                      // steady: four values per material
}

// Covers the forms of the section: a head alone gives one value for the whole mesh, and a head
// with lines sets the listed nodes and leaves the others at zero. "uniform zero" and "every node"
// have the same head, so only the lines that follow tell them apart.
TEST_F(DeckReader, InitialTemperatures) {
    struct Case {
        const char* name;
        std::string section;
        float expected[4];
    };
    const Case cases[] = {
        {"uniform zero", "    4        0.00000\n", {0, 0, 0, 0}},
        {"uniform", "    4       25.00000\n", {25, 25, 25, 25}},
        {"two nodes", "    2        0.00000\n    2    3.00000E+01\n    4    4.00000E+01\n", {0, 30, 0, 40}},
        {"none listed", "    0        0.00000\n", {0, 0, 0, 0}},
        // Every node has its own value: the count equals the node count and four lines follow.
        {"every node",
         "    4        0.00000\n    1    1.00000E+01\n    2    2.00000E+01\n    3    3.00000E+01\n"
         "    4    4.00000E+01\n",
         {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        // No time step: the initial field stays in TOLD.
        ASSERT_TRUE(Run(TransientDeck(c.section, "1", "0"))) << c.name << ": " << VindorStopText();
        // TOLD counts nodes from 1 and the expected array from 0, hence the shift by one.
        for (int n = 1; n <= 4; ++n) {
            EXPECT_FLOAT_EQ(S.TOLD(n), c.expected[n - 1]) << c.name << ", node " << n;
        }
        // Shows that the section took exactly its own lines. One line too many or too few would
        // put the reader out of step, and the head "    0   2" would not give 2 here.
        EXPECT_TRUE(ListingHas("NUMERO DE NODOS POR FRONTERA =   2"))
            << c.name;  // the head after the section
    }
}

// The head asks for one side of two nodes, and the row gives element 1 with nodes 3 and 2. LCONV
// keeps the element in column 1 and the nodes from column 2 on, in the order written. Both nodes
// must belong to the element, or the run stops.
TEST_F(DeckReader, ConvectionSidesInFreeFormat) {
    std::string deck = Replace(solvertest::PlacaDeck(), "    0   2\n", "    1   2\n    1   3   2\n");
    ASSERT_TRUE(Run(deck)) << VindorStopText();
    EXPECT_EQ(S.LCONV(1, 1), 1);
    EXPECT_EQ(S.LCONV(1, 2), 3);
    EXPECT_EQ(S.LCONV(1, 3), 2);
    EXPECT_TRUE(ListingHas(" FRONTERAS CON FLUJO DE CONVECCION/RADIACION =   1"));
    EXPECT_TRUE(ListingHas(" ELEMENTO  N O D O S"));
    EXPECT_TRUE(ListingHas("      1       3    2"));
}

// Looks at values where a leftover carriage return would show: the title, which is taken as text,
// and node 4 of element 2, the last number on its line.
TEST_F(DeckReader, CrLfDeckReadsLikeLf) {
    ASSERT_TRUE(Run(solvertest::ToCrLf(solvertest::PlacaDeck())));
    EXPECT_EQ(S.TITLE.Trimmed(), "Placa");
    EXPECT_FLOAT_EQ(S.PROPS(1, 2), 1.5f);
    EXPECT_EQ(S.LNODS(2, 3), 4);
}

// ---- stops ----------------------------------------------------------------------------------------

struct RejectedDeck {
    // Also becomes the last part of the test name, so it has to be unique and made of letters and
    // digits, as GoogleTest requires.
    const char* name;
    // `from` is looked up in the unchanged placa deck and its first occurrence is replaced, so a
    // change to that deck can require a change here.
    std::string from, to;  // the change to the placa deck
    std::string message;   // a listing line of the stop
};

// Each entry breaks one thing in a deck that otherwise runs. Record numbers in the messages count
// deck lines from 1: number of problems, title, control card, then the elements, which puts
// element 1 at record 4 and element 2 at record 5.
std::vector<RejectedDeck> RejectedDecks() {
    // Nine fields of five columns, 45 in total: NPNOD, NELEM, NPRES, NTRAN, NNODE, NMATS, NGAUS,
    // NDIME and IWRIT. A six-digit count makes the card 46 columns long, which is reported as such
    // rather than as a value out of range.
    const std::string control = "    4    2    2    0    3    1    1    2    1";
    return {
        // The counts reach the format's own limit, five columns: 99,999.
        {"NoNodes", control, "    0    2    2    0    3    1    1    2    1",
         " ERROR EN LOS DATOS: NPNOD =     0 FUERA DE LOS LIMITES     1 - 99999"},
        {"NegativeElementCount", control, "    4   -2    2    0    3    1    1    2    1",
         " ERROR EN LOS DATOS: NELEM =    -2 FUERA DE LOS LIMITES     1 - 99999"},
        {"NegativePrescribedCount", control, "    4    2   -1    0    3    1    1    2    1",
         " ERROR EN LOS DATOS: NPRES =    -1 FUERA DE LOS LIMITES     0 - 99999"},
        {"NoMaterials", control, "    4    2    2    0    3    0    1    2    1",
         " ERROR EN LOS DATOS: NMATS =     0 FUERA DE LOS LIMITES     1 - 99999"},
        // A count of six digits pushes every field after it one column along.
        {"NodeCountBeyondTheFormat", control, "100000    2    2    0    3    1    1    2    1",
         " LA LINEA DE CONTROL PASA DE LA COLUMNA 45: CADA DATO OCUPA 5 COLUMNAS Y NO PUEDE PASAR DE 99999"},
        {"ElementCountBeyondTheFormat", control, "    4100000    2    0    3    1    1    2    1",
         " LA LINEA DE CONTROL PASA DE LA COLUMNA 45: CADA DATO OCUPA 5 COLUMNAS Y NO PUEDE PASAR DE 99999"},
        {"TooManyElementNodes", control, "    4    2    2    0   21    1    1    2    1",
         " ERROR EN LOS DATOS: NNODE =    21 FUERA DE LOS LIMITES     0 -    20"},
        {"TooManyDimensions", control, "    4    2    2    0    3    1    1    4    1",
         " ERROR EN LOS DATOS: NDIME =     4 FUERA DE LOS LIMITES     1 -     3"},
        {"IntegrationOrder", control, "    4    2    2    0    3    1    7    2    1",
         " ERROR EN LOS DATOS: NGAUS =     7 FUERA DE LOS LIMITES     0 -     3"},
        {"TriangleWithoutRule", control, "    4    2    2    0    3    1    2    2    1",
         " NO HAY REGLA DE INTEGRACION DE 2 PUNTOS PARA TRIANGULOS"},
        {"ProblemType", control, "    4    2    2    5    3    1    1    2    1",
         " ERROR EN LOS DATOS: NTRAN =     5 FUERA DE LOS LIMITES     0 -     3"},
        {"BeyondSixteenBits", control, "    4    2    2    0    3    1    1    299999",
         " ERROR EN LOS DATOS: IWRIT = 99999 FUERA DE LOS LIMITES-32768 - 32767"},
        {"ElementNumber", "    2    1    1    3    4", "    3    1    1    3    4",
         " ERROR EN LOS DATOS: ELEMENTO =     3 FUERA DE LOS LIMITES     1 -     2"},
        {"ElementMissing", "    2    1    1    3    4", "    1    1    1    3    4",
         " NO FIGURA ENTRE LOS ELEMENTOS DEL FICHERO DE DATOS"},
        {"ElementNode", "    2    1    1    3    4", "    2    1    1    3    5",
         " ERROR EN LOS DATOS: NODO =     5 FUERA DE LOS LIMITES     1 -     4"},
        // A node named twice by one element (a slip in a node field) names the node, the element and
        // the deck record of its line.
        {"RepeatedElementNode", "    2    1    1    3    4", "    2    1    1    3    1",
         " EL NODO 1 ESTA REPETIDO EN EL ELEMENTO 2, REGISTRO 5 DEL FICHERO DE DATOS"},
        {"AdjacentRepeatedElementNode", "    1    1    1    2    3", "    1    1    2    2    3",
         " EL NODO 2 ESTA REPETIDO EN EL ELEMENTO 1, REGISTRO 4 DEL FICHERO DE DATOS"},
        {"ElementMaterial", "    2    1    1    3    4", "    2    2    1    3    4",
         " ERROR EN LOS DATOS: MATNO =     2 FUERA DE LOS LIMITES     1 -     1"},
        {"ElementWithoutMaterial", "    2    1    1    3    4", "    2    0    1    3    4",
         " ERROR EN LOS DATOS: MATNO =     0 FUERA DE LOS LIMITES     1 -     1"},
        {"CoordinateNode", "    4   0.00000   1.00000", "    0   0.00000   1.00000",
         " ERROR EN LOS DATOS: NODO =     0 FUERA DE LOS LIMITES     1 -     4"},
        {"PrescribedNode", "    4   1    20.00000", "    9   1    20.00000",
         " ERROR EN LOS DATOS: NODO =     9 FUERA DE LOS LIMITES     1 -     4"},
        {"MaterialNumber", "    1            1.5", "    2            1.5",
         " ERROR EN LOS DATOS: MATERIAL =     2 FUERA DE LOS LIMITES     1 -     1"},
        {"NegativeSideCount", "    0   2\n", "   -1   2\n",
         " ERROR EN LOS DATOS: NCONV =    -1 FUERA DE LOS LIMITES     0 - 99999"},
        {"SideNodeOutsideElement", "    0   2\n", "    1   2\n    1   4   2\n",
         " DEL LADO DE CONVECCION 1 NO ES UN NODO DEL ELEMENTO 1"},
        {"SideElement", "    0   2\n", "    1   2\n    3   4   2\n",
         " ERROR EN LOS DATOS: ELEMENTO =     3 FUERA DE LOS LIMITES     1 -     2"},
        // Five-digit numbers fill the first column of their field: read whole, they are out of range
        // (read from column 2 on, 10004 would be node 4 and 10001 material 1).
        {"FiveDigitPrescribedNode", "    4   1    20.00000", "10004   1    20.00000",
         " ERROR EN LOS DATOS: NODO = 10004 FUERA DE LOS LIMITES     1 -     4"},
        {"FiveDigitMaterialNumber", "    1            1.5", "10001            1.5",
         " ERROR EN LOS DATOS: MATERIAL = 10001 FUERA DE LOS LIMITES     1 -     1"},
        {"FiveDigitSideElement", "    0   2\n", "    1   2\n10002   4   2\n",
         " ERROR EN LOS DATOS: ELEMENTO = 10002 FUERA DE LOS LIMITES     1 -     2"},
    };
}

// Takes the fixture from `DeckReader` and adds only the parameter interface. `TestWithParam` would
// bring in a second `testing::Test` base.
class RejectedDeckTest : public DeckReader, public testing::WithParamInterface<RejectedDeck> {};

TEST_P(RejectedDeckTest, StopsWithAListingMessage) {
    const RejectedDeck& c = GetParam();
    // `Replace` reports a pattern that is not in the deck, so an entry that no longer changes
    // anything is noticed.
    EXPECT_FALSE(Run(Replace(solvertest::PlacaDeck(), c.from, c.to)));
    EXPECT_TRUE(ListingHas(c.message)) << testing::PrintToString(Listing());
    // The stop text carries this heading for every entry, including those whose own listing line
    // does not contain it, such as the missing integration rule.
    EXPECT_NE(VindorStopText().find("ERROR EN LOS DATOS"), std::string::npos);
    // The stop closed every channel and reset the state; the work files are gone, BREMAL.POS too.
    for (int unit : {1, 3, 4, 5, 6, 8, 10, 29}) {
        EXPECT_FALSE(Channels().IsOpen(unit)) << unit;
    }
    // Zero can only come from the reset in most entries, since their control card had already
    // given 4 nodes.
    EXPECT_EQ(S.NPNOD, 0);
    EXPECT_FALSE(Exists("TEMP1.TMP"));
    EXPECT_FALSE(Exists("BREMAL.POS"));
    // The clean-up must remove the work files only; the user's deck stays.
    EXPECT_TRUE(Exists("deck.tkq"));
}

INSTANTIATE_TEST_SUITE_P(Solver, RejectedDeckTest, testing::ValuesIn(RejectedDecks()),
                         [](const testing::TestParamInfo<RejectedDeck>& info) { return info.param.name; });

// Three decks are run one after another, and each pair of checks refers to the listing of the run
// just before it.
TEST_F(DeckReader, TransientDeckValuesAreChecked) {
    EXPECT_FALSE(Run(Replace(TransientDeck("    4        0.00000\n"), "        0.10000        0.50000",
                             "        0.00000        0.50000")));
    EXPECT_TRUE(ListingHas(" EL INCREMENTO DE TIEMPO DE UN PROBLEMA TRANSITORIO NO PUEDE SER CERO"));
    // Fits the five-column field but not a signed 16-bit integer, whose largest value is 32767.
    EXPECT_FALSE(Run(TransientDeck("    4        0.00000\n", "1", "40000")));
    EXPECT_TRUE(ListingHas(" ERROR EN LOS DATOS: NPASOS = 40000 FUERA DE LOS LIMITES-32768 - 32767"));
    // The section announces two nodes, and the first of them, 7, lies beyond the 4 nodes of the
    // mesh.
    EXPECT_FALSE(Run(TransientDeck("    2        0.00000\n    7    3.00000E+01\n    4    4.00000E+01\n")));
    EXPECT_TRUE(ListingHas(" ERROR EN LOS DATOS: NODO =     7 FUERA DE LOS LIMITES     1 -     4"));
}

TEST_F(DeckReader, UnreadableRecordTakesTheInputErrorPath) {
    // The letter x stands in a node field of the second element, so the integer conversion itself
    // fails, before any range check could apply.
    EXPECT_FALSE(
        Run(Replace(solvertest::PlacaDeck(), "    2    1    1    3    4", "    2    1    1    x    4")));
    const auto lines = Listing();
    // Has to be an assertion that ends the test, because `back()` on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), " ERROR EN LECTURA DE DATOS           0");
    for (const char* scratch :
         {"TEMP1.TMP", "TEMP3.TMP", "TEMP4.TMP", "TEMP8.TMP", "TEMP10.TMP", "BREMAL.POS"}) {
        EXPECT_FALSE(Exists(scratch)) << scratch;
    }
}

TEST_F(DeckReader, ReadsWithoutErrorBranchReportTheRecord) {
    // The prescribed-node records have no error branch: the run-time's report, with the record.
    EXPECT_FALSE(Run(Replace(solvertest::PlacaDeck(), "    4   1    20.00000", "    4   1    2O.00000")));
    EXPECT_TRUE(ListingHas(" ERROR DE LECTURA EN LA UNIDAD  5, REGISTRO    11"));
    EXPECT_TRUE(ListingHas(" DATO ILEGIBLE"));
    // A first record too long to take is record 1, not 0.
    EXPECT_FALSE(Run(std::string(70000, ' ') + "1\n"));
    EXPECT_TRUE(ListingHas(" ERROR DE LECTURA EN LA UNIDAD  5, REGISTRO     1"));
    EXPECT_TRUE(ListingHas(" REGISTRO DEMASIADO LARGO"));
    // A deck that ends before its title.
    EXPECT_FALSE(Run("    1\n"));
    EXPECT_TRUE(ListingHas(" ERROR DE LECTURA EN LA UNIDAD  5, REGISTRO     2"));
    EXPECT_TRUE(ListingHas(" FIN DEL FICHERO ANTES DE TIEMPO"));
}

// ---- name file and driver -------------------------------------------------------------------------

TEST_F(DeckReader, NameFileProblems) {
    // `Run` has not been called yet, so the folder has no name file.
    EXPECT_FALSE(VindorMain());  // no Vindor.tmp
    EXPECT_NE(VindorStopText().find("Vindor.tmp"), std::string::npos);

    // A line longer than 255 characters is refused, not cut into another path.
    WriteFile(folder_ / "Vindor.tmp", std::string(256, 'p') + "\nlong.out\nlong.dat\nlong.res\n");
    EXPECT_FALSE(VindorMain());
    EXPECT_NE(VindorStopText().find("255"), std::string::npos);
    // The name is refused before the listing is opened, which is why the reason is looked for in
    // the stop text and not in a listing.
    EXPECT_FALSE(Exists("long.out"));

    // A deck that does not exist is an error, and is not created.
    WriteFile(folder_ / "Vindor.tmp", solvertest::NameFile("missing.tkq"));
    EXPECT_FALSE(VindorMain());
    EXPECT_FALSE(Exists("missing.tkq"));
    // Here the names themselves are acceptable, so the listing is opened and carries the message,
    // after an empty line.
    EXPECT_EQ(ReadLines(folder_ / "missing.out"),
              (std::vector<std::string>{"", " NO EXISTE EL FICHERO DE DATOS missing.tkq"}));

    // A listing named like the deck would overwrite it.
    WriteFile(folder_ / "deck.tkq", solvertest::PlacaDeck());
    // The two names differ as text but lead to the same file, so comparing the strings would not
    // be enough.
    WriteFile(folder_ / "Vindor.tmp", "deck.tkq\n./deck.tkq\ndeck.dat\ndeck.res\n");
    EXPECT_FALSE(VindorMain());
    // Opening the deck for writing would have emptied it, so identical contents show that the
    // refusal came first.
    EXPECT_EQ(solvertest::ReadFile(folder_ / "deck.tkq"), solvertest::PlacaDeck());

    // The same file under another name (a hard link) is the deck too, for the listing and for the
    // results file: refused before anything is opened for writing.
    std::filesystem::create_hard_link(folder_ / "deck.tkq", folder_ / "linked.out");
    WriteFile(folder_ / "Vindor.tmp", "deck.tkq\nlinked.out\ndeck.dat\ndeck.res\n");
    EXPECT_FALSE(VindorMain());
    EXPECT_NE(VindorStopText().find("NOMBRE DEL FICHERO DE DATOS"), std::string::npos) << VindorStopText();
    WriteFile(folder_ / "Vindor.tmp", "deck.tkq\ndeck.out\ndeck.dat\nlinked.out\n");
    EXPECT_FALSE(VindorMain());
    EXPECT_EQ(solvertest::ReadFile(folder_ / "deck.tkq"), solvertest::PlacaDeck());
    std::filesystem::remove(folder_ / "linked.out");

    // The mesh and results files under one name would be written through two channels at once.
    WriteFile(folder_ / "Vindor.tmp", "deck.tkq\ndeck.out\ncaso.res\n./caso.res\n");
    EXPECT_FALSE(VindorMain());
    EXPECT_NE(VindorStopText().find("MISMO NOMBRE"), std::string::npos) << VindorStopText();
    // No file was created under the shared name, so the refusal comes before the output channels
    // are opened.
    EXPECT_FALSE(Exists("caso.res"));

    // Trailing blanks are not part of a path; CR LF ends the name-file lines too.
    WriteFile(folder_ / "deck.tkq", solvertest::PlacaDeck());
    WriteFile(folder_ / "Vindor.tmp", "deck.tkq   \r\ndeck.out\r\ndeck.dat  \r\ndeck.res\r\n");
    EXPECT_TRUE(VindorMain()) << VindorStopText();
    EXPECT_TRUE(ListingHas("          NUMERO DE PROBLEMAS=     1"));
}

// A count of zero is a normal end, not a stop. No title is asked for, unlike a one-line deck that
// announces one problem, and the listing ends after the count.
TEST_F(DeckReader, ZeroProblems) {
    ASSERT_TRUE(Run("    0\n"));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"", "", "          NUMERO DE PROBLEMAS=     0"}));
    for (const char* scratch :
         {"TEMP1.TMP", "TEMP3.TMP", "TEMP4.TMP", "TEMP8.TMP", "TEMP10.TMP", "BREMAL.POS"}) {
        EXPECT_FALSE(Exists(scratch)) << scratch;
    }
    EXPECT_TRUE(VindorStopText().empty());
}

// Kept outside the hooks because they receive nothing but the step pointer. It outlives a test, so
// it is cleared before it is used.
std::vector<int> progressSteps;
// Stores the number during the call, so the list does not depend on what the pointer refers to
// later.
void RecordStep(const std::int16_t* step) { progressSteps.push_back(*step); }
// Starts a run from inside a run. The inner call must return false and leave the outer run able to
// finish.
void ReenterStep(const std::int16_t* step) {
    progressSteps.push_back(*step);
    EXPECT_FALSE(VindorMain());  // one run at a time
}

TEST_F(DeckReader, ProgressHookOncePerTimeStep) {
    SolverProgressStep = RecordStep;
    progressSteps.clear();
    ASSERT_TRUE(Run(TransientDeck("    4        0.00000\n")));
    // One call for each of the three default steps, numbered from 1.
    EXPECT_EQ(progressSteps, (std::vector<int>{1, 2, 3}));

    progressSteps.clear();
    // A steady problem has no time steps, so the hook stays silent although it is still set; the
    // transient deck with 0 steps below behaves the same way.
    ASSERT_TRUE(Run(solvertest::PlacaDeck()));
    EXPECT_TRUE(progressSteps.empty());
    ASSERT_TRUE(Run(TransientDeck("    4        0.00000\n", "1", "0")));
    EXPECT_TRUE(progressSteps.empty());

    SolverProgressStep = ReenterStep;
    ASSERT_TRUE(Run(TransientDeck("    4        0.00000\n", "1", "2")));
    // Both steps arrive once and in order, so the refused inner calls neither ended the outer run
    // nor disturbed its step count.
    EXPECT_EQ(progressSteps, (std::vector<int>{1, 2}));
}

TEST_F(DeckReader, RunAfterAStopStartsClean) {
    EXPECT_FALSE(Run(Replace(solvertest::PlacaDeck(), "    4    2    2    0    3    1    1    2    1",
                             "  201    2    2    0    3    1    1    2    1")));
    // Runs in the same process and folder as the stopped deck. The empty stop text and NPNOD 4
    // instead of 201 show that nothing of the first run is carried over.
    ASSERT_TRUE(Run(solvertest::PlacaDeck())) << VindorStopText();
    EXPECT_TRUE(VindorStopText().empty());
    EXPECT_EQ(S.NPNOD, 4);
    EXPECT_FALSE(ListingHas(" ERROR EN LOS DATOS: NPNOD =   201 FUERA DE LOS LIMITES     1 -   200"));
    for (const char* scratch :
         {"TEMP1.TMP", "TEMP3.TMP", "TEMP4.TMP", "TEMP8.TMP", "TEMP10.TMP", "BREMAL.POS"}) {
        EXPECT_FALSE(Exists(scratch)) << scratch;
    }
}

}  // namespace
