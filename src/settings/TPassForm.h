#pragma once

#include "settings/AccessLevels.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
namespace Ui {
class TPassForm;
}

namespace qz5::settings {

// The password window. The typed code selects an access level; the level's verifier (or the
// empty text when no code matches) is stored as "password", put into the main window's
// `password` edit, and the main window's access level is applied again. Created once at start-up
// and hidden, not destroyed, when done.
class TPassForm : public QWidget {
    Q_OBJECT

public:
    TPassForm(QLineEdit* mainPassword, std::function<void()> applyAccessLevel,
              QWidget* parent = nullptr);
    ~TPassForm() override;

    // Checks the typed code off the window thread (a password hash per level takes a while);
    // the button stays disabled until the answer has been applied.
    void EnterPasswordClick();

protected:
    // Opens with the field focused and its whole text selected; Esc closes the window.
    void showEvent(QShowEvent* event) override;

private:
    void ApplyCheckedCode(std::optional<int> level, const QString& typed);
    void EndCheck();

    std::unique_ptr<Ui::TPassForm> ui_;
    const AccessCodes codes_;  // read once at start-up, like the main window's
    QLineEdit* mainPassword_;
    std::function<void()> applyAccessLevel_;
    bool checking_ = false;
};

}  // namespace qz5::settings
