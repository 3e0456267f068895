// The main of every GUI test executable: the application on the offscreen platform unless the
// environment names another. Each test executable installs its own program's string table.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/testing/GuiTest.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return guitest::RunTestsInApplication(argc, argv);
}
