// The thread counts that the core's thread tests run on (one, two, an odd count and more threads than
// some machines have cores), and a guard that sets the count for one test and returns to the default.
#pragma once

#include "core/WorkerPool.h"

namespace threadtest {

inline constexpr int kThreadCounts[] = {1, 2, 3, 8};

class ThreadCount {
public:
    explicit ThreadCount(int count) { workers::SetThreadCount(count); }
    ~ThreadCount() { workers::SetThreadCount(0); }
    ThreadCount(const ThreadCount&) = delete;
    ThreadCount& operator=(const ThreadCount&) = delete;
};

}  // namespace threadtest
