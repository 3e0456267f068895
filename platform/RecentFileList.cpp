/*
 * Keeps a short list of paths, newest first, and moves it to and from a settings store. Add keeps
 * the order and the limit in memory only; the store changes when Save is called.
 */
#include "platform/RecentFileList.h"

#include <algorithm>
#include <filesystem>

namespace platform {
namespace {

std::string StoreName(int k) { return "Recent File List\\File" + std::to_string(k); }

}  // namespace

void RecentFileList::Add(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // A path that cannot be made absolute is kept as given. Normal form lets "a/../b" and "b" in
    // the same folder match as one entry.
    const std::string name = error ? path : full.lexically_normal().string();
    m_files.erase(std::remove(m_files.begin(), m_files.end(), name), m_files.end());
    m_files.insert(m_files.begin(), name);
    if (m_files.size() > static_cast<size_t>(kSize))
        m_files.resize(kSize);
}

void RecentFileList::Load(const SettingsStore& store) {
    m_files.clear();
    for (int k = 1; k <= kSize; ++k) {
        std::string name = store.GetString(StoreName(k), std::string());
        if (!name.empty())
            m_files.push_back(std::move(name));
    }
}

void RecentFileList::Save(SettingsStore& store) const {
    for (int k = 1; k <= kSize; ++k) {
        // Slot k holds index k - 1: with two files, File1 and File2 are written and File3 and
        // File4 removed.
        if (static_cast<size_t>(k) <= m_files.size())
            store.SetString(StoreName(k), m_files[static_cast<size_t>(k - 1)]);
        else
            store.Remove(StoreName(k));
    }
}

}  // namespace platform
