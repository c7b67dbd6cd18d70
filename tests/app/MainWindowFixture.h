#pragma once

// A fresh user settings folder per test, and helpers to look into the main window by control name.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

#include "app/TForm1.h"
#include "settings/AccessLevels.h"

// Readable texts in the messages of failed expectations.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace qz5::app::testing {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(profile_.isValid());
        previousProfile_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", profile_.path().toLocal8Bit());
    }

    void TearDown() override
    {
        for (QMessageBox* box : ErrorBoxes())
            delete box;
        qputenv("XDG_CONFIG_HOME", previousProfile_);
    }

    // Writes the user's settings file as another program would, before a window reads it.
    void WriteSettingsFile(const QByteArray& content)
    {
        const QString folder = profile_.path() + QStringLiteral("/Tavrin");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/QZ5Config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    static QList<QMessageBox*> ErrorBoxes()
    {
        QList<QMessageBox*> boxes;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("ErrorBox"))
                boxes.append(qobject_cast<QMessageBox*>(window));
        }
        return boxes;
    }

    static QStringList ErrorTexts()
    {
        QStringList texts;
        for (QMessageBox* box : ErrorBoxes())
            texts.append(box->text());
        return texts;
    }

private:
    QTemporaryDir profile_;
    QByteArray previousProfile_;
};

template <typename T = QWidget>
T* Find(const QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Level 1 (the window's own codes, as loaded when it was made) and a report of a TLX unit with a
// clock: every page is offered.
inline void UnlockEveryPage(TForm1& window)
{
    window.PasswordBox()->setText(QString::fromStdString(settings::AccessCodes::Load().VerifierOf(1)));
    window.ApplyAccessLevel();
    window.SetReportedPages({.clock = true, .tlx = true});
}

inline bool PageShown(const QWidget& window, const char* page)
{
    const auto* tabs = Find<QTabWidget>(window, "PageControl1");
    return tabs->isTabVisible(tabs->indexOf(Find(window, page)));
}

}  // namespace qz5::app::testing
