#pragma once
// The settings service over QSettings in the native format, under organisation "Vorna" and the
// program's application name. Subkeys become QSettings groups.
#include <memory>

#include "platform/Settings.h"

class QSettings;

namespace platform {

class QtSettingsStore : public SettingsStore {
public:
    explicit QtSettingsStore(const std::string& applicationName);
    ~QtSettingsStore() override;

    bool Contains(const std::string& name) const override;
    int GetInt(const std::string& name, int fallback) const override;
    void SetInt(const std::string& name, int value) override;
    std::string GetString(const std::string& name, const std::string& fallback) const override;
    void SetString(const std::string& name, const std::string& value) override;
    void Remove(const std::string& name) override;
    void Sync();

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
