// The node and element sections are parsed in blocks on the core's threads and checked in file order:
// a grid large enough for several blocks per section, damaged at block edges and with two faults in
// different blocks, and the examples, must read to the same model and the same messages on 1, 2, 3
// and 8 threads, and each damage be named at the line worked out by hand.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <tuple>

#include "core/WorkerPool.h"
#include "platform/MessageBox.h"
#include "preprocessor/model/Node.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;
using Edit = std::function<void(std::vector<std::string>&)>;

// A grid of 100 x 100 QU4 cells: line 1 the problem count, 2 the title, 3 the control line, element k
// (1..10000) on line 3 + k, node k (1..10201, at ((k - 1) / 101, (k - 1) % 101)) on line 10003 + k,
// then the material, the convection head, the load title and flags, the closing line. Blocks of
// lines begin at elements 4097 and 8193 and at nodes 4097 and 8193.
constexpr int kCells = 100;
constexpr int kRows = kCells + 1;
constexpr size_t kFirstElementLine = 4;
constexpr size_t kFirstNodeLine = 4 + kCells * kCells;

std::vector<std::string> GridLines() {
    std::vector<std::string> lines = {"    1", "Malla", ""};
    char text[128];
    std::snprintf(text, sizeof text, " %d %d 0 0 4 1 2 2 1", kRows * kRows, kCells * kCells);
    lines[2] = text;
    auto node = [](int i, int j) { return i * kRows + j + 1; };
    for (int i = 0; i < kCells; ++i)
        for (int j = 0; j < kCells; ++j) {
            std::snprintf(text, sizeof text, " %d 1 %d %d %d %d", i * kCells + j + 1, node(i, j),
                          node(i + 1, j), node(i + 1, j + 1), node(i, j + 1));
            lines.emplace_back(text);
        }
    for (int i = 0; i < kRows; ++i)
        for (int j = 0; j < kRows; ++j) {
            std::snprintf(text, sizeof text, " %d %9.5f %9.5f", node(i, j), double(i), double(j));
            lines.emplace_back(text);
        }
    for (const char* tail :
         {"    1              1              1              0           0.01              0  Acero",
          "    0   2", "PARAMETROS DEL ESTADO DE CARGAS", "    0    1    0", "MALLfv"})
        lines.emplace_back(tail);
    return lines;
}

Edit Set(size_t line, const char* text) {
    return [=](std::vector<std::string>& lines) { lines[line - 1] = text; };
}
Edit Both(Edit first, Edit second) {
    return [=](std::vector<std::string>& lines) {
        first(lines);
        second(lines);
    };
}

struct ThreadCase {
    const char* name;
    const char* example;  // null: the grid
    Edit edit;
    size_t line;        // the line named; 0: the file is read
    const char* cause;  // what the message also says, or null
};

const ThreadCase kCases[] = {
    {"Grid", nullptr, [](std::vector<std::string>&) {}, 0, nullptr},
    {"ElementOfSevenTokensFirstOfABlock", nullptr, Set(kFirstElementLine + 4096, " 4097 1 1 2 3 4 5"),
     kFirstElementLine + 4096, nullptr},
    {"ElementNumberOfAnEarlierBlock", nullptr, Set(kFirstElementLine + 4096, " 1 1 4097 4098 4199 4198"),
     kFirstElementLine + 4096, nullptr},
    {"ElementNumberAboveTheCount", nullptr, Set(kFirstElementLine + 9999, " 10001 1 1 2 103 102"),
     kFirstElementLine + 9999, nullptr},
    {"ElementRepeatingANodeLastOfABlock", nullptr,
     Set(kFirstElementLine + 4095, " 4096 1 4137 4238 4137 4136"), kFirstElementLine + 4095,
     "El elemento repite el nodo 4137."},
    // The later block's fault is found first on several threads; the earlier line is still the one named.
    {"TwoFaultsTheEarlierNamed", nullptr,
     Both(Set(kFirstElementLine + 9000, " 9001 1 1 2 3 4 5"),
          Set(kFirstElementLine + 4200, " 4201 1 7 8 7 9")),
     kFirstElementLine + 4200, "El elemento repite el nodo 7."},
    {"ElementNamingNoNodeInTwoBlocks", nullptr,
     Both(Set(kFirstElementLine + 9000, " 9001 1 1 2 88888 4"),
          Set(kFirstElementLine + 4500, " 4501 1 1 2 99999 4")),
     kFirstElementLine + 4500, nullptr},
    {"ElementOfNoMaterial", nullptr, Set(kFirstElementLine + 5999, " 6000 2 1 2 103 102"),
     kFirstElementLine + 5999, nullptr},
    {"NodeNumberOfAnEarlierBlock", nullptr, Set(kFirstNodeLine + 8192, " 1   5.00000   5.00000"),
     kFirstNodeLine + 8192, nullptr},
    {"NodeNumberZeroFirstOfABlock", nullptr, Set(kFirstNodeLine + 4096, " 0   5.00000   5.00000"),
     kFirstNodeLine + 4096, nullptr},
    {"NodeTwoFaultsTheEarlierNamed", nullptr,
     Both(Set(kFirstNodeLine + 10000, " 10201 1e999 0"),
          Set(kFirstNodeLine + 4095, " 10202   1.00000   1.00000")),
     kFirstNodeLine + 4095, nullptr},
    {"Placa", "placa.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"Qu4Flujos", "qu4_flujos.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"Qu4Transitorio", "qu4_transitorio.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"Qu8FlujoLateral", "qu8_flujo_lateral.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"Qu9Conveccion", "qu9_conveccion.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"Tri3Temperaturas", "tri3_temperaturas.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"Tri6Generacion", "tri6_generacion.tkq", [](std::vector<std::string>&) {}, 0, nullptr},
    {"PlacaElementRepeatingANode", "placa.tkq", Set(5, "    2    1    2    3    2"), 5,
     "El elemento repite el nodo 2."},
};

void PrintTo(const ThreadCase& c, std::ostream* out) { *out << c.name; }

// The model as read, in list order: every node with its loads, every element with its material and
// nodes, the materials in use.
std::string Describe(const COndriselDoc& doc) {
    std::string out;
    char text[160];
    for (const auto& node : doc.m_Nodes) {
        std::snprintf(text, sizeof text, "n%d %.17g %.17g %d %.17g %d %.17g %.17g\n", node->m_nNumber,
                      node->m_dX, node->m_dY, node->m_bPrescribed, node->m_dPrescribedTemperature,
                      node->m_bPointFlux, node->m_dPointFlux, node->m_dInitialTemperature);
        out += text;
    }
    for (const auto& element : doc.m_Elements) {
        const CElementBib* material = element->GetMaterial();
        int materialIndex = 0;
        for (size_t m = 0; m < doc.m_Materials.size(); ++m)
            if (doc.m_Materials[m].get() == material)
                materialIndex = static_cast<int>(m) + 1;
        std::snprintf(text, sizeof text, "e%s %d m%d c%d p%d", element->TypeName(), element->GetNumber(),
                      materialIndex, element->IsComplete(), element->IsPending());
        out += text;
        for (int k = 1; k <= element->NodeCount(); ++k)
            out += " " + std::to_string(element->GetNode(k) ? element->GetNode(k)->m_nNumber : 0);
        out += '\n';
    }
    for (const auto& material : doc.m_Materials) out += "m" + std::to_string(material->m_bInUse) + "\n";
    out += "s" + std::to_string(doc.m_ConvectionSides.size()) + " " +
           std::to_string(doc.m_LoadedSides.size()) + "\n";
    return out;
}

struct Outcome {
    bool read = false;
    std::vector<std::string> messages;
    std::string model;
};

Outcome ReadOn(int threads, const std::string& path) {
    workers::SetThreadCount(threads);
    platform::ScriptedMessageBox boxes;
    COndriselDoc doc;
    Outcome outcome;
    outcome.read = doc.ReadFile(path);
    workers::SetThreadCount(0);
    outcome.messages = boxes.texts();
    outcome.model = Describe(doc);
    return outcome;
}

class ReaderThreads : public ::testing::TestWithParam<std::tuple<ThreadCase, int>> {};

TEST_P(ReaderThreads, SameModelAndMessagesAsOneThread) {
    const auto& [c, threads] = GetParam();
    std::vector<std::string> lines =
        c.example ? Lines(ReadFile(fs::path(QUORL_EXAMPLES) / c.example)) : GridLines();
    c.edit(lines);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    TempFolder folder;
    const std::string path = folder / "threads.tkq";
    WriteFile(path, text);

    const Outcome one = ReadOn(1, path);
    const Outcome many = ReadOn(threads, path);
    EXPECT_EQ(many.read, one.read);
    EXPECT_EQ(many.messages, one.messages);
    EXPECT_TRUE(many.model == one.model) << "the model read on " << threads << " threads differs";

    if (c.line == 0) {
        EXPECT_TRUE(many.read) << (many.messages.empty() ? "" : many.messages.front());
        if (!c.example) {
            // The lists hold the file's lines in reverse: the last node and element read stand first,
            // every element complete and linked to its four corners.
            EXPECT_EQ(many.model.substr(0, many.model.find('\n')), "n10201 100 100 0 0 0 0 0");
            const size_t elements = many.model.find("\ne");
            ASSERT_NE(elements, std::string::npos);
            EXPECT_EQ(many.model.substr(elements + 1, many.model.find('\n', elements + 1) - elements - 1),
                      "eQU4 10000 m1 c1 p0 10099 10200 10201 10100");
            EXPECT_EQ(many.model.find(" c0 "), std::string::npos);
            EXPECT_NE(many.model.find("\nn1 0 0 0 0 0 0 0\ne"), std::string::npos);
            EXPECT_NE(many.model.find("\neQU4 1 m1 c1 p0 1 102 103 2\nm1\n"), std::string::npos);
        }
        return;
    }
    EXPECT_FALSE(many.read);
    ASSERT_FALSE(many.messages.empty());
    const std::string mark = "nº " + std::to_string(c.line);
    const std::string& message = many.messages.front();
    const size_t at = message.find(mark);
    ASSERT_NE(at, std::string::npos) << message;
    EXPECT_TRUE(at + mark.size() == message.size() || message[at + mark.size()] == '\n') << message;
    if (c.cause) {
        EXPECT_NE(message.find(c.cause), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, ReaderThreads,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values(1, 2, 3, 8)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    std::to_string(std::get<1>(info.param)) + "Threads";
                         });

}  // namespace
