/*
 * Loads and saves a window rectangle as four integers, under names joined from the group and each
 * key.
 */
#include "platform/qt/StoredFrameRect.h"

#include <string>

namespace platform {
namespace {

std::string NameOf(const char* group, const char* key) { return std::string(group) + "\\" + key; }

}  // namespace

std::optional<QRect> StoredFrameRect::Load(const SettingsStore& store, const QRect& desktop) const {
    const int l = store.GetInt(NameOf(group, left), -1);
    const int t = store.GetInt(NameOf(group, top), -1);
    const int c = store.GetInt(NameOf(group, third), -1);
    const int d = store.GetInt(NameOf(group, fourth), -1);
    if (l == -1 || t == -1 || c <= 0 || d <= 0)
        return std::nullopt;
    // QRect's corner form includes its bottom right pixel, while the stored edges lie one past it.
    // Left 10 and right 110 give columns 10 to 109, width 100, and Save writes 10 + 100 = 110
    // again.
    const QRect stored = edges ? QRect(QPoint(l, t), QPoint(c - 1, d - 1)) : QRect(l, t, c, d);
    const QRect shown = stored.intersected(desktop);
    return shown.isEmpty() ? desktop : shown;
}

void StoredFrameRect::Save(SettingsStore& store, const QRect& outer) const {
    store.SetInt(NameOf(group, left), outer.left());
    store.SetInt(NameOf(group, top), outer.top());
    store.SetInt(NameOf(group, third), edges ? outer.left() + outer.width() : outer.width());
    store.SetInt(NameOf(group, fourth), edges ? outer.top() + outer.height() : outer.height());
}

}  // namespace platform
