/*
 * Supplies the running program's version and turns it into display text. VersionSuffix takes the
 * data from ReadProgramVersion, formats the number and then appends the texts its flags call for,
 * so an override set by a test reaches both the number and the suffixes.
 */
#include "platform/ProgramVersion.h"

#include <cstdio>
#include <optional>

#include "platform/StringTable.h"

namespace {

// Holds a copy, so the caller's struct need not outlive the call. An override with readable false
// still counts as set and stands for a program without version data.
std::optional<FileVersionInfo> g_override;

int High(std::uint32_t word) { return static_cast<int>(word >> 16); }
int Low(std::uint32_t word) { return static_cast<int>(word & 0xFFFF); }

}  // namespace

FileVersionInfo ReadProgramVersion() {
    if (g_override)
        return *g_override;
#ifdef NDEBUG
    constexpr std::uint32_t kFlags = 0;
#else
    constexpr std::uint32_t kFlags = VS_FF_DEBUG;
#endif
    return FileVersionInfo::Of(2, 0, 0, 0, kFlags);
}

void SetProgramVersionForTesting(const FileVersionInfo* info) {
    if (info)
        g_override = *info;
    else
        g_override.reset();
}

std::string FormatFileVersion(const FileVersionInfo& info) {
    if (!info.readable)
        return std::string();
    // Four 16-bit parts need at most 4 x 5 digits and the dots.
    char text[32];
    // For example, MS 0x00010002 with LS 0x00030004 gives "1.23.4".
    std::snprintf(text, sizeof text, "%d.%d%d.%d", High(info.fileVersionMS), Low(info.fileVersionMS),
                  High(info.fileVersionLS), Low(info.fileVersionLS));
    return text;
}

std::string VersionSuffix(unsigned betaTextId, unsigned debugTextId, int* preRelease) {
    const FileVersionInfo info = ReadProgramVersion();
    if (!info.readable)
        return std::string();
    std::string text = FormatFileVersion(info);
    if (info.fileFlags & VS_FF_PRERELEASE) {
        text += platform::LoadString(betaTextId);
        // Set to 1 but never cleared here, so the caller must initialise it.
        if (preRelease)
            *preRelease = 1;
    }
    if (info.fileFlags & VS_FF_DEBUG)
        text += platform::LoadString(debugTextId);
    return text;
}
