#include "forms/TabPages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QTabWidget>

namespace qz5::forms {

namespace {

// The serial protocol captions run to a long sentence: the box stays narrow and its list opens
// wide enough to read them whole.
void WidenPopupToCaptions(QComboBox* box)
{
    QAbstractItemView* list = box->view();
    list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
}

}  // namespace

TabPages AddTabPages(QTabWidget* tabs)
{
    const TabPages pages{new TabPage<Ui::GeneralPage>, new TabPage<Ui::TlxPage>, new TabPage<Ui::TimeDatePage>,
                         new TabPage<Ui::LogsPage>,    new TabPage<Ui::MasterPage>, new TabPage<Ui::CasPage>,
                         new TabPage<Ui::DebugPage>,   new TabPage<Ui::IdPage>};
    for (QWidget* page : std::initializer_list<QWidget*>{pages.general, pages.tlx, pages.timeDate, pages.logs,
                                                        pages.master, pages.cas, pages.debug, pages.id})
        tabs->addTab(page, page->windowTitle());
    WidenPopupToCaptions(pages.general->ui().SerialProtocol);
    return pages;
}

}  // namespace qz5::forms
