#pragma once

#include <QObject>
#include <QString>

class TForm1;

namespace qz5::link {

class Link;

// File > "Save Session Log...": everything that crossed the line in this session, into a file.
class SessionLogMenu : public QObject {
    Q_OBJECT
public:
    SessionLogMenu(TForm1& form, const Link& link);

    // Writes the session log to `path` whole or not at all; a failure is shown in an error box.
    bool SaveTo(const QString& path);

private:
    void SaveSessionLogClick();

    TForm1& form_;
    const Link& link_;
};

}  // namespace qz5::link
