/*
 * Builds the error box in one call: created under the parent, named, shown without blocking, and
 * returned.
 */
#include "common/widgets/ErrorBox.h"

#include <QMessageBox>

namespace qz5::common {

QMessageBox* ShowErrorBox(QWidget* parent, const QString& text, const QString& title)
{
    auto* box = new QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // A fixed object name lets findChild locate any error box that is open.
    box->setObjectName(QStringLiteral("ErrorBox"));
    box->setModal(false);
    box->show();
    return box;
}

}  // namespace qz5::common
