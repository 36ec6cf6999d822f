/*
 * Checks a scrolling form in a live window: the range its child widgets span, when each scroll bar
 * appears, how scrolling moves the children, and how places and fonts grow with the screen's
 * resolution. Most scrolling cases start from one shared form, whose range of 224 × 110 their
 * expected values build on. Layout changes settle through the event loop, so those cases show the
 * form, wait until it is exposed and then poll for the result.
 */
#include "application.h"
#include "classic_style.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "speed_button.h"

#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using toolkit::TForm;

namespace {

/// A form laid out like the game's: a 4 × 4 grid of 23 × 22 buttons from (23, 22) to
/// (115, 110) and a 96-pixel-wide control at (128, 88), so the range is 224 × 110.
std::unique_ptr<TForm> gameLikeForm()
{
    auto form = std::make_unique<TForm>();
    for (int i = 0; i < 16; ++i) {
        auto *button = new toolkit::TSpeedButton(form->contents());
        // The last button (i = 15) lands at (92, 88). No size is set here, so it ends at (115,
        // 110) only if a button is 23 × 22 by itself.
        button->move(23 * (i % 4 + 1), 22 * (i / 4 + 1));
    }
    auto *wide = new QWidget(form->contents());
    // Its right edge, 128 + 96 = 224, sets the width of the range; its bottom, 88 + 13 = 101,
    // falls short of the last button row, which sets the height at 110.
    wide->setGeometry(128, 88, 96, 13);
    return form;
}

// isVisible() is also false while the form itself is hidden, so the form must be shown before a
// false answer says anything about the range.
bool horizontalBarShown(const TForm &form)
{
    return form.scrollArea()->horizontalScrollBar()->isVisible();
}

bool verticalBarShown(const TForm &form)
{
    return form.scrollArea()->verticalScrollBar()->isVisible();
}

} // namespace

class TestForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { toolkit::applyClassicLook(); }

    void isAWindowEvenWithAParent()
    {
        // A child form would be drawn inside its parent, without a frame or a title.
        QWidget owner;
        // Declared after its parent, the form is destroyed first and leaves the parent's child
        // list; the other way round the parent would delete an object on the stack.
        toolkit::TForm form(&owner);
        QVERIFY(form.isWindow());
        QCOMPARE(form.parentWidget(), &owner);
    }

    void rangeReachesTheFarthestEdgesMeasuredUnscrolled()
    {
        auto form = gameLikeForm();
        QCOMPARE(form->scrollRange(), QSize(224, 110));
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QCOMPARE(form->scrollRange(), QSize(224, 110));
        QCOMPARE(form->contents()->size(), QSize(224, 110));
    }

    void rangeFollowsControlsAndSkipsHiddenOnes()
    {
        auto form = gameLikeForm();
        form->resize(400, 300);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        auto *far = new QWidget(form->contents());
        far->setGeometry(500, 10, 20, 20);
        far->show();
        QTRY_COMPARE(form->contents()->size(), QSize(520, 110));
        QTRY_VERIFY(horizontalBarShown(*form));
        far->hide();
        QTRY_COMPARE(form->contents()->size(), QSize(224, 110));
        QTRY_VERIFY(!horizontalBarShown(*form));
        // Moved while hidden, it counts again from its new place once shown: 400 + 20 = 420 sets
        // the height, while 10 + 20 = 30 leaves the width at 224.
        far->move(10, 400);
        far->show();
        QTRY_COMPARE(form->contents()->size(), QSize(224, 420));
        delete far;
        QTRY_COMPARE(form->contents()->size(), QSize(224, 110));
    }

    void barsShowExactlyWhileTheRangeExceedsTheClientArea_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("roomy") << QSize(300, 200) << false << false;
        QTest::newRow("exactly the range") << QSize(224, 110) << false << false;
        QTest::newRow("one pixel too narrow") << QSize(223, 200) << true << false;
        QTest::newRow("one pixel too low") << QSize(300, 109) << false << true;
        // 230 holds the 224, but 100 is too low for the 110. The vertical bar this calls for takes
        // more than the 6 spare pixels, so a horizontal bar follows.
        QTest::newRow("a vertical bar crowds out the width") << QSize(230, 100) << true << true;
        QTest::newRow("a horizontal bar crowds out the height") << QSize(200, 115) << true << true;
        // The height has 19 pixels to spare (129 - 110), so the vertical bar is due only because
        // the horizontal one is thicker than that.
        QTest::newRow("as at start-up") << QSize(136, 129) << true << true;
        QTest::newRow("small") << QSize(60, 60) << true << true;
        QTest::newRow("huge") << QSize(4000, 3000) << false << false;
    }

    void barsShowExactlyWhileTheRangeExceedsTheClientArea()
    {
        QFETCH(QSize, client);
        QFETCH(bool, horizontal);
        QFETCH(bool, vertical);
        auto form = gameLikeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        form->resize(client);
        // Waited for first: a bar that is expected to stay hidden could otherwise pass the check
        // before the new size had taken effect.
        QTRY_COMPARE(form->scrollArea()->size(), client);
        QTRY_COMPARE(horizontalBarShown(*form), horizontal);
        QTRY_COMPARE(verticalBarShown(*form), vertical);
    }

    void scrollingMovesEveryControlAlikeAndEnlargingRestoresTheOrigin()
    {
        auto form = gameLikeForm();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Leaves at least 224 - 120 = 104 pixels to scroll across and 110 - 80 = 30 down, so the
        // values 50 and 20 set below are not clamped.
        form->resize(120, 80);
        QTRY_VERIFY(verticalBarShown(*form));
        const auto controls = form->contents()->findChildren<QWidget *>();
        QList<QPoint> before;
        QList<QPoint> places;
        for (const QWidget *control : controls) {
            before.append(control->mapTo(form.get(), QPoint()));
            places.append(control->pos());
        }

        form->scrollArea()->horizontalScrollBar()->setValue(50);
        form->scrollArea()->verticalScrollBar()->setValue(20);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            QCOMPARE(controls[i]->mapTo(form.get(), QPoint()), before[i] - QPoint(50, 20));
            QCOMPARE(controls[i]->pos(), places[i]);
        }

        form->resize(300, 200);
        QTRY_VERIFY(!horizontalBarShown(*form) && !verticalBarShown(*form));
        QCOMPARE(form->contents()->pos(), QPoint(0, 0));
    }

    void outerSizeWithoutAWindowManagerIsTheWholeWindow()
    {
        TForm form;
        form.setOuterSize({138, 154});
        QCOMPARE(form.size(), QSize(138, 154));
        QCOMPARE(form.outerSize(), QSize(138, 154));
    }

    void scalingFollowsTheScreenResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("fontPixels");
        QTest::addColumn<QPoint>("imagePlace");
        QTest::addColumn<QPoint>("labelPlace");
        QTest::addColumn<int>("labelFontPixels");
        // DejaVu Sans: text height 13 at 11 px, 16 at 14 px, 20 at 17 px.
        QTest::newRow("96 dpi") << 96 << 11 << QPoint(128, 24) << QPoint(128, 88) << 11;
        // The font goes by resolution: 11 × 120 / 96 = 13.75, so 14. Places go by the ratio of
        // text heights: 128 × 16 / 13 = 157.5…, so 158, where the resolution alone would give 160.
        QTest::newRow("120 dpi") << 120 << 14 << QPoint(158, 30) << QPoint(158, 108) << 14;
        QTest::newRow("144 dpi") << 144 << 17 << QPoint(197, 37) << QPoint(197, 135) << 17;
    }

    void scalingFollowsTheScreenResolution()
    {
        QFETCH(int, dpi);
        QFETCH(int, fontPixels);
        QFETCH(QPoint, imagePlace);
        QFETCH(QPoint, labelPlace);
        QFETCH(int, labelFontPixels);

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        TForm form;
        form.setFormFont(font);
        auto *image = new toolkit::TImage(form.contents());
        image->move(128, 24);
        QImage picture(92, 60, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = QDir::temp().filePath(QStringLiteral("pelmaro-scaling-test.png"));
        QVERIFY(picture.save(path));
        QVERIFY(image->loadPicture(path));
        auto *label = new toolkit::TLabel(form.contents());
        label->setFont(font);
        label->move(128, 88);
        label->setCaption("www.example.com");

        // 13 is the text height of the 11-pixel font set above, the divisor for the places; the
        // expected values hold only with DejaVu Sans itself, as a substitute font may have other
        // heights.
        form.scaleForScreen(dpi, 13);

        QCOMPARE(form.formFont().pixelSize(), fontPixels);
        QCOMPARE(image->pos(), imagePlace);
        QCOMPARE(image->size(), QSize(92, 60));
        QCOMPARE(label->pos(), labelPlace);
        QCOMPARE(label->font().pixelSize(), labelFontPixels);
        QCOMPARE(label->size(), QFontMetrics(label->font()).size(0, label->text()));
        QFile::remove(path);
    }

    void mulDivRoundsHalfAwayFromZero()
    {
        QCOMPARE(toolkit::mulDiv(11, 120, 96), 14); // 13.75
        QCOMPARE(toolkit::mulDiv(11, 144, 96), 17); // 16.5
        QCOMPARE(toolkit::mulDiv(128, 16, 13), 158); // 157.5…
        QCOMPARE(toolkit::mulDiv(88, 16, 13), 108); // 108.3…
        // -16.5 goes to -17; adding a half and rounding down would give -16.
        QCOMPARE(toolkit::mulDiv(-11, 144, 96), -17);
    }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"
