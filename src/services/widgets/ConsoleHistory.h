#pragma once

#include <QObject>

#include "services/CommandHistory.h"

class QLineEdit;

namespace qz5::services {

// Up and Down in the console box step through the commands sent from it this session.
class ConsoleHistory : public QObject {
    Q_OBJECT
public:
    explicit ConsoleHistory(QLineEdit& console);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const std::optional<std::string>& command);

    QLineEdit& console_;
    CommandHistory history_;
};

}  // namespace qz5::services
