#include "config/widgets/ListAnnouncedByLabel.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace qz5::config {
namespace {

const char* const kByLabel = "qz5AnnouncedByLabel";

// Qt's own list interface with the name of a plain widget (its own name, else its label's text);
// its one child is the choices' view, and its action opens or closes that view.
class ListByLabel : public QAccessibleWidget {
public:
    explicit ListByLabel(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return List()->currentText();
        return QAccessibleWidget::text(kind);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(List()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && child->object() == List()->view() ? 0 : -1;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override
    {
        if (action != showMenuAction() && action != pressAction())
            return;
        if (List()->view()->isVisible())
            List()->hidePopup();
        else
            List()->showPopup();
    }

private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ListsByLabel(const QString&, QObject* object)
{
    auto* list = qobject_cast<QComboBox*>(object);
    if (list && list->property(kByLabel).toBool())
        return new ListByLabel(list);
    return nullptr;
}

}  // namespace

void AnnounceListByItsLabel(QComboBox& list)
{
    static const bool installed = [] {
        QAccessible::installFactory(ListsByLabel);
        return true;
    }();
    (void)installed;
    list.setProperty(kByLabel, true);
    // The list's own events made Qt's interface already while the form was built; the next query
    // makes ours.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&list))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

}  // namespace qz5::config
