#include "link/widgets/SessionLogMenu.h"

#include <QAction>
#include <QDateTime>
#include <QFileDialog>
#include <sstream>

#include "../../app/ui_TForm1.h"
#include "app/ErrorBox.h"
#include "app/TForm1.h"
#include "link/Link.h"
#include "settings/WholeFile.h"

namespace qz5::link {

SessionLogMenu::SessionLogMenu(TForm1& form, const Link& link) : QObject(&form), form_(form), link_(link)
{
    connect(form.Controls().SaveSessionLog1, &QAction::triggered, this, &SessionLogMenu::SaveSessionLogClick);
}

void SessionLogMenu::SaveSessionLogClick()
{
    const QString suggested = QStringLiteral("qz5-session-%1.log")
                                  .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path = QFileDialog::getSaveFileName(&form_, tr("Save Session Log"), suggested,
                                                      tr("Log files (*.log *.txt);;All files (*)"));
    if (!path.isEmpty())
        SaveTo(path);
}

bool SessionLogMenu::SaveTo(const QString& path)
{
    std::ostringstream text;
    link_.Log().Write(text);
    const auto failure = settings::WriteFileWhole(path.toStdString(), text.str());
    if (failure)
        app::ShowErrorBox(&form_, tr("Unable to save the session log to %1: %2").arg(path, QString::fromStdString(*failure)));
    return !failure;
}

}  // namespace qz5::link
