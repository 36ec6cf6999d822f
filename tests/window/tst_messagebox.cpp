/*
 * Checks a modal message box from the inside while it is open: its look, its accessible name, the
 * ways to close it and the input it keeps from its owner. Showing a message blocks until the box
 * is closed, so each case first sets up a watcher whose callback receives the open box, examines
 * it and closes it. Once the call returns, the case checks that one box was seen and none was left
 * open. A failed check inside a callback leaves only that callback, not the test.
 */
#include "application.h"
#include "classic_style.h"
#include "message_box.h"
#include "message_box_helper.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

/// Hands every widget to `shown` as Qt shows it (its Show event), for as long as it lives.
class ShowWatcher : public QObject {
public:
    // A filter on the application object sees the events of the widgets without being installed on
    // each. QObject's destructor removes it, so the watching ends with this object's scope.
    explicit ShowWatcher(std::function<void(QWidget &)> shown) : shown_(std::move(shown))
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    // Application filters run before the widget's own handler, so `shown_` meets the widget before
    // it has processed its Show event. The widget check makes the cast valid, and the base class's
    // result lets the event travel on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            shown_(*static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget &)> shown_;
};

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        toolkit::applyClassicLook();
        // The message calls below pass no title; the box takes this name, which the cases expect
        // as its window title.
        QApplication::setApplicationName(QStringLiteral("pelmaro"));
    }

    void looksAsDesigned()
    {
        QWidget owner;
        owner.show();
        MessageBoxWatcher watcher([&](QMessageBox &box) {
            QCOMPARE(box.windowTitle(), QStringLiteral("pelmaro"));
            QCOMPARE(box.text(), QStringLiteral("BRAVO Majstore!!!"));
            QCOMPARE(box.textFormat(), Qt::PlainText);
            QCOMPARE(box.icon(), QMessageBox::NoIcon);
            QCOMPARE(box.buttons().size(), 1);
            QAbstractButton *ok = box.buttons().constFirst();
            QCOMPARE(box.standardButton(ok), QMessageBox::Ok);
            QCOMPARE(box.defaultButton(), ok);
            QCOMPARE(box.escapeButton(), ok);
            QVERIFY(box.isModal());
            QCOMPARE(box.windowModality(), Qt::ApplicationModal);
            const QPoint screenCentre = box.screen()->geometry().center();
            // Polled, as a window manager may place the window only some time after it is shown.
            // The two pixels, summed over both axes, allow for rounding when a centre falls
            // between pixels.
            QTRY_VERIFY((box.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
            // Closing the box is what lets the blocked showMessage() call below return.
            box.done(QMessageBox::Ok);
        });
        toolkit::showMessage("BRAVO Majstore!!!", &owner);
        QCOMPARE(watcher.seen(), 1);
        QCOMPARE(watcher.leftOpen(), 0);
    }

    /// A screen reader announces a dialog as it appears, by its accessible name: the box's is
    /// its title from the moment it is shown, whatever state the window manager holds it in
    /// (a manager may keep a window it maps iconic for a moment).
    void isNamedByItsTitleInEveryState_data()
    {
        QTest::addColumn<Qt::WindowState>("state");
        QTest::newRow("as shown") << Qt::WindowNoState;
        QTest::newRow("minimized") << Qt::WindowMinimized;
        QTest::newRow("maximized") << Qt::WindowMaximized;
    }

    void isNamedByItsTitleInEveryState()
    {
        QFETCH(Qt::WindowState, state);
        const auto name = [](QWidget &box) {
            return QAccessible::queryAccessibleInterface(&box)->text(QAccessible::Name);
        };
        // The name as the box is first shown, before anything else can be asked of it.
        QString whenShown;
        // Must exist before the message is shown. The owner and the box's own children send Show
        // events too, so the cast picks out the box; a further Show of the box would overwrite the
        // name.
        ShowWatcher shows([&](QWidget &shown) {
            if (qobject_cast<QMessageBox *>(&shown))
                whenShown = name(shown);
        });
        QWidget owner;
        owner.show();
        MessageBoxWatcher watcher([&](QMessageBox &box) {
            box.setWindowState(state);
            // The window manager may apply a state late, so the name is read only once the box
            // reports it.
            QTRY_COMPARE(box.windowState(), state);
            QCOMPARE(name(box), QStringLiteral("pelmaro"));
            box.done(QMessageBox::Ok);
        });
        toolkit::showMessage("BRAVO Majstore!!!", &owner);
        QCOMPARE(watcher.seen(), 1);
        QCOMPARE(watcher.leftOpen(), 0);
        QCOMPARE(whenShown, QStringLiteral("pelmaro"));
    }

    void closesByEveryUsualMeans_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("OK clicked") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Return") << "return";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }

    void closesByEveryUsualMeans()
    {
        QFETCH(QString, how);
        QWidget owner;
        owner.show();
        MessageBoxWatcher watcher([&](QMessageBox &box) {
            // The words match the rows of the data function; "close", like any word not listed
            // here, ends in the last branch. Enter is the keypad's key and Return the main one,
            // which Qt tells apart.
            if (how == QLatin1String("click"))
                QTest::mouseClick(box.buttons().constFirst(), Qt::LeftButton);
            else if (how == QLatin1String("enter"))
                QTest::keyClick(&box, Qt::Key_Enter);
            else if (how == QLatin1String("return"))
                QTest::keyClick(&box, Qt::Key_Return);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.close();
        });
        toolkit::showMessage("x", &owner);
        QCOMPARE(watcher.seen(), 1);
        QCOMPARE(watcher.leftOpen(), 0);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void theOwnerTakesNoInputWhileItIsOpen()
    {
        QWidget owner;
        owner.resize(100, 100);
        auto *button = new QPushButton(QStringLiteral("b"), &owner);
        // Fills the whole owner, so that a click at (50, 50) cannot miss it.
        button->setGeometry(0, 0, 100, 100);
        owner.show();
        // The clicks below go to the native window, which exists only once the owner has been
        // shown.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QSignalSpy clicks(button, &QPushButton::clicked);
        MessageBoxWatcher watcher([&](QMessageBox &box) {
            // Through the window system, as a real click arrives: Qt holds it back.
            QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
            QTest::keyClick(owner.windowHandle(), Qt::Key_Space);
            box.done(QMessageBox::Ok);
        });
        toolkit::showMessage("x", &owner);
        QCOMPARE(watcher.seen(), 1);
        QCOMPARE(clicks.count(), 0);
        // The same click once the box is gone does reach the owner.
        QTest::mouseClick(owner.windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
        // One click in all: this shows that the zero above came from the open box and not from a
        // click that missed the button.
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
