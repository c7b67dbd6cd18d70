#include "services/widgets/ClockPage.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include "app/ActionGate.h"
#include "common/widgets/ControlLookup.h"
#include "common/widgets/ErrorBox.h"
#include "app/TForm1.h"
#include "common/widgets/UnitText.h"
#include "link/widgets/LinkController.h"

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
    return common::FindControl<QLineEdit>(form, kClockBoxes[static_cast<std::size_t>(field)]);
}

// The window side of the clock read, called on the transaction worker. It holds nothing of the
// page, so a read under way never outlives what it uses.
class WindowClockView : public ClockView {
public:
    WindowClockView(TForm1& form, link::LinkController& link) : form_(form), link_(link) {}

    void FillClockBox(ClockField field, const std::string& text) override
    {
        link_.RunOnWindow([&] { Box(form_, field)->setText(common::FromUnit(text)); });
    }
    void AppendOutputLine(const std::string& line) override
    {
        link_.RunOnWindow([&] { form_.Output().AppendLine(common::FromUnit(line)); });
    }

private:
    TForm1& form_;
    link::LinkController& link_;
};

}  // namespace

ClockPage::ClockPage(TForm1& form, link::LinkController& link) : form_(form), link_(link)
{
    const std::pair<const char*, void (ClockPage::*)()> buttons[] = {
        {"GetPCDate", &ClockPage::GetPCDateClick},
        {"SetDate", &ClockPage::SetDateClick},
        {"GetDate", &ClockPage::GetDateClick},
        {"TimeBut", &ClockPage::TimeButClick}};
    for (const auto& [name, handler] : buttons)
        form_.Gate().Connect(common::FindControl<QPushButton>(form_, name), &QPushButton::clicked, this, handler);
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
        boxes[field] = common::ToUnit(Box(form_, static_cast<ClockField>(field))->text());
    const SetClockCommand command = MakeSetClockCommand(boxes);
    if (command.error)
        common::ShowErrorBox(&form_, common::FromUnit(*command.error));
    else if (command.line)
        link_.link().SendDeviceCommand(*command.line);
}

void ClockPage::GetDateClick()
{
    link_.RunTransaction([&form = form_, &link = link_] {
        WindowClockView view(form, link);
        ReadRadarClock(link.link(), view);
    });
}

void ClockPage::TimeButClick()
{
    link_.link().SendDeviceCommand("Time?\n");
    form_.Output().AppendLine(QString::fromStdString(PcTimeLine(PcTime())));
}

}  // namespace qz5::services
