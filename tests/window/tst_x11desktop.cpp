#include "message_box.h"
#include "message_box_helper.h"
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
#include <cstdlib>
#include <cstring>
#include <memory>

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

        // The requests sent while the application reads one notice telling `place` to `window`.
        // The notices tell where Qt has the window already, or are corrected to that, so that
        // Qt itself has nothing to do.
        const auto requestsReading = [&](xcb_window_t window, const QRect &place) {
            const int read = notices.read;
            const unsigned before = requestMark();
            tellPlace(manager.get(), window, place);
            if (!QTest::qWaitFor([&] { return notices.read > read; }))
                return ~0U;
            // Those between the two marks.
            return requestMark() - before - 1U;
        };

        // A notice of a window not watched asks nothing of the X server.
        for (int round = 1; round <= 3; ++round)
            QCOMPARE(requestsReading(otherId, other.geometry()), 0U);

        // A wrong notice of the watched window is corrected to where the X server has it: one
        // round trip each.
        for (int round = 1; round <= 3; ++round) {
            QCOMPARE(requestsReading(watchedId, truly.translated(0, 20 * round)), 1U);
            QCOMPARE(watched.geometry(), truly);
        }

        // Once no longer watched, its notices are Qt's alone again: taken as they say.
        desktop->unwatch(handle);
        QCOMPARE(requestsReading(watchedId, truly), 0U);
        const QRect told = truly.translated(0, 20);
        tellPlace(manager.get(), watchedId, told);
        QTRY_COMPARE(watched.geometry(), told);
        // Only the window manager's notices were told: no framing step.
        QCOMPARE(steps, 0);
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
        toolkit::showMessage(QStringLiteral("BRAVO Majstore!!!"), nullptr);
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
