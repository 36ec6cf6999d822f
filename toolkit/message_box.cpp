#include "message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

namespace toolkit {

namespace {

/// A message box whose frame, as the player sees it, sits in the middle of the screen.
///
/// The frame is the window manager's, known only once it has framed the box. Before that the
/// box is placed by a guess, so that it appears in the right place when the guess is right,
/// and corrected at its first paint when it is not.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(const QString &text, QWidget *owner)
        : QMessageBox(
            QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, owner),
          owner_(owner)
    {
        setTextFormat(Qt::PlainText);
        setDefaultButton(QMessageBox::Ok);
        setEscapeButton(QMessageBox::Ok);
        setWindowModality(Qt::ApplicationModal);
        // Sized to its text now, so that it can be placed before the window system sees it.
        adjustSize();
        requested_ = centredCorner(expectedFrame()) + placementError;
        move(requested_);
    }

protected:
    bool event(QEvent *event) override
    {
        if (!framed_ && windowHandle() && windowHandle()->isExposed()) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint:
            case QEvent::UpdateRequest:
            case QEvent::WindowActivate:
                framed_ = true;
                learnFrame(windowHandle()->frameMargins());
                correctPlace(lastFrame);
                break;
            default:
                break;
            }
        }
        return QMessageBox::event(event);
    }

private:
    /// The frame of the box shown last, or else the owner's: the same window manager draws
    /// both. A box cannot be resized, so it gets no resize handle along its bottom edge (as
    /// openbox gives the owner); its bottom edge is guessed as wide as its sides.
    QMargins expectedFrame() const
    {
        if (!lastFrame.isNull())
            return lastFrame;
        const QWindow *ownerWindow = owner_ ? owner_->windowHandle() : nullptr;
        QMargins frame = ownerWindow ? ownerWindow->frameMargins() : QMargins();
        frame.setBottom(frame.left());
        return frame;
    }

    /// Where the frame's top left corner goes for the client area grown by `frame` to be
    /// centred on the screen.
    QPoint centredCorner(const QMargins &frame) const
    {
        const QScreen *where = owner_ ? owner_->screen() : QApplication::primaryScreen();
        const QRect area = where ? where->geometry() : QRect();
        const QSize outer = size().grownBy(frame);
        // Twice the centre, so that odd sizes round the same way on both sides.
        return {(2 * area.x() + area.width() - outer.width()) / 2,
            (2 * area.y() + area.height() - outer.height()) / 2};
    }

    /// What this box's framing tells about the next: its frame, and how far the window
    /// manager put it from where it was asked to (icewm, for one, sets new frames a few pixels
    /// off).
    void learnFrame(const QMargins &frame)
    {
        const QPoint landed = geometry().topLeft() - QPoint(frame.left(), frame.top());
        placementError = requested_ - landed;
        lastFrame = frame;
    }

    /// Moves the client area, not the frame, once the frame is known: window managers differ
    /// in where they put a new window's frame, but all keep a framed window's client area
    /// where it is asked to be.
    void correctPlace(const QMargins &frame)
    {
        const QPoint client = centredCorner(frame) + QPoint(frame.left(), frame.top());
        if (geometry().topLeft() != client)
            setGeometry(QRect(client, size()));
    }

    static inline QMargins lastFrame;
    static inline QPoint placementError;

    QWidget *owner_;
    QPoint requested_;
    bool framed_ = false;
};

} // namespace

void showMessage(const QString &text, QWidget *owner)
{
    CentredMessageBox box(text, owner);
    box.exec();
}

} // namespace toolkit
