#include "message_box.h"
#include "message_box_helper.h"
#include "placement.h"
#include "window_manager.h"
#include "x11_desktop.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

/// An X server of the test's own, on a display number that the server chooses itself, so that
/// parallel runs never race for one.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        server_.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("640x480x24")});
        if (server_.waitForStarted() && server_.waitForReadyRead(30000))
            name_ = ':' + server_.readLine().trimmed();
    }

    PrivateDisplay(const PrivateDisplay &) = delete;
    PrivateDisplay &operator=(const PrivateDisplay &) = delete;

    ~PrivateDisplay()
    {
        server_.terminate();
        server_.waitForFinished();
    }

    [[nodiscard]] QByteArray name() const { return name_; }

private:
    QProcess server_;
    QByteArray name_;
};

struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie
        = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply); // NOLINT(*-no-malloc): xcb's replies are malloc'd
    return found;
}

/// Says, as a window manager does, that one runs and what its name is: a check window that
/// names itself, named by the root. It runs while `connection` stays open.
void announceWindowManager(xcb_connection_t *connection, const QByteArray &name)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t check = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t supportingCheck = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    for (const xcb_window_t holder : {screen->root, check}) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, holder, supportingCheck,
            XCB_ATOM_WINDOW, 32, 1, &check);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, check, atom(connection, "_NET_WM_NAME"),
        atom(connection, "UTF8_STRING"), 8, static_cast<std::uint32_t>(name.size()),
        name.constData());
    xcb_flush(connection);
}

/// Tells `window`, as a window manager does, that it is at `place`: a synthetic
/// ConfigureNotify, which Qt takes at its word.
void tellPlace(xcb_connection_t *manager, xcb_window_t window, const QRect &place)
{
    xcb_configure_notify_event_t notice{};
    notice.response_type = XCB_CONFIGURE_NOTIFY;
    notice.event = window;
    notice.window = window;
    notice.x = static_cast<std::int16_t>(place.x());
    notice.y = static_cast<std::int16_t>(place.y());
    notice.width = static_cast<std::uint16_t>(place.width());
    notice.height = static_cast<std::uint16_t>(place.height());
    xcb_send_event(manager, 0, window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&notice)); // NOLINT(*-reinterpret-cast): xcb's own way
    xcb_flush(manager);
}

/// Counts the window managers' notices that the application has read. Installed after the
/// desktop's filter, it is called before it; the notice is handled whole, the desktop's part
/// and Qt's, before the event loop next looks at the count.
class Notices : public QAbstractNativeEventFilter {
public:
    Notices() { QCoreApplication::instance()->installNativeEventFilter(this); }
    Notices(const Notices &) = delete;
    Notices &operator=(const Notices &) = delete;
    ~Notices() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(
        const QByteArray & /*type*/, void *message, qintptr * /*result*/) override
    {
        constexpr std::uint8_t sent = 0x80;
        if (static_cast<const xcb_generic_event_t *>(message)->response_type
            == (XCB_CONFIGURE_NOTIFY | sent))
            ++read;
        return false;
    }

    int read = 0;
};

/// A mark in the application's requests to the X server: xcb numbers every request it sends
/// on a connection, a round trip among them. The mark is a request of its own, a no-op.
unsigned requestMark()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return xcb_no_operation(x11->connection()).sequence;
}

/// Waits until the X server has carried out every request sent on `connection` so far.
void roundTrip(xcb_connection_t *connection)
{
    // NOLINTNEXTLINE(*-no-malloc): xcb's replies are malloc'd
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

/// A window manager that answers requests for frames in advance (_NET_REQUEST_FRAME_EXTENTS),
/// as openbox does: a window of fixed size gets no resize handle at its bottom. It frames
/// nothing itself (windows map as they are), and records where each window is as it is mapped
/// and whether it had the answer by then. It runs on a thread of its own, as a window manager
/// runs beside the program, for as long as it lives.
class AnsweringManager {
public:
    static constexpr QMargins resizable{1, 20, 1, 5};
    static constexpr QMargins fixedSize{1, 20, 1, 1};

    struct Mapped {
        QRect place;
        bool answered = false;
    };

    AnsweringManager(const QByteArray &display, std::chrono::milliseconds delay)
        : connection_(xcb_connect(display.constData(), nullptr)), delay_(delay)
    {
        if (xcb_connection_has_error(connection_.get()))
            return;
        xcb_connection_t *wm = connection_.get();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(wm)).data->root;
        announceWindowManager(wm, "Answering");
        requestFrame_ = atom(wm, "_NET_REQUEST_FRAME_EXTENTS");
        frameExtents_ = atom(wm, "_NET_FRAME_EXTENTS");
        const std::array supported{frameExtents_, requestFrame_};
        xcb_change_property(wm, XCB_PROP_MODE_REPLACE, root_, atom(wm, "_NET_SUPPORTED"),
            XCB_ATOM_ATOM, 32, supported.size(), supported.data());
        // The requests come to the root, and so do the notices of windows mapped on it.
        const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(wm, root_, XCB_CW_EVENT_MASK, &events);
        roundTrip(wm);
        thread_ = std::thread([this] { run(); });
    }

    AnsweringManager(const AnsweringManager &) = delete;
    AnsweringManager &operator=(const AnsweringManager &) = delete;

    ~AnsweringManager()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    [[nodiscard]] bool running() const { return thread_.joinable(); }

    [[nodiscard]] bool answered(xcb_window_t window) const
    {
        const std::scoped_lock lock(mutex_);
        return answered_.contains(window);
    }

    [[nodiscard]] std::optional<Mapped> mapped(xcb_window_t window) const
    {
        const std::scoped_lock lock(mutex_);
        const auto found = mapped_.find(window);
        return found == mapped_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    using Clock = std::chrono::steady_clock;

    void run()
    {
        while (!stop_) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection_.get())) {
                handle(*event);
                std::free(event); // NOLINT(*-no-malloc): xcb's events are malloc'd
            }
            answerDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void handle(const xcb_generic_event_t &event)
    {
        constexpr std::uint8_t sent = 0x80;
        switch (event.response_type & ~sent) {
        case XCB_CLIENT_MESSAGE: {
            const auto &message = reinterpret_cast<const xcb_client_message_event_t &>(event);
            if (message.type == requestFrame_)
                due_.emplace_back(Clock::now() + delay_, message.window);
            break;
        }
        // Where each window is, as the X server tells in order: read when the window is
        // mapped, and right even if it is gone by the time its notice is read.
        case XCB_CREATE_NOTIFY: {
            const auto &notice = reinterpret_cast<const xcb_create_notify_event_t &>(event);
            const std::scoped_lock lock(mutex_);
            places_[notice.window] = QRect(notice.x, notice.y, notice.width, notice.height);
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto &notice = reinterpret_cast<const xcb_configure_notify_event_t &>(event);
            const std::scoped_lock lock(mutex_);
            places_[notice.window] = QRect(notice.x, notice.y, notice.width, notice.height);
            break;
        }
        case XCB_MAP_NOTIFY: {
            const auto &notice = reinterpret_cast<const xcb_map_notify_event_t &>(event);
            record(notice.window);
            break;
        }
        default:
            break;
        }
    }

    /// `window` is mapped where it was last made or moved to.
    void record(xcb_window_t window)
    {
        const std::scoped_lock lock(mutex_);
        const auto found = places_.find(window);
        if (found != places_.end())
            mapped_[window] = Mapped{found->second, answered_.contains(window)};
    }

    void answerDue()
    {
        const auto now = Clock::now();
        std::erase_if(due_, [&](const auto &entry) {
            if (entry.first > now)
                return false;
            answer(entry.second);
            return true;
        });
    }

    void answer(xcb_window_t window)
    {
        xcb_connection_t *wm = connection_.get();
        // WM_NORMAL_HINTS: flags, then the place and size, then the least and the largest size.
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> hints(
            xcb_get_property_reply(wm,
                xcb_get_property(
                    wm, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
                nullptr),
            &std::free);
        std::array<std::uint32_t, 9> sizes{};
        if (hints && hints->format == 32
            && xcb_get_property_value_length(hints.get()) >= int(sizeof sizes))
            std::memcpy(sizes.data(), xcb_get_property_value(hints.get()), sizeof sizes);
        constexpr std::uint32_t leastAndLargest = (1U << 4U) | (1U << 5U);
        const bool fixed = (sizes[0] & leastAndLargest) == leastAndLargest && sizes[5] == sizes[7]
            && sizes[6] == sizes[8];
        const QMargins frame = fixed ? fixedSize : resizable;
        // _NET_FRAME_EXTENTS is left, right, top, bottom.
        const std::array<std::uint32_t, 4> extents{std::uint32_t(frame.left()),
            std::uint32_t(frame.right()), std::uint32_t(frame.top()),
            std::uint32_t(frame.bottom())};
        xcb_change_property(wm, XCB_PROP_MODE_REPLACE, window, frameExtents_, XCB_ATOM_CARDINAL, 32,
            extents.size(), extents.data());
        roundTrip(wm);
        const std::scoped_lock lock(mutex_);
        answered_.insert(window);
    }

    Connection connection_;
    std::chrono::milliseconds delay_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t requestFrame_ = XCB_ATOM_NONE;
    xcb_atom_t frameExtents_ = XCB_ATOM_NONE;
    std::vector<std::pair<Clock::time_point, xcb_window_t>> due_;
    mutable std::mutex mutex_;
    std::set<xcb_window_t> answered_;
    std::map<xcb_window_t, QRect> places_;
    std::map<xcb_window_t, Mapped> mapped_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

} // namespace

class TestX11Desktop : public QObject {
    Q_OBJECT

private slots:
    void eachApplicationAsksTheXServerThroughItsOwnConnection()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed: this test needs an X server of its own");
        const PrivateDisplay display;
        QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
        qputenv("DISPLAY", display.name());
        qputenv("QT_QPA_PLATFORM", "xcb");
        const Connection windowManager(xcb_connect(display.name().constData(), nullptr));
        QVERIFY(!xcb_connection_has_error(windowManager.get()));
        announceWindowManager(windowManager.get(), "Tester");
        // Each application object opens its connection to the X server and closes it when it
        // ends: what is asked of the X server in a later one goes through that one's.
        for (int round = 1; round <= 3; ++round) {
            int argc = 1;
            char name[] = "tst_x11desktop";
            char *argv[] = {name, nullptr};
            const QApplication application(argc, argv);
            QCOMPARE(QApplication::platformName(), QStringLiteral("xcb"));
            QCOMPARE(toolkit::windowManagerName(), QStringLiteral("Tester"));
        }
    }

    /// A window manager's notice of where a window is costs the program a round trip to the X
    /// server while it is corrected by the X server's own place. That is needed only for the
    /// windows the placement watches, while it watches them: a notice of any other window is
    /// left to Qt, with no request at all.
    void onlyWatchedWindowsHaveTheirNoticesCorrected()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed: this test needs an X server of its own");
        const PrivateDisplay display;
        QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
        qputenv("DISPLAY", display.name());
        qputenv("QT_QPA_PLATFORM", "xcb");
        const Connection manager(xcb_connect(display.name().constData(), nullptr));
        QVERIFY(!xcb_connection_has_error(manager.get()));
        int argc = 1;
        char name[] = "tst_x11desktop";
        char *argv[] = {name, nullptr};
        const QApplication application(argc, argv);
        toolkit::X11Desktop *desktop = toolkit::X11Desktop::instance();
        QVERIFY(desktop);

        // No window manager runs: each window is where it is asked to be, mapped at once.
        QWidget watched;
        QWidget other;
        watched.setGeometry(100, 100, 120, 80);
        other.setGeometry(300, 100, 120, 80);
        watched.show();
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&watched));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QWindow &handle = *watched.windowHandle();
        const auto watchedId = static_cast<xcb_window_t>(watched.winId());
        const auto otherId = static_cast<xcb_window_t>(other.winId());
        const QRect truly = watched.geometry();
        int steps = 0;
        desktop->watch(handle, [&steps](toolkit::PlacementRule::Framing) { ++steps; });
        Notices notices;

        // The places asked of the X server while the application reads one notice telling
        // `place` to `window`. The notices tell where Qt has the window already, or are
        // corrected to that, so that Qt itself has nothing to do. Qt may send requests of its
        // own meanwhile (a timer, a property read, an event on a busy machine): the count of
        // all of them, between two marks in xcb's numbering of the connection's requests, can
        // only be at least the places asked.
        struct Asked {
            unsigned places;
            unsigned requests;
        };
        const auto askedReading = [&](xcb_window_t window, const QRect &place) {
            const int read = notices.read;
            const unsigned placesBefore = desktop->placesAsked();
            const unsigned before = requestMark();
            tellPlace(manager.get(), window, place);
            if (!QTest::qWaitFor([&] { return notices.read > read; }))
                return Asked{~0U, 0};
            // Those between the two marks.
            return Asked{desktop->placesAsked() - placesBefore, requestMark() - before - 1U};
        };

        // A notice of a window not watched asks nothing of the X server.
        for (int round = 1; round <= 3; ++round)
            QCOMPARE(askedReading(otherId, other.geometry()).places, 0U);

        // A wrong notice of the watched window is corrected to where the X server has it: one
        // round trip each, which the connection's requests show.
        for (int round = 1; round <= 3; ++round) {
            const Asked asked = askedReading(watchedId, truly.translated(0, 20 * round));
            QCOMPARE(asked.places, 1U);
            QVERIFY2(asked.requests >= 1U, "no request between the marks");
            QCOMPARE(watched.geometry(), truly);
        }

        // Once no longer watched, its notices are Qt's alone again: taken as they say.
        desktop->unwatch(handle);
        QCOMPARE(askedReading(watchedId, truly).places, 0U);
        const QRect told = truly.translated(0, 20);
        tellPlace(manager.get(), watchedId, told);
        QTRY_COMPARE(watched.geometry(), told);
        // Only the window manager's notices were told: no framing step.
        QCOMPARE(steps, 0);
    }

    /// A window manager that has answered the form's request for its frame in advance frames
    /// the box as it says in advance too, which may differ from the form's frame (no resize
    /// handle on a box of fixed size). The box is shown by that frame, centred, with the answer
    /// awaited a moment where it is not there yet. (Before any other box is shown: a box
    /// framed before would be the estimate.)
    void theBoxIsShownByTheFrameSaidInAdvance()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed: this test needs an X server of its own");
        const PrivateDisplay display;
        QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
        qputenv("DISPLAY", display.name());
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Each answer a while after the request, well within what the box waits.
        const AnsweringManager manager(display.name(), std::chrono::milliseconds(20));
        QVERIFY(manager.running());
        int argc = 1;
        char name[] = "tst_x11desktop";
        char *argv[] = {name, nullptr};
        const QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("pelmaro"));

        // The form, resizable, shown once its frame has been said.
        QWidget form;
        form.resize(200, 150);
        toolkit::keepFrameAt(form, [] { return QRect(40, 30, 222, 175); });
        const auto formId = static_cast<xcb_window_t>(form.winId());
        QTRY_VERIFY(manager.answered(formId));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        xcb_window_t boxId = XCB_WINDOW_NONE;
        MessageBoxWatcher watcher([&](QMessageBox &box) {
            boxId = static_cast<xcb_window_t>(box.winId());
            QTRY_VERIFY(manager.mapped(boxId));
            box.done(QMessageBox::Ok);
        });
        toolkit::showMessage("BRAVO Majstore!!!", &form);
        QCOMPARE(watcher.seen(), 1);
        const std::optional<AnsweringManager::Mapped> box = manager.mapped(boxId);
        QVERIFY(box);
        QVERIFY2(box->answered, "the box was shown before its frame was said");
        // Nothing reframes it here: the window is where its frame's corner was asked to go,
        // the frame centred on the 640 x 480 screen.
        const QMargins frame = AnsweringManager::fixedSize;
        const QSize outer = box->place.size().grownBy(frame);
        QCOMPARE(
            box->place.topLeft(), QPoint((640 - outer.width()) / 2, (480 - outer.height()) / 2));
    }

    /// A window manager may keep a window iconic for a moment while it maps it, and Qt then
    /// holds the window minimized. A screen reader announces the box by the name it reads as
    /// the box appears: its title, in that state too.
    void theBoxIsNamedByItsTitleWhileHeldIconic()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed: this test needs an X server of its own");
        const PrivateDisplay display;
        QVERIFY2(!display.name().isEmpty(), "Xvfb did not start");
        qputenv("DISPLAY", display.name());
        qputenv("QT_QPA_PLATFORM", "xcb");
        const Connection manager(xcb_connect(display.name().constData(), nullptr));
        QVERIFY(!xcb_connection_has_error(manager.get()));
        int argc = 1;
        char name[] = "tst_x11desktop";
        char *argv[] = {name, nullptr};
        const QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("pelmaro"));

        QString heldIconic;
        MessageBoxWatcher watcher([&](QMessageBox &box) {
            // ICCCM's WM_STATE, as a window manager sets it: IconicState (3), no icon window.
            const xcb_atom_t wmState = atom(manager.get(), "WM_STATE");
            const std::array<std::uint32_t, 2> iconic{3, XCB_WINDOW_NONE};
            xcb_change_property(manager.get(), XCB_PROP_MODE_REPLACE,
                static_cast<xcb_window_t>(box.winId()), wmState, wmState, 32, iconic.size(),
                iconic.data());
            xcb_flush(manager.get());
            QTRY_VERIFY(box.isMinimized());
            heldIconic = QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name);
            box.done(QMessageBox::Ok);
        });
        toolkit::showMessage("BRAVO Majstore!!!", nullptr);
        QCOMPARE(watcher.seen(), 1);
        QCOMPARE(heldIconic, QStringLiteral("pelmaro"));
    }
};

int main(int argc, char **argv)
{
    // The test makes its application objects itself, one after the other.
    TestX11Desktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11desktop.moc"
