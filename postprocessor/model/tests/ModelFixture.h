#pragma once
// Helpers of the viewer model's tests: a temporary folder for fixture files, a fresh model record
// per test, and the messages a read showed (answered by the scripted message box).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "postprocessor/model/ResultsReader.h"
#include "postprocessor/model/ViewerModel.h"

namespace posttest {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "postquorl-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

inline void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every test starts without a model record and leaves none behind.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() { DeleteModel(); }
    ~ModelTest() override { DeleteModel(); }

    static void DeleteModel() {
        if (theModel) {
            ReleaseAnalyses();
            FreeModel();
            delete theModel;
            theModel = nullptr;
        }
    }

    // Writes text as name in the folder and opens it as the model; the messages shown are in boxes.
    int OpenText(const std::string& name, const std::string& text) {
        WriteFile(folder / name, text);
        return OpenModel((folder / name).string());
    }
    void LoadText(const std::string& name, const std::string& text) {
        WriteFile(folder / name, text);
        LoadResults((folder / name).string());
    }
    std::vector<std::string> Messages() const { return boxes.texts(); }

    platform::ScriptedMessageBox boxes;
    TempFolder folder;
};

// The mesh file of the two-triangle plate as the core writes it (core/tests/data/placa.dat).
inline fs::path CoreData(const std::string& name) { return fs::path(QUORL_CORE_TEST_DATA) / name; }

}  // namespace posttest
