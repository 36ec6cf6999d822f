#include "window_system.h"

#if PELMARO_X11
#include "x11_desktop.h"
#endif

#include <QEvent>
#include <QObject>
#include <QWindow>

#include <unordered_map>

namespace toolkit {

namespace {

/// Frames as Qt knows them, where the window system is not asked directly: Qt's frame margins,
/// known once a window is shown. No announcements.
class QtFrames : public WindowFrames, public QObject {
public:
    [[nodiscard]] bool announcesFrames() const override { return false; }
    void requestFrame(QWidget & /*window*/) override { }

    [[nodiscard]] std::optional<QMargins> frameOf(
        QWindow &window, PlacementRule::FrameSource source) const override
    {
        if (source != PlacementRule::FrameSource::WindowTree)
            return std::nullopt;
        const QMargins frame = window.frameMargins();
        const qreal ratio = window.devicePixelRatio();
        const auto scaled = [ratio](int value) { return qRound(value * ratio); };
        return QMargins(scaled(frame.left()), scaled(frame.top()), scaled(frame.right()),
            scaled(frame.bottom()));
    }

    void watch(QWindow &window, Watcher &watcher) override
    {
        watched_[&window] = &watcher;
        window.installEventFilter(this);
    }

    void unwatch(Watcher &watcher) override
    {
        // A window that is gone has taken its event filters with it.
        std::erase_if(watched_, [&watcher](const auto &entry) { return entry.second == &watcher; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = static_cast<QWindow *>(watched);
            const auto found = watched_.find(window);
            if (found == watched_.end())
                window->removeEventFilter(this);
            else if (window->isExposed())
                found->second->framing(PlacementRule::Framing::Mapped);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::unordered_map<QWindow *, Watcher *> watched_;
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
