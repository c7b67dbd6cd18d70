#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QTabWidget;
class QWidget;

namespace qz5::app {

// Keeps the pages of a tab widget, and puts into it only those that are allowed, each at its
// place. A page taken out has no tab, is skipped by Ctrl+Tab and is not offered to a screen
// reader; it stays a hidden child of the tab widget, so its controls keep their state.
class PageShelf {
public:
    // Takes the tab widget's pages as they are now, in their order.
    explicit PageShelf(QTabWidget& tabs);

    void ShowAllowed(const std::function<bool(std::string_view page)>& allowed);

private:
    struct Page {
        QWidget* widget;
        QString title;
        std::string name;
    };
    QTabWidget& tabs_;
    std::vector<Page> pages_;
};

}  // namespace qz5::app
