#include "placement.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace toolkit {

namespace {

class FramedPlacement;

/// What the X11 window manager says of frames: whether it announces them at all, the frame it
/// gave each window (_NET_FRAME_EXTENTS), and when it does. One for the application, made when
/// the first window is placed on X11.
class X11Frames : public QAbstractNativeEventFilter {
public:
    /// The application's, or null where the platform is not X11.
    static X11Frames *instance()
    {
        static const std::unique_ptr<X11Frames> frames = [] {
            auto *x11
                = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
            std::unique_ptr<X11Frames> made;
            if (x11 && x11->connection()) {
                made.reset(new X11Frames(x11->connection()));
                QCoreApplication::instance()->installNativeEventFilter(made.get());
            }
            return made;
        }();
        return frames.get();
    }

    X11Frames(const X11Frames &) = delete;
    X11Frames &operator=(const X11Frames &) = delete;
    ~X11Frames() override = default;

    /// The frame the window manager says it gave `window`, in the window's own pixels; none
    /// while it has said nothing.
    std::optional<QMargins> frameOf(xcb_window_t window) const
    {
        const std::optional<std::array<std::uint32_t, 4>> extents = cardinals(window);
        if (!extents)
            return std::nullopt;
        // _NET_FRAME_EXTENTS is left, right, top, bottom.
        const auto &[left, right, top, bottom] = *extents;
        return QMargins(toInt(left), toInt(top), toInt(right), toInt(bottom));
    }

    /// Whether a window manager runs that announces the frames it gives; without one, a
    /// window's frame is never known, and no placement waits for it.
    bool announcesFrames() const
    {
        if (supportingWindow() == XCB_WINDOW_NONE)
            return false;
        const auto reply = property(root_, atoms_.supported, XCB_ATOM_ATOM, 1024);
        if (!reply || reply->format != 32)
            return false;
        const std::span supported(
            static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))
                / sizeof(xcb_atom_t));
        return std::find(supported.begin(), supported.end(), atoms_.frameExtents)
            != supported.end();
    }

    QString windowManagerName() const
    {
        const xcb_window_t check = supportingWindow();
        if (check == XCB_WINDOW_NONE)
            return {};
        const auto reply = property(check, atoms_.wmName, atoms_.utf8String, 256);
        if (!reply || reply->format != 8)
            return {};
        return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
            xcb_get_property_value_length(reply.get()));
    }

    /// Tells `placement` when the window manager announces `window`'s frame.
    void watch(xcb_window_t window, FramedPlacement *placement) { watched_[window] = placement; }
    void unwatch(xcb_window_t window) { watched_.erase(window); }

    /// The frame the window manager gave the last window of this kind (dialog or not) whose
    /// frame it announced, or else that of any other window: the best estimate for the next.
    std::optional<QMargins> lastFrame(bool dialog) const
    {
        const auto &same = dialog ? lastDialogFrame_ : lastWindowFrame_;
        return same ? same : (dialog ? lastWindowFrame_ : lastDialogFrame_);
    }
    void rememberFrame(bool dialog, const QMargins &frame)
    {
        (dialog ? lastDialogFrame_ : lastWindowFrame_) = frame;
    }

    bool nativeEventFilter(
        const QByteArray &eventType, void *message, qintptr * /*result*/) override;

private:
    struct Atoms {
        xcb_atom_t frameExtents = XCB_ATOM_NONE;
        xcb_atom_t supported = XCB_ATOM_NONE;
        xcb_atom_t supportingWmCheck = XCB_ATOM_NONE;
        xcb_atom_t wmName = XCB_ATOM_NONE;
        xcb_atom_t utf8String = XCB_ATOM_NONE;
    };

    struct FreeReply {
        void operator()(void *reply) const { std::free(reply); } // NOLINT(*-no-malloc)
    };
    using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, FreeReply>;

    explicit X11Frames(xcb_connection_t *connection)
        : connection_(connection),
          root_(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root)
    {
        // Asked for together: one round trip to the X server rather than five.
        constexpr std::array names{"_NET_FRAME_EXTENTS", "_NET_SUPPORTED",
            "_NET_SUPPORTING_WM_CHECK", "_NET_WM_NAME", "UTF8_STRING"};
        std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            cookies.at(i) = xcb_intern_atom(
                connection_, 0, static_cast<std::uint16_t>(std::strlen(names.at(i))), names.at(i));
        }
        std::array<xcb_atom_t, names.size()> atoms{};
        for (std::size_t i = 0; i < names.size(); ++i) {
            std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
                xcb_intern_atom_reply(connection_, cookies.at(i), nullptr));
            atoms.at(i) = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        atoms_ = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4]};
    }

    static int toInt(std::uint32_t value)
    {
        return static_cast<int>(std::min<std::uint32_t>(value, 1U << 16U));
    }

    PropertyReply property(
        xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::uint32_t length) const
    {
        const xcb_get_property_cookie_t cookie
            = xcb_get_property(connection_, 0, window, name, type, 0, length);
        return PropertyReply(xcb_get_property_reply(connection_, cookie, nullptr));
    }

    std::optional<std::array<std::uint32_t, 4>> cardinals(xcb_window_t window) const
    {
        const auto reply = property(window, atoms_.frameExtents, XCB_ATOM_CARDINAL, 4);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
            return std::nullopt;
        std::array<std::uint32_t, 4> values{};
        std::memcpy(values.data(), xcb_get_property_value(reply.get()), sizeof values);
        return values;
    }

    /// The window manager's check window: there while a window manager that follows the
    /// desktop conventions (EWMH) runs.
    xcb_window_t supportingWindow() const
    {
        const auto reply = property(root_, atoms_.supportingWmCheck, XCB_ATOM_WINDOW, 1);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4)
            return XCB_WINDOW_NONE;
        xcb_window_t window = XCB_WINDOW_NONE;
        std::memcpy(&window, xcb_get_property_value(reply.get()), sizeof window);
        return window;
    }

    xcb_connection_t *connection_;
    xcb_window_t root_;
    Atoms atoms_;
    std::unordered_map<xcb_window_t, FramedPlacement *> watched_;
    std::optional<QMargins> lastWindowFrame_;
    std::optional<QMargins> lastDialogFrame_;
};

/// Places one window: by the estimate when it is first shown, by its real frame once that is
/// announced. A child of the window, so it goes with it.
class FramedPlacement : public QObject {
public:
    FramedPlacement(QWidget &window, Placement placement)
        : QObject(&window), window_(window), placement_(std::move(placement))
    {
        window_.installEventFilter(this);
        placeSoon_.setSingleShot(true);
        placeSoon_.setInterval(0);
        connect(&placeSoon_, &QTimer::timeout, this, &FramedPlacement::placeByAnnouncedFrame);
    }

    FramedPlacement(const FramedPlacement &) = delete;
    FramedPlacement &operator=(const FramedPlacement &) = delete;

    ~FramedPlacement() override { stopWatching(); }

    /// The window manager has announced (or changed) the window's frame.
    void frameAnnounced()
    {
        // Acted on once the window system's events before this one have reached the window,
        // so that its geometry is the one the window manager gave it.
        placeSoon_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            placeByEstimate();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool isDialog() const { return window_.windowType() == Qt::Dialog; }

    /// The frame in the window's own pixels: the window manager counts in the screen's.
    QMargins fromScreenPixels(const QMargins &frame) const
    {
        const qreal ratio = window_.devicePixelRatioF();
        const auto scaled
            = [ratio](int value) { return static_cast<int>(std::lround(value / ratio)); };
        return {scaled(frame.left()), scaled(frame.top()), scaled(frame.right()),
            scaled(frame.bottom())};
    }

    void placeByEstimate()
    {
        X11Frames *frames = X11Frames::instance();
        if (!frames) {
            const QWindow *handle = window_.windowHandle();
            const QRect place = placement_(handle ? handle->frameMargins() : QMargins());
            // On Wayland the compositor places every window; only the size is the program's.
            if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
                window_.resize(place.size());
            else
                window_.setGeometry(place);
            return;
        }
        if (!frames->announcesFrames()) {
            // The frame will never be known: the estimate is final.
            window_.setGeometry(placement_(QMargins()));
            return;
        }
        xid_ = static_cast<xcb_window_t>(window_.winId());
        frames->watch(xid_, this);
        if (const std::optional<QMargins> estimate = frames->lastFrame(isDialog())) {
            window_.setGeometry(placement_(*estimate));
        } else {
            // Nothing framed yet: the frame's corner goes where the frame is meant to be,
            // which window managers honour, and the size waits for the frame.
            const QRect place = placement_(QMargins());
            window_.move(place.topLeft());
            window_.resize(place.size());
        }
        // Already announced, as some window managers do for a window they have framed before.
        if (frames->frameOf(xid_))
            frameAnnounced();
    }

    void placeByAnnouncedFrame()
    {
        X11Frames *frames = X11Frames::instance();
        if (!frames || placed_ || xid_ == XCB_WINDOW_NONE)
            return;
        const std::optional<QMargins> announced = frames->frameOf(xid_);
        if (!announced)
            return;
        placed_ = true;
        stopWatching();
        const QMargins frame = fromScreenPixels(*announced);
        frames->rememberFrame(isDialog(), frame);
        const QRect target = placement_(frame);
        if (window_.geometry() != target)
            window_.setGeometry(target);
    }

    void stopWatching() const
    {
        if (xid_ == XCB_WINDOW_NONE)
            return;
        if (X11Frames *frames = X11Frames::instance())
            frames->unwatch(xid_);
    }

    QWidget &window_;
    Placement placement_;
    xcb_window_t xid_ = XCB_WINDOW_NONE;
    QTimer placeSoon_;
    bool shown_ = false;
    bool placed_ = false;
};

bool X11Frames::nativeEventFilter(const QByteArray &eventType, void *message, qintptr * /*result*/)
{
    if (eventType != "xcb_generic_event_t" || watched_.empty())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    constexpr std::uint8_t sentByAnotherClient = 0x80;
    if ((event->response_type & ~sentByAnotherClient) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
    if (change->atom != atoms_.frameExtents || change->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    if (const auto found = watched_.find(change->window); found != watched_.end())
        found->second->frameAnnounced();
    return false;
}

} // namespace

void placeByFrame(QWidget &window, Placement placement)
{
    new FramedPlacement(window, std::move(placement));
}

QString windowManagerName()
{
    const X11Frames *frames = X11Frames::instance();
    return frames ? frames->windowManagerName() : QString();
}

} // namespace toolkit
