#include "message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace toolkit {

void showMessage(const QString &text, QWidget *owner)
{
    QMessageBox box(
        QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);

    // Centre on the screen rather than over the owner: a box the size of its text would hide
    // most of the small game window.
    box.adjustSize();
    const QScreen *screen = owner ? owner->screen() : QApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        box.move(area.center() - QPoint(box.width() / 2, box.height() / 2));
    }
    box.exec();
}

} // namespace toolkit
