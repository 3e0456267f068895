// PreQuorl's model tests run with PreQuorl's string table installed, as the program runs.
#include <gtest/gtest.h>

#include "resources/strings/PreQuorlStrings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    resources::InstallPreQuorlStrings();
    return RUN_ALL_TESTS();
}
