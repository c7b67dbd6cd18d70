/*
 * Points the process's user and machine settings folders at a temporary profile, writes a settings
 * file there mapping COM1 to a test device, and builds the window and link controller in it; the
 * destructor puts the saved folder variables back.
 */
#include "WindowInProfile.h"

#include "../settings/SettingsProfile.h"

namespace qz5::testsupport {

// Captured before WriteProfile changes them.
WindowInProfile::WindowInProfile()
    : configHomeBefore_(qgetenv("XDG_CONFIG_HOME")), configDirsBefore_(qgetenv("XDG_CONFIG_DIRS"))
{
}

WindowInProfile::~WindowInProfile()
{
    CloseWindow();
    qputenv("XDG_CONFIG_HOME", configHomeBefore_);
    qputenv("XDG_CONFIG_DIRS", configDirsBefore_);
}

void WindowInProfile::WriteProfile(const std::string& device, const QByteArray& settings)
{
    // On failure the environment is left untouched.
    ASSERT_TRUE(profile.isValid());
    qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", (profile.path() + "/machine").toLocal8Bit());
    settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                   settings + "\n[ports]\nCOM1=" + QByteArray::fromStdString(device) + "\n");
}

void WindowInProfile::MakeWindow(link::Clock& clock)
{
    // A second call replaces both objects.
    CloseWindow();
    window = std::make_unique<TForm1>();
    controller = app::MakeLinkController(*window, link::SerialPortOpener(), clock);
}

void WindowInProfile::CloseWindow()
{
    // The controller, made from the window, is released first.
    controller.reset();
    window.reset();
}

}  // namespace qz5::testsupport
