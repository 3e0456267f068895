// Seeded mutations of the example files: every one is read, and every one that reads is written
// back. Nothing may crash, hang or touch memory it does not own (the sanitizers watch).
#include <gtest/gtest.h>

#include <random>

#include "platform/MessageBox.h"
#include "preprocessor/model/tests/ModelTestSupport.h"

namespace {

using namespace modeltest;

const char* const kExamples[] = {
    "placa.tkq",          "qu4_flujos.tkq",        "qu4_transitorio.tkq", "qu8_flujo_lateral.tkq",
    "qu9_conveccion.tkq", "tri3_temperaturas.tkq", "tri6_generacion.tkq"};

std::string Mutate(std::string text, std::mt19937& random) {
    const char* const pieces[] = {"0",    "-1", "99999999", "2000000000", "1e308", "nan",    ",", "\n",
                                  "\r\n", " ",  "\t",       "4",          "-0.0",  "2.5E-3", "x"};
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < edits && !text.empty(); ++k) {
        const size_t at = random() % text.size();
        switch (random() % 6) {
            case 0:  // a character changed
                text[at] = static_cast<char>(' ' + random() % 95);
                break;
            case 1:  // a piece inserted
                text.insert(at, pieces[random() % std::size(pieces)]);
                break;
            case 2:  // a stretch deleted
                text.erase(at, random() % 40);
                break;
            case 3: {  // a line doubled
                const size_t start = text.rfind('\n', at);
                const size_t from = start == std::string::npos ? 0 : start + 1;
                const size_t end = text.find('\n', at);
                text.insert(from,
                            text.substr(from, end == std::string::npos ? std::string::npos : end - from + 1));
                break;
            }
            case 4:  // cut short
                text.resize(at);
                break;
            default:  // a digit changed
                if (text[at] >= '0' && text[at] <= '9')
                    text[at] = static_cast<char>('0' + random() % 10);
                break;
        }
    }
    return text;
}

TEST(ReaderFuzz, MutatedExamplesReadAndWriteBackWithoutHarm) {
    platform::ScriptedMessageBox boxes;  // every question answered with its default button
    TempFolder folder;
    std::vector<std::string> originals;
    for (const char* name : kExamples) originals.push_back(ReadFile(fs::path(QUORL_EXAMPLES) / name));
    std::mt19937 random(20261217);
    int read = 0;
    const int runs = 3000;
    for (int run = 0; run < runs; ++run) {
        const std::string text = Mutate(originals[static_cast<size_t>(run) % originals.size()], random);
        WriteFile(folder / "fuzz.tkq", text);
        COndriselDoc doc;
        if (!doc.ReadFile(folder / "fuzz.tkq"))
            continue;
        ++read;
        std::string out;
        if (doc.NeedsRenumbering())
            doc.Renumber(false);
        doc.ComposeText(folder / "fuzz.tkq", out);
        boxes.Clear();
    }
    // Most mutations touch a value rather than the structure: a good share still reads.
    EXPECT_GT(read, runs / 10);
    EXPECT_LT(read, runs);
}

}  // namespace
