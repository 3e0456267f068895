// The string table these tests run with: Quorl's (the shared GUI test main installs none, since each
// program has its own table).
#include "resources/strings/QuorlStrings.h"

namespace {
const bool kInstalled = [] {
    resources::InstallQuorlStrings();
    return true;
}();
}  // namespace
