// The shared fixture tri3_cargas.tkq, read by the core as the program reads it. Its values are
// those it was written with: one TRI3 (0,0), (1,0), (0,1); kx = ky = 1, convection coefficient 2,
// generation 6; node 1 at 10; convection sides (1,2) and (2,3); loaded side (1,2) with q = 5 and
// 20 degrees outside, (2,3) with q = 0 and 10 degrees outside; a point flux of 3 at node 3.
#include <gtest/gtest.h>

#include "platform/testing/GuiTest.h"
#include "teaching/testing/TeachingTestSupport.h"

namespace {

using TeachingFixtureTest = guitest::GuiTest;

TEST_F(TeachingFixtureTest, Tri3CargasReadsAsWritten) {
    const auto problem = teachingtest::OpenExample("tri3_cargas", true);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->nNodes, 3);
    EXPECT_EQ(problem->nElements, 1);
    EXPECT_EQ(problem->nPrescribed, 1);
    EXPECT_DOUBLE_EQ(problem->mPrescribedValues(1, 1), 10.0);
    EXPECT_DOUBLE_EQ(problem->mMaterials(1, 3), 2.0);
    EXPECT_DOUBLE_EQ(problem->mMaterials(1, 4), 6.0);
    EXPECT_EQ(problem->nConvSides, 2);
    EXPECT_EQ(problem->nLoadedSides, 2);
    EXPECT_DOUBLE_EQ(problem->mSideValuesA(1, 1), 5.0);
    EXPECT_DOUBLE_EQ(problem->mSideValuesB(2, 2), 10.0);
    EXPECT_EQ(problem->vPointFluxNodes(1), 3);
    EXPECT_DOUBLE_EQ(problem->mPointFluxValues(1, 1), 3.0);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(problem->vLoadFlags(k), k == 3 ? 0 : 1) << k;
}

}  // namespace
