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
    std::string out, err;  // what it wrote on its standard output and its standard error
    std::string output;    // the two together, output first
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

// The environment of this process, with the variables named in removed and those of set ("NAME=value")
// put in their place.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& removed,
                                                const std::vector<std::string>& set) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable(*entry);
        const std::string name = variable.substr(0, variable.find('='));
        bool drop = std::find(removed.begin(), removed.end(), name) != removed.end();
        for (const std::string& replacement : set)
            drop = drop || replacement.substr(0, replacement.find('=')) == name;
        if (!drop)
            result.push_back(variable);
    }
    result.insert(result.end(), set.begin(), set.end());
    return result;
}

namespace detail {
inline std::string TemporaryFile() {
    std::string name = (std::filesystem::temp_directory_path() / "quorl-spawn-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return {};
    ::close(fd);
    return name;
}
inline std::string ReadAndRemove(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    file.close();
    std::error_code ignored;
    std::filesystem::remove(name, ignored);
    return text;
}
}  // namespace detail

// Runs program with arguments (and the environment given, else this process's own) and waits for it
// to end; its two output streams go through files of their own in the system's temporary folder,
// removed afterwards.
inline SpawnedRun RunToEnd(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment = {}) {
    SpawnedRun run;
    const std::string outName = detail::TemporaryFile();
    const std::string errName = detail::TemporaryFile();
    if (outName.empty() || errName.empty())
        return run;

    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment;
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outName.c_str(), O_WRONLY | O_TRUNC, 0);
    ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errName.c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                       environment.empty() ? environ : envp.data());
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
    run.out = detail::ReadAndRemove(outName);
    run.err = detail::ReadAndRemove(errName);
    run.output = run.out + run.err;
    return run;
}

}  // namespace spawned
