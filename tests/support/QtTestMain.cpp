// Entry point of the widget tests: a QApplication on the offscreen platform and a settings
// profile (user and machine-wide) in a fresh temporary folder, so no test sees the user's files.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", (profile.path() + "/user").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (profile.path() + "/machine").toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
