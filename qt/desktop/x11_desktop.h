#pragma once

#include "window_frames.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace toolkit {

/// The X server's side of the desktop, asked directly: whether the window manager announces
/// its frames (_NET_FRAME_EXTENTS), the frame of each window as announced or as the window tree
/// shows it, the window manager's name, and the settings the desktop publishes (XSETTINGS).
/// Reports each watched window's mapping and announced frames from the event stream, and
/// keeps Qt's idea of where a watched window is the X server's (correctPlace). Holds a window
/// back from a compositing window manager until it is placed, by the desktop conventions' frame
/// synchronisation (holdUntilPlaced).
class X11Desktop : public QObject, public WindowFrames, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    /// The application's, or null where Qt does not run on X11. Made on the first call for
    /// each application object, as its child: it asks through that application's connection
    /// and goes with it, and an application made later gets one of its own.
    static X11Desktop *instance();

    ~X11Desktop() override;
    X11Desktop(const X11Desktop &) = delete;
    X11Desktop &operator=(const X11Desktop &) = delete;

    [[nodiscard]] bool announcesFrames() const override;
    void requestFrame(QWidget &window) override;
    [[nodiscard]] std::optional<QMargins> awaitAnnouncement(
        QWindow &window, std::chrono::milliseconds bound) const override;
    [[nodiscard]] std::optional<QMargins> frameOf(
        QWindow &window, PlacementRule::FrameSource source) const override;
    [[nodiscard]] std::optional<QRect> frameWindowOf(QWindow &window) const override;
    void holdUntilPlaced(QWindow &window) override;
    void showPlaced(QWindow &window) override;
    void watch(QWindow &window, FramingSteps steps) override;
    void unwatch(QWindow &window) override;

    [[nodiscard]] QString windowManagerName() const;
    /// The XSETTINGS data of the screen (the _XSETTINGS_SETTINGS property of the settings
    /// manager), or empty where no settings manager runs.
    [[nodiscard]] QByteArray settings() const;
    /// How many window manager's notices have had their place asked of the X server so far:
    /// the round trips the correction costs, told apart from whatever else Qt asks meanwhile.
    [[nodiscard]] unsigned placesAsked() const { return placesAsked_; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    /// The atoms the desktop is asked about, each interned once.
    enum class Atom : std::uint8_t {
        FrameExtents,
        Supported,
        SupportingWmCheck,
        WmName,
        Utf8String,
        SettingsSelection,
        Settings,
        SyncRequestCounter,
        FrameDrawn,
        FrameTimings,
        RequestFrameExtents, // the last: atomCount counts up to it
    };
    static constexpr std::size_t atomCount
        = static_cast<std::size_t>(Atom::RequestFrameExtents) + 1;

    struct FreeReply {
        void operator()(void *reply) const;
    };
    using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

    X11Desktop(xcb_connection_t *connection, int screen, QObject *application);

    /// `atom`'s name on the X server; the settings' selection is the screen's own.
    static std::string atomName(Atom atom, int screen);
    [[nodiscard]] xcb_atom_t atom(Atom name) const
    {
        return atoms_.at(static_cast<std::size_t>(name));
    }

    /// The X server's reply to a request, or null where it answered with an error. A window
    /// that is gone (a frame the window manager took down, say) answers so; the error is taken
    /// here, so that Qt does not report it as a fault of the program's own.
    template <typename Reply, typename Cookie>
    std::unique_ptr<Reply, FreeReply> answer(
        Reply *(*read)(xcb_connection_t *, Cookie, xcb_generic_error_t **), Cookie cookie) const
    {
        xcb_generic_error_t *error = nullptr;
        std::unique_ptr<Reply, FreeReply> reply(read(connection_, cookie, &error));
        FreeReply()(error);
        return reply;
    }

    [[nodiscard]] PropertyReply property(
        xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::uint32_t length) const;
    [[nodiscard]] xcb_window_t supportingWindow() const;
    /// Whether the window manager that runs says it supports `feature` (_NET_SUPPORTED).
    [[nodiscard]] bool supports(xcb_atom_t feature) const;
    [[nodiscard]] std::optional<QMargins> announcedFrame(xcb_window_t window) const;
    [[nodiscard]] std::optional<QMargins> drawnFrame(xcb_window_t window) const;
    /// The window that the window manager reparented `window` into: the top of its ancestors
    /// below the root; `window` itself where the manager does not reparent it; none where it
    /// is gone.
    [[nodiscard]] std::optional<xcb_window_t> frameWindow(xcb_window_t window) const;
    /// Sets the place in a window manager's notice of where a window is to the X server's.
    void correctPlace(xcb_configure_notify_event_t &notice) const;
    /// Tells the watcher of `window`, if any, of `step`.
    void report(xcb_window_t window, PlacementRule::Framing step) const;

    xcb_connection_t *connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, atomCount> atoms_{};
    struct Watched {
        QWindow *window = nullptr;
        FramingSteps steps;
    };
    std::unordered_map<xcb_window_t, Watched> watched_;
    /// A window held back (holdUntilPlaced): the counter by which the compositor is told that
    /// its first picture is complete, and the one Qt keeps for the window manager's requests.
    struct Held {
        QWindow *window = nullptr;
        std::uint32_t counter = 0;
        std::uint32_t qtCounter = 0;
        bool shown = false;
    };
    std::unordered_map<xcb_window_t, Held> held_;
    mutable unsigned placesAsked_ = 0;
};

} // namespace toolkit
