// Entry point of the widget tests: a QApplication on the offscreen platform and a settings
// profile (user and machine-wide) in a fresh temporary folder, so no test sees the user's files.
#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir profile;
    setenv("XDG_CONFIG_HOME", (profile.path() + "/user").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_DIRS", (profile.path() + "/machine").toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
