#include "firmware/widgets/TProgramForm.h"

#include "ui_TProgramForm.h"

namespace qz5::firmware {

TProgramForm::TProgramForm(QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TProgramForm>())
{
    ui_->setupUi(this);
    move(100, 100);
}

TProgramForm::~TProgramForm() = default;

}  // namespace qz5::firmware
