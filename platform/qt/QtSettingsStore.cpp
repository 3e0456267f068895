/*
 * Keeps settings in QSettings under slash-separated keys. Reads, writes and removals all build
 * their key with Key, so they meet at the same entry.
 */
#include "platform/qt/QtSettingsStore.h"

#include <QSettings>

namespace platform {
namespace {
QString Key(const std::string& name) {
    auto [subkey, value] = SplitValueName(name);
    QString key = QString::fromStdString(subkey);
    // QSettings parts groups with "/": subkey "A\B" with value "C" becomes "A/B/C", and an empty
    // subkey leaves just "C".
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!key.isEmpty())
        key += QLatin1Char('/');
    return key + QString::fromStdString(value);
}
}  // namespace

QtSettingsStore::QtSettingsStore(const std::string& applicationName)
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            QStringLiteral("Vorna"),
                                            QString::fromStdString(applicationName))) {}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::Contains(const std::string& name) const { return settings_->contains(Key(name)); }

int QtSettingsStore::GetInt(const std::string& name, int fallback) const {
    bool ok = false;
    const QVariant v = settings_->value(Key(name));
    // A missing entry and a text that is no whole number both leave ok false, so both give the
    // fallback.
    const int value = v.toInt(&ok);
    return ok ? value : fallback;
}

void QtSettingsStore::SetInt(const std::string& name, int value) { settings_->setValue(Key(name), value); }

std::string QtSettingsStore::GetString(const std::string& name, const std::string& fallback) const {
    const QVariant v = settings_->value(Key(name));
    // Only a missing entry gives the fallback.
    return v.isValid() ? v.toString().toStdString() : fallback;
}

void QtSettingsStore::SetString(const std::string& name, const std::string& value) {
    settings_->setValue(Key(name), QString::fromStdString(value));
}

// QSettings also removes the entries beneath this key.
void QtSettingsStore::Remove(const std::string& name) { settings_->remove(Key(name)); }

void QtSettingsStore::Sync() { settings_->sync(); }

}  // namespace platform
