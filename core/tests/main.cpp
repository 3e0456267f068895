// The core's tests run with Quorl's string table installed, as the program runs.
#include <gtest/gtest.h>

#include "resources/strings/QuorlStrings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    resources::InstallQuorlStrings();
    return RUN_ALL_TESTS();
}
