// The font description in the settings, through the store the programs really use (QSettings in a
// temporary configuration folder): what is written comes back as the description's fields hold it,
// and values that were edited by hand or never written read as the caller's defaults.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <cstdlib>

#include "platform/qt/FontSettings.h"
#include "platform/qt/QtSettingsStore.h"

namespace {

using platform::FontClipPrecision;

// Writes font descriptions through QtSettingsStore and compares what ReadFontDescription returns
// with what the fields should hold. Font fills the thirteen numbers in the same order in which
// ExpectSameFont compares them, so "field 5" in a failure is the sixth number of a case, the
// italic one. The fixture finds and empties the settings file of kProgram; a test then fills it
// through a store or by hand and looks at it through a new store or a plain QSettings. Each test
// that writes through a store calls Sync before anything else reads.
constexpr const char* kProgram = "TK-FontTest";

// Takes at most thirteen numbers, as each goes to the next entry of the pointer array. Fields past
// the end of the list keep the value FontDescription starts with: Font("", {12}) sets the height
// alone.
FontDescription Font(std::string face, std::initializer_list<int> numbers) {
    FontDescription f;
    f.faceName = std::move(face);
    int* fields[] = {&f.height,        &f.width,     &f.escapement,    &f.orientation, &f.weight,
                     &f.italic,        &f.underline, &f.strikeOut,     &f.charSet,     &f.outPrecision,
                     &f.clipPrecision, &f.quality,   &f.pitchAndFamily};
    int k = 0;
    for (int n : numbers) *fields[k++] = n;
    return f;
}

// Uses EXPECT, not ASSERT, so one run reports every field that differs instead of stopping at the
// first.
void ExpectSameFont(const FontDescription& got, const FontDescription& want) {
    EXPECT_EQ(got.faceName, want.faceName);
    const int FontDescription::*fields[] = {
        &FontDescription::height,        &FontDescription::width,         &FontDescription::escapement,
        &FontDescription::orientation,   &FontDescription::weight,        &FontDescription::italic,
        &FontDescription::underline,     &FontDescription::strikeOut,     &FontDescription::charSet,
        &FontDescription::outPrecision,  &FontDescription::clipPrecision, &FontDescription::quality,
        &FontDescription::pitchAndFamily};
    for (size_t k = 0; k < std::size(fields); ++k)
        EXPECT_EQ(got.*fields[k], want.*fields[k]) << "field " << k;
}

class FontSettings : public ::testing::Test {
protected:
    // The test main points XDG_CONFIG_HOME at a temporary folder; each case starts on an empty file.
    FontSettings() {
        // Format, scope, organisation and program must match those the store uses, or the path
        // kept here would be another file than the one under test.
        QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Vorna", kProgram);
        file = raw.fileName();
        raw.clear();
        // QFile creates a file but not its folder, and one test opens this path directly before a
        // store has written anything.
        QDir().mkpath(QFileInfo(file).path());
    }
    ~FontSettings() override { QFile::remove(file); }
    QString file;
};

TEST_F(FontSettings, WhatIsWrittenReadsBackAsTheDescriptionHoldsIt) {
    std::string enye;
    // Each letter is two bytes in UTF-8, so this makes 80 bytes. The limit counts letters: 31 of
    // them are the 62 bytes expected below, while a cut after 31 bytes would split the sixteenth
    // letter.
    for (int i = 0; i < 40; ++i) enye += "\xC3\x91";
    const struct {
        const char* name;
        FontDescription written;
        FontClipPrecision clip;
        // Height to weight come back whole, even at both ends of the int range. The eight later
        // numbers keep only value & 0xFF: 0x1FF reads 0xFF, 256 reads 0, -2 reads 0xFE and 0x3031
        // reads 0x31.
        FontDescription read;
    } kCases[] = {
        {"every field kept", Font("Courier New", {-20, 8, 900, 450, 700, 1, 1, 1, 2, 3, 4, 5, 49}),
         FontClipPrecision::Stored, Font("Courier New", {-20, 8, 900, 450, 700, 1, 1, 1, 2, 3, 4, 5, 49})},
        {"one-byte fields keep their low byte; the signed ones stay whole",
         Font("Arial", {-2147483647 - 1, 2147483647, -1, -3600, 1000, 0x1FF, 256, -1, 0x1234, 0x100, 0x2FE,
                        -2, 0x3031}),
         FontClipPrecision::Stored,
         Font("Arial",
              {-2147483647 - 1, 2147483647, -1, -3600, 1000, 0xFF, 0, 0xFF, 0x34, 0, 0xFE, 0xFE, 0x31})},
        {"a clip precision that is not stored reads 0",
         Font("Arial", {14, 6, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 0}), FontClipPrecision::NotStored,
         Font("Arial", {14, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"the face name keeps 31 letters", Font(std::string(40, 'F'), {}), FontClipPrecision::Stored,
         Font(std::string(31, 'F'), {})},
        {"31 two-byte letters, never half of one", Font(enye, {}), FontClipPrecision::NotStored,
         Font(enye.substr(0, 62), {})},
        {"an empty face name stays empty", Font("", {12}), FontClipPrecision::Stored, Font("", {12})},
    };
    // Thirteen different numbers, so a field that wrongly fell back to its default shows which one
    // it was. A clip precision that is not stored must read 0, not the 11 given here.
    const FontDescription defaults = Font("Defecto", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            platform::QtSettingsStore store(kProgram);
            platform::WriteFontDescription(store, "Fonts\\Nodes\\", c.written, c.clip);
            store.Sync();
        }
        platform::QtSettingsStore store(kProgram);
        ExpectSameFont(platform::ReadFontDescription(store, "Fonts\\Nodes\\", defaults, c.clip), c.read);
        EXPECT_EQ(store.GetString("Fonts\\Nodes\\FaceName", "-"), c.read.faceName);
        EXPECT_EQ(store.Contains("Fonts\\Nodes\\ClipPrecision"), c.clip == FontClipPrecision::Stored);
        // Drops the whole group, so a ClipPrecision key left by one case cannot answer the
        // Contains check of a later case that does not store it.
        store.Remove("Fonts");
        store.Sync();
    }
}

TEST_F(FontSettings, TheFileHoldsTheFaceNameAndThirteenNumbersInTheFontsGroup) {
    {
        platform::QtSettingsStore store(kProgram);
        platform::WriteFontDescription(store, "Fonts\\Elements\\",
                                       Font("Arial", {-13, 0, 0, 0, 400, 1, 0, 0, 0, 0, 0, 0, 34}));
        store.Sync();
    }
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, "Vorna", kProgram);
    // The backslashes of the store's value names are group separators in the file, which QSettings
    // spells with a slash.
    raw.beginGroup("Fonts/Elements");
    QStringList keys = raw.childKeys();
    keys.sort();
    EXPECT_EQ(keys, QStringList({"CharSet", "ClipPrecision", "Escapement", "FaceName", "Height", "Italic",
                                 "Orientation", "OutPrecision", "PitchAndFamily", "Quality", "StrikeOut",
                                 "Underline", "Weight", "Width"}));
    EXPECT_EQ(raw.value("FaceName").toString(), "Arial");
    EXPECT_EQ(raw.value("Height").toInt(), -13);
    EXPECT_EQ(raw.value("Weight").toInt(), 400);
    EXPECT_EQ(raw.value("PitchAndFamily").toInt(), 34);
}

TEST_F(FontSettings, ValuesEditedByHandOrMissingReadAsTheDefaults) {
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        "[Font]\n"
        "Height=grande\n"  // not a number
        "Width=12px\n"     // a number with a unit
        "Weight=700\n"     // a number as the file holds any value: text
        "Italic=\n"        // empty
        "Underline=-1\n"   // a byte field, its low byte
        "Quality=1.5\n");  // not a whole number
    // Closing flushes the buffered text to disk; the store opened below would otherwise find the
    // file empty or cut short.
    ini.close();
    const FontDescription defaults = Font("Arial", {14, 6, 0, 0, 0, 3, 0, 0, 0, 0, 0, 5, 0});
    platform::QtSettingsStore store(kProgram);
    ExpectSameFont(platform::ReadFontDescription(store, "Font\\", defaults, FontClipPrecision::NotStored),
                   Font("Arial", {14, 6, 0, 0, 700, 3, 0xFF, 0, 0, 0, 0, 5, 0}));
    // Nothing exists under this prefix, so the defaults come back, but they too pass the one-byte
    // cut: the italic default 0x1FF reads 0xFF.
    ExpectSameFont(platform::ReadFontDescription(store, "Nada\\", Font("Verdana", {9, 1, 2, 3, 4, 0x1FF}),
                                                 FontClipPrecision::Stored),
                   Font("Verdana", {9, 1, 2, 3, 4, 0xFF}));
}

}  // namespace
