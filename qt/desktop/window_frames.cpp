/*
 * Chooses where window frames are read from: the X11 adapter if it has an instance, otherwise a
 * fallback that relies on Qt alone. The fallback filters the events of watched windows and reports
 * an expose as the Mapped step. The receiver of that step can then read the frame through
 * frameOf().
 */
#include "window_frames.h"

#if PELMARO_X11
#include "x11_desktop.h"
#endif

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <unordered_map>
#include <utility>

namespace toolkit {

namespace {

/// Frames as Qt knows them, where the window system is not asked directly: Qt's frame margins,
/// known once a window is shown. No announcements.
class QtFrames : public WindowFrames, public QObject {
public:
    [[nodiscard]] bool announcesFrames() const override { return false; }
    void requestFrame(QWidget & /*window*/) override { }
    [[nodiscard]] std::optional<QMargins> awaitAnnouncement(
        QWindow & /*window*/, std::chrono::milliseconds /*bound*/) const override
    {
        return std::nullopt;
    }

    [[nodiscard]] std::optional<QMargins> frameOf(
        QWindow &window, PlacementRule::FrameSource source) const override
    {
        // With no announcements, PlacementRule::framing() answers Mapped with WindowTree, so Qt's
        // margins are given under that source alone.
        if (source != PlacementRule::FrameSource::WindowTree)
            return std::nullopt;
        const QMargins frame = window.frameMargins();
        // Qt's margins are in the window's pixels, the result in the screen's: a top margin of 30
        // at a ratio of 1.5 gives 45.
        const qreal ratio = window.devicePixelRatio();
        const auto scaled = [ratio](int value) { return qRound(value * ratio); };
        return QMargins(scaled(frame.left()), scaled(frame.top()), scaled(frame.right()),
            scaled(frame.bottom()));
    }

    void watch(QWindow &window, FramingSteps steps) override
    {
        watched_[&window] = std::move(steps);
        window.installEventFilter(this);
        // The address serves only as a key here; a stale entry could pass its steps to a later
        // window at the same address.
        QObject::connect(
            &window, &QObject::destroyed, this, [this, gone = &window] { watched_.erase(gone); });
    }

    void unwatch(QWindow &window) override
    {
        watched_.erase(&window);
        window.removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = static_cast<QWindow *>(watched);
            const auto found = watched_.find(window);
            // An expose event also comes when a window stops being exposed, which must not count
            // as mapped.
            if (found != watched_.end() && window->isExposed())
                found->second(PlacementRule::Framing::Mapped);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::unordered_map<QWindow *, FramingSteps> watched_;
};

} // namespace

WindowFrames &windowFrames()
{
#if PELMARO_X11
    if (X11Desktop *x11 = X11Desktop::instance())
        return *x11;
#endif
    static QtFrames qt;
    return qt;
}

} // namespace toolkit
