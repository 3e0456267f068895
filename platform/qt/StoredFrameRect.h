#pragma once
// How a program keeps its main window's outer rectangle in its settings: four numbers in one subkey,
// named by the program. Quorl keeps the left and top edges and the right and bottom edges just past
// the window ("Position\Left", "\Top", "\Right", "\Bottom"); PreQuorl the left and top edges, the
// width and the height ("Window\Left", ... "\Height"). Loading and saving walk the same names.
#include <QRect>
#include <optional>

#include "platform/Settings.h"

namespace platform {

struct StoredFrameRect {
    const char* group;
    const char* left;
    const char* top;
    // The right and bottom edges just past the window (edges), or its width and height.
    const char* third;
    const char* fourth;
    bool edges;

    // The stored rectangle within desktop (all of desktop when none of it is left there); none when a
    // value is missing, the left or top is -1, or the third or fourth is not positive.
    std::optional<QRect> Load(const SettingsStore& store, const QRect& desktop) const;
    void Save(SettingsStore& store, const QRect& outer) const;
};

}  // namespace platform
