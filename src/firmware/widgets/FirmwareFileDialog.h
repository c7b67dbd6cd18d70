#pragma once

#include <QString>
#include <optional>

class QFileDialog;

namespace qz5::firmware {

// The file-open dialog of the programming window: an existing file, starting at initialPath,
// with the filters "S Records" (*.m00, selected) and "All Files".
void SetUpFirmwareFileDialog(QFileDialog& dialog, const QString& initialPath);

// Shows that dialog without an owner; nothing when the user cancels.
std::optional<QString> PickFirmwareFile(const QString& initialPath);

}  // namespace qz5::firmware
