#pragma once

#include "placement_rule.h"

#include <QMargins>
#include <QString>

#include <optional>

class QWidget;
class QWindow;

namespace toolkit {

/// What the window system tells of the frames that the window manager draws around top-level
/// windows. Where the program runs on X11 (and is built with the X11 adapter), the X server
/// is asked itself; elsewhere Qt's own frame margins serve, known once a window is shown.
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

    /// The application's.
    static WindowFrames &instance();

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

/// The name the X11 window manager goes by ("Openbox", "Mutter", "KWin", …), or empty where
/// there is none or the platform is not X11.
QString windowManagerName();

/// The interface font that the desktop publishes to X11 programs (XSETTINGS' Gtk/FontName,
/// such as "Cantarell 11"), or empty where it publishes none.
QString desktopFontName();

} // namespace toolkit
