#pragma once

#include <QLayout>
#include <QWidget>

namespace PxLayoutItems {

// Takes every item out of a list layout; widgets are detached and hidden, not
// deleted, since the test still owns them.
inline void detachAll(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            widget->hide();
        }
        delete item;
    }
}

} // namespace PxLayoutItems
