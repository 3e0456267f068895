// The main of the tests that need a real X server, which make test runs under xvfb-run (ctest label
// "xvfb"): the application on the xcb platform. Without a display (the test list, or a run outside
// xvfb-run) it starts offscreen and the tests report themselves skipped.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/testing/GuiTest.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") && !::testing::GTEST_FLAG(list_tests);
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    return guitest::RunTestsInApplication(argc, argv);
}
