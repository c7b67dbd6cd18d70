#pragma once

#include <QString>

class QSettings;

namespace qz5::settings {

// Why the INI file behind `settings` could not be read (it cannot be opened, or holds lines that
// are no settings), naming the file; empty when it was read or does not exist.
QString DescribeReadProblem(QSettings& settings);

}  // namespace qz5::settings
