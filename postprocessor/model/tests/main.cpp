// The viewer model's tests run with PostQuorl's string table installed, as the program runs.
#include <gtest/gtest.h>

#include "resources/strings/PostQuorlStrings.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    resources::InstallPostQuorlStrings();
    return RUN_ALL_TESTS();
}
