#include "platform/qt/ClassesRoot.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

// The installation's data folder seen from its programs' folder; the build sets it from the install
// layout.
#ifndef QUORL_INSTALLED_DATA
#define QUORL_INSTALLED_DATA "../share/quorl"
#endif

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "classes.ini";

std::string g_folder;

std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string ProgramFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath().toStdString()
                                        : std::string();
}

std::string InstalledDataFolder() {
    const std::string program = ProgramFolder();
    return program.empty() ? program : (fs::path(program) / QUORL_INSTALLED_DATA).lexically_normal().string();
}

bool IsWritableFolder(const fs::path& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

// Copies the installed examples into a folder of the user's own. The copy is made beside its place
// and renamed into it, so that a start broken off halfway leaves no half copy to be taken for the
// whole one; the files are the user's to change. No error when the copy is there afterwards.
std::error_code MakeUserCopy(const fs::path& installed, const fs::path& copy) {
    std::error_code error;
    fs::create_directories(copy.parent_path(), error);
    if (error)
        return error;
    fs::permissions(copy.parent_path(), fs::perms::owner_all, error);
    const fs::path part = copy.string() + ".part" + std::to_string(::getpid());
    fs::remove_all(part, error);
    if (!fs::create_directory(part, error))
        return error ? error : std::make_error_code(std::errc::file_exists);
    // The examples folder holds project files only: its files are copied, nothing below it.
    for (auto it = fs::directory_iterator(installed, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        std::error_code kindError;
        if (!it->is_regular_file(kindError))
            continue;
        const fs::path target = part / it->path().filename();
        if (!fs::copy_file(it->path(), target, error))
            break;
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    }
    if (!error)
        fs::rename(part, copy, error);
    if (error) {
        std::error_code ignored;
        fs::remove_all(part, ignored);
        // Another start of this user's may have made the copy meanwhile: that one is as good.
        if (fs::is_directory(copy, ignored))
            return {};
        // A file in the copy's place: renaming a folder over it names that, not a missing folder.
        if (fs::exists(copy, ignored) && !fs::is_directory(copy, ignored))
            return std::make_error_code(std::errc::not_a_directory);
    }
    return error;
}

}  // namespace

std::string ClassesRootFolder() {
    if (!g_folder.empty())
        return g_folder;
    const std::string program = ProgramFolder();
    std::error_code error;
    if (program.empty() || fs::exists(fs::path(program) / kFileName, error))
        return program;
    return InstalledDataFolder();
}

void SetClassesRootFolder(const std::string& folder) { g_folder = folder; }

bool ClassesRootIsInstalled() {
    const std::string folder = ClassesRootFolder();
    return g_folder.empty() && !folder.empty() && folder == InstalledDataFolder();
}

std::string ReadClassesRootString(const std::string& keyName, const std::string& valueName) {
    const std::string folder = ClassesRootFolder();
    if (folder.empty())
        return std::string();
    std::ifstream file(fs::path(folder) / kFileName, std::ios::binary);
    if (!file)
        return std::string();
    bool inKey = false;
    std::string line;
    while (std::getline(file, line)) {
        line = Trimmed(line);  // also drops the CR of a CR LF line end
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line.front() == '[') {
            inKey = line.back() == ']' && EqualsNoCase(Trimmed(line.substr(1, line.size() - 2)), keyName);
            continue;
        }
        const auto equals = line.find('=');
        if (inKey && equals != std::string::npos && EqualsNoCase(Trimmed(line.substr(0, equals)), valueName))
            return Trimmed(line.substr(equals + 1));
    }
    return std::string();
}

std::string ReadClassesRootFolder(const std::string& keyName, const std::string& valueName) {
    const std::string value = ReadClassesRootString(keyName, valueName);
    if (value.empty() || fs::path(value).is_absolute())
        return value;
    return (fs::path(ClassesRootFolder()) / value).lexically_normal().string();
}

std::string UserExamplesFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return (fs::path(data.toStdString()) / "quorl" / "examples").string();
}

ExamplesFolder FindExamplesFolder(const std::string& keyName) {
    ExamplesFolder found;
    found.installed = ReadClassesRootFolder(keyName, "PathExamples");
    found.copy = UserExamplesFolder();
    std::error_code error;
    found.installation = ClassesRootIsInstalled() && fs::is_directory(ClassesRootFolder(), error);
    if (found.installed.empty()) {
        found.outcome = ExamplesFolder::Outcome::NotRecorded;
        return found;
    }
    if (!fs::is_directory(found.installed, error)) {
        found.outcome = ExamplesFolder::Outcome::Missing;
        return found;
    }
    if (!ClassesRootIsInstalled() && IsWritableFolder(found.installed)) {
        found.folder = found.installed;
        return found;
    }
    if (fs::is_directory(found.copy, error) || !(found.error = MakeUserCopy(found.installed, found.copy))) {
        found.folder = found.copy;
        return found;
    }
    found.outcome = ExamplesFolder::Outcome::CopyFailed;
    return found;
}

std::string ReadExamplesFolder(const std::string& keyName) {
    const ExamplesFolder found = FindExamplesFolder(keyName);
    return found.outcome == ExamplesFolder::Outcome::Ready ? found.folder : found.installed;
}
