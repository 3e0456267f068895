#pragma once
// Write faults for tests, without root rights or mounts: a step runs in a child process that either
// has a file-size limit (every write beyond it fails as on a full disk: EFBIG instead of ENOSPC, with
// the signal that would end the process ignored) or runs as an ordinary user, for whom a read-only
// file is read-only (a test machine that runs as root can write any file itself).
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

namespace writefaults {

enum class Fault {
    None,
    DiskFull,  // writes fail beyond the byte limit given
    NotRoot,   // run as user "nobody" (65534) when the test runs as root
};

// Runs step in a child process under the fault; returns its result, or -1 when the child could not
// be run or did not end normally. The step must not use the parent's test framework.
inline int RunWithFault(Fault fault, const std::function<int()>& step, long byteLimit = 0) {
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (fault == Fault::DiskFull) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(byteLimit), static_cast<rlim_t>(byteLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(126);
        } else if (fault == Fault::NotRoot && ::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(126);
        }
        ::_exit(step());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// Lets the ordinary user of Fault::NotRoot into a test folder and its files.
inline void OpenToEveryone(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::all, ec);
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::permissions(entry.path(),
                                     std::filesystem::perms::owner_all | std::filesystem::perms::group_all |
                                         std::filesystem::perms::others_all,
                                     ec);
}

}  // namespace writefaults
