#include "app/TabPages.h"

#include "ui_IdPage.h"
// The page forms live beside the code that drives them; AUTOUIC finds each form through the
// relative path of its generated header.
#include "../config/widgets/ui_DebugPage.h"
#include "../config/widgets/ui_GeneralPage.h"
#include "../services/widgets/ui_CasPage.h"
#include "../services/widgets/ui_LogsPage.h"
#include "../services/widgets/ui_MasterPage.h"
#include "../services/widgets/ui_TimeDatePage.h"
#include "../services/widgets/ui_TlxPage.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QTabWidget>

namespace qz5::app {

namespace {

template <typename Form>
QWidget* CreatePage()
{
    auto* page = new QWidget;
    Form form;
    form.setupUi(page);
    return page;
}

// The serial protocol captions run to a long sentence: the box stays narrow and its list opens
// wide enough to read them whole.
void WidenPopupToCaptions(QComboBox* box)
{
    QAbstractItemView* list = box->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
}

}  // namespace

void AddTabPages(QTabWidget* tabs)
{
    for (QWidget* page : {CreatePage<Ui::GeneralPage>(), CreatePage<Ui::TlxPage>(),
                          CreatePage<Ui::TimeDatePage>(), CreatePage<Ui::LogsPage>(),
                          CreatePage<Ui::MasterPage>(), CreatePage<Ui::CasPage>(),
                          CreatePage<Ui::DebugPage>(), CreatePage<Ui::IdPage>()})
        tabs->addTab(page, page->windowTitle());
    WidenPopupToCaptions(tabs->findChild<QComboBox*>(QStringLiteral("SerialProtocol")));
}

}  // namespace qz5::app
