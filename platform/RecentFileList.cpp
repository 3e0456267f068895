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
    const std::string name = error ? path : full.lexically_normal().string();
    files_.erase(std::remove(files_.begin(), files_.end(), name), files_.end());
    files_.insert(files_.begin(), name);
    if (files_.size() > static_cast<size_t>(kSize))
        files_.resize(kSize);
}

void RecentFileList::Load(const SettingsStore& store) {
    files_.clear();
    for (int k = 1; k <= kSize; ++k) {
        std::string name = store.GetString(StoreName(k), std::string());
        if (!name.empty())
            files_.push_back(std::move(name));
    }
}

void RecentFileList::Save(SettingsStore& store) const {
    for (int k = 1; k <= kSize; ++k) {
        if (static_cast<size_t>(k) <= files_.size())
            store.SetString(StoreName(k), files_[static_cast<size_t>(k - 1)]);
        else
            store.Remove(StoreName(k));
    }
}

}  // namespace platform
