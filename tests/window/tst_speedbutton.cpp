#include "application.h"
#include "classic_style.h"
#include "colors.h"
#include "speed_button.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using toolkit::TSpeedButton;

class TestSpeedButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { toolkit::applyClassicLook(); }

    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(100, 100);
        button = new TSpeedButton(window.get());
        button->move(10, 10);
        button->setText(QStringLiteral("15"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void hasTheClassicSizeAndNeverTakesFocus()
    {
        QCOMPARE(button->size(), QSize(23, 22));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->hasFocus());
        QTest::keyClick(window.get(), Qt::Key_Space);
        QTest::keyClick(window.get(), Qt::Key_Return);
        QCOMPARE(button->isDown(), false);
    }

    void clicksOnReleaseOverTheButton()
    {
        QSignalSpy clicks(button, &TSpeedButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(button->isDown());
        QCOMPARE(clicks.count(), 0);
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(!button->isDown());
        QCOMPARE(clicks.count(), 1);
    }

    void releaseElsewhereDoesNothing()
    {
        QSignalSpy clicks(button, &TSpeedButton::clicked);
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseMove(button, QPoint(40, 40));
        QVERIFY(!button->isDown());
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(clicks.count(), 0);
    }

    void otherButtonsDoNothing()
    {
        QSignalSpy clicks(button, &TSpeedButton::clicked);
        QTest::mouseClick(button, Qt::RightButton);
        QTest::mouseClick(button, Qt::MiddleButton);
        QCOMPARE(clicks.count(), 0);
    }

    void theSecondPressOfADoubleClickIsAClickOfItsOwn_data()
    {
        QTest::addColumn<bool>("secondPress");
        // Qt on X11 delivers the second press and then a double-click event; other platforms
        // deliver the double-click event in place of the press.
        QTest::newRow("press, then double click") << true;
        QTest::newRow("double click alone") << false;
    }

    void theSecondPressOfADoubleClickIsAClickOfItsOwn()
    {
        QFETCH(bool, secondPress);
        QSignalSpy clicks(button, &TSpeedButton::clicked);
        const QPoint at(5, 5);
        QTest::mousePress(button, Qt::LeftButton, {}, at);
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        if (secondPress)
            QTest::mousePress(button, Qt::LeftButton, {}, at);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at),
            button->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &doubleClick);
        QVERIFY(button->isDown());
        QTest::mouseRelease(button, Qt::LeftButton, {}, at);
        QCOMPARE(clicks.count(), 2);
    }

    void isDrawnPressedInWithItsCaptionShifted()
    {
        const QImage raised = button->grab().toImage();
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
        const QImage pressed = button->grab().toImage();
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));

        // The classic bevel: light top-left and dark bottom-right when raised, the other way
        // round when pressed.
        QCOMPARE(raised.pixelColor(0, 0), toolkit::clBtnHighlight);
        QCOMPARE(raised.pixelColor(22, 21), toolkit::cl3DDkShadow);
        QCOMPARE(pressed.pixelColor(0, 0), toolkit::cl3DDkShadow);
        QCOMPARE(pressed.pixelColor(22, 21), toolkit::clBtnHighlight);

        // The caption's ink moves one pixel right and down.
        const auto ink = [](const QImage &image) {
            QRect box;
            for (int y = 3; y < image.height() - 3; ++y) {
                for (int x = 3; x < image.width() - 3; ++x) {
                    if (qGray(image.pixel(x, y)) < 100)
                        box |= QRect(x, y, 1, 1);
                }
            }
            return box;
        };
        QVERIFY(!ink(raised).isEmpty());
        QCOMPARE(ink(pressed), ink(raised).translated(1, 1));
    }

    void isAButtonNamedByItsCaptionToAssistiveTechnology()
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("15"));
    }

    void pressingItThroughAssistiveTechnologyClicksIt()
    {
        QSignalSpy clicks(button, &TSpeedButton::clicked);
        QAccessibleActionInterface *actions
            = QAccessible::queryAccessibleInterface(button)->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(clicks.count(), 1);
    }

    void aModalWindowKeepsAssistiveTechnologyFromPressingIt()
    {
        QSignalSpy clicks(button, &TSpeedButton::clicked);
        QAccessibleActionInterface *actions
            = QAccessible::queryAccessibleInterface(button)->actionInterface();
        QDialog modal;
        modal.setModal(true);
        modal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&modal));

        QCOMPARE(actions->actionNames(), QStringList());
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The press would click a moment later, when the button comes up again.
        QTest::qWait(300);
        QCOMPARE(clicks.count(), 0);

        // A button of the modal window itself is pressed as ever.
        auto *inside = new TSpeedButton(&modal);
        QSignalSpy insideClicks(inside, &TSpeedButton::clicked);
        QAccessible::queryAccessibleInterface(inside)->actionInterface()->doAction(
            QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(insideClicks.count(), 1);

        modal.close();
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        actions->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(clicks.count(), 1);

        // A modal window that opens while the press is under way (a real click opened it)
        // keeps the press from clicking too.
        actions->doAction(QAccessibleActionInterface::pressAction());
        modal.show();
        QTest::qWait(300);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(!button->isDown());
    }

    void carriesItsTagAndCaption()
    {
        button->Tag = 7;
        QCOMPARE(button->Tag, 7);
        button->setText(QString());
        QCOMPARE(button->text(), QString());
    }

private:
    std::unique_ptr<QWidget> window;
    TSpeedButton *button = nullptr;
};

QTEST_MAIN(TestSpeedButton)
#include "tst_speedbutton.moc"
