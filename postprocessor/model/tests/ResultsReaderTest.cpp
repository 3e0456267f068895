// The results reader and the result model: the core's plate (core/tests/data/placa.res, written by
// hand from the core's layout: T = (20, 200/9, 220/9, 20), fluxes (5, 5/3), (10/3, 10/3), (5, 5/3),
// (20/3, 0)) read through the document's open, then one table of small results files on a
// two-triangle mesh, each with the exact messages it must show and what the model holds after it.
#include <cmath>
#include <functional>

#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/tests/ModelFixture.h"

namespace {

using namespace posttest;

class ResultsTest : public ModelTest {};

TEST_F(ResultsTest, CorePlacaThroughTheDocument) {
    DocumentResults document;
    ASSERT_TRUE(OpenDocumentFiles(CoreData("placa.dat").string(), document));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(document.m_resultsPath, CoreData("placa.res").string());
    EXPECT_EQ(document.m_resultsExist, 1);
    const ViewerModel& m = *theModel;
    EXPECT_EQ(m.resultsLoaded, 1);
    ASSERT_EQ(m.analysisCount, 1);
    EXPECT_EQ(m.analyses[0].name, "Analisis temporal");
    EXPECT_EQ(m.analyses[0].type, 0);
    ASSERT_EQ(m.analyses[0].stepCount, 1);
    EXPECT_EQ(Step(0, 0).value, 1.0f);
    EXPECT_EQ(m.currentAnalysis, 0);
    EXPECT_EQ(m.currentStep, 0);
    ASSERT_EQ(Step(0, 0).setCount, 2);

    const ResultSet& T = Set(0, 0, 0);
    EXPECT_EQ(T.name, "Temperatura    ");
    EXPECT_EQ(T.dataType, kScalar);
    EXPECT_EQ(T.location, kAtPoints);
    EXPECT_FLOAT_EQ(T.components[0].min, 20.0f);
    EXPECT_FLOAT_EQ(T.components[0].max, 24.4444f);

    const ResultSet& q = Set(0, 0, 1);
    EXPECT_EQ(q.name, "Flujo suavizado");
    EXPECT_EQ(q.dataType, kVector);
    EXPECT_EQ(Labels(&q.ComponentMenu()), (std::vector<std::string>{"X Flujo suavizado", "Y Flujo suavizado",
                                                                    "|Flujo suavizado|", "Atrás"}));
    // |(5, 5/3)| = 5.27046, |(10/3, 10/3)| = 4.71405 (4.71404 from the five written digits), |(20/3, 0)|.
    const float moduli[4] = {5.27046f, 4.71404f, 5.27046f, 6.66667f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Value(q, 2, i), moduli[i], 1e-5) << i;

    // One Gauss point per element at the centroid: T1 (0,0) (1,0) (1,1) and T2 (0,0) (1,1) (0,1).
    EXPECT_EQ(m.gaussPerElement, 1);
    ASSERT_EQ(m.gaussPointTotal, 2);
    EXPECT_NEAR(m.gaussXY[0], 2.0 / 3, 1e-6);
    EXPECT_NEAR(m.gaussXY[1], 1.0 / 3, 1e-6);
    EXPECT_NEAR(m.gaussXY[2], 1.0 / 3, 1e-6);
    EXPECT_NEAR(m.gaussXY[3], 2.0 / 3, 1e-6);

    EXPECT_EQ(Labels(m.analysisMenu.get()), (std::vector<std::string>{"Analisis temporal", "Atrás"}));
    ASSERT_EQ(m.analyses[0].stepMenuPages, 1);
    EXPECT_EQ(Labels(m.analyses[0].stepMenus[0].get()), (std::vector<std::string>{"1", "Atrás"}));
    const StepEntry& s = Step(0, 0);
    EXPECT_EQ(Labels(&s.NodalMenu()),
              (std::vector<std::string>{"Temperatura    ", "Flujo suavizado", "Atrás"}));
    EXPECT_EQ(Labels(&s.AllSetsMenu()), Labels(&s.NodalMenu()));
    EXPECT_EQ(Labels(&s.NonScalarMenu()), (std::vector<std::string>{"Flujo suavizado", "Atrás"}));
    EXPECT_EQ(Labels(&s.NodalVectorMenu()), (std::vector<std::string>{"Flujo suavizado", "Atrás"}));
    EXPECT_EQ(Labels(&s.GaussMenu()), (std::vector<std::string>{"Atrás"}));
    // A filtered menu answers with the set's index in its step; "Atrás" answers 255.
    EXPECT_EQ(s.NonScalarMenu().Item(0).CallAction(), 1);
    EXPECT_EQ(s.NonScalarMenu().Item(1).CallAction(), 255);
    EXPECT_EQ(m.analysisMenu->Item(0).CallAction(), 0);
}

const std::string kTwoTriangles =
    "t\nh2\nh3\nh4\nh5\nh6\n 2 4 3\npuntos\n1 0 0\n2 1 0\n3 1 1\n4 0 1\nelementos\n1 1 2 3 1\n2 1 3 4 1\n";

// A block of four point values, one per line, value = base + point number.
std::string Block(const std::string& header, int perLine = 1, double base = 0) {
    std::string text = header + "\n";
    for (int n = 1; n <= 4; ++n) {
        text += std::to_string(n);
        for (int k = 0; k < perLine; ++k) text += " " + std::to_string(base + n + k);
        text += "\n";
    }
    return text;
}
const std::string kTemperature = "Temperatura        1    1    1    1    0";

struct ResultsCase {
    const char* name;
    std::string text;
    // "@" stands for the results file's path; every message without it names the file on a line of
    // its own.
    std::vector<std::string> messages;
    std::function<void(const ViewerModel&)> check;
};

void PrintTo(const ResultsCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::string> SetNames(const ViewerModel& m) {
    std::vector<std::string> names;
    for (const AnalysisEntry& a : m.analyses)
        for (const StepEntry& s : a.steps)
            for (const auto& set : s.sets) names.push_back(set->name);
    return names;
}

void NoAnalysis(const ViewerModel& m) {
    EXPECT_EQ(m.analysisCount, 0);
    EXPECT_EQ(m.resultsLoaded, 0);
}

const ResultsCase kResultsCases[] = {
    // A first header of a 15-character name alone: bare-name mode, the first block a vector, every
    // later one a scalar, all in step 0 of "Analisis temporal".
    {"BareNameMode",
     Block("Desplazamiento ", 2) + Block("Temperatura    ", 1, 10),
     {},
     [](const ViewerModel& m) {
         ASSERT_EQ(m.analysisCount, 1);
         EXPECT_EQ(m.analyses[0].name, "Analisis temporal");
         EXPECT_EQ(Step(0, 0).value, 0.0f);
         EXPECT_EQ(SetNames(m), (std::vector<std::string>{"Temperatura    ", "Desplazamiento "}));
         EXPECT_EQ(Set(0, 0, 1).dataType, kVector);
         EXPECT_FLOAT_EQ(Value(Set(0, 0, 1), 2, 2), 5.0f);  // point 3: (3, 4)
         EXPECT_FLOAT_EQ(Value(Set(0, 0, 0), 0, 3), 14.0f);
     }},
    {"Type4WithoutItsWord",
     Block("Carga          4 1.0 1 1 0"),
     {"Faltan campos en línea nº. 1. Continuando"},
     NoAnalysis},
    {"Type4NamesItsAnalysis",
     Block("Carga          4 2.5 Caso1 1 1 0") + Block("Carga          4 2.5 Caso2 1 1 0"),
     {},
     [](const ViewerModel& m) {
         ASSERT_EQ(m.analysisCount, 2);
         EXPECT_EQ(m.analyses[0].name, "Caso1");
         EXPECT_EQ(m.analyses[1].name, "Caso2");
         EXPECT_EQ(m.analyses[1].type, 3);
     }},
    {"EmptyLineWhereAHeaderIsExpected",
     "\n" + Block(kTemperature),
     {"Error de formato en linea nº. 1. Continuando"},
     [](const ViewerModel& m) { EXPECT_EQ(SetNames(m), std::vector<std::string>{"Temperatura    "}); }},
    {"LocationThree",
     Block("Temperatura        1    1    1    3    0"),
     {"Localización de datos desconocida en linea 1. Continuando"},
     NoAnalysis},
    {"UnknownAnalysisType",
     Block("Temperatura        7    1    1    1    0"),
     {"Tipo de analisis desconocido en linea 1. Continuando"},
     NoAnalysis},
    {"UnknownDataType",
     Block("Temperatura        1    1    5    1    0"),
     {"Tipo de datos desconocido en linea 1. Continuando"},
     NoAnalysis},
    // A value numbered beyond the capacity (4 points) drops its block; the next block is read.
    {"ValueNumberAboveTheCapacity",
     kTemperature + "\n1 1\n5 2\n3 3\n4 4\n" + Block("Flujo suavizado    1    1    2    1    0", 2),
     {"Formato incorrecto línea nº. 3."},
     [](const ViewerModel& m) { EXPECT_EQ(SetNames(m), std::vector<std::string>{"Flujo suavizado"}); }},
    {"BlockCutByTheEnd",
     kTemperature + "\n1 1\n2 2\n",
     {"Final de archivo  línea nº. 4.", "Error leyendo resultados: @"},
     NoAnalysis},
    {"TemperatureTwiceInStepOne",
     Block(kTemperature) + Block(kTemperature, 1, 50),
     {"Temperatura     Repetido, paso 1"},
     [](const ViewerModel& m) {
         ASSERT_EQ(SetNames(m), std::vector<std::string>{"Temperatura    "});
         EXPECT_FLOAT_EQ(Value(Set(0, 0, 0), 0, 0), 1.0f);  // the first one is kept
     }},
    {"EmptyFile", "", {}, NoAnalysis},
    {"NamesFollow",
     Block("Flujo              1    1    2    1    1\nQx\nQy", 2),
     {},
     [](const ViewerModel&) {
         EXPECT_EQ(Labels(&Set(0, 0, 0).ComponentMenu()),
                   (std::vector<std::string>{"Qx", "Qy", "|Flujo          |", "Atrás"}));
     }},
    {"NameLineStartingWithADigit",
     Block("Flujo              1    1    2    1    1\nQx\n2y", 2),
     {"Formato incorrecto línea nº. 3."},
     NoAnalysis},
    {"GaussCountNotInTheTable",
     "Puntos de Gauss    0    2    1    0\n" + Block(kTemperature),
     {"Imposible calc 2 GaussP."},
     [](const ViewerModel& m) { EXPECT_EQ(m.gaussPerElement, 0); }},
    // Listed positions: one line per Gauss point, "number x y".
    {"GaussPositionsListed",
     "Puntos de Gauss    0    1    0    0\n1 0.5 0.25\n2 0.25 0.5\n" + Block(kTemperature),
     {},
     [](const ViewerModel& m) {
         EXPECT_EQ(m.gaussXY, (std::vector<float>{0.5f, 0.25f, 0.25f, 0.5f}));
     }},

    // Mended: numbers outside 1..capacity, numbers met twice and values that are not finite drop
    // the block.
    {"ValueNumberZero",
     kTemperature + "\n0 1\n2 2\n3 3\n4 4\n",
     {"Formato incorrecto línea nº. 2."},
     NoAnalysis},
    {"ValueNumberTwice",
     kTemperature + "\n1 1\n1 2\n3 3\n4 4\n",
     {"Formato incorrecto línea nº. 3."},
     NoAnalysis},
    {"ValueNotFinite",
     kTemperature + "\n1 1\n2 nan\n3 3\n4 4\n",
     {"Formato incorrecto línea nº. 3."},
     NoAnalysis},
    // Mended: a derived value beyond the float range (a modulus, a principal value) is refused as a
    // stored one is: the set's maximum would be infinite and its iso-areas one colour.
    {"VectorModulusBeyondTheFloatRange",
     "Flujo suavizado    1    1    2    1    0\n1 1 1\n2 3e38 3e38\n3 0 0\n4 0 0\n",
     {"Valor fuera de rango línea nº. 3."},
     NoAnalysis},
    {"PrincipalValueBeyondTheFloatRange",
     "Tension            1    1    3    1    0\n1 0 0 0\n2 0 0 0\n3 3e38 3e38 1e38\n4 0 0 0\n",
     {"Valor fuera de rango línea nº. 4."},
     NoAnalysis},
    // Mended: two values glued together are refused, not read as one.
    {"ValuesGluedTogether",
     kTemperature + "\n1 1\n2 1.0002.000\n3 3\n4 4\n",
     {"Formato incorrecto línea nº. 3."},
     NoAnalysis},
    // Mended: a value beyond the float range says so; one below it reads as 0 (the core writes
    // double-precision values such as 1.00000E-50).
    {"ValueBeyondTheFloatRange",
     kTemperature + "\n1 1\n2 2\n3 1e60\n4 4\n",
     {"Valor fuera de rango línea nº. 4."},
     NoAnalysis},
    {"ValueBelowTheFloatRangeReadsAsZero",
     kTemperature + "\n1 1\n2 1.00000E-50\n3 -1e-400\n4 4\n",
     {},
     [](const ViewerModel&) {
         EXPECT_EQ(Value(Set(0, 0, 0), 0, 1), 0.0f);
         EXPECT_EQ(Value(Set(0, 0, 0), 0, 2), 0.0f);
         EXPECT_EQ(Value(Set(0, 0, 0), 0, 3), 4.0f);
     }},
    // Mended: a record number that a long cannot hold is refused with its line, not wrapped round
    // to another (18446744073709551619 would be point 3; 92233720368547758080 would be 0, a header,
    // and the records after it those of a block of its own).
    {"RecordNumberBeyondALong",
     kTemperature + "\n1 1\n2 2\n18446744073709551619 3\n4 4\n",
     {"Formato incorrecto línea nº. 4."},
     NoAnalysis},
    {"ExtraRecordNumberBeyondALong",
     kTemperature + "\n1 1\n2 2\n3 3\n4 4\n92233720368547758080 5\n" +
         Block("Flujo suavizado    1    1    2    1    0", 2),
     {"Formato incorrecto línea nº. 6."},
     [](const ViewerModel& m) { EXPECT_EQ(SetNames(m), std::vector<std::string>{"Flujo suavizado"}); }},
    // Mended: beyond a double's range too, a value's size decides, not its exponent's sign: 1e400
    // written as digits and a negative exponent is refused, 1e-396 written with a positive one is 0.
    {"ValueBeyondADoubleWithANegativeExponent",
     kTemperature + "\n1 1\n2 2\n3 1" + std::string(405, '0') + "e-5\n4 4\n",
     {"Valor fuera de rango línea nº. 4."},
     NoAnalysis},
    {"ValueBelowADoubleWithAPositiveExponent",
     kTemperature + "\n1 1\n2 0." + std::string(400, '0') + "1e5\n3 3\n4 4\n",
     {},
     [](const ViewerModel&) {
         EXPECT_EQ(Value(Set(0, 0, 0), 0, 1), 0.0f);
         EXPECT_EQ(Value(Set(0, 0, 0), 0, 2), 3.0f);
     }},
    // Mended: a last line without its line break was cut while written ("0.20000E+0" of
    // "0.20000E+02"): the end of the file, and no results from the read.
    {"LastNumberCut",
     kTemperature + "\n1 1\n2 2\n3 3\n4  0.20000E+0",
     {"Final de archivo  línea nº. 5.", "Error leyendo resultados: @"},
     NoAnalysis},
    {"HeaderCutAtTheEnd",
     Block(kTemperature) + "Flujo suavizado    1",
     {"Final de archivo  línea nº. 6.", "Error leyendo resultados: @"},
     NoAnalysis},
    // Mended: more records than the mesh has points are the results of another mesh: the block is
    // refused at the first record too many, and the next block is read.
    {"MoreRecordsThanPoints",
     kTemperature + "\n1 1\n2 2\n3 3\n4 4\n5 5\n" + Block("Flujo suavizado    1    1    2    1    0", 2),
     {"Formato incorrecto línea nº. 6."},
     [](const ViewerModel& m) { EXPECT_EQ(SetNames(m), std::vector<std::string>{"Flujo suavizado"}); }},
    // Mended: values at Gauss points of a model without Gauss points are refused (an empty set would
    // show the float range reversed as its minimum and maximum).
    {"GaussValuesWithoutGaussPoints",
     "Tension            1    1    1    2    0\n1 5\n2 6\n" + Block(kTemperature),
     {"Formato incorrecto línea nº. 1.\n0 Puntos de Gauss por elemento"},
     [](const ViewerModel& m) { EXPECT_EQ(SetNames(m), std::vector<std::string>{"Temperatura    "}); }},
    // Mended: Gauss counts below 1, positions numbered twice, and a count that would change under
    // sets at Gauss points already read.
    {"GaussCountZero",
     "Puntos de Gauss    0    0    1    0\n" + Block(kTemperature),
     {"Imposible calc 0 GaussP."},
     [](const ViewerModel& m) { EXPECT_EQ(m.resultsLoaded, 1); }},
    {"GaussPositionTwice",
     "Puntos de Gauss    0    1    0    0\n1 0.5 0.25\n1 0.25 0.5\n" + Block(kTemperature),
     {"Formato incorrecto línea nº. 3."},
     [](const ViewerModel& m) { EXPECT_EQ(m.gaussPointTotal, 0); }},
    {"GaussCountChangedUnderGaussSets",
     "Puntos de Gauss    0    1    1    0\nTension            1    1    1    2    0\n1 5\n2 6\n"
     "Puntos de Gauss    0    3    1    0    0\n" +
         Block(kTemperature),
     {"Formato incorrecto línea nº. 5."},
     [](const ViewerModel& m) {
         EXPECT_EQ(m.gaussPerElement, 1);
         EXPECT_EQ(SetNames(m), (std::vector<std::string>{"Temperatura    ", "Tension        "}));
         EXPECT_EQ(Set(0, 0, 1).components[0].count, 2);
     }},
    // Mended: a block repeats another only when name, data type and location all match.
    {"VectorAndScalarSharingAName",
     Block("Flujo              1    1    1    1    0") + Block("Flujo              1    1    2    1    0", 2),
     {},
     [](const ViewerModel& m) { EXPECT_EQ(SetNames(m).size(), 2u); }},
    // Mended: a step keeps at most 16 sets; the 17th (S16 by name) is named and dropped.
    {"SeventeenSetsInAStep",
     [] {
         std::string text;
         for (int k = 0; k < 17; ++k) {
             char name[16];
             std::snprintf(name, sizeof name, "S%02d            ", k);
             text += Block(std::string(name) + "    1    1    1    1    0");
         }
         return text;
     }(),
     {"S16             Demasiados resultados, paso 1"},
     [](const ViewerModel&) { EXPECT_EQ(Step(0, 0).setCount, 16); }},
};

class ResultsCaseTest : public ModelTest, public ::testing::WithParamInterface<ResultsCase> {};

TEST_P(ResultsCaseTest, ReadsOrReportsWithItsMessages) {
    const ResultsCase& c = GetParam();
    ASSERT_EQ(OpenText("m.dat", kTwoTriangles), 254);
    const std::string path = (folder / "m.res").string();
    LoadText("m.res", c.text);
    std::vector<std::string> expected;
    for (std::string message : c.messages) {
        const std::size_t at = message.find('@');
        if (at != std::string::npos)
            message.replace(at, 1, path);
        else
            message = NamingFile({message}, path)[0];
        expected.push_back(message);
    }
    EXPECT_EQ(Messages(), expected);
    if (c.check)
        c.check(*theModel);
}

INSTANTIATE_TEST_SUITE_P(Results, ResultsCaseTest, ::testing::ValuesIn(kResultsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Steps valued 1..n of one analysis, each with one temperature block.
std::string Steps(int n) {
    std::string text;
    for (int s = 1; s <= n; ++s) text += Block("Temperatura        1 " + std::to_string(s) + " 1 1 0");
    return text;
}

// 14 steps: a full page and a page of "Atrás" alone; 15: 14 steps and then one.
TEST_F(ResultsTest, StepPagesOfFourteen) {
    ASSERT_EQ(OpenText("m.dat", kTwoTriangles), 254);
    for (int n : {14, 15}) {
        LoadText("m.res", Steps(n));
        const AnalysisEntry& a = theModel->analyses[0];
        ASSERT_EQ(a.stepMenuPages, 2);
        EXPECT_EQ(Labels(a.stepMenus[0].get()), StepPage(1, 14, true));
        EXPECT_EQ(Labels(a.stepMenus[1].get()), StepPage(15, n - 14, false));
        EXPECT_EQ(theModel->currentStep, kNoStep);
    }
}

// Two analyses of two steps each: every step holds its own block.
TEST_F(ResultsTest, TwoAnalysesKeepTheirOwnSteps) {
    ASSERT_EQ(OpenText("m.dat", kTwoTriangles), 254);
    LoadText("m.res", Block("A              2 1 1 1 0", 1, 100) + Block("B              1 1 1 1 0", 1, 10) +
                          Block("A              2 2 1 1 0", 1, 200) +
                          Block("B              1 2 1 1 0", 1, 20));
    ASSERT_EQ(theModel->analysisCount, 2);
    EXPECT_EQ(theModel->analyses[0].name, "Analisis temporal");
    EXPECT_EQ(theModel->analyses[1].name, "Analisis de carga");
    EXPECT_FLOAT_EQ(Value(Set(0, 1, 0), 0, 0), 21.0f);
    EXPECT_FLOAT_EQ(Value(Set(1, 0, 0), 0, 0), 101.0f);
    EXPECT_FLOAT_EQ(Value(Set(1, 1, 0), 0, 0), 201.0f);
    EXPECT_EQ(theModel->currentAnalysis, 255);
}

// Mended: a failed read ("Añadir resultados" of a broken file) keeps the analyses and the flag;
// a read that keeps no block changes nothing either.
TEST_F(ResultsTest, FailedOrEmptyReadKeepsTheResults) {
    ASSERT_EQ(OpenText("m.dat", kTwoTriangles), 254);
    LoadText("m.res", Block(kTemperature));
    ASSERT_EQ(theModel->resultsLoaded, 1);
    LoadText("broken.res", kTemperature + "\n1 1\n");
    EXPECT_EQ(theModel->resultsLoaded, 1);
    EXPECT_EQ(SetNames(*theModel), std::vector<std::string>{"Temperatura    "});
    LoadText("empty.res", "");
    EXPECT_EQ(theModel->resultsLoaded, 1);
    EXPECT_EQ(theModel->analysisCount, 1);
    EXPECT_EQ(theModel->currentStep, 0);
}

TEST_F(ResultsTest, NoModelNoResults) {
    LoadText("m.res", Block(kTemperature));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Imposible añadir resultados Abra un archivo primero"});
}

// A combined file reads its results after "BEGIN_RESSULTS" (any case); without that line the read
// fails with the mesh file's name (mended: the search stops at the end of the file).
TEST_F(ResultsTest, CombinedFile) {
    const std::string mesh = "BEGIN_GEOMETRY\n" + kTwoTriangles;
    DocumentResults document;
    WriteFile(folder / "c.dat", mesh + "begin_ressults\n" + Block(kTemperature));
    ASSERT_TRUE(OpenDocumentFiles((folder / "c.dat").string(), document));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(theModel->resultsLoaded, 1);
    EXPECT_EQ(document.m_resultsExist, 0);

    WriteFile(folder / "d.dat", mesh);
    ASSERT_TRUE(OpenDocumentFiles((folder / "d.dat").string(), document));
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"Error leyendo resultados: " + (folder / "d.dat").string()});
    EXPECT_EQ(theModel->resultsLoaded, 0);
}

// The results file is named from the file-name part only.
TEST_F(ResultsTest, ResultsPaths) {
    fs::create_directories(folder / "a.b");
    const std::pair<std::string, std::string> cases[] = {
        {"a.b.dat", "a.b.res"}, {"a.b/plate", "a.b/plate.res"}, {"plate", "plate.res"}};
    for (const auto& [mesh, results] : cases) {
        WriteFile(folder / mesh, kTwoTriangles);
        WriteFile(folder / results, Block(kTemperature));
        DocumentResults document;
        ASSERT_TRUE(OpenDocumentFiles((folder / mesh).string(), document));
        EXPECT_EQ(document.m_resultsPath, (folder / results).string());
        EXPECT_EQ(document.m_resultsExist, 1);
        EXPECT_EQ(theModel->resultsLoaded, 1) << mesh;
    }
    DocumentResults document;
    EXPECT_FALSE(OpenDocumentFiles((folder / "missing.dat").string(), document));
    EXPECT_TRUE(document.m_resultsPath.empty());
}

}  // namespace
