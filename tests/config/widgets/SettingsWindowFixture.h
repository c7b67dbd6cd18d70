#pragma once

// A main window with its settings controls, no link: what it sends is recorded line by line.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../app/MainWindowFixture.h"
#include "app/TForm1.h"
#include "config/widgets/ConfigurationReport.h"

namespace qz5::config::testing {

using Pairs = std::vector<std::pair<std::string, std::string>>;

class SettingsWindowTest : public app::testing::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window = std::make_unique<TForm1>();
        window->SetCommandSender([this](const std::string& line) { sent.push_back(line); });
        window->SetConnectedControls(true);
    }

    void TearDown() override
    {
        window.reset();
        MainWindowTest::TearDown();
    }

    void Report(const Pairs& pairs)
    {
        for (const auto& [key, value] : pairs)
            window->Report().Apply(key, value);
    }

    std::vector<std::string> TakeSent() { return std::exchange(sent, {}); }

    template <typename T = QWidget>
    T* Control(const char* name)
    {
        return app::testing::Find<T>(*window, name);
    }

    void ShowActive()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Runs `action`, answering the message box it opens with `answer`; the box's text, or the
    // empty text when no modal box came up.
    static QString Answering(QMessageBox::StandardButton answer, const std::function<void()>& action)
    {
        auto text = std::make_shared<QString>();
        QTimer::singleShot(0, [text, answer] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *text = box->text();
                box->button(answer)->click();
            }
        });
        action();
        QCoreApplication::processEvents();
        return *text;
    }

    std::unique_ptr<TForm1> window;
    std::vector<std::string> sent;
};

}  // namespace qz5::config::testing
