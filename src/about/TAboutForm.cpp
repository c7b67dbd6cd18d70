/*
 * Builds the about window from its generated form and fills in the version and release date
 * constants. The Okay button and the platform's cancel key both go to OkayClick, which only hides
 * the window so it can be shown again.
 */
#include "about/TAboutForm.h"

#include "about/Version.h"
#include "ui_TAboutForm.h"

#include <QKeySequence>
#include <QShortcut>

namespace qz5::about {

TAboutForm::TAboutForm(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TAboutForm>())
{
    ui_->setupUi(this);
    move(100, 100);
    ui_->Version->setText(QStringLiteral("Version ") + QLatin1String(kProgramVersion));
    ui_->DateLabel->setText(QLatin1String(kBuildDate));
    connect(ui_->Okay, &QPushButton::clicked, this, &TAboutForm::OkayClick);
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this, &TAboutForm::OkayClick);
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::OkayClick()
{
    hide();
}

}  // namespace qz5::about
