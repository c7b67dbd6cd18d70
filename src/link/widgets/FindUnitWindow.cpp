/*
 * A dialog that builds the list of mapped ports, runs FindUnits on its own jthread and shows the
 * progress, the units found and the ports in use. The scanning thread reports through QueuedView,
 * which posts each report to the window's thread tagged with the scan's number. The handlers drop
 * any report whose number is not the current scan_, so a restarted scan never shows rows from the
 * one before. Each row stores its rate under a user role, with 0 marking a port in use, and that
 * value decides whether Connect is allowed. The File menu entry follows the Port control's enabled
 * state through an event filter.
 */
#include "link/widgets/FindUnitWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/widgets/ActionGate.h"
#include "link/widgets/LinkController.h"

namespace qz5::link {

namespace {

constexpr int kRateRole = Qt::UserRole;

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// Hands what the scanning thread tells to the window by queued calls, marked with the scan's
// number; a call that arrives after the window has gone is dropped with it.
class FindUnitWindow::QueuedView : public FinderView {
public:
    QueuedView(FindUnitWindow& window, int scan) : window_(window), scan_(scan) {}

    void Trying(const std::string& portName, int rate, int done, int total) override
    {
        // The name is converted on the scanning thread and captured by value, because the
        // referenced string does not outlive this call.
        Post([=, name = FromStd(portName)](FindUnitWindow& window, int scan) {
            window.ShowTrying(scan, name, rate, done, total);
        });
    }
    void Found(const FoundUnit& unit) override
    {
        const QStringList columns{FromStd(unit.portName), QString::number(unit.rate), FromStd(unit.serialNumber),
                                  FromStd(unit.productCode)};
        Post([=, rate = unit.rate](FindUnitWindow& window, int scan) { window.AddRow(scan, columns, rate); });
    }
    void InUse(const std::string& portName) override
    {
        const QStringList columns{FromStd(portName), tr("in use by another program")};
        // In-use rows carry rate 0, which AddRow, ScanEnded and ShowConnectState all read as a row
        // that cannot be connected.
        Post([=](FindUnitWindow& window, int scan) { window.AddRow(scan, columns, 0); });
    }
    void Ended()
    {
        Post([](FindUnitWindow& window, int scan) { window.ScanEnded(scan); });
    }

private:
    static QString tr(const char* text) { return FindUnitWindow::tr(text); }
    // The call runs after this view has gone: it takes the window and the scan's number by value.
    void Post(std::function<void(FindUnitWindow&, int)> call)
    {
        FindUnitWindow* window = &window_;
        QMetaObject::invokeMethod(
            window, [window, scan = scan_, call = std::move(call)] { call(*window, scan); }, Qt::QueuedConnection);
    }

    FindUnitWindow& window_;
    const int scan_;
};

FindUnitWindow::FindUnitWindow(QWidget& window, QMenu& fileMenu, QAction& entryBefore, const LinkControls& controls,
                               common::ActionGate& gate, LinkController& link)
    : QDialog(&window),
      controls_(controls),
      gate_(gate),
      link_(link),
      trying_(new QLabel(this)),
      progress_(new QProgressBar(this)),
      units_(new QTreeWidget(this)),
      cancel_(new QPushButton(tr("Ca&ncel"), this)),
      connect_(new QPushButton(tr("C&onnect"), this))
{
    setObjectName(QStringLiteral("FindUnitWindow"));
    setWindowTitle(tr("Find Unit"));
    auto* listLabel = new QLabel(tr("&Units that answered:"), this);
    listLabel->setBuddy(units_);
    // A list takes no name from its label by itself; its label's caption never changes.
    units_->setAccessibleName(listLabel->text().remove(QLatin1Char('&')));
    // The progress bar is announced by the line that says what is being tried.
    trying_->setBuddy(progress_);
    units_->setHeaderLabels({tr("Port"), tr("Rate"), tr("Serial Number"), tr("Product Code")});
    units_->setRootIsDecorated(false);
    units_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(connect_, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancel_, QDialogButtonBox::RejectRole);
    buttons->addButton(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : {static_cast<QWidget*>(trying_), static_cast<QWidget*>(progress_),
                            static_cast<QWidget*>(listLabel), static_cast<QWidget*>(units_),
                            static_cast<QWidget*>(buttons)})
        layout->addWidget(widget);

    entry_ = new QAction(tr("&Find Unit..."), this);
    entry_->setObjectName(QStringLiteral("FindUnit1"));
    fileMenu.insertAction(&entryBefore, entry_);
    // Port is usable exactly while no link is open or opening: so is the scan.
    controls_.port->installEventFilter(this);
    // The filter reports only later changes, so the entry starts from the control's current state.
    entry_->setEnabled(controls_.port->isEnabled());
    gate_.Connect(entry_, &QAction::triggered, this, &FindUnitWindow::FindUnitClick);
    connect(cancel_, &QPushButton::clicked, this, &FindUnitWindow::CancelClick);
    connect(connect_, &QPushButton::clicked, this, &FindUnitWindow::ConnectClick);
    // Close and Escape hide the dialog instead of closing it, and hideEvent then cancels any scan
    // that is running.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    connect(units_, &QTreeWidget::currentItemChanged, this, &FindUnitWindow::ShowConnectState);
    connect(units_, &QTreeWidget::itemActivated, this, &FindUnitWindow::ConnectClick);
    ShowConnectState();
}

FindUnitWindow::~FindUnitWindow() = default;

void FindUnitWindow::FindUnitClick()
{
    if (link_.Connected())
        return;
    std::vector<ScanPort> ports;
    // Only port names that map to a device are scanned; the others are left out of the scan and
    // its total.
    const PortMap map = LinkController::CurrentPortMap();
    for (const std::string& name : PortMap::PortNames()) {
        if (const auto device = map.DeviceFor(name))
            ports.push_back({name, *device});
    }
    Start(ports, UsualRates());
}

void FindUnitWindow::Start(const std::vector<ScanPort>& ports, const std::vector<int>& rates)
{
    // A scan still ending is woken and waited for: it holds a port no longer than one write.
    scanner_ = {};
    units_->clear();
    progress_->setRange(0, int(ports.size() * rates.size()));
    progress_->setValue(0);
    trying_->clear();
    scanning_ = true;
    cancelled_ = false;
    ShowConnectState();
    show();
    raise();
    activateWindow();
    // The scan number is incremented before the thread starts, so every report from this thread
    // carries the new number. Ended is posted after FindUnits returns, whether the scan finished
    // or was stopped.
    scanner_ = std::jthread([this, ports, rates, scan = ++scan_](std::stop_token stop) {
        QueuedView view(*this, scan);
        FindUnits(ports, rates, view, stop);
        view.Ended();
    });
}

void FindUnitWindow::hideEvent(QHideEvent* event)
{
    // ScanEnded still arrives later through the queue and clears scanning_.
    CancelClick();
    QDialog::hideEvent(event);
}

bool FindUnitWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        entry_->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
    return QDialog::eventFilter(watched, event);
}

void FindUnitWindow::CancelClick()
{
    if (!scanning_)
        return;
    // cancelled_ makes ShowTrying ignore the reports still arriving, so "Cancelling..." stays
    // until ScanEnded prefixes the summary with "Cancelled."
    cancelled_ = true;
    scanner_.request_stop();
    trying_->setText(tr("Cancelling..."));
}

void FindUnitWindow::ConnectClick()
{
    const QTreeWidgetItem* unit = units_->currentItem();
    // itemActivated also lands here, so activating an in-use row, or any row during a scan, does
    // nothing.
    if (scanning_ || !unit || unit->data(1, kRateRole).toInt() == 0)
        return;
    // Checked again inside the gate, because the link may have connected, or Connect may have been
    // disabled, since the list was filled.
    gate_.Act([&] {
        if (link_.Connected() || !controls_.connect->isEnabled())
            return;
        QComboBox* port = controls_.port;
        // If the name is no longer listed, findText gives -1, and the combo box is left with no
        // current item.
        port->setCurrentIndex(port->findText(unit->text(0)));
        controls_.baud->setText(unit->text(1));
        // The dialog is hidden before connecting; hideEvent's cancel does nothing here because
        // scanning_ is already false.
        hide();
        link_.ConnectClick();
    });
}

void FindUnitWindow::ShowTrying(int scan, const QString& portName, int rate, int done, int total)
{
    if (scan != scan_ || cancelled_)
        return;
    progress_->setRange(0, total);
    progress_->setValue(done);
    trying_->setText(tr("Trying %1 at %2 baud").arg(portName).arg(rate));
}

void FindUnitWindow::AddRow(int scan, const QStringList& columns, int rate)
{
    if (scan != scan_)
        return;
    auto* item = new QTreeWidgetItem(units_, columns);
    item->setData(1, kRateRole, rate);
    // The first connectable row becomes current and in-use rows never do. While scanning_ is true,
    // the ShowConnectState that this triggers still keeps Connect disabled.
    if (!units_->currentItem() && rate != 0)
        units_->setCurrentItem(item);
}

void FindUnitWindow::ScanEnded(int scan)
{
    if (scan != scan_)
        return;
    scanning_ = false;
    // The bar is filled even after a cancel, so it always ends full.
    progress_->setValue(progress_->maximum());
    int found = 0;
    for (int i = 0; i < units_->topLevelItemCount(); ++i)
        found += units_->topLevelItem(i)->data(1, kRateRole).toInt() != 0;
    const QString summary = found == 1 ? tr("1 unit answered.") : tr("%1 units answered.").arg(found);
    trying_->setText(cancelled_ ? tr("Cancelled. ") + summary : summary);
    ShowConnectState();
}

void FindUnitWindow::ShowConnectState()
{
    const QTreeWidgetItem* unit = units_->currentItem();
    cancel_->setEnabled(scanning_);
    connect_->setEnabled(!scanning_ && unit && unit->data(1, kRateRole).toInt() != 0);
}

}  // namespace qz5::link
