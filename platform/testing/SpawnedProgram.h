#pragma once
// Runs an outside program (Ghostscript, say) to its end from a test, with posix_spawn. The C library
// starts the child without running any of the test process's own code in it. A fork, or Qt's
// process start, runs the sanitizer's hooks in a child that shares the parent's memory, after which
// ThreadSanitizer takes the parent for a forked child and refuses it new threads.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace spawned {

struct SpawnedRun {
    bool started = false;  // the program was found and started
    int exitCode = -1;     // its exit status, -1 when it did not end normally
    std::string output;    // what it wrote on its standard output and error, together
    bool Succeeded() const { return started && exitCode == 0; }
};

// The full path of program as the shell would find it on PATH; empty when there is none.
inline std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / program;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

// Runs program with arguments and waits for it to end; its output goes through a file of its own
// in the system's temporary folder, removed afterwards.
inline SpawnedRun RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
    SpawnedRun run;
    std::string outputName = (std::filesystem::temp_directory_path() / "quorl-spawn-XXXXXX").string();
    const int outputFd = ::mkstemp(outputName.data());
    if (outputFd < 0)
        return run;
    ::close(outputFd);

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputName.c_str(), O_WRONLY | O_TRUNC, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        run.started = true;
        int status = 0;
        pid_t waited = 0;
        do {
            waited = ::waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        if (waited == pid && WIFEXITED(status))
            run.exitCode = WEXITSTATUS(status);
    }
    std::ifstream output(outputName, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>());
    output.close();
    std::error_code ignored;
    std::filesystem::remove(outputName, ignored);
    return run;
}

}  // namespace spawned
