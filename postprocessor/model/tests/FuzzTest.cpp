// Mutated files never bring the viewer down: a few thousand mutated copies of the core's plate
// (placa.dat, placa.res), of the batch solver's transient files and of a combined file are read
// through the document's open, with a fixed seed. Every read either succeeds or says why in its
// messages; none crashes, hangs or touches memory it does not own (the sanitizers watch).
#include <random>

#include "postprocessor/model/PostDocument.h"
#include "postprocessor/model/tests/ModelFixture.h"
#include "solver/Vindor.h"

namespace {

using namespace posttest;

// One mutation of text: a byte changed, a run deleted or repeated, a line doubled or dropped, a
// number replaced by an extreme one, a line break turned into CR LF, or the text cut short.
std::string Mutate(const std::string& text, std::mt19937& random) {
    if (text.empty())
        return "1";
    std::string out = text;
    auto at = [&](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    static const char* const kNumbers[] = {
        "0", "-1", "99999999999", "2147483647", "nan", "inf", "1e39", "-7",
        "3", "9",  "16",          "",           "#",   "x",   "1.5",  "BEGIN_RESSULTS"};
    switch (random() % 9) {
        case 0:
            out[at(out.size())] = static_cast<char>(random() % 256);
            break;
        case 1: {
            const std::size_t from = at(out.size());
            out.erase(from, std::min<std::size_t>(random() % 40, out.size() - from));
            break;
        }
        case 2: {
            const std::size_t from = at(out.size());
            out.insert(from, out.substr(from, random() % 200));
            break;
        }
        case 3:
        case 4: {
            // Replace the number (or word) at a random place.
            std::size_t from = at(out.size());
            while (from < out.size() && out[from] == ' ') ++from;
            std::size_t to = from;
            while (to < out.size() && out[to] != ' ' && out[to] != '\n') ++to;
            out.replace(from, to - from, kNumbers[random() % std::size(kNumbers)]);
            break;
        }
        case 5: {
            const std::size_t line = out.rfind('\n', at(out.size()));
            const std::size_t start = line == std::string::npos ? 0 : line + 1;
            const std::size_t end = out.find('\n', start);
            const std::string whole =
                out.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
            if (random() % 2)
                out.insert(start, whole);
            else
                out.erase(start, whole.size());
            break;
        }
        case 6: {
            const std::size_t line = out.find('\n', at(out.size()));
            if (line != std::string::npos)
                out.insert(line, "\r");
            break;
        }
        case 7:
            out.resize(at(out.size()));
            break;
        default:
            out.insert(at(out.size()), std::string(1 + random() % 3, ' '));
            break;
    }
    return out;
}

class FuzzTest : public ModelTest {
protected:
    // Reads many mutations of the pair (mesh, results); one or both files mutated at a time.
    void Fuzz(const std::string& mesh, const std::string& results, int copies, unsigned seed) {
        std::mt19937 random(seed);
        const fs::path meshPath = folder / "f.dat";
        for (int k = 0; k < copies; ++k) {
            std::string m = mesh, r = results;
            const int which = static_cast<int>(random() % 3);
            for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
                if (which != 1)
                    m = Mutate(m, random);
                if (which != 0)
                    r = Mutate(r, random);
            }
            WriteFile(meshPath, m);
            WriteFile(folder / "f.res", r);
            boxes.Clear();
            DocumentResults document;
            const bool opened = OpenDocumentFiles(meshPath.string(), document);
            if (!opened) {
                ASSERT_FALSE(Messages().empty()) << "a mesh refused without a message, copy " << k;
                EXPECT_TRUE(theModel->fileName.empty());
                continue;
            }
            // What was read is consistent: every triangle's points and every side's elements exist.
            const ViewerModel& model = *theModel;
            for (int t = 0; t < model.triangleCount; ++t)
                for (int p : {model.triNode1[t], model.triNode2[t], model.triNode3[t]})
                    ASSERT_TRUE(p >= 0 && p < model.totalPointCount) << "copy " << k;
            for (int s = 0; s < model.edgeCount; ++s)
                ASSERT_TRUE(model.edgeElem1[s] >= 0 && model.edgeElem1[s] < model.elementCount);
            for (const AnalysisEntry& a : model.analyses)
                for (const StepEntry& step : a.steps)
                    for (const auto& set : step.sets)
                        for (const ResultComponent& c : set->components)
                            ASSERT_EQ(static_cast<int>(c.values.size()), c.count);
        }
    }
};

TEST_F(FuzzTest, CorePlaca) {
    Fuzz(ReadFile(CoreData("placa.dat")), ReadFile(CoreData("placa.res")), 1200, 20261217);
}

TEST_F(FuzzTest, CombinedFile) {
    const std::string combined = "BEGIN_GEOMETRY\n" + ReadFile(CoreData("placa.dat")) + "BEGIN_RESSULTS\n" +
                                 ReadFile(CoreData("placa.res"));
    Fuzz(combined, "", 500, 7);
}

TEST_F(FuzzTest, SolverTransient) {
    // Five time steps of the transient example: ten blocks of the solver's fixed-column records.
    std::string deck = ReadFile(fs::path(QUORL_EXAMPLES) / "qu4_transitorio.tkq");
    const std::size_t steps = deck.find("   20        0.25000");
    ASSERT_NE(steps, std::string::npos);
    deck.replace(steps, 5, "    5");
    WriteFile(folder / "tr.tkq", deck);
    WriteFile(folder / "Vindor.tmp", "tr.tkq\ntr.out\ntr.dat\ntr.res\n");
    const fs::path previous = fs::current_path();
    fs::current_path(folder.Path());
    const bool ran = vindor::VindorMain();
    fs::current_path(previous);
    ASSERT_TRUE(ran) << vindor::VindorStopText();
    Fuzz(ReadFile(folder / "tr.dat"), ReadFile(folder / "tr.res"), 800, 99);
}

}  // namespace
