#include "platform/qt/ClassesRoot.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace {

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

}  // namespace

std::string ClassesRootFolder() {
    if (!g_folder.empty())
        return g_folder;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath().toStdString();
    return std::string();
}

void SetClassesRootFolder(const std::string& folder) { g_folder = folder; }

std::string ReadClassesRootString(const std::string& keyName, const std::string& valueName) {
    const std::string folder = ClassesRootFolder();
    if (folder.empty())
        return std::string();
    std::ifstream file(std::filesystem::path(folder) / "classes.ini", std::ios::binary);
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
