/*
 * Finds texts by number in a sorted copy of the installed table. SetStringTable sorts by id
 * because the binary search in Find depends on that order.
 */
#include "platform/StringTable.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {
std::vector<StringEntry>& Table() {
    static std::vector<StringEntry> table;
    return table;
}
const StringEntry* Find(unsigned id) {
    const auto& t = Table();
    auto it = std::lower_bound(t.begin(), t.end(), id,
                               [](const StringEntry& e, unsigned key) { return e.id < key; });
    return (it != t.end() && it->id == id) ? &*it : nullptr;
}
}  // namespace

void SetStringTable(std::span<const StringEntry> table) {
    auto& t = Table();
    t.assign(table.begin(), table.end());
    // Stable, so when an id occurs twice, the entry that came first in the given table is the one
    // found.
    std::stable_sort(t.begin(), t.end(),
                     [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
}

std::string LoadString(unsigned id) {
    const StringEntry* e = Find(id);
    return (e && e->text) ? std::string(e->text) : std::string();
}

// Also true for an entry whose text is null, for which LoadString gives an empty string.
bool HasString(unsigned id) { return Find(id) != nullptr; }

}  // namespace platform
