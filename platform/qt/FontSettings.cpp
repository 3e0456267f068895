/*
 * Loads and saves a font description as settings entries whose keys are the caller's prefix plus a
 * field name. One table of integer fields drives both directions, so reading and writing agree on
 * keys and on what is skipped. The face name is handled apart, and both directions cut or narrow
 * values in the same way.
 */
#include "platform/qt/FontSettings.h"

namespace platform {
namespace {

// The face-name field of a font description holds 31 characters and its closing zero.
constexpr size_t kFaceNameChars = 31;

struct FontField {
    const char* name;
    int FontDescription::*member;
    bool oneByte;
};
// The names are part of the stored keys: renaming one makes reads miss values saved earlier.
constexpr FontField kFontFields[] = {
    {"Height", &FontDescription::height, false},
    {"Width", &FontDescription::width, false},
    {"Escapement", &FontDescription::escapement, false},
    {"Orientation", &FontDescription::orientation, false},
    {"Weight", &FontDescription::weight, false},
    {"Italic", &FontDescription::italic, true},
    {"Underline", &FontDescription::underline, true},
    {"StrikeOut", &FontDescription::strikeOut, true},
    {"CharSet", &FontDescription::charSet, true},
    {"OutPrecision", &FontDescription::outPrecision, true},
    {"ClipPrecision", &FontDescription::clipPrecision, true},
    {"Quality", &FontDescription::quality, true},
    {"PitchAndFamily", &FontDescription::pitchAndFamily, true},
};

// When this is false for the clip precision, a read leaves it 0 rather than the caller's default,
// and a write does not touch its entry.
bool IsStored(const FontField& field, FontClipPrecision clip) {
    return clip == FontClipPrecision::Stored || field.member != &FontDescription::clipPrecision;
}

// Keeps the low eight bits of a one-byte field, so 256 becomes 0 and -1 becomes 255; other fields
// keep their sign, which a negative height needs.
int StoredValue(const FontField& field, int value) { return field.oneByte ? (value & 0xFF) : value; }

}  // namespace

std::string StoredFaceName(const std::string& faceName) {
    size_t end = 0;
    for (size_t count = 0; end < faceName.size() && count < kFaceNameChars; ++count) {
        // Steps over a lead byte, then its UTF-8 continuation bytes (10xxxxxx), so the cut never
        // splits a character: 31 two-byte letters keep all 62 bytes.
        ++end;
        while (end < faceName.size() && (static_cast<unsigned char>(faceName[end]) & 0xC0) == 0x80) ++end;
    }
    return faceName.substr(0, end);
}

FontDescription ReadFontDescription(const SettingsStore& store, const std::string& prefix,
                                    const FontDescription& defaults, FontClipPrecision clip) {
    FontDescription font;
    font.faceName = StoredFaceName(store.GetString(prefix + "FaceName", defaults.faceName));
    for (const FontField& f : kFontFields)
        if (IsStored(f, clip))
            font.*f.member = StoredValue(f, store.GetInt(prefix + f.name, defaults.*f.member));
    return font;
}

void WriteFontDescription(SettingsStore& store, const std::string& prefix, const FontDescription& font,
                          FontClipPrecision clip) {
    store.SetString(prefix + "FaceName", StoredFaceName(font.faceName));
    for (const FontField& f : kFontFields)
        if (IsStored(f, clip))
            store.SetInt(prefix + f.name, StoredValue(f, font.*f.member));
}

}  // namespace platform
