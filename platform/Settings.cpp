/*
 * Keeps named integers and texts in memory and hands out the store the program currently uses.
 * Settings returns the installed store, or a single built-in MemorySettings while none is set.
 */
#include "platform/Settings.h"

namespace platform {

std::pair<std::string, std::string> SplitValueName(const std::string& name) {
    const auto pos = name.rfind('\\');
    if (pos == std::string::npos)
        return {std::string(), name};
    // Only the last backslash splits: "A\B\C" gives "A\B" and "C".
    return {name.substr(0, pos), name.substr(pos + 1)};
}

bool MemorySettings::Contains(const std::string& name) const {
    return ints_.count(name) || strings_.count(name);
}

int MemorySettings::GetInt(const std::string& name, int fallback) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? fallback : it->second;
}

void MemorySettings::SetInt(const std::string& name, int value) {
    // A name holds one kind of value at a time; without this, GetString would still return the old
    // text beside the new integer.
    strings_.erase(name);
    ints_[name] = value;
}

std::string MemorySettings::GetString(const std::string& name, const std::string& fallback) const {
    auto it = strings_.find(name);
    return it == strings_.end() ? fallback : it->second;
}

void MemorySettings::SetString(const std::string& name, const std::string& value) {
    ints_.erase(name);
    strings_[name] = value;
}

void MemorySettings::Remove(const std::string& name) {
    ints_.erase(name);
    strings_.erase(name);
}

namespace {
SettingsStore* g_store = nullptr;
}

void SetSettingsStore(SettingsStore* store) { g_store = store; }

SettingsStore& Settings() {
    // Created at first use and kept until exit, so its values survive while another store is
    // installed.
    static MemorySettings builtin;
    return g_store ? *g_store : builtin;
}

}  // namespace platform
