#include "application.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QTest>

// The icon, a resource of the test's own (appicon.xpm: red and blue quarters), which the test
// takes away and gives back.
void dropTheIcon()
{
    Q_CLEANUP_RESOURCE(appicon);
}

void giveTheIconBack()
{
    Q_INIT_RESOURCE(appicon);
}

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    /// The application's icon is read from the program's resource the first time something
    /// shows it, not when it is set: a window that sets its own, or none shown, costs nothing.
    void readWhenFirstShown()
    {
        char name[] = "tst_appicon";
        char *argv[] = {name, nullptr};
        toolkit::Application application(1, argv);
        dropTheIcon();
        application.setIcon("appicon.xpm");
        giveTheIconBack();
        const QImage shown = QApplication::windowIcon().pixmap(QSize(4, 4)).toImage();
        QCOMPARE(shown.size(), QSize(4, 4));
        QCOMPARE(shown.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(3, 0), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(0, 3), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(3, 3), QColor(Qt::red));
    }
};

QTEST_APPLESS_MAIN(TestAppIcon)

#include "tst_appicon.moc"
