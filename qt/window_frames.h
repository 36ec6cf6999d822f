#pragma once

#include "placement_rule.h"

#include <QMargins>

#include <optional>

class QWidget;
class QWindow;

namespace toolkit {

/// What the window system tells of the frames that the window manager draws around top-level
/// windows (the application's answer: windowFrames()).
class WindowFrames {
public:
    /// Told of the steps of a watched window's framing.
    class Watcher {
    public:
        virtual void framing(PlacementRule::Framing step) = 0;

    protected:
        Watcher() = default;
        ~Watcher() = default;
        Watcher(const Watcher &) = default;
        Watcher &operator=(const Watcher &) = default;
    };

    WindowFrames() = default;
    virtual ~WindowFrames() = default;
    WindowFrames(const WindowFrames &) = delete;
    WindowFrames &operator=(const WindowFrames &) = delete;

    /// Whether the window manager announces the frames it draws.
    [[nodiscard]] virtual bool announcesFrames() const = 0;
    /// Asks the window manager, where it takes such a request, to announce the frame it will
    /// give `window` before the window is shown, so that the window can be placed by it from
    /// the start. Makes the window's native window, if it has none yet.
    virtual void requestFrame(QWidget &window) = 0;
    /// `window`'s frame from `source`, in the screen's pixels; none where `source` tells none.
    [[nodiscard]] virtual std::optional<QMargins> frameOf(
        QWindow &window, PlacementRule::FrameSource source) const = 0;
    /// Tells `watcher` of `window`'s framing until unwatch(watcher).
    virtual void watch(QWindow &window, Watcher &watcher) = 0;
    virtual void unwatch(Watcher &watcher) = 0;
};

} // namespace toolkit
