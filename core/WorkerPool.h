#pragma once
// The core's threads: a small fixed pool that runs the numbered blocks of one piece of work, used by
// the project-file reader, the iterative solver's sweeps, the element loop of the assembly, the flux
// smoothing and the mesh and results files' writer.
//
// Results never depend on the number of threads. The work is cut into blocks whose bounds follow
// from the size of the problem alone (never from the thread count); every block writes only its own
// rows, and a sum over the rows is taken per block and the block sums added in block order by the
// caller. Which thread runs a block is left to chance; what the block computes is not. So one thread,
// two or eight give the same bits.
//
// The number of threads is the count of CPUs the process may run on (AvailableCpus), or the value of
// the environment variable QUORL_THREADS (a whole number from 1 up; 1 runs everything on the caller's
// thread; any other value is reported once on standard error and the default count is used). The
// pool is made at the first use, its threads wait between pieces of work and are not joined (they end
// with the process). A child made by fork gets a pool of its own at its first use. A piece of work
// started from inside a block, or while another thread is running one, runs on the caller's thread.
//
// A block may throw: the other blocks run to their end (those after it may be passed over) and the
// exception reaches the caller of RunBlocks then; of several, that of the lowest block, as on one
// thread.
#include <string>
#include <type_traits>

namespace workers {

// The number of threads a piece of work may use (the caller's included): the value set by
// SetThreadCount, else QUORL_THREADS, else AvailableCpus(); at least 1.
int ThreadCount();
// Overrides the count for the whole process (tests and benchmarks compare counts); 0 returns to the
// default of ThreadCount.
void SetThreadCount(int count);

// The CPUs the process may run on: those of its affinity mask (taskset, a batch system's pinning),
// fewer where its cgroup's CPU quota allows fewer (a container's limit), never more than the
// machine's hardware threads; at least 1.
int AvailableCpus();
// The whole CPUs a cgroup quota allows, rounded up; cpuMax is a version-2 "cpu.max" text ("<quota>
// <period>", quota "max" for none). 0 for no quota or a text that does not read.
int CpusOfQuota(const std::string& cpuMax);
// The fewest CPUs that the quotas of the process's cgroups and their parents allow (0 for none):
// ownGroups is the text of /proc/self/cgroup, root the folder the hierarchy is mounted on
// (/sys/fs/cgroup; version 1's "cpu" controller under root/cpu).
int CgroupQuotaCpus(const std::string& root, const std::string& ownGroups);

// The count QUORL_THREADS asks for: text is its value (nullptr when unset), machine the default count
// (AvailableCpus). A value that is not a whole number from 1 up leaves machine and says why in
// complaint (emptied otherwise).
int CountFromSetting(const char* text, int machine, std::string& complaint);

// Whether the calling thread is running a block of work, on the pool's threads (the caller's own share
// included) or on the caller's alone (one thread, one block, a pool busy with other work): work it
// starts now runs on it alone.
bool InBlock();

// Runs run(context, b) for every b in 0..blocks-1 and returns when all have finished; on the caller's
// thread alone when threads is 1 or there are fewer than two blocks.
void RunBlocks(int blocks, int threads, void (*run)(void* context, int block), void* context);

// body(b) for every block b in 0..blocks-1 on up to ThreadCount() threads.
template <class Body>
void ForEachBlock(int blocks, Body&& body) {
    using Callable = std::remove_reference_t<Body>;
    RunBlocks(
        blocks, ThreadCount(), [](void* context, int b) { (*static_cast<Callable*>(context))(b); },
        const_cast<void*>(static_cast<const void*>(&body)));
}

// The same on one thread when the work is too small to share (a piece of work costs the waking of the
// threads, a few microseconds), else on up to ThreadCount() threads.
template <class Body>
void ForEachBlock(int blocks, bool worthSharing, Body&& body) {
    using Callable = std::remove_reference_t<Body>;
    RunBlocks(
        blocks, worthSharing ? ThreadCount() : 1,
        [](void* context, int b) { (*static_cast<Callable*>(context))(b); },
        const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace workers
