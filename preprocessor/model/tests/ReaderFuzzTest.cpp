// Seeded mutations of the example files: every one is read, and every one that reads is written
// back. Nothing may crash, hang or touch memory it does not own (the sanitizers watch).
#include <gtest/gtest.h>

#include <random>

#include "platform/MessageBox.h"
#include "preprocessor/model/tests/ModelTestSupport.h"
#include "preprocessor/model/tests/Mutations.h"

namespace {

using namespace modeltest;

const char* const kExamples[] = {
    "placa.tkq",          "qu4_flujos.tkq",        "qu4_transitorio.tkq", "qu8_flujo_lateral.tkq",
    "qu9_conveccion.tkq", "tri3_temperaturas.tkq", "tri6_generacion.tkq"};

using mutations::Mutate;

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
