// Test entry: one application object for the whole run (a QApplication for
// window tests, a QGuiApplication for the core), then GoogleTest.
#ifdef QUILLET_UI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
// Qt, fontconfig and the sound libraries keep caches for the whole run: leaks
// at exit are not ours to chase. Stack traces for whatever else is found.
extern "C" const char *__asan_default_options() { return "detect_leaks=0"; }
extern "C" const char *__ubsan_default_options() { return "print_stacktrace=1"; }
#endif

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
#ifdef QUILLET_PREFER_XCB
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
#else
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    }
    // Keep the user's own configuration and data out of reach of the tests.
    // The runtime folder too: a slowed replay started by one test run must
    // not end a replay another run (or the user) is playing.
    QTemporaryDir config, data, runtime;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Quillet"));
    TestApplication::setOrganizationName(QStringLiteral("Brenlow"));
    return RUN_ALL_TESTS();
}
