// The pool's contract beyond running every block once: work started from inside a block runs on the
// thread of that block, a block that throws hands its exception to the caller once every block has
// ended (the lowest block's, as on one thread) and leaves the pool as good as before;
// QUORL_THREADS takes only a whole number from 1 up; and the default count is the CPUs the process
// may run on.
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/WorkerPool.h"
#include "core/tests/ThreadCount.h"

namespace {

using threadtest::kThreadCounts;
using threadtest::ThreadCount;

// The caller's thread takes blocks too, while it holds the pool: its nested work must run inline as
// the helpers' does, on the same thread, every nested block once.
TEST(WorkerPoolTest, NestedWorkRunsOnTheThreadOfItsBlock) {
    for (const int threads : kThreadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        ThreadCount count(threads);
        const int blocks = 200, inner = 5;
        std::vector<std::atomic<int>> runs(blocks * inner);
        std::atomic<int> elsewhere{0}, unmarked{0};
        workers::ForEachBlock(blocks, [&](int b) {
            const std::thread::id outer = std::this_thread::get_id();
            if (threads > 1 && !workers::InBlock())
                unmarked.fetch_add(1);
            workers::ForEachBlock(inner, [&](int i) {
                runs[static_cast<size_t>(b * inner + i)].fetch_add(1);
                if (std::this_thread::get_id() != outer)
                    elsewhere.fetch_add(1);
                // Two levels down as well.
                workers::ForEachBlock(2, [&](int) {
                    if (std::this_thread::get_id() != outer)
                        elsewhere.fetch_add(1);
                });
            });
        });
        EXPECT_EQ(elsewhere.load(), 0);
        EXPECT_EQ(unmarked.load(), 0) << "blocks that would take the pool's lock again for nested work";
        EXPECT_FALSE(workers::InBlock());
        for (size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(runs[i].load(), 1) << "entry " << i;
    }
}

// What one run of blocks looked like from inside: blocks that did not know they were one, and nested
// blocks that ran on another thread than the block that started them.
struct InsideLook {
    std::atomic<int> unmarked{0};
    std::atomic<int> elsewhere{0};
    std::atomic<int> nestedRuns{0};

    void Block() {
        if (!workers::InBlock())
            unmarked.fetch_add(1);
        const std::thread::id outer = std::this_thread::get_id();
        workers::ForEachBlock(16, [&](int) {
            nestedRuns.fetch_add(1);
            if (std::this_thread::get_id() != outer)
                elsewhere.fetch_add(1);
        });
    }
};

// Work that runs on the caller's thread alone, because of the thread count, the size of the work or a
// pool already busy with another caller's, is a block all the same: the caller's thread is marked as
// in one while it runs, and work it starts there runs inline rather than on the pool's threads.
TEST(WorkerPoolTest, ABlockRunOnTheCallersThreadAloneIsABlock) {
    struct Case {
        const char* name;
        int threads;
        int blocks;
        bool worthSharing;
    };
    const Case kCases[] = {
        {"one thread", 1, 6, true},
        {"one block", 4, 1, true},
        {"too small to share", 4, 6, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ThreadCount count(c.threads);
        InsideLook look;
        workers::ForEachBlock(c.blocks, c.worthSharing, [&](int) { look.Block(); });
        EXPECT_EQ(look.unmarked.load(), 0) << "blocks not marked as blocks";
        EXPECT_EQ(look.elsewhere.load(), 0) << "nested blocks run off their block's thread";
        EXPECT_EQ(look.nestedRuns.load(), 16 * c.blocks);
        EXPECT_FALSE(workers::InBlock());
    }

    // A busy pool: another thread's work holds it until this thread's work has run.
    SCOPED_TRACE("busy pool");
    ThreadCount count(4);
    std::atomic<bool> holding{false}, released{false};
    std::thread other([&] {
        workers::ForEachBlock(4, [&](int b) {
            if (b != 0)
                return;
            holding.store(true);
            holding.notify_one();
            released.wait(false);
        });
    });
    holding.wait(false);
    InsideLook look;
    workers::ForEachBlock(6, [&](int) { look.Block(); });
    released.store(true);
    released.notify_one();
    other.join();
    EXPECT_EQ(look.unmarked.load(), 0) << "blocks not marked as blocks";
    EXPECT_EQ(look.elsewhere.load(), 0) << "nested blocks run off their block's thread";
    EXPECT_EQ(look.nestedRuns.load(), 16 * 6);
    EXPECT_FALSE(workers::InBlock());
}

struct ThrowCase {
    int blocks;
    std::set<int> failing;  // blocks that throw
    bool nested;            // they throw from work they started themselves
};

const ThrowCase kThrowCases[] = {
    {2, {0}, false},     {2, {1}, false},           {7, {3}, false},     {64, {0, 63}, false},
    {64, {40, 9}, true}, {1000, {999}, false},      {1000, {500}, true}, {1000, {1, 2, 3, 998}, false},
    {1, {0}, false},     {1000, {100, 700}, false},
};

// The exception that reaches the caller is the lowest failing block's, whatever the thread count; every
// block below it has run once, none twice; the pool then runs the next piece of work in full.
TEST(WorkerPoolTest, AThrowingBlockReachesTheCallerAfterTheOthersEnded) {
    for (const int threads : kThreadCounts) {
        ThreadCount count(threads);
        for (const ThrowCase& c : kThrowCases) {
            const int lowest = *c.failing.begin();
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(c.blocks) +
                         " blocks, lowest " + std::to_string(lowest));
            std::vector<std::atomic<int>> runs(static_cast<size_t>(c.blocks));
            std::atomic<int> running{0};
            std::string caught;
            try {
                workers::ForEachBlock(c.blocks, [&](int b) {
                    running.fetch_add(1);
                    runs[static_cast<size_t>(b)].fetch_add(1);
                    // Long enough that the others are still at work when one throws.
                    volatile double sink = 0;
                    for (int k = 0; k < 2000; ++k) sink = sink + k;
                    if (c.failing.count(b) != 0) {
                        auto fail = [&] {
                            running.fetch_sub(1);
                            throw std::runtime_error("block " + std::to_string(b));
                        };
                        if (c.nested)
                            workers::ForEachBlock(2, [&](int inner) {
                                if (inner == 1)
                                    fail();
                            });
                        else
                            fail();
                    }
                    running.fetch_sub(1);
                });
                ADD_FAILURE() << "nothing thrown";
            } catch (const std::runtime_error& error) {
                caught = error.what();
            }
            EXPECT_EQ(caught, "block " + std::to_string(lowest));
            EXPECT_EQ(running.load(), 0) << "a block still ran when the caller had the exception";
            for (int b = 0; b < c.blocks; ++b) {
                const int ran = runs[static_cast<size_t>(b)].load();
                if (b <= lowest)
                    EXPECT_EQ(ran, 1) << "block " << b;
                else
                    EXPECT_LE(ran, 1) << "block " << b;
            }

            std::vector<std::atomic<int>> after(static_cast<size_t>(c.blocks));
            workers::ForEachBlock(c.blocks, [&](int b) { after[static_cast<size_t>(b)].fetch_add(1); });
            for (int b = 0; b < c.blocks; ++b)
                EXPECT_EQ(after[static_cast<size_t>(b)].load(), 1) << "block " << b;
        }
    }
}

struct SettingCase {
    const char* text;  // nullptr: not set
    int count;         // on a machine of 6 hardware threads
    bool complaint;
};

const SettingCase kSettingCases[] = {
    {nullptr, 6, false}, {"", 6, true},       {"1", 1, false},
    {"4", 4, false},     {"007", 7, false},   {"64", 64, false},
    {"65", 64, false},   {"1000", 64, false}, {"99999999999999999999999", 64, false},
    {"0", 6, true},      {"00", 6, true},     {"abc", 6, true},
    {"2x", 6, true},     {"-1", 6, true},     {"+4", 6, true},
    {" 4", 6, true},     {"4 ", 6, true},     {"2.5", 6, true},
    {"0x10", 6, true},
};

TEST(WorkerPoolTest, ThreadsSettingTakesOnlyAWholeNumberFromOneUp) {
    for (const SettingCase& c : kSettingCases) {
        const std::string shown = c.text == nullptr ? "(unset)" : std::string("\"") + c.text + "\"";
        SCOPED_TRACE(shown);
        std::string complaint = "left from before";
        EXPECT_EQ(workers::CountFromSetting(c.text, 6, complaint), c.count);
        if (c.complaint)
            EXPECT_EQ(complaint, std::string("QUORL_THREADS=\"") + c.text +
                                     "\" no es un número entero a partir de 1; se usan 6 hilos.");
        else
            EXPECT_EQ(complaint, "");
    }
    std::string complaint;
    EXPECT_EQ(workers::CountFromSetting("0", 1, complaint), 1);
    EXPECT_EQ(complaint, "QUORL_THREADS=\"0\" no es un número entero a partir de 1; se usa 1 hilo.");
}

// What a user with a mistyped QUORL_THREADS sees: one line on standard error however often the count is
// asked for, and the default count in use.
TEST(WorkerPoolTest, AWrongThreadsSettingIsReportedOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int machine = std::min(64, workers::AvailableCpus());
    const std::string expected =
        std::string("^QUORL_THREADS=\"2x\" no es un número entero a partir de 1; ") +
        (machine == 1 ? std::string("se usa 1 hilo") : "se usan " + std::to_string(machine) + " hilos") +
        "\\.\ncount " + std::to_string(machine) + "\n$";
    EXPECT_EXIT(
        {
            setenv("QUORL_THREADS", "2x", 1);
            workers::SetThreadCount(0);
            const int first = workers::ThreadCount();
            std::atomic<int> ran{0};
            workers::ForEachBlock(16, [&](int) { ran.fetch_add(1); });
            std::fprintf(stderr, "count %d\n", workers::ThreadCount() == first ? first : -1);
            std::exit(ran.load() == 16 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), expected);
}

// A process pinned to two CPUs (taskset -c 0,1) gets two threads by default, whatever the machine has.
TEST(WorkerPoolTest, TheDefaultCountIsTheCpusTheProcessMayRunOn) {
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "a machine of one CPU cannot show a narrower mask";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            cpu_set_t two;
            CPU_ZERO(&two);
            CPU_SET(0, &two);
            CPU_SET(1, &two);
            unsetenv("QUORL_THREADS");
            workers::SetThreadCount(0);
            const bool pinned = sched_setaffinity(0, sizeof two, &two) == 0;
            std::fprintf(stderr, "pinned %d count %d\n", pinned ? 1 : 0, workers::ThreadCount());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "^pinned 1 count 2\n$");
}

struct QuotaCase {
    const char* cpuMax;
    int cpus;  // worked out as the quota over the period, rounded up; 0 no quota
};

const QuotaCase kQuotaCases[] = {
    {"max 100000", 0},
    {"200000 100000", 2},
    {"150000 100000", 2},
    {"50000 100000", 1},
    {"100000 100000\n", 1},
    {"1500000 100000", 15},
    {"0 100000", 0},
    {"100000 0", 0},
    {"-1 100000", 0},
    {"", 0},
    {"abc", 0},
    {"99999999999999999999 1", 0},
};

TEST(WorkerPoolTest, AQuotaAllowsItsShareOfCpusRoundedUp) {
    for (const QuotaCase& c : kQuotaCases) {
        SCOPED_TRACE(std::string("\"") + c.cpuMax + "\"");
        EXPECT_EQ(workers::CpusOfQuota(c.cpuMax), c.cpus);
    }
}

// A container's limit sits on a parent of the process's own group, or on version 1's "cpu" controller:
// the smallest quota on the way up counts.
TEST(WorkerPoolTest, TheTightestCgroupQuotaAboveTheProcessCounts) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "quorl-cgroup";
    fs::remove_all(root);
    const auto write = [&](const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text << "\n";
    };
    write(root / "v2/cpu.max", "max 100000");
    write(root / "v2/box/cpu.max", "300000 100000");
    write(root / "v2/box/job/cpu.max", "max 100000");
    EXPECT_EQ(workers::CgroupQuotaCpus((root / "v2").string(), "0::/box/job\n"), 3);
    EXPECT_EQ(workers::CgroupQuotaCpus((root / "v2").string(), "0::/\n"), 0);
    EXPECT_EQ(workers::CgroupQuotaCpus((root / "v2").string(), "0::/elsewhere\n"), 0);

    write(root / "v1/cpu/box/cpu.cfs_quota_us", "250000");
    write(root / "v1/cpu/box/cpu.cfs_period_us", "100000");
    write(root / "v1/cpu/cpu.cfs_quota_us", "-1");
    write(root / "v1/cpu/cpu.cfs_period_us", "100000");
    EXPECT_EQ(
        workers::CgroupQuotaCpus((root / "v1").string(), "2:cpuacct:/other\n1:cpu,cpuacct:/box\n0::/\n"), 3);
    EXPECT_EQ(workers::CgroupQuotaCpus((root / "v1").string(), "1:cpu:/\n"), 0);
    fs::remove_all(root);
}

}  // namespace
