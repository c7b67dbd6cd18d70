#pragma once

// The main window and its link controller in a settings profile of the test's own (user and
// machine folders in a fresh temporary folder) whose COM1 is a device of the test.

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/TForm1.h"
#include "app/Subsystems.h"
#include "link/widgets/LinkController.h"

namespace qz5::testsupport {

class WindowInProfile : public ::testing::Test {
protected:
    WindowInProfile();
    ~WindowInProfile() override;  // the profile folders of the process are put back

    // The window goes before the devices of a derived fixture, which are members of that fixture.
    void TearDown() override { CloseWindow(); }

    // The user's settings file holds `settings` and maps COM1 to `device`.
    void WriteProfile(const std::string& device, const QByteArray& settings = "baud=115200\n");
    // The window and its controller, made anew in the profile; the link pauses on `clock`.
    void MakeWindow(link::Clock& clock = link::SteadyClock());
    void CloseWindow();

    QTemporaryDir profile;
    std::unique_ptr<TForm1> window;
    std::unique_ptr<link::LinkController> controller;

private:
    QByteArray configHomeBefore_;
    QByteArray configDirsBefore_;
};

}  // namespace qz5::testsupport
