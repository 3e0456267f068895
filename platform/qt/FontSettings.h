#pragma once
// A font description in the settings: under a prefix such as "Fonts\\Nodes\\" the value "FaceName"
// holds the face name as a text (at most 31 characters, as the description's field holds them) and
// "Height", "Width", ... "PitchAndFamily" hold the numbers in the description's order. The first five
// numbers are signed and kept whole; the others are one byte each and only their low byte is kept.
#include <string>

#include "platform/Settings.h"
#include "platform/qt/DrawContext.h"

namespace platform {

// Which numbers a program keeps: PreQuorl has never stored the clip precision, which it builds as 0.
enum class FontClipPrecision { Stored, NotStored };

// The characters of the face name that the settings keep: the first 31, never cutting one apart.
std::string StoredFaceName(const std::string& faceName);

// The description stored under prefix. A missing number takes its value in defaults, a missing face
// name defaults.faceName; a clip precision that is not stored is 0.
FontDescription ReadFontDescription(const SettingsStore& store, const std::string& prefix,
                                    const FontDescription& defaults,
                                    FontClipPrecision clip = FontClipPrecision::Stored);

// Writes every stored value of the description under prefix.
void WriteFontDescription(SettingsStore& store, const std::string& prefix, const FontDescription& font,
                          FontClipPrecision clip = FontClipPrecision::Stored);

}  // namespace platform
