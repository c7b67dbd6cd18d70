#pragma once

// The main window's tab pages, each a widget that keeps its generated form, so that code names a
// page's controls through the form and the compiler checks every name.
//
// A page is a piece of what the user sees, and most pages hold controls of several subsystems (the
// radar band of the settings beside the flash clear, the console among the debug settings, the
// unit's clock report in the boxes the clock page sets), so the forms live together here, below
// every subsystem: each subsystem is handed the forms of the pages it drives.

#include <QWidget>

#include "ui_CasPage.h"
#include "ui_DebugPage.h"
#include "ui_GeneralPage.h"
#include "ui_IdPage.h"
#include "ui_LogsPage.h"
#include "ui_MasterPage.h"
#include "ui_TimeDatePage.h"
#include "ui_TlxPage.h"

class QTabWidget;

namespace qz5::forms {

template <typename Form>
class TabPage : public QWidget {
public:
    TabPage() { form_.setupUi(this); }
    const Form& ui() const { return form_; }

private:
    Form form_;
};

struct TabPages {
    TabPage<Ui::GeneralPage>* general;
    TabPage<Ui::TlxPage>* tlx;
    TabPage<Ui::TimeDatePage>* timeDate;
    TabPage<Ui::LogsPage>* logs;
    TabPage<Ui::MasterPage>* master;
    TabPage<Ui::CasPage>* cas;
    TabPage<Ui::DebugPage>* debug;
    TabPage<Ui::IdPage>* id;
};

// Creates the pages and adds them in tab order, each under its form's title.
TabPages AddTabPages(QTabWidget* tabs);

}  // namespace qz5::forms
