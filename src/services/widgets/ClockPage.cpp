#include "services/widgets/ClockPage.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>

#include "app/ActionGate.h"
#include "app/ErrorBox.h"
#include "app/OutputPane.h"
#include "app/UnitText.h"
#include "forms/TabPages.h"
#include "link/widgets/LinkController.h"

namespace qz5::services {

namespace {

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
    WindowClockView(const ClockBoxes& boxes, app::OutputPane& output, link::LinkController& link)
        : boxes_(boxes), output_(output), link_(link)
    {
    }

    void FillClockBox(ClockField field, const std::string& text) override
    {
        link_.RunOnWindow([&] { boxes_[static_cast<std::size_t>(field)]->setText(app::FromUnit(text)); });
    }
    void AppendOutputLine(const std::string& line) override
    {
        link_.RunOnWindow([&] { output_.AppendLine(app::FromUnit(line)); });
    }

private:
    ClockBoxes boxes_;
    app::OutputPane& output_;
    link::LinkController& link_;
};

}  // namespace

ClockPage::ClockPage(const Page& page, app::ActionGate& gate, app::OutputPane& output, link::LinkController& link)
    : page_(page),
      boxes_{page.ui().Date_Year, page.ui().Date_Mon, page.ui().Date_Day,
             page.ui().Date_Hour, page.ui().Date_Min, page.ui().Date_Sec},
      output_(output),
      link_(link)
{
    const Ui::TimeDatePage& form = page.ui();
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
        texts[field] = boxes_[field]->text().toLatin1().toStdString();
    const SetClockCommand command = MakeSetClockCommand(texts);
    if (command.error)
        app::ShowErrorBox(page_.window(), app::FromUnit(*command.error));
    else if (command.line)
        link_.link().SendDeviceCommand(*command.line);
}

void ClockPage::GetDateClick()
{
    link_.RunTransaction([boxes = boxes_, &output = output_, &link = link_] {
        WindowClockView view(boxes, output, link);
        ReadRadarClock(link.link(), view);
    });
}

void ClockPage::TimeButClick()
{
    link_.link().SendDeviceCommand("Time?\n");
    output_.AppendLine(QString::fromStdString(PcTimeLine(PcTime())));
}

}  // namespace qz5::services
