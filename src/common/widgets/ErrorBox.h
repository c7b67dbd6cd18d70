#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace qz5::common {

// Shows an error where the user is looking, in a message box with an OK button. The box is not
// modal and deletes itself when closed, so no caller (and no test) blocks on it. Returns the box,
// for a caller that keeps one box at a time.
QMessageBox* ShowErrorBox(QWidget* parent, const QString& text, const QString& title = QStringLiteral("Error"));

}  // namespace qz5::common
