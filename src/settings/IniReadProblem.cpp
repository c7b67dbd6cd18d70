#include "settings/IniReadProblem.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <mutex>

namespace qz5::settings {

namespace {

QString DescribeStatus(QSettings& settings)
{
    settings.allKeys();  // the INI reader parses lazily; reading every key makes it report bad lines
    switch (settings.status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("The settings file %1 cannot be read. The default settings are used "
                              "and the file is left as it is.").arg(settings.fileName());
    case QSettings::FormatError:
        break;
    }
    return QStringLiteral("The settings file %1 is damaged. The default settings are used and the "
                          "file is left as it is.").arg(settings.fileName());
}

}  // namespace

QString DescribeReadProblem(QSettings& settings)
{
    // QSettings parses a file once per process: a later reader of the unchanged file (same size
    // and time) gets the parsed copy and no longer hears that it was damaged. So the verdict on
    // each file is kept on the same terms.
    struct Verdict {
        qint64 size = -1;
        QDateTime modified;
        QString problem;
    };
    static QHash<QString, Verdict> verdicts;
    static std::mutex verdictsLock;

    const QFileInfo file(settings.fileName());
    if (!file.exists())
        return {};
    const QString problem = DescribeStatus(settings);
    const std::lock_guard lock(verdictsLock);
    Verdict& verdict = verdicts[file.absoluteFilePath()];
    if (problem.isEmpty() && verdict.size == file.size() && verdict.modified == file.lastModified())
        return verdict.problem;
    verdict = {file.size(), file.lastModified(), problem};
    return problem;
}

}  // namespace qz5::settings
