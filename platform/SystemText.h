#pragma once
// The system's own words for a failure (errno), as the user reads them in a message box: in Spanish,
// the language the programs speak whatever the environment, where the system has a Spanish locale;
// else in the user's own locale. Never in the C locale the file readers and writers switch their
// thread to (core/CLocale.h), which would give the English text.
#include <string>

namespace platform {

std::string SystemErrorText(int error);

}  // namespace platform
