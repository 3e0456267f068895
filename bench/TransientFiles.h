#pragma once
// The bundled transient example (qu4_transitorio.tkq: 12 points, 5 elements) run by the batch solver
// for a given number of time steps, in a temporary folder of the benchmark's own, once per run and
// step count: the mesh file and results file of a transient result as PostQuorl opens them (20 steps
// give 14.8 kB of results, 4,000 steps 2.96 MB). Needs QUORL_EXAMPLES.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "solver/Vindor.h"

namespace benchfiles {

// The folder of this run, removed with what it holds when the run ends.
inline std::filesystem::path TransientFolder() {
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder{[] {
        const std::filesystem::path f = std::filesystem::temp_directory_path() /
                                        ("postquorl-bench-transient-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }()};
    return folder.path;
}

// The mesh file for that many time steps (its results file beside it, the same name ending in .res);
// empty when the solver did not write them.
inline std::string TransientMesh(int steps) {
    namespace fs = std::filesystem;
    static std::map<int, std::string> meshes;
    std::string& mesh = meshes[steps];
    if (!mesh.empty())
        return mesh;
    const fs::path folder = TransientFolder();
    const std::string base = "transitorio" + std::to_string(steps);
    std::ifstream in(fs::path(QUORL_EXAMPLES) / "qu4_transitorio.tkq", std::ios::binary);
    std::ofstream out(folder / (base + ".tkq"), std::ios::binary);
    std::string line;
    // The time-data line "   20        0.25000        1.00000" gets the step count.
    while (std::getline(in, line)) {
        if (line.rfind("   20        0.25000", 0) == 0) {
            char steps5[16];
            std::snprintf(steps5, sizeof steps5, "%5d", steps);
            line = steps5 + line.substr(5);
        }
        out << line << '\n';
    }
    out.close();
    std::ofstream(folder / "Vindor.tmp") << base << ".tkq\n"
                                         << base << ".out\n"
                                         << base << ".dat\n"
                                         << base << ".res\n";
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    const bool solved = vindor::VindorMain() && vindor::VindorResultsWritten();
    fs::current_path(before);
    if (solved)
        mesh = (folder / (base + ".dat")).string();
    return mesh;
}

}  // namespace benchfiles
