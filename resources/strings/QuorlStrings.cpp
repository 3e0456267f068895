#include "resources/strings/QuorlStrings.h"

namespace resources {
namespace {
// Keep the entries in ascending order of id; add a text beside its neighbours.
constexpr platform::StringEntry kQuorlStrings[] = {
    {1, "Quorl"},
};
}  // namespace

std::span<const platform::StringEntry> QuorlStringTable() { return kQuorlStrings; }

void InstallQuorlStrings() { platform::SetStringTable(QuorlStringTable()); }

}  // namespace resources
