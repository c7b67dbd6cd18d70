#include "settings/TPassForm.h"

#include "common/widgets/ErrorBox.h"
#include "settings/SettingsStore.h"
#include "ui_TPassForm.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <sodium.h>
#include <string>
#include <thread>

namespace qz5::settings {

TPassForm::TPassForm(QLineEdit* mainPassword, std::function<void()> applyAccessLevel,
                     QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui_(std::make_unique<Ui::TPassForm>()),
      codes_(AccessCodes::Load()),
      mainPassword_(mainPassword),
      applyAccessLevel_(std::move(applyAccessLevel))
{
    ui_->setupUi(this);
    connect(ui_->EnterPassword, &QPushButton::clicked, this, &TPassForm::EnterPasswordClick);
    // Enter in the field acts as the button; the field takes the key, so nothing else sees it.
    connect(ui_->Password, &QLineEdit::returnPressed, this, &TPassForm::EnterPasswordClick);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &QWidget::hide);
}

void TPassForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A code typed at once replaces the masked text instead of being appended to it.
    ui_->Password->setFocus(Qt::ActiveWindowFocusReason);
    ui_->Password->selectAll();
}

TPassForm::~TPassForm() = default;

void TPassForm::EnterPasswordClick()
{
    if (checking_)
        return;
    checking_ = true;
    ui_->EnterPassword->setEnabled(false);
    setCursor(Qt::WaitCursor);

    // The worker holds copies only; the answer comes back through the application object and
    // is dropped when this window is gone by then.
    std::thread([window = QPointer<TPassForm>(this), codes = codes_,
                 typed = ui_->Password->text()]() mutable {
        std::string code = typed.toStdString();
        const auto level = codes.LevelOfTypedCode(code);
        sodium_memzero(code.data(), code.size());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [window = std::move(window), level, typed = std::move(typed)] {
                if (window)
                    window->ApplyCheckedCode(level, typed);
            },
            Qt::QueuedConnection);
    }).detach();
}

void TPassForm::ApplyCheckedCode(std::optional<int> level, const QString& typed)
{
    EndCheck();
    const QString stored = level ? QString::fromStdString(codes_.VerifierOf(*level)) : QString();
    ui_->Password->setText(stored);
    try {
        PersistEditText(ui_->Password, Persist::Save);
    } catch (const SettingsError& error) {
        ui_->Password->setText(typed);  // so that the user can simply try again
        common::ShowErrorBox(this, QString::fromStdString(error.what()));
        return;
    }
    mainPassword_->setText(stored);
    ui_->Password->setText(typed);
    applyAccessLevel_();
    hide();
}

void TPassForm::EndCheck()
{
    checking_ = false;
    ui_->EnterPassword->setEnabled(true);
    unsetCursor();
}

}  // namespace qz5::settings
