/*
 * Extends the connected-window fixture so that every window it makes also gets the device
 * services. The WindowMade and WindowGoes hooks create the services after the window and reset
 * them before it goes. Helpers find controls by object name, type and press Return, quick-connect
 * to a quiet unit, wait for expected unit input, and collect the texts of open error boxes.
 * TearDown deletes those boxes before the base fixture tears down.
 */
#pragma once

// The connected-window fixture with the device services attached, plus the steps their tests
// share.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "ConnectedWindow.h"
#include "app/Subsystems.h"
#include "services/widgets/DeviceServices.h"

namespace qz5::test {

class ServicesWindow : public testsupport::ConnectedWindow {
protected:
    // Tests pick how pauses behave through this argument; FlashClearWindow passes
    // Pauses::Recorded.
    explicit ServicesWindow(test::Pauses pauses = test::Pauses::TakeTheirTime)
        : ConnectedWindow(testsupport::QuietUnit(), pauses)
    {
    }

    void WindowGoes() override { services.reset(); }
    void WindowMade() override { services = app::MakeDeviceServices(*window, *controller); }

    void TearDown() override
    {
        for (QWidget* box : QApplication::topLevelWidgets())
            if (box->objectName() == QLatin1String("ErrorBox"))
                delete box;
        ConnectedWindow::TearDown();
    }

    template <typename Widget = QWidget>
    Widget* Control(const char* name)
    {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        // A missing control fails the test with its name, and the null pointer is still returned.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void TypeAndEnter(const char* box, const QString& text)
    {
        Control<QLineEdit>(box)->setText(text);
        QTest::keyClick(Control<QLineEdit>(box), Qt::Key_Return);
    }

    // Connects without the handshake and the query: the unit is quiet from the start.
    bool QuickConnect()
    {
        Control<QCheckBox>("QuickCon")->setChecked(true);
        const bool connected = ConnectNow();
        // The unit's record is cleared after connecting, so tests see only what they send
        // themselves.
        unit.clearReceived();
        return connected;
    }

    // What the unit has received once `expected` came, or after two seconds.
    std::string Received(const std::string& expected)
    {
        // The wait's result is dropped. Callers compare the whole record with `expected`, so a
        // timeout shows as an inequality listing everything received.
        unit.waitForReceived(expected, std::chrono::seconds(2));
        return unit.received();
    }

    static QStringList ErrorTexts()
    {
        QStringList texts;
        // Only message boxes named "ErrorBox" among the top-level widgets count; other windows are
        // skipped.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->objectName() == QLatin1String("ErrorBox"))
                texts.append(box->text());
        return texts;
    }

    std::unique_ptr<services::DeviceServices> services;
};

}  // namespace qz5::test
