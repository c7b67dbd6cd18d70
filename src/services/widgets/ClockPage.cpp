/*
 * Connects the Time/Date page's four buttons, through the ActionGate, to handlers that move times
 * between the PC clock, the six boxes and the unit. The PC-date, set-date and Time? handlers work
 * directly on the window side. GetDateClick hands ReadRadarClock to the transaction runner with a
 * WindowClockView. That view copies the box pointers, refers only to the output pane and the
 * runner, and passes each fill back through RunOnWindow.
 */
#include "services/widgets/ClockPage.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include "common/widgets/ActionGate.h"
#include "common/widgets/ErrorBox.h"
#include "common/widgets/OutputPane.h"
#include "common/widgets/UnitText.h"
#include "forms/TabPages.h"
#include "link/Link.h"
#include "link/widgets/TransactionRunner.h"

namespace qz5::services {

namespace {

// Local time, with milliseconds dropped.
CalendarTime PcTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

using ClockBoxes = std::array<QLineEdit*, kClockFieldCount>;

// The window side of the clock read, called on the transaction worker. It holds nothing of the
// page object, so a read under way never outlives what it uses.
class WindowClockView : public ClockView {
public:
    WindowClockView(const ClockBoxes& boxes, common::OutputPane& output, link::TransactionRunner& runner)
        : boxes_(boxes), output_(output), runner_(runner)
    {
    }

    void FillClockBox(ClockField field, const std::string& text) override
    {
        // Capturing by reference relies on the ClockView rule that each call returns once the
        // window has done it.
        runner_.RunOnWindow([&] { boxes_[static_cast<std::size_t>(field)]->setText(common::FromUnit(text)); });
    }
    void AppendOutputLine(const std::string& line) override
    {
        runner_.RunOnWindow([&] { output_.AppendLine(common::FromUnit(line)); });
    }

private:
    ClockBoxes boxes_;
    common::OutputPane& output_;
    link::TransactionRunner& runner_;
};

}  // namespace

ClockPage::ClockPage(const Page& page, common::ActionGate& gate, common::OutputPane& output, link::Link& link,
                     link::TransactionRunner& runner)
    : page_(page),
      boxes_{page.ui().Date_Year, page.ui().Date_Mon, page.ui().Date_Day,
             page.ui().Date_Hour, page.ui().Date_Min, page.ui().Date_Sec},
      output_(output),
      link_(link),
      runner_(runner)
{
    const Ui::TimeDatePage& form = page.ui();
    // Each button is paired with its handler so that one loop can connect all four.
    const std::pair<QPushButton*, void (ClockPage::*)()> buttons[] = {
        {form.GetPCDate, &ClockPage::GetPCDateClick},
        {form.SetDate, &ClockPage::SetDateClick},
        {form.GetDate, &ClockPage::GetDateClick},
        {form.TimeBut, &ClockPage::TimeButClick}};
    for (const auto& [button, handler] : buttons)
        gate.Connect(button, &QPushButton::clicked, this, handler);
}

void ClockPage::GetPCDateClick()
{
    const ClockTexts texts = ClockTextsFor(PcTime());
    for (std::size_t field = 0; field < kClockFieldCount; ++field)
        boxes_[field]->setText(QString::fromStdString(texts[field]));
}

void ClockPage::SetDateClick()
{
    ClockTexts texts;
    for (std::size_t field = 0; field < kClockFieldCount; ++field)
        texts[field] = common::ToUnit(boxes_[field]->text());
    const SetClockCommand command = MakeSetClockCommand(texts);
    // An error shows a box and sends nothing; with neither a line nor an error, nothing happens.
    if (command.error)
        common::ShowErrorBox(page_.window(), common::FromUnit(*command.error));
    else if (command.line)
        link_.SendDeviceCommand(*command.line);
}

void ClockPage::GetDateClick()
{
    // Only copies of the box pointers and references to the output pane and runner are captured,
    // never this, and the link comes from the runner.
    runner_.RunTransaction([boxes = boxes_, &output = output_, &runner = runner_](link::Link& link, link::ConnectView&) {
        WindowClockView view(boxes, output, runner);
        ReadRadarClock(link, view);
    });
}

void ClockPage::TimeButClick()
{
    // The reply is not read here; the PC's time goes to the Output pane at once.
    link_.SendDeviceCommand("Time?\n");
    output_.AppendLine(QString::fromStdString(PcTimeLine(PcTime())));
}

}  // namespace qz5::services
