#pragma once

#include <QObject>

#include "services/Clock.h"

class TForm1;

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
    // Commands go out through `link`; the clock read runs through `runner`.
    ClockPage(TForm1& form, link::Link& link, link::TransactionRunner& runner);

    void GetPCDateClick();
    void SetDateClick();
    void GetDateClick();
    void TimeButClick();

private:
    TForm1& form_;
    link::Link& link_;
    link::TransactionRunner& runner_;
};

}  // namespace qz5::services
