#include "accessibility.h"

#include <QWidget>

namespace toolkit {

QRect partInView(const QWidget *widget)
{
    QRect inView(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    for (const QWidget *ancestor = widget->parentWidget(); ancestor && !inView.isEmpty();
         ancestor = ancestor->parentWidget()) {
        inView &= QRect(ancestor->mapToGlobal(QPoint(0, 0)), ancestor->size());
        if (ancestor->isWindow())
            break;
    }
    return inView.isEmpty() ? QRect() : inView;
}

} // namespace toolkit
