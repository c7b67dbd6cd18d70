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
#include "services/widgets/DeviceServices.h"

namespace qz5::test {

class ServicesWindow : public testsupport::ConnectedWindow {
protected:
    ServicesWindow() : ConnectedWindow(QuietUnit()) { AttachServices(); }

    void TearDown() override
    {
        for (QWidget* box : QApplication::topLevelWidgets())
            if (box->objectName() == QLatin1String("ErrorBox"))
                delete box;
    }

    // The window again, at the level-1 code of this test: every page of the services is shown.
    void UseFullAccess()
    {
        const QByteArray verifier = QByteArray::fromStdString(settings::testing::QuickVerifier("level-one"));
        qputenv("XDG_CONFIG_DIRS", (profile.path() + "/machine").toLocal8Bit());
        settings::testing::WriteByHand(profile.path() + "/machine/Tavrin/QZ5Config.ini",
                                       "[access]\nlevel1=\"" + verifier + "\"\n");
        settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                       "baud=115200\npassword=\"" + verifier + "\"\n[ports]\nCOM1=" +
                                           QByteArray::fromStdString(unit.devicePath()) + "\n");
        services.reset();
        controller.reset();
        window = std::make_unique<TForm1>();
        controller = std::make_unique<link::LinkController>(*window);
        AttachServices();
        ASSERT_TRUE(window->Access().fullAccess);
    }

    template <typename Widget = QWidget>
    Widget* Control(const char* name)
    {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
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
        unit.clearReceived();
        return connected;
    }

    // What the unit has received once `expected` came, or after two seconds.
    std::string Received(const std::string& expected)
    {
        unit.waitForReceived(expected, std::chrono::seconds(2));
        return unit.received();
    }

    static QStringList ErrorTexts()
    {
        QStringList texts;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->objectName() == QLatin1String("ErrorBox"))
                texts.append(box->text());
        return texts;
    }

    std::unique_ptr<services::DeviceServices> services;

private:
    void AttachServices() { services = std::make_unique<services::DeviceServices>(*window, *controller); }
};

}  // namespace qz5::test
