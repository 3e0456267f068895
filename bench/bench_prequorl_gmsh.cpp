// Importing a large mesh of the Gmsh mesher: PreQuorl's reader alone (the file to the checked mesh,
// every element turned and its Jacobian checked at its Gauss points), the whole import into the
// document (nodes, elements, materials, named boundaries), and gmsh's own program reading the same
// file (`gmsh FILE -parse_and_exit`, which reads it and ends, the process's start included;
// GmshProgramStart is the same on a mesh of two triangles, what its start alone costs).
//
// The mesh: a square of 317 x 317 cells, each halved, 200,978 three-node triangles on 101,124 nodes,
// with a physical surface and two physical curves, made by gmsh once per run in format 4.1, ASCII
// (about 10 MB) and binary.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "preprocessor/model/GmshImport.h"
#include "preprocessor/model/GmshMesh.h"
#include "preprocessor/model/OndriselDoc.h"
#include "resources/strings/PreQuorlStrings.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr const char* kSquare =
    R"(Point(1) = {0, 0, 0}; Point(2) = {1, 0, 0}; Point(3) = {1, 1, 0}; Point(4) = {0, 1, 0};
Line(1) = {1, 2}; Line(2) = {2, 3}; Line(3) = {3, 4}; Line(4) = {4, 1};
Curve Loop(1) = {1, 2, 3, 4}; Plane Surface(1) = {1};
DefineConstant[ cells = 317 ];
Transfinite Curve{1, 2, 3, 4} = cells + 1;
Transfinite Surface{1};
Physical Surface("placa") = {1};
Physical Curve("izquierda") = {4};
Physical Curve("derecha") = {2};
)";

// Runs gmsh with the arguments, its output thrown away; its exit status.
int RunGmsh(std::vector<std::string> args) {
    args.insert(args.begin(), "gmsh");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawnp(&pid, "gmsh", &actions, nullptr, argv.data(), environ) == 0)
        ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The meshes of the run, removed when it ends.
struct Meshes {
    fs::path folder;
    fs::path ascii, binary, tiny;
    Meshes() {
        folder = fs::temp_directory_path() / ("quorl-bench-gmsh-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        std::ofstream(folder / "square.geo") << kSquare;
        ascii = folder / "square.msh";
        binary = folder / "square_bin.msh";
        tiny = folder / "tiny.msh";
        const std::string geo = (folder / "square.geo").string();
        RunGmsh({"-2", geo, "-format", "msh41", "-o", ascii.string()});
        RunGmsh({"-2", geo, "-format", "msh41", "-bin", "-o", binary.string()});
        RunGmsh({"-2", geo, "-setnumber", "cells", "1", "-format", "msh41", "-o", tiny.string()});
    }
    ~Meshes() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

const Meshes& TheMeshes() {
    static const Meshes meshes;
    return meshes;
}

const fs::path& MeshOf(int binary) { return binary ? TheMeshes().binary : TheMeshes().ascii; }

void GmshReadMesh(benchmark::State& state) {
    resources::InstallPreQuorlStrings();
    const fs::path& file = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        gmshmesh::Mesh mesh;
        std::string message;
        if (!gmshmesh::ReadMesh(file.string(), mesh, message)) {
            state.SkipWithError(message.c_str());
            break;
        }
        state.counters["elements"] = static_cast<double>(mesh.elements.size());
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(GmshReadMesh)->ArgName("binary")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void GmshImportDocument(benchmark::State& state) {
    resources::InstallPreQuorlStrings();
    platform::ScriptedMessageBox boxes;
    const fs::path& file = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        COndriselDoc doc;
        std::string message, summary;
        if (!ImportGmshFile(doc, file.string(), message, summary)) {
            state.SkipWithError(message.c_str());
            break;
        }
        state.counters["elements"] = static_cast<double>(doc.m_Elements.size());
    }
}
BENCHMARK(GmshImportDocument)
    ->ArgName("binary")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void GmshProgramReads(benchmark::State& state) {
    const fs::path& file = MeshOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        if (RunGmsh({file.string(), "-parse_and_exit"}) != 0) {
            state.SkipWithError("gmsh did not run");
            break;
        }
}
BENCHMARK(GmshProgramReads)->ArgName("binary")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void GmshProgramStart(benchmark::State& state) {
    for (auto _ : state)
        if (RunGmsh({TheMeshes().tiny.string(), "-parse_and_exit"}) != 0) {
            state.SkipWithError("gmsh did not run");
            break;
        }
}
BENCHMARK(GmshProgramStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
