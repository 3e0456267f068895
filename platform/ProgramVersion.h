#pragma once
// The running program's version data, kept in the program itself as a version resource would be:
// the four parts of the file version (two 32-bit words, each with a high and a low 16-bit half) and
// the file flags. The splash windows, the about boxes and Quorl's first-run check show it
// as "%d.%d%d.%d" (2.0.0.2 gives 2.00.2: the second and third parts are not separated).
// The three programs carry the same version.
#include <cstdint>
#include <string>

// File flags of the version data.
inline constexpr std::uint32_t VS_FF_DEBUG = 0x1;
inline constexpr std::uint32_t VS_FF_PRERELEASE = 0x2;

struct FileVersionInfo {
    bool readable = false;            // false: the program has no version data (nothing else is valid)
    std::uint32_t fileVersionMS = 0;  // high half: first part, low half: second part
    std::uint32_t fileVersionLS = 0;  // high half: third part, low half: fourth part
    std::uint32_t fileFlags = 0;

    static constexpr FileVersionInfo Of(int a, int b, int c, int d, std::uint32_t flags = 0) {
        return {true, (static_cast<std::uint32_t>(a) << 16) | static_cast<std::uint32_t>(b & 0xFFFF),
                (static_cast<std::uint32_t>(c) << 16) | static_cast<std::uint32_t>(d & 0xFFFF), flags};
    }
};

// The version data compiled into this program: 2.0.0.0, with the debug flag in builds without NDEBUG
// (so that a debug build says so in its version text).
FileVersionInfo ReadProgramVersion();
// Makes ReadProgramVersion give info (tests); nullptr restores the compiled-in data.
void SetProgramVersionForTesting(const FileVersionInfo* info);

// "%d.%d%d.%d" of the four parts; empty when the data are not readable.
std::string FormatFileVersion(const FileVersionInfo& info);

// What the splash and the about box append to their start text ("Versión "): the version number,
// then the program's pre-release text (its string id betaTextId, *preRelease set to 1) and debug
// text as the flags say. Empty when the program has no version data.
std::string VersionSuffix(unsigned betaTextId, unsigned debugTextId, int* preRelease);
