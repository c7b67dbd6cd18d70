#pragma once

// The main window's tab pages, each a widget that keeps its generated form, so that code names a
// page's controls through the form and the compiler checks every name.

#include <QWidget>

// The page forms live beside the code that drives them; AUTOUIC finds each form through the
// relative path of its generated header.
#include "../config/widgets/ui_DebugPage.h"
#include "../config/widgets/ui_GeneralPage.h"
#include "../services/widgets/ui_CasPage.h"
#include "../services/widgets/ui_LogsPage.h"
#include "../services/widgets/ui_MasterPage.h"
#include "../services/widgets/ui_TimeDatePage.h"
#include "../services/widgets/ui_TlxPage.h"
#include "ui_IdPage.h"

class QTabWidget;

namespace qz5::app {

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

}  // namespace qz5::app
