#pragma once
// Helpers of the solver tests: a temporary folder, whole files in and out, and a scoped change of the
// current folder (the solver runs in the current folder).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"

namespace solvertest {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::string ToCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// The project file of two 3-node triangles on the unit square, as the preprocessor writes it.
inline std::string PlacaDeck() {
    return "    1\n"
           "Placa\n"
           "    4    2    2    0    3    1    1    2    1\n"
           "    1    1    1    2    3\n"
           "    2    1    1    3    4\n"
           "    1   0.00000   0.00000\n"
           "    2   1.00000   0.00000\n"
           "    3   1.00000   1.00000\n"
           "    4   0.00000   1.00000\n"
           "    1   1    20.00000\n"
           "    4   1    20.00000\n"
           "    1            1.5            1.5              0              0              0"
           "                Acero\n"
           "    0   2\n"
           "PARAMETROS DEL ESTADO DE CARGAS\n"
           "    1    0    0\n"
           "    3         5\n"
           "    4         0\n"
           "PLACfv\n";
}

inline std::string NameFile(const std::string& deck) {
    std::string base = deck.substr(0, deck.rfind('.'));
    return deck + "\n" + base + ".out\n" + base + ".dat\n" + base + ".res\n";
}

}  // namespace solvertest
