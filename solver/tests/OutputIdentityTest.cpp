// The solver's files stay what they were: every deck of tests/data/identity (the bundled examples, the
// transient decks of the solver tests and a strip of 200 nodes, made by make_decks.py there) is run
// in-process, and its listing, mesh file and results file must equal, byte for byte, the files beside
// it, which the solver wrote before its tables were sized from the deck and its global matrix was
// stored by its band. A change in the arithmetic's order or precision, or in a record's layout,
// shows here as the first line that differs. The same again with the records that a large deck
// formats on several threads formatted so for these small ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "solver/Vindor.h"
#include "solver/VindorRoutines.h"
#include "solver/tests/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using solvertest::ReadFile;
using solvertest::ReadLines;
using solvertest::WriteFile;

const fs::path kIdentityData = fs::path(QUORL_TEST_DATA) / "identity";

std::vector<std::string> IdentityDecks() {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(kIdentityData)) {
        if (entry.path().extension() == ".tkq") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The first line where two texts differ, for the failure message.
std::string FirstDifference(const fs::path& expected, const fs::path& actual) {
    const std::vector<std::string> a = ReadLines(expected);
    const std::vector<std::string> b = ReadLines(actual);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "<end>";
        const std::string right = i < b.size() ? b[i] : "<end>";
        if (left != right) {
            return "line " + std::to_string(i + 1) + ":\n  was: " + left + "\n  now: " + right;
        }
    }
    return "line ends or final bytes differ";
}

class OutputIdentity : public testing::TestWithParam<std::string> {};

void ExpectTheKeptFiles(const std::string& name) {
    solvertest::TempFolder folder;
    solvertest::ScopedCurrentFolder inFolder(folder.Path());
    fs::copy_file(kIdentityData / (name + ".tkq"), folder.Path() / (name + ".tkq"));
    WriteFile(folder.Path() / "Vindor.tmp", solvertest::NameFile(name + ".tkq"));
    ASSERT_TRUE(vindor::VindorMain()) << vindor::VindorStopText();
    for (const char* extension : {".out", ".dat", ".res"}) {
        const fs::path expected = kIdentityData / (name + extension);
        const fs::path actual = folder.Path() / (name + extension);
        EXPECT_TRUE(ReadFile(expected) == ReadFile(actual))
            << name << extension << ": " << FirstDifference(expected, actual);
    }
}

TEST_P(OutputIdentity, ListingMeshAndResultsAreUnchanged) { ExpectTheKeptFiles(GetParam()); }

// The long runs of records formatted in blocks of three on four threads, as a large deck's are in
// blocks of thousands: the same bytes.
TEST_P(OutputIdentity, RecordsFormattedOnThreadsAreTheSame) {
    vindor::SetWriteBlocksForTest(3, 4);
    ExpectTheKeptFiles(GetParam());
    vindor::SetWriteBlocksForTest(0, 0);
}

INSTANTIATE_TEST_SUITE_P(Decks, OutputIdentity, testing::ValuesIn(IdentityDecks()),
                         [](const auto& info) { return info.param; });

}  // namespace
