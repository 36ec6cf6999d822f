#include "application.h"
#include "classic_style.h"
#include "colors.h"
#include "main_pelmaro.h"
#include "message_box_helper.h"

#include <QAccessible>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <typeinfo>

using toolkit::TSpeedButton;

namespace {

/// The captions row by row; the empty caption reads "".
QStringList captions(const TForm_pelmaro &form)
{
    QStringList result;
    for (const TSpeedButton *tile : form.tiles)
        result.append(tile->text());
    return result;
}

const QStringList startupCaptions{
    "6", "13", "9", "8", "7", "15", "12", "3", "2", "5", "14", "10", "4", "1", "11", ""};
const QStringList solvedCaptions{
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", ""};

/// Lays the board out as `layout` (captions row by row, "" for the hole).
void layOut(TForm_pelmaro &form, const QStringList &layout)
{
    for (int i = 1; i <= puzzle::tileCount; ++i) {
        form.tiles[i]->setText(layout[i - 1]);
        if (layout[i - 1].isEmpty())
            form.hole = form.tiles[i];
    }
}

/// Clicks tile `index` with the mouse, as far as it is on screen.
void clickTile(TForm_pelmaro &form, int index)
{
    QTest::mouseClick(form.tiles[index], Qt::LeftButton, {}, QPoint(11, 11));
}

constexpr puzzle::TimeOfDay noon{12, 0, 0, 250};

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        toolkit::applyClassicLook();
        QApplication::setApplicationName(QStringLiteral("pelmaro"));
    }

    void init()
    {
        form = std::make_unique<TForm_pelmaro>([] { return noon; });
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() { form.reset(); }

    void appliesTheStoredLayout()
    {
        QCOMPARE(form->windowTitle(), QStringLiteral("pelmaro_ostrev&dunmel"));
        QCOMPARE(form->pos(), QPoint(273, 170));
        QVERIFY(!form->windowIcon().isNull());
        QCOMPARE(form->Image1->geometry(), QRect(128, 24, 92, 60));
        QCOMPARE(form->Image1->picture().size(), QSize(92, 60));
        QCOMPARE(form->Label1->pos(), QPoint(128, 88));
        QCOMPARE(form->Label1->text(), QStringLiteral("www.example.com"));
        QCOMPARE(form->Label1->palette().color(QPalette::WindowText), toolkit::clNavy);
        QCOMPARE(
            form->Label1->size(), QFontMetrics(form->Label1->font()).size(0, form->Label1->text()));
        QCOMPARE(QFontInfo(form->formFont()).family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(QFontMetrics(form->formFont()).height(), 13);
    }

    void menuHoldsNewGameAndExitWithMnemonics()
    {
        QCOMPARE(form->menuBar(), form->MainMenu1);
        QCOMPARE(form->MainMenu1->actions(), QList<QAction *>{form->Meni1});
        QCOMPARE(form->Meni1->text(), QStringLiteral("&Meni"));
        QCOMPARE(form->Meni1->menu()->actions(), (QList<QAction *>{form->Novaigra1, form->Izlez1}));
        QCOMPARE(form->Novaigra1->text(), QStringLiteral("&Nova igra"));
        QCOMPARE(form->Izlez1->text(), QStringLiteral("&Izlez"));
    }

    void makesSixteenTilesInTheGrid()
    {
        for (int i = 1; i <= puzzle::tileCount; ++i) {
            const TSpeedButton *tile = form->tiles[i];
            QCOMPARE(tile->Tag, i);
            QCOMPARE(tile->parentWidget(), form->contents());
            const int column = (i - 1) % 4 + 1;
            const int row = (i - 1) / 4 + 1;
            QCOMPARE(tile->geometry(), QRect(23 * column, 22 * row, 23, 22));
            QCOMPARE(tile->font(), form->formFont());
            QCOMPARE(tile->focusPolicy(), Qt::NoFocus);
        }
        QCOMPARE(form->contents()->findChildren<TSpeedButton *>().size(), 16);
    }

    void startsWithTheFixedArrangementThenReseedsFromTheClock()
    {
        QCOMPARE(captions(*form), startupCaptions);
        QCOMPARE(form->hole, form->tiles[16]);
        // 12:00:00.250 is 43 200 250 ms after midnight: the reseed came after the deal.
        QCOMPARE(form->random().state(), 43200250U);
    }

    void sizesItselfFromTheTiles()
    {
        QCOMPARE(form->outerSize(), QSize(138, 154));
        QTRY_COMPARE(form->frameGeometry().size(), QSize(138, 154));
        QCOMPARE(form->scrollRange(), QSize(128 + form->Label1->width(), 110));
        // Far narrower than the label's right edge; whether the height also needs a bar
        // depends on the window manager's frame, which the end-to-end tests have.
        QTRY_VERIFY(form->scrollArea()->horizontalScrollBar()->isVisible());
    }

    void slidesOnlyTheTilesBesideTheHole_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("slides");
        for (int i = 1; i <= puzzle::tileCount; ++i)
            QTest::addRow("tile %d", i) << i << (i == 12 || i == 15);
    }

    void slidesOnlyTheTilesBesideTheHole()
    {
        QFETCH(int, clicked);
        QFETCH(bool, slides);
        MessageBoxWatcher watcher([](QMessageBox &) {});
        clickTile(*form, clicked);
        QStringList expected = startupCaptions;
        if (slides)
            expected.swapItemsAt(clicked - 1, 15);
        QCOMPARE(captions(*form), expected);
        QCOMPARE(form->hole, form->tiles[slides ? clicked : 16]);
        QCOMPARE(watcher.seen(), 0);
    }

    void sameRowFollowsTheTopEdgesEvenWhenScrolled()
    {
        form->scrollArea()->verticalScrollBar()->setValue(
            form->scrollArea()->verticalScrollBar()->maximum());
        layOut(*form,
            {"1", "2", "3", "4", "", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"});
        clickTile(*form, 4); // ends row one; the hole begins row two
        QCOMPARE(form->hole, form->tiles[5]);
        clickTile(*form, 6);
        QCOMPARE(form->hole, form->tiles[6]);
        QCOMPARE(form->tiles[5]->text(), QStringLiteral("5"));
    }

    void theWinningClickShowsTheMessageOnceAndTheBoardStaysPlayable()
    {
        QStringList nearly = solvedCaptions;
        nearly.swapItemsAt(14, 15); // "15" at tile 16, hole at tile 15
        layOut(*form, nearly);
        QString title;
        QString text;
        MessageBoxWatcher watcher([&](QMessageBox &box) {
            title = box.windowTitle();
            text = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        clickTile(*form, 16);
        QCOMPARE(watcher.seen(), 1);
        QCOMPARE(watcher.leftOpen(), 0);
        QCOMPARE(title, QStringLiteral("pelmaro"));
        QCOMPARE(text, QStringLiteral("BRAVO Majstore!!!"));
        QCOMPARE(captions(*form), solvedCaptions);

        clickTile(*form, 1); // cannot slide: the message again
        clickTile(*form, 16); // the hole: again
        QCOMPARE(watcher.seen(), 3);
        clickTile(*form, 12); // a slide that breaks the order: no message
        QCOMPARE(watcher.seen(), 3);
        QCOMPARE(form->hole, form->tiles[12]);
    }

    void newGameDealsAgainAndEmptiesTile16_data()
    {
        QTest::addColumn<int>("holeAt");
        QTest::newRow("hole at 16") << 16;
        QTest::newRow("hole at 7") << 7;
        QTest::newRow("hole at 1") << 1;
    }

    void newGameDealsAgainAndEmptiesTile16()
    {
        QFETCH(int, holeAt);
        QStringList layout = solvedCaptions;
        layout.swapItemsAt(holeAt - 1, 15);
        layOut(*form, layout);
        const std::uint32_t before = form->random().state();
        form->Novaigra1->trigger();
        QCOMPARE(form->hole, form->tiles[16]);
        QCOMPARE(form->tiles[16]->text(), QString());
        QStringList dealt = captions(*form);
        dealt.removeLast();
        QStringList sorted = dealt;
        std::sort(sorted.begin(), sorted.end(),
            [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(sorted, solvedCaptions.mid(0, 15));
        // The deal continued from the clock-seeded state, 200 draws on.
        puzzle::Random expected{before};
        for (int i = 0; i < 200; ++i)
            expected.draw(15);
        QCOMPARE(form->random().state(), expected.state());
    }

    void exitClosesTheWindow()
    {
        form->Izlez1->trigger();
        QVERIFY(!form->isVisible());
    }

    void destructionReleasesTheTilesInOrder()
    {
        QList<int> released;
        for (TSpeedButton *tile : form->tiles) {
            const int index = tile->Tag;
            connect(
                tile, &QObject::destroyed, this, [&released, index] { released.append(index); });
        }
        form.reset();
        QCOMPARE(released, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    }

    void theTileHandlerRejectsAnythingButATile()
    {
        QObject stranger;
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, form->ClickNaTipku(&stranger));
        QCOMPARE(captions(*form), startupCaptions);
    }

    void tilesAreAccessiblePushButtonsNamedByTheirCaptions()
    {
        for (int i = 1; i <= puzzle::tileCount; ++i) {
            QAccessibleInterface *tile = QAccessible::queryAccessibleInterface(form->tiles[i]);
            QVERIFY(tile);
            QCOMPARE(tile->role(), QAccessible::Button);
            QCOMPARE(tile->text(QAccessible::Name), startupCaptions[i - 1]);
        }
    }

private:
    std::unique_ptr<TForm_pelmaro> form;
};

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
