#pragma once
// A running PreQuorl for the window tests: the settings in memory (or in a real store in a temporary
// folder), message boxes answered by the scripted double, the current folder restored afterwards
// (start-up enters the examples folder), and file dialogs answered by the test.
#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/testing/TempFolder.h"
#include "preprocessor/ui/OndriselApp.h"
#include "preprocessor/ui/tests/PreQuorlUiTest.h"

class AppFixture : public PreQuorlUiTest {
protected:
    void SetUp() override {
        PreQuorlUiTest::SetUp();
        m_Previous = std::filesystem::current_path();
        // A parameterised test's name holds a '/': one folder per case, not a folder left behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder = std::filesystem::temp_directory_path() /
                 ("prequorl-ui-" + std::to_string(QCoreApplication::applicationPid()) + "-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        platform::SetSettingsStore(&store);
    }
    void TearDown() override {
        app.reset();
        platform::SetSettingsStore(nullptr);
        std::filesystem::current_path(m_Previous);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        PreQuorlUiTest::TearDown();
    }
    // Starts the program with these arguments; file dialogs answer with chosen (and record calls).
    bool Start(const QStringList& arguments = {}) {
        app = std::make_unique<COndriselApp>();
        const bool started = app->InitInstance(arguments);
        if (app->MainFrame())
            app->DocumentLayer().SetFileChooser([this](bool save, const std::string&) {
                ++chooserCalls;
                lastChooserSave = save;
                return chosen;
            });
        return started;
    }
    static std::string Example(const std::string& name) {
        return testsupport::ReadFile(std::filesystem::path(QUORL_EXAMPLES) / name);
    }
    static std::string Bytes(const std::filesystem::path& path) { return testsupport::ReadFile(path); }
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    platform::MemorySettings store;
    platform::ScriptedMessageBox boxes;
    std::unique_ptr<COndriselApp> app;
    std::filesystem::path folder;
    std::string chosen;
    int chooserCalls = 0;
    bool lastChooserSave = false;

private:
    std::filesystem::path m_Previous;
};
