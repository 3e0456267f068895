// Replacing files as a whole: what a commit, a discard and a failed group leave on the disk, links
// and permissions. (A write that fails on a full disk is shown on the results writers, through a
// file-size limit in a child process.)
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"
#include "platform/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ReadFile;

void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

long Entries(const fs::path& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

class AtomicFileTest : public ::testing::Test {
protected:
    fs::path Path(const char* name) const { return fs::path(m_Dir.path().toStdString()) / name; }
    QTemporaryDir m_Dir;
};

TEST_F(AtomicFileTest, TargetChangesOnlyAtCommit) {
    Put(Path("a.txt"), "old");
    platform::AtomicFile file(Path("a.txt"));
    ASSERT_TRUE(file.Open());
    std::fputs("new", file.Stream());
    ASSERT_TRUE(file.Finish());
    EXPECT_EQ(ReadFile(Path("a.txt")), "old");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFile(Path("a.txt")), "new");
    EXPECT_EQ(Entries(Path("")), 1);
}

TEST_F(AtomicFileTest, DiscardOrDestructionLeavesTheTargetAndNoTemporary) {
    Put(Path("a.txt"), "old");
    {
        platform::AtomicFile file(Path("a.txt"));
        ASSERT_TRUE(file.Open());
        std::fputs("half", file.Stream());
    }
    EXPECT_EQ(ReadFile(Path("a.txt")), "old");
    EXPECT_EQ(Entries(Path("")), 1);
    EXPECT_FALSE(
        platform::ReplaceFile(Path("a.txt"), [](std::FILE* f) { return std::fputs("x", f) >= 0 && false; }));
    EXPECT_EQ(ReadFile(Path("a.txt")), "old");
    EXPECT_EQ(Entries(Path("")), 1);
}

TEST_F(AtomicFileTest, GroupIsReplacedWholeOrNotAtAll) {
    Put(Path("m.dat"), "old mesh");
    Put(Path("m.res"), "old results");
    platform::AtomicFile mesh(Path("m.dat"));
    platform::AtomicFile results(Path("m.res"));
    ASSERT_TRUE(mesh.Open() && results.Open());
    std::fputs("new mesh", mesh.Stream());
    std::fputs("new results", results.Stream());
    ASSERT_TRUE(mesh.Finish() && results.Finish());
    // Something takes the results file's place after it was opened: its rename fails, and the mesh,
    // already renamed, is put back.
    fs::remove(Path("m.res"));
    fs::create_directories(Path("m.res") / "inside");
    EXPECT_FALSE(platform::CommitTogether({&mesh, &results}));
    EXPECT_EQ(ReadFile(Path("m.dat")), "old mesh");
    EXPECT_EQ(Entries(Path("")), 2);  // m.dat and the folder m.res: no temporary, no backup

    // An unfinished member keeps the whole group out.
    fs::remove_all(Path("m.res"));
    platform::AtomicFile again(Path("m.dat"));
    platform::AtomicFile unfinished(Path("m.res"));
    ASSERT_TRUE(again.Open() && unfinished.Open());
    ASSERT_TRUE(again.Finish());
    EXPECT_FALSE(platform::CommitTogether({&again, &unfinished}));
    EXPECT_EQ(ReadFile(Path("m.dat")), "old mesh");
    EXPECT_FALSE(fs::exists(Path("m.res")));
    EXPECT_EQ(Entries(Path("")), 1);
}

long OpenDescriptors() { return Entries("/proc/self/fd"); }

// The replaced pair loses its names before the commit returns; the blocks of a large one (4 MB) are
// freed afterwards, and nothing of it may stay open or reachable once that is done.
TEST_F(AtomicFileTest, ReplacedGroupLeavesOnlyTheTargetsAndFreesTheOldFiles) {
    Put(Path("m.dat"), std::string(4 << 20, 'm'));
    Put(Path("m.res"), "old results");
    fs::create_hard_link(Path("m.res"), Path("kept.res"));
    platform::AwaitReplacedFilesFreed();
    const long descriptors = OpenDescriptors();
    for (int round = 0; round < 3; ++round) {
        platform::AtomicFile mesh(Path("m.dat"));
        platform::AtomicFile results(Path("m.res"));
        ASSERT_TRUE(mesh.Open() && results.Open());
        std::fprintf(mesh.Stream(), "mesh %d", round);
        std::fprintf(results.Stream(), "results %d", round);
        ASSERT_TRUE(mesh.Finish() && results.Finish());
        ASSERT_TRUE(platform::CommitTogether({&mesh, &results}));
        EXPECT_EQ(ReadFile(Path("m.dat")), "mesh " + std::to_string(round));
        EXPECT_EQ(ReadFile(Path("m.res")), "results " + std::to_string(round));
        EXPECT_EQ(Entries(Path("")), 3);  // m.dat, m.res, kept.res: no temporary, no backup
    }
    EXPECT_EQ(ReadFile(Path("kept.res")), "old results");
    platform::AwaitReplacedFilesFreed();
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

TEST_F(AtomicFileTest, FollowsSymbolicLinksKeepsPermissionsAndRefusesFoldersAndDevices) {
    Put(Path("real.txt"), "old");
    ::chmod(Path("real.txt").c_str(), 0640);
    fs::create_symlink(Path("real.txt"), Path("link.txt"));
    ASSERT_TRUE(
        platform::ReplaceFile(Path("link.txt"), [](std::FILE* f) { return std::fputs("new", f) >= 0; }));
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(ReadFile(Path("real.txt")), "new");
    struct stat info {};
    ASSERT_EQ(::stat(Path("real.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    fs::create_directories(Path("folder"));
    platform::AtomicFile folder(Path("folder"));
    EXPECT_FALSE(folder.Open());
    platform::AtomicFile device("/dev/null");
    EXPECT_FALSE(device.Open());
    platform::AtomicFile nowhere(Path("missing/x.txt"));
    EXPECT_FALSE(nowhere.Open());
}

// A hard link is a second name of the same file: replacing one name leaves the other's contents.
TEST_F(AtomicFileTest, HardLinkedTargetIsReplacedUnderItsOwnNameOnly) {
    Put(Path("deck.tkq"), "deck");
    fs::create_hard_link(Path("deck.tkq"), Path("out.res"));
    ASSERT_TRUE(
        platform::ReplaceFile(Path("out.res"), [](std::FILE* f) { return std::fputs("results", f) >= 0; }));
    EXPECT_EQ(ReadFile(Path("deck.tkq")), "deck");
    EXPECT_EQ(ReadFile(Path("out.res")), "results");
}

}  // namespace
