#pragma once
// PreQuorl's string table: the texts of the preprocessor by number.
#include <span>

#include "platform/StringTable.h"

namespace resources {
// Installs PreQuorl's table as the program's string table.
void InstallPreQuorlStrings();
}  // namespace resources
