#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace qz5::services {

// Writes `bytes` to the file at `path` whole or not at all: into a new file beside it that replaces
// it only once every byte is written and flushed. Gives the reason when it failed.
std::optional<QString> WriteFileWhole(const QString& path, const QByteArray& bytes);

}  // namespace qz5::services
