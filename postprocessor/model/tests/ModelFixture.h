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
#include "platform/testing/TempFolder.h"
#include "postprocessor/model/ResultsReader.h"
#include "postprocessor/model/ViewerModel.h"

namespace posttest {

namespace fs = std::filesystem;

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The messages shown while a file is read name it on a last line of their own.
inline std::vector<std::string> NamingFile(std::vector<std::string> messages, const fs::path& file) {
    for (std::string& message : messages) message += "\nArchivo: '" + file.string() + "'.";
    return messages;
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

// A file of the core's test data (the hand-written golden copies of the core's two files).
inline fs::path CoreData(const std::string& name) { return fs::path(QUORL_CORE_TEST_DATA) / name; }

// The labels of a menu's items, in order.
inline std::vector<std::string> Labels(const ScreenMenu* menu) {
    std::vector<std::string> labels;
    if (!menu)
        return labels;
    for (int k = 0; k < menu->GetCount(); ++k) labels.push_back(menu->Item(k).text.value_or("?"));
    return labels;
}

inline const StepEntry& Step(int analysis, int step) {
    return theModel->analyses[static_cast<std::size_t>(analysis)].steps[static_cast<std::size_t>(step)];
}
inline const ResultSet& Set(int analysis, int step, int set) {
    return *Step(analysis, step).sets[static_cast<std::size_t>(set)];
}
inline float Value(const ResultSet& set, int component, int index) {
    return set.components[static_cast<std::size_t>(component)].values[static_cast<std::size_t>(index)];
}

// Labels of a step page: steps first..first+count-1, then "Más ..." when more pages follow, and "Atrás".
inline std::vector<std::string> StepPage(int first, int count, bool more) {
    std::vector<std::string> labels;
    for (int s = first; s < first + count; ++s) labels.push_back(std::to_string(s));
    if (more)
        labels.push_back("Más ...");
    labels.push_back("Atrás");
    return labels;
}

}  // namespace posttest
