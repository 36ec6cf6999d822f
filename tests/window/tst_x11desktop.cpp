#include "window_manager.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <xcb/xcb.h>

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
};

int main(int argc, char **argv)
{
    // The test makes its application objects itself, one after the other.
    TestX11Desktop test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11desktop.moc"
