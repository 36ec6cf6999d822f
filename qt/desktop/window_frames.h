#pragma once

#include "placement_rule.h"

#include <QMargins>
#include <QRect>

#include <chrono>
#include <functional>
#include <optional>

class QWidget;
class QWindow;

namespace toolkit {

/// What the window system tells of the frames that the window manager draws around top-level
/// windows, for the placement (placement.h) to go by.
class WindowFrames {
public:
    /// Told of the steps of a watched window's framing.
    using FramingSteps = std::function<void(PlacementRule::Framing step)>;

    WindowFrames() = default;
    virtual ~WindowFrames() = default;
    WindowFrames(const WindowFrames &) = delete;
    WindowFrames &operator=(const WindowFrames &) = delete;

    /// Whether the window manager announces the frames it draws.
    [[nodiscard]] virtual bool announcesFrames() const = 0;
    /// Asks the window manager, where it takes such a request, to announce the frame it will
    /// give `window` before the window is shown. Makes the window's native window, if it has
    /// none yet.
    virtual void requestFrame(QWidget &window) = 0;
    /// The frame the window manager announces for `window`, waiting up to `bound` for it to be
    /// announced; none where it is not by then. Blocks: for a window not yet shown, whose
    /// frame was asked for (requestFrame).
    [[nodiscard]] virtual std::optional<QMargins> awaitAnnouncement(
        QWindow &window, std::chrono::milliseconds bound) const = 0;
    /// `window`'s frame from `source`, in the screen's pixels; none where `source` tells none.
    [[nodiscard]] virtual std::optional<QMargins> frameOf(
        QWindow &window, PlacementRule::FrameSource source) const = 0;
    /// Where the window manager's frame window around `window` is on the screen, border
    /// included, in the screen's pixels, as the window system holds it now; none where it does
    /// not tell.
    [[nodiscard]] virtual std::optional<QRect> frameWindowOf(QWindow & /*window*/) const
    {
        return std::nullopt;
    }
    /// Asks the compositor, where it takes such a request, to show nothing of `window` until
    /// showPlaced(window): the window is mapped, framed and placed by its frame meanwhile, so
    /// that the player never sees it at the place or size it had before its frame was known.
    /// Call before the window is first shown.
    virtual void holdUntilPlaced(QWindow & /*window*/) { }
    /// Lets the compositor show `window`, as it is now. Does nothing for a window not held.
    virtual void showPlaced(QWindow & /*window*/) { }
    /// Tells `steps` of `window`'s framing until unwatch(window) or the window's end.
    virtual void watch(QWindow &window, FramingSteps steps) = 0;
    virtual void unwatch(QWindow &window) = 0;
};

/// The frames of the window system the application runs on. Where it runs on X11 (and is
/// built with the X11 adapter), the X server is asked itself; elsewhere Qt's own frame margins
/// serve, known once a window is shown.
WindowFrames &windowFrames();

} // namespace toolkit
