#include "application.h"
#include "classic_style.h"
#include "main_pelmaro.h"
#include "message_box_helper.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <random>

using toolkit::TSpeedButton;

/// Many random clicks, new games and window sizes on one window: the board keeps its
/// invariant and the scroll bars keep following the scroll range.
class TestStress : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { toolkit::applyClassicLook(); }

    void tenThousandClicksNewGamesAndResizes()
    {
        TForm_pelmaro form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        MessageBoxWatcher watcher([](QMessageBox &box) { box.done(QMessageBox::Ok); });

        std::mt19937 pick{15};
        std::uniform_int_distribution<int> tile{1, puzzle::tileCount};
        std::uniform_int_distribution<int> percent{0, 99};
        std::uniform_int_distribution<int> width{1, 4000};
        std::uniform_int_distribution<int> height{1, 3000};
        int resizes = 0;
        for (int step = 0; step < 10000; ++step) {
            const int action = percent(pick);
            if (action == 0) {
                form.Novaigra1->trigger();
            } else if (action == 1) {
                form.resize(width(pick), height(pick));
                QCoreApplication::sendPostedEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                ++resizes;
                QVERIFY2(barsFollowTheRange(form), qPrintable(QStringLiteral("step %1").arg(step)));
            } else {
                QTest::mouseClick(form.tiles[tile(pick)], Qt::LeftButton, {}, QPoint(11, 11));
            }
            QVERIFY2(boardIsWhole(form), qPrintable(QStringLiteral("step %1").arg(step)));
        }
        QVERIFY(resizes > 50);
        QCOMPARE(watcher.leftOpen(), 0);
    }

private:
    static bool boardIsWhole(const TForm_pelmaro &form)
    {
        QStringList seen;
        for (int i = 1; i <= puzzle::tileCount; ++i) {
            const TSpeedButton *tile = form.tiles[i];
            if (tile->Tag != i
                || tile->geometry()
                    != QRect(23 * puzzle::columnOf(i), 22 * puzzle::rowOf(i), 23, 22))
                return false;
            if (tile->text().isEmpty() != (tile == form.hole))
                return false;
            seen.append(tile->text());
        }
        seen.sort();
        QStringList expected{""};
        for (int n = 1; n < puzzle::tileCount; ++n)
            expected.append(QString::number(n));
        expected.sort();
        return seen == expected;
    }

    static bool barsFollowTheRange(const TForm_pelmaro &form)
    {
        const QScrollArea *area = form.scrollArea();
        const QSize range = form.scrollRange();
        const QSize view = area->viewport()->size();
        return form.contents()->size() == range
            && area->horizontalScrollBar()->isVisible() == (range.width() > view.width())
            && area->verticalScrollBar()->isVisible() == (range.height() > view.height());
    }
};

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
