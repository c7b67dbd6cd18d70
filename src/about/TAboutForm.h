#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TAboutForm;
}

namespace qz5::about {

// The about box: the program's name, version and release date. Created once at start-up, shown
// without being modal, and hidden (not destroyed) by its Close button or Esc.
class TAboutForm : public QWidget {
    Q_OBJECT

public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    void OkayClick();

private:
    std::unique_ptr<Ui::TAboutForm> ui_;
};

}  // namespace qz5::about
