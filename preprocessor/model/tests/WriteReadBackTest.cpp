// No save writes a file that does not read back: over extreme values in each kind of real the file
// holds, a save either refuses (the previous file kept, the reason said after the file's name) or
// writes a file that PreQuorl reads again without a word, holding the value to the digits written.
// A save that fails on a full disk names the file and the system's reason.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/SystemText.h"
#include "platform/testing/WriteFaults.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

struct Place {
    const char* name;
    bool transient;
    std::function<void(COndriselDoc&, double)> set;
    std::function<double(const COndriselDoc&)> get;
};

const Place kPlaces[] = {
    {"ConductivityX", false, [](COndriselDoc& d, double v) { d.m_Materials[0]->m_dConductivityX = v; },
     [](const COndriselDoc& d) { return d.m_Materials[0]->m_dConductivityX; }},
    {"NodeY", false, [](COndriselDoc& d, double v) { NodeNumbered(d, 2)->m_dY = v; },
     [](const COndriselDoc& d) { return NodeNumbered(d, 2)->m_dY; }},
    {"PrescribedTemperature", false,
     [](COndriselDoc& d, double v) { NodeNumbered(d, 1)->m_dPrescribedTemperature = v; },
     [](const COndriselDoc& d) { return NodeNumbered(d, 1)->m_dPrescribedTemperature; }},
    {"PointFlux", false, [](COndriselDoc& d, double v) { NodeNumbered(d, 3)->m_dPointFlux = v; },
     [](const COndriselDoc& d) { return NodeNumbered(d, 3)->m_dPointFlux; }},
    {"InitialTemperatureOfEveryNode", true,
     [](COndriselDoc& d, double v) {
         for (int n = 1; n <= 4; ++n) NodeNumbered(d, n)->m_dInitialTemperature = n == 1 ? v : 1.0;
     },
     [](const COndriselDoc& d) { return NodeNumbered(d, 1)->m_dInitialTemperature; }},
    {"TimeIncrement", true, [](COndriselDoc& d, double v) { d.m_Problem.m_dTimeIncrement = v; },
     [](const COndriselDoc& d) { return d.m_Problem.m_dTimeIncrement; }},
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kValues[] = {DBL_MAX,  -DBL_MAX,      1.7976931348623157e308,
                          1e101,    1.0000001e100, 1e100,
                          -1e100,   9.99999e99,    kNaN,
                          kInf,     -kInf,         DBL_MIN,
                          4.9e-324, 1e-300,        -0.0,
                          123.456};

void BuildDocument(COndriselDoc& doc, bool transient) {
    BuildPlaca(doc);
    if (transient) {
        ASSERT_TRUE(doc.m_Problem.SetType(1));
        doc.m_Problem.m_nTimeSteps = 10;
        doc.m_Problem.m_dTimeIncrement = 0.5;
        doc.m_Problem.m_dAlpha = 1.0;
    }
}

class WriteReadBack : public ::testing::TestWithParam<Place> {};

TEST_P(WriteReadBack, EverySaveReadsBackOrIsRefusedKeepingTheFile) {
    const Place& place = GetParam();
    TempFolder folder;
    const std::string path = (folder / "extremo.tkq").string();
    for (const double value : kValues) {
        SCOPED_TRACE(value);
        platform::ScriptedMessageBox boxes;
        COndriselDoc doc;
        BuildDocument(doc, place.transient);
        ASSERT_TRUE(doc.WriteText(path));
        const std::string before = ReadFile(path);
        place.set(doc, value);
        const bool finite = std::isfinite(value) && std::fabs(value) <= 1e100;
        // A conductivity must also be above zero (no material conducts against the gradient).
        const bool conducts = std::string(place.name) != "ConductivityX" || !finite || value > 0.0;
        const bool readable = finite && conducts;
        if (!doc.OnSaveDocument(path)) {
            EXPECT_FALSE(readable) << "a value the readers take was refused";
            EXPECT_EQ(ReadFile(path), before);
            const std::string reason =
                conducts ? platform::LoadString(76)
                         : "La conductividad térmica del material 1 debe ser mayor que cero.";
            EXPECT_EQ(boxes.texts(),
                      std::vector<std::string>{path + ":\n\nImposible guardar documento.\n" + reason});
            continue;
        }
        EXPECT_TRUE(readable) << "written as:\n" << ReadFile(path);
        COndriselDoc back;
        ASSERT_TRUE(back.ReadFile(path)) << ReadFile(path);
        EXPECT_TRUE(boxes.texts().empty());
        // Five significant digits, or five decimals for the fixed fields.
        EXPECT_NEAR(place.get(back), value, 1e-4 * std::fabs(value) + 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(WriteReadBack, WriteReadBack, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// A save that cannot reach the disk (writes beyond a size limit fail, as on a full disk) keeps the
// previous file and says which file and why.
TEST(SaveFailure, AFullDiskNamesTheFileAndTheSystemsReason) {
    TempFolder folder;
    const std::string path = (folder / "placa.tkq").string();
    WriteFile(path, "    1\nanterior\n");
    const int result = writefaults::RunWithFault(
        writefaults::Fault::DiskFull,
        [&] {
            platform::ScriptedMessageBox boxes;
            COndriselDoc doc;
            BuildPlaca(doc);
            if (doc.OnSaveDocument(path))
                return 1;
            const std::string expected =
                path + ":\n\nImposible guardar documento.\n" + platform::SystemErrorText(EFBIG);
            return boxes.texts() == std::vector<std::string>{expected} ? 0 : 2;
        },
        64);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadFile(path), "    1\nanterior\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"placa.tkq"});
}

// A material line of many words is read in one pass: 200,000 words (over 1 MB) take a moment,
// where splitting the line again for every word took hours.
TEST(MaterialLine, AManyWordNameIsReadWhole) {
    std::string line =
        "    1            1.5            1.5              0              0              0                ";
    for (int k = 0; k < 200000; ++k) line += "pal ";
    CElementBib material;
    ASSERT_TRUE(material.ReadLine(CTaggedString(line), 1));
    EXPECT_EQ(material.m_Name.Text().size(), 200000u * 4 - 1);
    EXPECT_EQ(material.m_dConductivityX, 1.5);
}

}  // namespace
