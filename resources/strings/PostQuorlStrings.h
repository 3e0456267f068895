#pragma once
// PostQuorl's string table: the texts of the viewer by number.
#include <span>

#include "platform/StringTable.h"

namespace resources {
std::span<const platform::StringEntry> PostQuorlStringTable();
// Installs PostQuorl's table as the program's string table.
void InstallPostQuorlStrings();
}  // namespace resources
