#pragma once

// The main window with its link and device services, COM1 mapped to the simulated unit, on the
// offscreen platform.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "../../settings/SettingsProfile.h"
#include "SimulatedUnit.h"
#include "app/TForm1.h"
#include "link/widgets/LinkController.h"
#include "services/widgets/DeviceServices.h"

namespace qz5::test {

inline sim::UnitOptions QuietUnit()
{
    sim::UnitOptions options;
    options.outputOn = false;
    return options;
}

class ServicesWindow : public ::testing::Test {
protected:
    void SetUp() override { UseProfile({}); }

    void TearDown() override
    {
        services.reset();
        controller.reset();
        window.reset();
        for (QWidget* box : QApplication::topLevelWidgets())
            if (box->objectName() == QLatin1String("ErrorBox"))
                delete box;
    }

    void UseProfile(const QByteArray& extraSettings)
    {
        qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", (profile.path() + "/machine").toLocal8Bit());
        settings::testing::WriteByHand(profile.path() + "/Tavrin/QZ5Config.ini",
                                       "baud=115200\n" + extraSettings + "\n[ports]\nCOM1=" +
                                           QByteArray::fromStdString(unit.devicePath()) + "\n");
        services.reset();
        controller.reset();
        window = std::make_unique<TForm1>();
        controller = std::make_unique<link::LinkController>(*window);
        services = std::make_unique<services::DeviceServices>(*window, *controller);
    }

    // The level-1 code of this test: every page of the services is shown.
    void UseFullAccess()
    {
        const QByteArray verifier = QByteArray::fromStdString(settings::testing::QuickVerifier("level-one"));
        settings::testing::WriteByHand(profile.path() + "/machine/Tavrin/QZ5Config.ini",
                                       "[access]\nlevel1=\"" + verifier + "\"\n");
        UseProfile("password=\"" + verifier + "\"");
        ASSERT_TRUE(window->Access().fullAccess);
    }

    template <typename Widget = QWidget>
    Widget* Control(const char* name)
    {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void Click(const char* button) { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

    void TypeAndEnter(const char* box, const QString& text)
    {
        Control<QLineEdit>(box)->setText(text);
        QTest::keyClick(Control<QLineEdit>(box), Qt::Key_Return);
    }

    bool WaitForTransaction() { return QTest::qWaitFor([&] { return !controller->Busy(); }, 10000); }

    // Connects without the handshake and the query: the unit is quiet from the start.
    bool QuickConnect()
    {
        Control<QCheckBox>("QuickCon")->setChecked(true);
        Click("Connect");
        const bool connected = WaitForTransaction() && window->Connected();
        unit.clearReceived();
        return connected;
    }

    // What the unit receives within a short while; `expected` ends it early.
    std::string Received(const std::string& expected)
    {
        unit.waitForReceived(expected, std::chrono::seconds(2));
        return unit.received();
    }

    QStringList OutputLines() { return window->Output().Text().split('\n'); }

    static QStringList ErrorTexts()
    {
        QStringList texts;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(window); box && box->objectName() == QLatin1String("ErrorBox"))
                texts.append(box->text());
        return texts;
    }

    QTemporaryDir profile;
    sim::SimulatedUnit unit{QuietUnit()};
    std::unique_ptr<TForm1> window;
    std::unique_ptr<link::LinkController> controller;
    std::unique_ptr<services::DeviceServices> services;
};

}  // namespace qz5::test
