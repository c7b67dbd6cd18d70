/*
 * Sets up and runs the file-open dialog for a firmware file. PickFirmwareFile builds the dialog,
 * applies that setup and returns the first selected path, or nothing.
 */
#include "firmware/widgets/FirmwareFileDialog.h"

#include <QFileDialog>

namespace qz5::firmware {

void SetUpFirmwareFileDialog(QFileDialog& dialog, const QString& initialPath)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters{QStringLiteral("S Records (*.m00)"), QStringLiteral("All Files (*)")};
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.selectFile(initialPath);
}

std::optional<QString> PickFirmwareFile(const QString& initialPath)
{
    QFileDialog dialog;
    SetUpFirmwareFileDialog(dialog, initialPath);
    // A rejected dialog and an empty selection both count as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace qz5::firmware
