#include "message_box.h"

#include "placement.h"
#include "window_manager.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

namespace toolkit {

namespace {

/// GNOME's window manager (mutter, and gnome-shell built on it) attaches a modal dialog that
/// names its parent window to that window, hanging from its title bar, wherever the dialog
/// asks to be. A dialog that names none it places as asked and keeps above all of the
/// application's windows, as every window manager keeps a dialog above the window it names.
bool attachesModalDialogs()
{
    const QString name = windowManagerName();
    return name.contains(QLatin1String("Mutter")) || name.contains(QLatin1String("GNOME Shell"));
}

/// A message box whose frame, as the player sees it, sits in the middle of the screen.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(const QString &text, QWidget *owner)
        : QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
            owner && !attachesModalDialogs() ? owner : nullptr)
    {
        setTextFormat(Qt::PlainText);
        setDefaultButton(QMessageBox::Ok);
        setEscapeButton(QMessageBox::Ok);
        setWindowModality(Qt::ApplicationModal);
        // Named by its title, as a screen reader announces a dialog, whatever state the window
        // manager gives it: Qt names a window it holds minimized by its icon text instead, and a
        // message box with no name by its message. A window manager may hold a new window
        // minimized (iconic) for a moment while it maps it; the name Qt is asked for first
        // is the one a screen reader speaks.
        setAccessibleName(windowTitle());
        // Sized to its text now, so that it can be placed before the window system sees it.
        adjustSize();
        // And fixed in that size now, as QMessageBox fixes its size only as it is shown: the
        // window manager, asked in advance for the frame it will give the box (placement.h),
        // frames a window of fixed size as one the player cannot resize (openbox without its
        // resize handle), and answers by the size the box has when asked.
        setFixedSize(size());
        const QScreen *where = owner ? owner->screen() : QApplication::primaryScreen();
        const QRect area = where ? where->geometry() : QRect();
        keepFrameCentredIn(*this, area);
    }
};

} // namespace

void showMessage(std::string_view text, QWidget *owner)
{
    CentredMessageBox box(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), owner);
    box.exec();
}

} // namespace toolkit
