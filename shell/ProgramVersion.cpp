#include "shell/ProgramVersion.h"

#include <cstdio>
#include <optional>

namespace {

std::optional<FileVersionInfo> g_override;

// Each 32-bit word packs two parts: 0x00020001 gives High 2 and Low 1.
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

// Keeps a copy, so the caller's record may go away afterwards; null brings the built-in version
// back.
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
    std::snprintf(text, sizeof text, "%d.%d%d.%d", High(info.fileVersionMS), Low(info.fileVersionMS),
                  High(info.fileVersionLS), Low(info.fileVersionLS));
    return text;
}
