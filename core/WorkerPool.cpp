#include "core/WorkerPool.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace workers {

namespace {

// More threads than this gain nothing on the memory-bound sweeps and only cost waking.
constexpr int kMostThreads = 64;
// Rounds a thread spins on a flag before it sleeps: the solver's sweeps follow one another within
// microseconds, and a sleeping thread takes longer than that to wake.
constexpr int kSpinRounds = 2000;

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

std::atomic<int> g_SetCount{0};

int DefaultCount() {
    static const int count = [] {
        const int machine = std::min(AvailableCpus(), kMostThreads);
        std::string complaint;
        const int chosen = CountFromSetting(std::getenv("QUORL_THREADS"), machine, complaint);
        if (!complaint.empty())
            std::fprintf(stderr, "%s\n", complaint.c_str());
        return chosen;
    }();
    return count;
}

// Set on the pool's own threads, on the caller's while it takes its share of a piece of work, and on
// a thread that runs a piece of work alone: work started from inside a block runs there and then,
// without the pool (whose lock the caller's thread may hold).
thread_local bool t_bInsideBlock = false;

// Marks the calling thread as inside a block for as long as it lives.
class InsideBlock {
public:
    InsideBlock() : m_bWas(t_bInsideBlock) { t_bInsideBlock = true; }
    ~InsideBlock() { t_bInsideBlock = m_bWas; }
    InsideBlock(const InsideBlock&) = delete;
    InsideBlock& operator=(const InsideBlock&) = delete;

private:
    const bool m_bWas;
};

// Waits until flag differs from value: spinning first, then asleep.
template <class T>
T AwaitChange(const std::atomic<T>& flag, T value) {
    for (int round = 0; round < kSpinRounds; ++round) {
        const T now = flag.load(std::memory_order_acquire);
        if (now != value)
            return now;
        Pause();
    }
    T now = flag.load(std::memory_order_acquire);
    while (now == value) {
        flag.wait(value, std::memory_order_acquire);
        now = flag.load(std::memory_order_acquire);
    }
    return now;
}

// The threads besides the caller's. A piece of work is open from the moment the generation moves
// on until all its blocks are done; a thread that wakes takes blocks while it is open. The caller
// waits for the blocks, not for the threads: a thread that the system has not scheduled yet holds
// nothing up. Before the caller returns it closes the work and waits until no thread is still inside
// it, so that nothing reads the work it was given afterwards.
//
// Each thread owns a fixed run of consecutive blocks (the caller the first), the same in every piece
// of work of the same size: the rows a thread wrote in one sweep are in its own cache for the next.
// A thread that has finished its run takes blocks from the others' runs, so one that the system has
// put aside delays nothing but the block it is in.
//
// A block that throws ends nothing else: the exception is kept and the caller rethrows it once every
// block has ended. Of several, the one of the lowest block is kept, as one thread running the blocks
// in order would have met it first; blocks after a failed one are passed over unless already begun.
class Pool {
public:
    explicit Pool(int helpers) : m_Owner(::getpid()), m_Runs(static_cast<size_t>(helpers) + 1) {
        m_Threads.reserve(static_cast<size_t>(helpers));
        for (int i = 0; i < helpers; ++i) m_Threads.emplace_back([this, i] { Serve(i + 1); });
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    int Helpers() const { return static_cast<int>(m_Threads.size()); }
    bool OwnedByThisProcess() const { return m_Owner == ::getpid(); }

    void Run(int blocks, void (*run)(void*, int), void* context) {
        m_pRun = run;
        m_pContext = context;
        m_nBlocks = blocks;
        const int runs = static_cast<int>(m_Runs.size());
        for (int t = 0; t < runs; ++t) {
            const long long first = static_cast<long long>(blocks) * t / runs;
            m_Runs[static_cast<size_t>(t)].next.store(static_cast<int>(first), std::memory_order_relaxed);
            m_Runs[static_cast<size_t>(t)].end =
                static_cast<int>(static_cast<long long>(blocks) * (t + 1) / runs);
        }
        m_Done.store(0, std::memory_order_relaxed);
        m_FailedBlock.store(blocks, std::memory_order_relaxed);
        m_bOpen.store(true, std::memory_order_seq_cst);
        m_Generation.fetch_add(1, std::memory_order_release);
        m_Generation.notify_all();
        {
            InsideBlock inside;
            TakeBlocks(0);
        }
        for (int done = m_Done.load(std::memory_order_acquire); done != blocks;)
            done = AwaitChange(m_Done, done);
        m_bOpen.store(false, std::memory_order_seq_cst);
        for (int inside = m_Inside.load(std::memory_order_seq_cst); inside != 0;)
            inside = AwaitChange(m_Inside, inside);
        if (m_FailedBlock.load(std::memory_order_acquire) != blocks) {
            std::exception_ptr error;
            {
                std::lock_guard<std::mutex> guard(m_ErrorLock);
                error.swap(m_Error);
            }
            std::rethrow_exception(error);
        }
    }

    // Ends and joins the threads; only while no work runs.
    void Stop() {
        m_bStop.store(true, std::memory_order_relaxed);
        m_Generation.fetch_add(1, std::memory_order_release);
        m_Generation.notify_all();
        for (std::thread& thread : m_Threads) thread.join();
        m_Threads.clear();
    }

private:
    // The blocks of this thread's own run, then whatever is left of the others'.
    void TakeBlocks(int self) {
        const int runs = static_cast<int>(m_Runs.size());
        for (int k = 0; k < runs; ++k) {
            BlockRun& run = m_Runs[static_cast<size_t>((self + k) % runs)];
            for (int b = run.next.fetch_add(1, std::memory_order_relaxed); b < run.end;
                 b = run.next.fetch_add(1, std::memory_order_relaxed)) {
                if (b < m_FailedBlock.load(std::memory_order_relaxed))
                    RunOne(b);
                if (m_Done.fetch_add(1, std::memory_order_acq_rel) + 1 == m_nBlocks)
                    m_Done.notify_one();
            }
        }
    }

    void RunOne(int b) {
        try {
            m_pRun(m_pContext, b);
        } catch (...) {
            std::lock_guard<std::mutex> guard(m_ErrorLock);
            if (b < m_FailedBlock.load(std::memory_order_relaxed)) {
                m_Error = std::current_exception();
                m_FailedBlock.store(b, std::memory_order_relaxed);
            }
        }
    }

    void Serve(int self) {
        t_bInsideBlock = true;
        // The generation the pool was made with: a thread that starts late must not skip the first
        // piece of work.
        unsigned seen = 0;
        for (;;) {
            seen = AwaitChange(m_Generation, seen);
            if (m_bStop.load(std::memory_order_relaxed))
                return;
            // Enter, then look whether the work seen is still open: either the caller, closing it,
            // sees this thread inside and waits, or this thread sees it closed and leaves.
            m_Inside.fetch_add(1, std::memory_order_seq_cst);
            if (m_bOpen.load(std::memory_order_seq_cst) &&
                m_Generation.load(std::memory_order_acquire) == seen)
                TakeBlocks(self);
            if (m_Inside.fetch_sub(1, std::memory_order_acq_rel) == 1)
                m_Inside.notify_one();
        }
    }

    const pid_t m_Owner;
    std::vector<std::thread> m_Threads;
    // Written by the caller before the generation moves on, read by the threads after they saw it.
    void (*m_pRun)(void*, int) = nullptr;
    void* m_pContext = nullptr;
    int m_nBlocks = 0;
    // One run of blocks per thread, each on a cache line of its own: next is taken block by block.
    struct alignas(64) BlockRun {
        std::atomic<int> next{0};
        int end = 0;
    };
    std::vector<BlockRun> m_Runs;
    std::atomic<int> m_Done{0};
    // The lowest block that threw, m_nBlocks while none has; m_Error holds what it threw.
    std::atomic<int> m_FailedBlock{0};
    std::mutex m_ErrorLock;
    std::exception_ptr m_Error;
    std::atomic<int> m_Inside{0};
    std::atomic<bool> m_bOpen{false};
    std::atomic<unsigned> m_Generation{0};
    std::atomic<bool> m_bStop{false};
};

std::mutex g_PoolLock;
// Never deleted while its process runs: a pool left behind by fork has no threads to join, and one
// alive at exit ends with the process.
Pool* g_pPool = nullptr;

// The pool for threads - 1 helpers, made or remade as needed; g_PoolLock is held.
Pool& PoolFor(int threads) {
    if (g_pPool != nullptr && !g_pPool->OwnedByThisProcess())
        g_pPool = nullptr;  // made before a fork: its threads are not in this process
    if (g_pPool != nullptr && g_pPool->Helpers() != threads - 1) {
        g_pPool->Stop();
        delete g_pPool;
        g_pPool = nullptr;
    }
    if (g_pPool == nullptr)
        g_pPool = new Pool(threads - 1);
    return *g_pPool;
}

}  // namespace

int CountFromSetting(const char* text, int machine, std::string& complaint) {
    complaint.clear();
    // Set but empty is a value too, one the user did not mean as a count.
    if (text == nullptr)
        return machine;
    // Digits only: a sign, a space or a trailing letter make a value the user did not mean.
    long long value = 0;
    const char* c = text;
    for (; *c >= '0' && *c <= '9'; ++c)
        value = std::min<long long>(value * 10 + (*c - '0'), kMostThreads + 1);
    if (*c != '\0' || value < 1) {
        complaint =
            "QUORL_THREADS=\"" + std::string(text) + "\" no es un número entero a partir de 1; " +
            (machine == 1 ? std::string("se usa 1 hilo.") : "se usan " + std::to_string(machine) + " hilos.");
        return machine;
    }
    return static_cast<int>(std::min<long long>(value, kMostThreads));
}

int CpusOfQuota(const std::string& cpuMax) {
    // "max 100000" is no quota; "150000 100000" lets the group run one and a half CPUs' worth, which
    // keeps two threads busy.
    std::istringstream in(cpuMax);
    std::string quotaText;
    long long period = 0;
    if (!(in >> quotaText >> period) || period <= 0 || quotaText.empty() ||
        quotaText.find_first_not_of("0123456789") != std::string::npos || quotaText.size() > 18)
        return 0;
    const long long quota = std::stoll(quotaText);
    if (quota <= 0)
        return 0;
    return static_cast<int>(std::min<long long>((quota + period - 1) / period, kMostThreads));
}

int CgroupQuotaCpus(const std::string& root, const std::string& ownGroups) {
    // A group's quota holds for everything below it, so the smallest on the way up to the root is
    // the one that counts. Version 2 names the group on the line "0::<path>"; version 1 on the line of
    // its "cpu" controller, whose quota is in microseconds per period like version 2's.
    int fewest = 0;
    const auto take = [&fewest](int cpus) {
        if (cpus > 0 && (fewest == 0 || cpus < fewest))
            fewest = cpus;
    };
    std::istringstream lines(ownGroups);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string group = line.substr(second + 1);
        bool bVersion1 = false;
        if (line.compare(0, first, "0") != 0 || !controllers.empty()) {
            std::istringstream names(controllers);
            std::string name;
            while (std::getline(names, name, ',')) bVersion1 = bVersion1 || name == "cpu";
            if (!bVersion1)
                continue;
        }
        for (;;) {
            const std::string folder = root + (bVersion1 ? "/cpu" : "") + (group == "/" ? "" : group);
            if (bVersion1) {
                std::ifstream quota(folder + "/cpu.cfs_quota_us"), period(folder + "/cpu.cfs_period_us");
                std::string quotaText, periodText;
                if (quota >> quotaText && period >> periodText)
                    take(CpusOfQuota(quotaText + " " + periodText));
            } else {
                std::ifstream cpuMax(folder + "/cpu.max");
                std::string text;
                if (std::getline(cpuMax, text))
                    take(CpusOfQuota(text));
            }
            const size_t slash = group.find_last_of('/');
            if (group.empty() || group == "/" || slash == std::string::npos)
                break;
            group = slash == 0 ? "/" : group.substr(0, slash);
        }
    }
    return fewest;
}

int AvailableCpus() {
    int cpus = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        cpus = std::min(cpus, CPU_COUNT(&allowed));
    std::ifstream self("/proc/self/cgroup");
    std::stringstream groups;
    groups << self.rdbuf();
    const int quota = CgroupQuotaCpus("/sys/fs/cgroup", groups.str());
    if (quota > 0)
        cpus = std::min(cpus, quota);
    return cpus;
}

int ThreadCount() {
    const int set = g_SetCount.load(std::memory_order_relaxed);
    return set > 0 ? set : DefaultCount();
}

void SetThreadCount(int count) {
    g_SetCount.store(std::clamp(count, 0, kMostThreads), std::memory_order_relaxed);
}

bool InBlock() { return t_bInsideBlock; }

void RunBlocks(int blocks, int threads, void (*run)(void* context, int block), void* context) {
    threads = std::min(threads, kMostThreads);
    std::unique_lock<std::mutex> lock(g_PoolLock, std::defer_lock);
    if (threads <= 1 || blocks < 2 || t_bInsideBlock || !lock.try_lock()) {
        // Still blocks: work they start stays on this thread, as it would on the pool's.
        InsideBlock inside;
        for (int b = 0; b < blocks; ++b) run(context, b);
        return;
    }
    PoolFor(threads).Run(blocks, run, context);
}

}  // namespace workers
