// The solver's tests: plain GoogleTest, no string table (the solver's texts live in its layouts).
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
