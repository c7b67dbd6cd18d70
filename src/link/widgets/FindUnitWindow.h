#pragma once

#include <QDialog>
#include <stop_token>
#include <thread>
#include <vector>

#include "link/UnitFinder.h"
#include "link/widgets/LinkWindow.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace qz5::common {
class ActionGate;
}

namespace qz5::link {

class LinkController;

// "Find Unit...": tries the ports at the usual rates on a thread of its own and lists the units
// that answered; Connect puts the chosen one's port and rate into Port and Baud and connects
// through the Connect button. Closing the window cancels the scan.
class FindUnitWindow : public QDialog {
    Q_OBJECT
public:
    // The window belongs to `window`; its menu entry goes into `fileMenu` before `entryBefore`.
    FindUnitWindow(QWidget& window, QMenu& fileMenu, QAction& entryBefore, const LinkControls& controls,
                   common::ActionGate& gate, LinkController& link);
    ~FindUnitWindow() override;

    // Shows the window and scans these ports at these rates (the menu entry: every mapped port at
    // the usual rates). A scan under way is stopped first.
    void Start(const std::vector<ScanPort>& ports, const std::vector<int>& rates);
    bool Scanning() const { return scanning_; }

protected:
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class QueuedView;

    void FindUnitClick();
    void CancelClick();
    void ConnectClick();
    void ShowTrying(int scan, const QString& portName, int rate, int done, int total);
    void AddRow(int scan, const QStringList& columns, int rate);
    void ScanEnded(int scan);
    void ShowConnectState();

    const LinkControls controls_;
    common::ActionGate& gate_;
    LinkController& link_;
    QLabel* trying_;
    QProgressBar* progress_;
    QTreeWidget* units_;
    QPushButton* cancel_;
    QPushButton* connect_;
    QAction* entry_ = nullptr;  // File > Find Unit...
    int scan_ = 0;  // the number of the latest scan: what an earlier one still posts is dropped
    bool scanning_ = false;
    bool cancelled_ = false;
    std::jthread scanner_;
};

}  // namespace qz5::link
