#pragma once
// String tables: the program's texts by number. Each program installs its own compiled-in table at
// start-up; the texts are UTF-8 Spanish. A number without a text yields an empty string, as the
// original resource loader did.
#include <span>
#include <string>

namespace platform {

struct StringEntry {
    unsigned id;
    const char* text;
};

// Installs the table of the running program. The entries must outlive every lookup (tables are
// static data). Installing an empty span removes the table.
void SetStringTable(std::span<const StringEntry> table);

// The text of id, or an empty string when the table has none.
std::string LoadString(unsigned id);
bool HasString(unsigned id);

}  // namespace platform
