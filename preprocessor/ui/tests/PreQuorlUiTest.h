#pragma once
// What PreQuorl's window tests share: PreQuorl's string table installed for the test (the shared GUI
// test main installs Quorl's) and a settings record with the defaults of a first start.
#include <gtest/gtest.h>

#include "platform/StringTable.h"
#include "preprocessor/model/PreQuorlSettings.h"
#include "resources/strings/PreQuorlStrings.h"
#include "resources/strings/QuorlStrings.h"

class PreQuorlUiTest : public ::testing::Test {
protected:
    void SetUp() override { resources::InstallPreQuorlStrings(); }
    void TearDown() override { resources::InstallQuorlStrings(); }
};
