// The main of the tests that need a real X server, which make test runs under xvfb-run (ctest label
// "xvfb"): the application on the xcb platform, the settings in a temporary folder, the Fusion style.
// Without a display (the test list, or a run outside xvfb-run) it starts offscreen and the tests
// report themselves skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY") && !::testing::GTEST_FLAG(list_tests);
    qputenv("QT_QPA_PLATFORM", display ? "xcb" : "offscreen");
    QTemporaryDir home;
    if (home.isValid()) {
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    }
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
