// The main of the tests that need a real X server, which make test runs on a virtual one of their own
// (scripts/on-own-display, ctest label "xvfb"): the application on the xcb platform. Without a
// display (the test list, or a run without an X server) it starts offscreen and the tests report
// themselves skipped.
#include <gtest/gtest.h>

#include <QByteArray>

#include "platform/testing/GuiTest.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") && !::testing::GTEST_FLAG(list_tests);
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    return guitest::RunTestsInApplication(argc, argv);
}
