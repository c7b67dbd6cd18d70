#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TProgramForm;
}

namespace qz5::firmware {

// The programming window: the S-record file to download, the download's status, its resend
// count and its progress. Created once at start-up and hidden until the Program menu shows it.
class TProgramForm : public QWidget {
    Q_OBJECT

public:
    explicit TProgramForm(QWidget* parent = nullptr);
    ~TProgramForm() override;

private:
    std::unique_ptr<Ui::TProgramForm> ui_;
};

}  // namespace qz5::firmware
