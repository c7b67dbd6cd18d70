/*
 * Records a tab widget's pages once, then adds or removes tabs so that only allowed pages show, in
 * their recorded relative order.
 */
#include "app/PageShelf.h"

#include <QTabWidget>

namespace qz5::app {

PageShelf::PageShelf(QTabWidget& tabs) : tabs_(tabs)
{
    for (int i = 0; i < tabs.count(); ++i) {
        QWidget* page = tabs.widget(i);
        pages_.push_back({page, tabs.tabText(i), page->objectName().toStdString()});
    }
}

void PageShelf::ShowAllowed(const std::function<bool(std::string_view page)>& allowed)
{
    // position counts the allowed pages seen so far, which is where the next one belongs. With A,
    // B and C recorded and only A and C allowed, C goes in at 1.
    int position = 0;
    for (const Page& page : pages_) {
        const int index = tabs_.indexOf(page.widget);
        if (allowed(page.name)) {
            if (index < 0)
                tabs_.insertTab(position, page.widget, page.title);
            ++position;
        } else if (index >= 0) {
            tabs_.removeTab(index);
        }
    }
}

}  // namespace qz5::app
