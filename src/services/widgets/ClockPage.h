#pragma once

#include <QObject>
#include <array>

#include "services/Clock.h"

class QLineEdit;
namespace Ui {
class TimeDatePage;
}
namespace qz5::forms {
template <typename Form>
class TabPage;
}

namespace qz5::common {
class ActionGate;
class OutputPane;
}
namespace qz5::link {
class Link;
class TransactionRunner;
}  // namespace qz5::link

namespace qz5::services {

// The Time/Date page: the PC's clock into the boxes, the boxes to the unit, the unit's clock into
// the boxes (a transaction), and "Time?" beside the PC's time in the Output pane.
class ClockPage : public QObject {
    Q_OBJECT
public:
    using Page = forms::TabPage<Ui::TimeDatePage>;

    // Commands go out through `link`; the clock read runs through `runner`.
    ClockPage(const Page& page, common::ActionGate& gate, common::OutputPane& output, link::Link& link,
              link::TransactionRunner& runner);

    void GetPCDateClick();
    void SetDateClick();
    void GetDateClick();
    void TimeButClick();

private:
    const Page& page_;
    // In the order of the clock's fields.
    std::array<QLineEdit*, kClockFieldCount> boxes_;
    common::OutputPane& output_;
    link::Link& link_;
    link::TransactionRunner& runner_;
};

}  // namespace qz5::services
