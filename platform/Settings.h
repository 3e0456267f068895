#pragma once
// The settings service (the original's registry section of each program). A value is named by a
// path whose last backslash separates the subkey from the value name: "Colors\\Background" is the
// value "Background" of the subkey "Colors"; a name without a backslash is a value of the program's
// own section. Integers (and colours) and texts are kept apart as the registry kept DWORDs and
// strings. Errors are silent: a missing or unreadable value yields the default.
#include <map>
#include <string>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool Contains(const std::string& name) const = 0;
    virtual int GetInt(const std::string& name, int fallback) const = 0;
    virtual void SetInt(const std::string& name, int value) = 0;
    virtual std::string GetString(const std::string& name, const std::string& fallback) const = 0;
    virtual void SetString(const std::string& name, const std::string& value) = 0;
    virtual void Remove(const std::string& name) = 0;
};

// Splits a value name at its last backslash into (subkey, value); subkey is empty without one.
std::pair<std::string, std::string> SplitValueName(const std::string& name);

// A store in memory: the default before a program installs its own, and the tests' double.
class MemorySettings : public SettingsStore {
public:
    bool Contains(const std::string& name) const override;
    int GetInt(const std::string& name, int fallback) const override;
    void SetInt(const std::string& name, int value) override;
    std::string GetString(const std::string& name, const std::string& fallback) const override;
    void SetString(const std::string& name, const std::string& value) override;
    void Remove(const std::string& name) override;

private:
    std::map<std::string, int> ints_;
    std::map<std::string, std::string> strings_;
};

// The store of the running program (not owned; nullptr restores the built-in memory store).
void SetSettingsStore(SettingsStore* store);
SettingsStore& Settings();

}  // namespace platform
