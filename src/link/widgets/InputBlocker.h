#pragma once

#include <QObject>

namespace qz5::link {

// While a link transaction runs the window keeps painting but takes no input, so the user cannot
// interleave actions with the sequence under way: mouse, keyboard and close requests are held off
// and the wait cursor is shown.
class InputBlocker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~InputBlocker() override;

    void Block();
    void Release();
    bool Blocking() const { return blocking_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool blocking_ = false;
};

}  // namespace qz5::link
