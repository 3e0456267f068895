#pragma once
// Meshes made by the Gmsh mesher itself (Debian's `gmsh`, a test dependency) from the .geo files of
// preprocessor/model/tests/data, at test time. Every job is a gmsh process of its own, started all
// at once and then waited for (its start-up dominates), with HOME in the test's folder so that gmsh
// leaves its preference files there.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace gmshtest {

namespace fs = std::filesystem;

struct MeshJob {
    std::string geo;                   // file name in the tests' data folder
    std::vector<std::string> options;  // e.g. {"-2", "-setnumber", "n", "4", "-format", "msh41"}
    fs::path output;
};

// The options of an annulus mesh (annulus.geo) of one element type (kElemTri3 ...) and refinement n.
inline std::vector<std::string> AnnulusOptions(int typeCode, int n, const std::string& format, bool binary) {
    const bool quads = typeCode >= 10002;
    const bool quadratic = typeCode == 10001 || typeCode == 10003 || typeCode == 10004;
    std::vector<std::string> options = {"-2",
                                        "-setnumber",
                                        "n",
                                        std::to_string(n),
                                        "-setnumber",
                                        "quads",
                                        quads ? "1" : "0",
                                        "-setnumber",
                                        "order",
                                        quadratic ? "2" : "1",
                                        "-setnumber",
                                        "serendipity",
                                        typeCode == 10003 ? "1" : "0",
                                        "-format",
                                        format};
    if (binary)
        options.push_back("-bin");
    return options;
}

// Runs the jobs; an empty string when every one wrote its mesh, else what went wrong.
inline std::string MakeMeshes(const std::vector<MeshJob>& jobs, const fs::path& home) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::string(*entry).rfind("HOME=", 0) != 0)
            environment.emplace_back(*entry);
    environment.push_back("HOME=" + home.string());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string failures;
    std::vector<std::pair<pid_t, const MeshJob*>> running;
    for (const MeshJob& job : jobs) {
        std::vector<std::string> args = {"gmsh"};
        args.insert(args.end(), job.options.begin(), job.options.end());
        args.push_back(job.geo.front() == '/' ? job.geo : std::string(QUORL_TEST_DATA) + "/" + job.geo);
        args.push_back("-o");
        args.push_back(job.output.string());
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = job.output.string() + ".log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int started = posix_spawnp(&pid, "gmsh", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) {
            failures += "gmsh could not be started (is Debian's gmsh installed? scripts/install-deps)\n";
            break;
        }
        running.emplace_back(pid, &job);
    }
    for (const auto& [pid, job] : running) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            !fs::exists(job->output))
            failures += "gmsh failed on " + job->geo + " for " + job->output.string() + "\n";
    }
    return failures;
}

}  // namespace gmshtest
