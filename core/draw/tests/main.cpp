// The drawing tests paint offscreen: an application object for fonts and widgets, Quorl's string
// table as the program has it.
#include <gtest/gtest.h>

#include <QApplication>

#include "resources/strings/QuorlStrings.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    resources::InstallQuorlStrings();
    return RUN_ALL_TESTS();
}
