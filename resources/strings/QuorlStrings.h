#pragma once
// Quorl's string table: the texts of the main program by number.
#include <span>

#include "platform/StringTable.h"

namespace resources {
std::span<const platform::StringEntry> QuorlStringTable();
// Installs Quorl's table as the program's string table.
void InstallQuorlStrings();
}  // namespace resources
