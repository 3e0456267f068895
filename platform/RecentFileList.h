#pragma once
// RecentFileList: the four files a program opened or saved last, newest first, as its "Archivo" menu
// lists them. Kept in the program's settings as "Recent File List\File1" .. "File4"; loading and
// saving walk the same four names, and a list shorter than four removes the names it no longer
// fills, so no file dropped from the list comes back at the next start.
#include <string>
#include <vector>

#include "platform/Settings.h"

namespace platform {

class RecentFileList {
public:
    static constexpr int kSize = 4;

    const std::vector<std::string>& Files() const { return m_files; }
    // The path becomes the newest entry, absolute and in normal form (the program may change its
    // working folder later); an entry of the same file moves up, and the oldest beyond four goes.
    void Add(const std::string& path);

    // Empty names in the store are skipped: the list closes up.
    void Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;

private:
    std::vector<std::string> m_files;
};

}  // namespace platform
