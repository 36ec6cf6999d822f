#include "x11_desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/sync.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <thread>
#include <utility>

namespace toolkit {

namespace {

/// A count the X server gives, as Qt's geometry counts: never more than any screen holds.
int toInt(std::uint32_t value)
{
    return static_cast<int>(std::min<std::uint32_t>(value, 1U << 16U));
}

} // namespace

void X11Desktop::FreeReply::operator()(void *reply) const
{
    std::free(reply); // NOLINT(*-no-malloc): xcb's replies are malloc'd
}

X11Desktop *X11Desktop::instance()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // Owned by the application, so that no desktop outlives the connection it was made for:
    // its destructor asks nothing of the X server, and Qt closes the connection first.
    if (auto *made = qGuiApp->findChild<X11Desktop *>(QString(), Qt::FindDirectChildrenOnly))
        return made;
    // The screen the display's name chooses, as Qt's own connection does.
    char *host = nullptr;
    int display = 0;
    int screen = 0;
    if (!xcb_parse_display(nullptr, &host, &display, &screen))
        screen = 0;
    std::free(host); // NOLINT(*-no-malloc): xcb allocates it with malloc
    auto *made = new X11Desktop(x11->connection(), screen, qGuiApp);
    QCoreApplication::instance()->installNativeEventFilter(made);
    return made;
}

X11Desktop::X11Desktop(xcb_connection_t *connection, int screen, QObject *application)
    : QObject(application), connection_(connection)
{
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;

    // Asked for together: one round trip to the X server rather than one for each.
    std::array<xcb_intern_atom_cookie_t, atomCount> cookies{};
    for (std::size_t i = 0; i < atomCount; ++i) {
        const std::string name = atomName(static_cast<Atom>(i), screen);
        cookies.at(i) = xcb_intern_atom(
            connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str());
    }
    for (std::size_t i = 0; i < atomCount; ++i) {
        std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
            xcb_intern_atom_reply(connection_, cookies.at(i), nullptr));
        atoms_.at(i) = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
}

std::string X11Desktop::atomName(Atom atom, int screen)
{
    switch (atom) {
    case Atom::FrameExtents:
        return "_NET_FRAME_EXTENTS";
    case Atom::Supported:
        return "_NET_SUPPORTED";
    case Atom::SupportingWmCheck:
        return "_NET_SUPPORTING_WM_CHECK";
    case Atom::WmName:
        return "_NET_WM_NAME";
    case Atom::Utf8String:
        return "UTF8_STRING";
    case Atom::SettingsSelection:
        return "_XSETTINGS_S" + std::to_string(screen);
    case Atom::Settings:
        return "_XSETTINGS_SETTINGS";
    case Atom::SyncRequestCounter:
        return "_NET_WM_SYNC_REQUEST_COUNTER";
    case Atom::FrameDrawn:
        return "_NET_WM_FRAME_DRAWN";
    case Atom::FrameTimings:
        return "_NET_WM_FRAME_TIMINGS";
    case Atom::RequestFrameExtents:
        return "_NET_REQUEST_FRAME_EXTENTS";
    }
    return {};
}

X11Desktop::~X11Desktop() = default;

X11Desktop::PropertyReply X11Desktop::property(
    xcb_window_t window, xcb_atom_t name, xcb_atom_t type, std::uint32_t length) const
{
    return answer(
        xcb_get_property_reply, xcb_get_property(connection_, 0, window, name, type, 0, length));
}

xcb_window_t X11Desktop::supportingWindow() const
{
    const auto windowIn = [this](xcb_window_t holder) {
        const auto reply = property(holder, atom(Atom::SupportingWmCheck), XCB_ATOM_WINDOW, 1);
        xcb_window_t window = XCB_WINDOW_NONE;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4)
            std::memcpy(&window, xcb_get_property_value(reply.get()), sizeof window);
        return window;
    };
    // A window manager that ended without clearing the root's property leaves it naming a
    // window that is gone, or reused by another program: only a check window that names
    // itself belongs to a window manager that runs.
    const xcb_window_t check = windowIn(root_);
    if (check == XCB_WINDOW_NONE || windowIn(check) != check)
        return XCB_WINDOW_NONE;
    return check;
}

bool X11Desktop::supports(xcb_atom_t feature) const
{
    // Asked for before the window manager's check window, so that both come in one round
    // trip; the list counts only if that window manager runs.
    const xcb_get_property_cookie_t listed
        = xcb_get_property(connection_, 0, root_, atom(Atom::Supported), XCB_ATOM_ATOM, 0, 1024);
    const bool running = supportingWindow() != XCB_WINDOW_NONE;
    const PropertyReply reply = answer(xcb_get_property_reply, listed);
    if (!running || !reply || reply->format != 32)
        return false;
    const std::span supported(static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get())),
        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / sizeof(xcb_atom_t));
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

bool X11Desktop::announcesFrames() const
{
    return supports(atom(Atom::FrameExtents));
}

void X11Desktop::requestFrame(QWidget &window)
{
    // Sent without asking first whether the window manager answers such requests: one that
    // does not ignores it, and asking would keep the window waiting on the X server.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = static_cast<xcb_window_t>(window.winId());
    request.type = atom(Atom::RequestFrameExtents);
    // As the desktop conventions ask: to the root window, for the window manager.
    xcb_send_event(connection_, 0, root_,
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char *>(&request)); // NOLINT(*-reinterpret-cast): xcb's own way
    xcb_flush(connection_);
}

QString X11Desktop::windowManagerName() const
{
    const xcb_window_t check = supportingWindow();
    if (check == XCB_WINDOW_NONE)
        return {};
    const auto reply = property(check, atom(Atom::WmName), atom(Atom::Utf8String), 256);
    if (!reply || reply->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
}

std::optional<QMargins> X11Desktop::announcedFrame(xcb_window_t window) const
{
    const auto reply = property(window, atom(Atom::FrameExtents), XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    std::array<std::uint32_t, 4> extents{};
    std::memcpy(extents.data(), xcb_get_property_value(reply.get()), sizeof extents);
    // _NET_FRAME_EXTENTS is left, right, top, bottom.
    const auto &[left, right, top, bottom] = extents;
    return QMargins(toInt(left), toInt(top), toInt(right), toInt(bottom));
}

std::optional<xcb_window_t> X11Desktop::frameWindow(xcb_window_t window) const
{
    xcb_window_t frame = window;
    for (;;) {
        const auto tree = answer(xcb_query_tree_reply, xcb_query_tree(connection_, frame));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            return frame;
        frame = tree->parent;
    }
}

std::optional<QMargins> X11Desktop::drawnFrame(xcb_window_t window) const
{
    // The frame is the window that the window manager reparented the client into. A manager
    // that does not reparent frames a window by its border alone, and then the window is its
    // own frame.
    const std::optional<xcb_window_t> found = frameWindow(window);
    if (!found)
        return std::nullopt;
    const xcb_window_t frame = *found;
    const auto client = answer(xcb_get_geometry_reply, xcb_get_geometry(connection_, window));
    const auto outer = answer(xcb_get_geometry_reply, xcb_get_geometry(connection_, frame));
    const auto offset = answer(xcb_translate_coordinates_reply,
        xcb_translate_coordinates(connection_, window, frame, 0, 0));
    if (!client || !outer || !offset)
        return std::nullopt;
    // The offset is from the inside of the frame's own border to the inside of the client's.
    const int border = outer->border_width;
    const int left = (frame == window ? 0 : offset->dst_x) + border;
    const int top = (frame == window ? 0 : offset->dst_y) + border;
    const int right = outer->width + 2 * border - left - client->width;
    const int bottom = outer->height + 2 * border - top - client->height;
    return QMargins(left, top, right, bottom);
}

std::optional<QMargins> X11Desktop::awaitAnnouncement(
    QWindow &window, std::chrono::milliseconds bound) const
{
    // The X server is asked again and again: the window manager's notice of the announcement
    // comes through Qt's event queue, which is not read while the window waits to be shown.
    constexpr std::chrono::milliseconds pause{2};
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (std::optional<QMargins> frame = announcedFrame(id))
            return frame;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(pause);
    }
}

std::optional<QMargins> X11Desktop::frameOf(
    QWindow &window, PlacementRule::FrameSource source) const
{
    const auto id = static_cast<xcb_window_t>(window.winId());
    switch (source) {
    case PlacementRule::FrameSource::Announcement:
        return announcedFrame(id);
    case PlacementRule::FrameSource::WindowTree:
        return drawnFrame(id);
    case PlacementRule::FrameSource::None:
        break;
    }
    return std::nullopt;
}

std::optional<QRect> X11Desktop::frameWindowOf(QWindow &window) const
{
    const std::optional<xcb_window_t> frame
        = frameWindow(static_cast<xcb_window_t>(window.winId()));
    if (!frame)
        return std::nullopt;
    // A child of the root: its place is on the screen already.
    const auto outer = answer(xcb_get_geometry_reply, xcb_get_geometry(connection_, *frame));
    if (!outer)
        return std::nullopt;
    const int border = 2 * outer->border_width;
    return QRect(outer->x, outer->y, outer->width + border, outer->height + border);
}

void X11Desktop::holdUntilPlaced(QWindow &window)
{
    // The desktop conventions' frame synchronisation: a window that lists a second ("extended")
    // counter beside the one for the window manager's requests is not shown by a compositing
    // window manager while that counter is odd, as the window is drawing a picture then (mutter
    // frames a window only once it maps it, and shows it as soon as its frame is drawn, at
    // the size it was mapped at). Qt lists only its own counter; with none listed, or other
    // than that, the window is left as it is.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (held_.contains(id))
        return;
    const xcb_query_extension_reply_t *sync = xcb_get_extension_data(connection_, &xcb_sync_id);
    const auto listed = property(id, atom(Atom::SyncRequestCounter), XCB_ATOM_CARDINAL, 2);
    if (!sync || !sync->present || !listed || listed->format != 32
        || xcb_get_property_value_length(listed.get()) != 4)
        return;
    Held held{&window};
    std::memcpy(&held.qtCounter, xcb_get_property_value(listed.get()), sizeof held.qtCounter);
    held.counter = xcb_generate_id(connection_);
    xcb_sync_create_counter(connection_, held.counter, xcb_sync_int64_t{0, 1});
    const std::array counters{held.qtCounter, held.counter};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, id, atom(Atom::SyncRequestCounter),
        XCB_ATOM_CARDINAL, 32, counters.size(), counters.data());
    xcb_flush(connection_);
    held_[id] = held;
    // The counter goes with the window: the X server may give its number to another window.
    connect(&window, &QObject::destroyed, this, [this, &window] {
        std::erase_if(held_, [this, &window](const auto &entry) {
            if (entry.second.window != &window)
                return false;
            xcb_sync_destroy_counter(connection_, entry.second.counter);
            return true;
        });
    });
}

void X11Desktop::showPlaced(QWindow &window)
{
    const auto found = held_.find(static_cast<xcb_window_t>(window.winId()));
    if (found == held_.end() || found->second.shown)
        return;
    Held &held = found->second;
    held.shown = true;
    // Even: the picture is complete, and the compositor shows the window as it is now (the
    // requests that placed it went before, on this connection). Then Qt's counter alone again,
    // which Qt keeps up for the window manager's requests as the player resizes the window:
    // the second counter would be waited on for each, and nothing keeps it up.
    xcb_sync_set_counter(connection_, held.counter, xcb_sync_int64_t{0, 2});
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, found->first,
        atom(Atom::SyncRequestCounter), XCB_ATOM_CARDINAL, 32, 1, &held.qtCounter);
    xcb_flush(connection_);
}

void X11Desktop::watch(QWindow &window, FramingSteps steps)
{
    watched_[static_cast<xcb_window_t>(window.winId())] = Watched{&window, std::move(steps)};
    // The X server may give a window's number to another once the window is gone.
    connect(&window, &QObject::destroyed, this, [this, &window] { unwatch(window); });
}

void X11Desktop::unwatch(QWindow &window)
{
    std::erase_if(
        watched_, [&window](const auto &entry) { return entry.second.window == &window; });
}

QByteArray X11Desktop::settings() const
{
    const auto owner = answer(xcb_get_selection_owner_reply,
        xcb_get_selection_owner(connection_, atom(Atom::SettingsSelection)));
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return {};
    // Read whole: a desktop's settings are a few kilobytes.
    constexpr std::uint32_t words = 64 * 1024;
    const auto reply = property(owner->owner, atom(Atom::Settings), atom(Atom::Settings), words);
    if (!reply || reply->format != 8)
        return {};
    return {static_cast<const char *>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get())};
}

void X11Desktop::correctPlace(xcb_configure_notify_event_t &notice) const
{
    // Qt takes a window manager's notice of where it put a top-level window at its word (the
    // desktop conventions have it tell so whenever it moves the frame); icewm, framing a
    // window, tells where it puts the frame first, then moves the frame by its title bar's
    // height and tells nothing. So the place is the X server's, as Qt reads it for the X
    // server's own notices. Each costs a round trip to the X server: it is asked only while
    // the placement goes by where Qt says the window is, which is while it watches the window.
    ++placesAsked_;
    const auto place = answer(xcb_translate_coordinates_reply,
        xcb_translate_coordinates(connection_, notice.window, root_, 0, 0));
    if (place && place->same_screen) {
        notice.x = place->dst_x;
        notice.y = place->dst_y;
    }
}

void X11Desktop::report(xcb_window_t window, PlacementRule::Framing step) const
{
    if (const auto found = watched_.find(window); found != watched_.end())
        found->second.steps(step);
}

bool X11Desktop::nativeEventFilter(const QByteArray &eventType, void *message, qintptr * /*result*/)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    constexpr std::uint8_t sentByAnotherClient = 0x80;
    const int type = event->response_type & ~sentByAnotherClient;
    if (type == XCB_CLIENT_MESSAGE) {
        // A window that was held tells the compositor of its pictures no more, yet it may
        // still be told when one was shown: taken here, as Qt would report it as unknown.
        const auto *note = static_cast<const xcb_client_message_event_t *>(message);
        return (note->type == atom(Atom::FrameDrawn) || note->type == atom(Atom::FrameTimings))
            && held_.contains(note->window);
    }
    if (watched_.empty())
        return false;
    switch (type) {
    case XCB_CONFIGURE_NOTIFY: {
        auto *notice = static_cast<xcb_configure_notify_event_t *>(message);
        // The window manager's own notices, of a watched window's place on the screen; the X
        // server's Qt reads right.
        if ((event->response_type & sentByAnotherClient) != 0 && notice->event == notice->window
            && watched_.contains(notice->window))
            correctPlace(*notice);
        break;
    }
    case XCB_MAP_NOTIFY:
        report(static_cast<const xcb_map_notify_event_t *>(message)->window,
            PlacementRule::Framing::Mapped);
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto *change = static_cast<const xcb_property_notify_event_t *>(message);
        if (change->atom == atom(Atom::FrameExtents) && change->state == XCB_PROPERTY_NEW_VALUE)
            report(change->window, PlacementRule::Framing::Announced);
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace toolkit
