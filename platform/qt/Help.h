#pragma once
// Help by context number. The programs' help files are not part of the package: a help file beside
// the program (its name with the extension ".HLP") is opened with the desktop's viewer for it, and
// without one the user is told plainly that no help is installed.
#include <string>

namespace platform {

// The help file looked for: <folder of the program>/<program name>.HLP.
std::string HelpFilePath();

// Opens the help at context (the context cannot be passed on to an outside viewer, so the file opens
// at its start); false, after saying so in a message box, when no help file is installed.
bool ShowHelpContext(unsigned context);

// String-table id of the message shown when no help file is installed (an id that no program uses
// for a text of its own: PreQuorl shows its "unexpected file format" under 0xF120).
inline constexpr unsigned kNoHelpText = 0xF1FF;

}  // namespace platform
