#include "services/widgets/ClockPage.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include "app/ActionGate.h"
#include "app/ControlLookup.h"
#include "app/ErrorBox.h"
#include "app/TForm1.h"
#include "app/UnitText.h"
#include "link/Link.h"
#include "link/widgets/TransactionRunner.h"

namespace qz5::services {

namespace {

constexpr const char* kClockBoxes[kClockFieldCount] = {"Date_Year", "Date_Mon", "Date_Day",
                                                        "Date_Hour", "Date_Min", "Date_Sec"};

CalendarTime PcTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate date = now.date();
    const QTime time = now.time();
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

QLineEdit* Box(TForm1& form, ClockField field)
{
    return app::FindControl<QLineEdit>(form, kClockBoxes[static_cast<std::size_t>(field)]);
}

// The window side of the clock read, called on the transaction worker. It holds nothing of the
// page, so a read under way never outlives what it uses.
class WindowClockView : public ClockView {
public:
    WindowClockView(TForm1& form, link::TransactionRunner& runner) : form_(form), runner_(runner) {}

    void FillClockBox(ClockField field, const std::string& text) override
    {
        runner_.RunOnWindow([&] { Box(form_, field)->setText(app::FromUnit(text)); });
    }
    void AppendOutputLine(const std::string& line) override
    {
        runner_.RunOnWindow([&] { form_.Output().AppendLine(app::FromUnit(line)); });
    }

private:
    TForm1& form_;
    link::TransactionRunner& runner_;
};

}  // namespace

ClockPage::ClockPage(TForm1& form, link::Link& link, link::TransactionRunner& runner)
    : form_(form), link_(link), runner_(runner)
{
    const std::pair<const char*, void (ClockPage::*)()> buttons[] = {
        {"GetPCDate", &ClockPage::GetPCDateClick},
        {"SetDate", &ClockPage::SetDateClick},
        {"GetDate", &ClockPage::GetDateClick},
        {"TimeBut", &ClockPage::TimeButClick}};
    for (const auto& [name, handler] : buttons)
        form_.Gate().Connect(app::FindControl<QPushButton>(form_, name), &QPushButton::clicked, this, handler);
}

void ClockPage::GetPCDateClick()
{
    const ClockTexts texts = ClockTextsFor(PcTime());
    for (std::size_t field = 0; field < kClockFieldCount; ++field)
        Box(form_, static_cast<ClockField>(field))->setText(QString::fromStdString(texts[field]));
}

void ClockPage::SetDateClick()
{
    ClockTexts boxes;
    for (std::size_t field = 0; field < kClockFieldCount; ++field)
        boxes[field] = Box(form_, static_cast<ClockField>(field))->text().toLatin1().toStdString();
    const SetClockCommand command = MakeSetClockCommand(boxes);
    if (command.error)
        app::ShowErrorBox(&form_, app::FromUnit(*command.error));
    else if (command.line)
        link_.SendDeviceCommand(*command.line);
}

void ClockPage::GetDateClick()
{
    runner_.RunTransaction([&form = form_, &runner = runner_](link::Link& link, link::ConnectView&) {
        WindowClockView view(form, runner);
        ReadRadarClock(link, view);
    });
}

void ClockPage::TimeButClick()
{
    link_.SendDeviceCommand("Time?\n");
    form_.Output().AppendLine(QString::fromStdString(PcTimeLine(PcTime())));
}

}  // namespace qz5::services
