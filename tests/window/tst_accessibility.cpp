#include "image.h"
#include "label.h"
#include "speed_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QTest>

#include <functional>
#include <memory>

using toolkit::TImage;
using toolkit::TLabel;
using toolkit::TSpeedButton;

namespace {

/// A button of someone else's, with its own description for assistive technology.
class CheckTile : public TSpeedButton {
    Q_OBJECT

public:
    using TSpeedButton::TSpeedButton;
};

/// A button that adds nothing for assistive technology: it is described as any speed button.
class PlainTile : public TSpeedButton {
    Q_OBJECT

public:
    using TSpeedButton::TSpeedButton;
};

QAccessibleInterface *describeCheckTile(const QString &className, QObject *object)
{
    if (className != QLatin1String(CheckTile::staticMetaObject.className()))
        return nullptr;
    return new QAccessibleWidget(qobject_cast<QWidget *>(object), QAccessible::CheckBox);
}

using MakeControl = std::function<QWidget *(QWidget *parent)>;

} // namespace

Q_DECLARE_METATYPE(MakeControl)

class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Before any control of ours exists, so that our factories come later and are asked
        // first: a factory that took every subclass would take this one too.
        QAccessible::installFactory(describeCheckTile);
    }

    void init()
    {
        window = std::make_unique<QWidget>();
        window->resize(100, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() { window.reset(); }

    void aControlReportsOnlyItsPartInView_data()
    {
        QTest::addColumn<MakeControl>("make");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("inView"); // in the window's coordinates

        const MakeControl button = [](QWidget *parent) { return new TSpeedButton(parent); };
        const MakeControl picture = [](QWidget *parent) {
            auto *image = new TImage(parent);
            image->resize(40, 30);
            return image;
        };
        const MakeControl label = [](QWidget *parent) {
            auto *caption = new TLabel(parent);
            caption->setCaption("www.example.com");
            caption->resize(60, 13);
            return caption;
        };
        const struct {
            const char *kind;
            MakeControl make;
            QSize size;
        } controls[] = {{"button", button, {23, 22}}, {"picture", picture, {40, 30}},
            {"label", label, {60, 13}}};
        for (const auto &control : controls) {
            const QSize size = control.size;
            const auto row = [&](const char *where) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(
                    QLatin1String(control.kind), QLatin1String(where))));
            };
            *row("wholly in view")
                << control.make << QPoint(10, 10) << size << QRect(QPoint(10, 10), size);
            *row("partly past the right edge")
                << control.make << QPoint(90, 10) << size << QRect(90, 10, 10, size.height());
            *row("partly above the top") << control.make << QPoint(10, -5) << size
                                         << QRect(10, 0, size.width(), size.height() - 5);
            *row("wholly out of view") << control.make << QPoint(150, 10) << size << QRect();
        }
    }

    void aControlReportsOnlyItsPartInView()
    {
        QFETCH(MakeControl, make);
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(QRect, inView);
        QWidget *control = make(window.get());
        control->move(place);
        control->show();
        QCOMPARE(control->size(), size);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        const QPoint origin = window->mapToGlobal(QPoint(0, 0));
        QCOMPARE(accessible->rect(), inView.isEmpty() ? QRect() : inView.translated(origin));
        QCOMPARE(accessible->state().offscreen, inView.isEmpty());
        QVERIFY(!accessible->state().invisible);
    }

    void aScrolledControlFollowsTheView()
    {
        // Contents larger than their view, as in the form: moving them under the view moves
        // what each control reports, with no event of its own.
        auto *contents = new QWidget(window.get());
        contents->resize(300, 300);
        auto *label = new TLabel(contents);
        label->setCaption("www.example.com");
        label->move(128, 88);
        contents->show();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
        QVERIFY(accessible->state().offscreen);
        contents->move(-100, -80);
        const QRect inView = QRect(QPoint(28, 8), label->size()) & window->rect();
        QVERIFY(!inView.isEmpty());
        QCOMPARE(accessible->rect(), inView.translated(window->mapToGlobal(QPoint(0, 0))));
        QVERIFY(!accessible->state().offscreen);
    }

    void theLabelReadsItsCaption()
    {
        auto *label = new TLabel(window.get());
        label->setCaption("www.example.com");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("www.example.com"));
    }

    void aSubclassKeepsTheDescriptionMadeForIt()
    {
        CheckTile check(window.get());
        PlainTile plain(window.get());
        plain.setText(QStringLiteral("7"));
        QCOMPARE(QAccessible::queryAccessibleInterface(&check)->role(), QAccessible::CheckBox);
        QAccessibleInterface *described = QAccessible::queryAccessibleInterface(&plain);
        QCOMPARE(described->role(), QAccessible::Button);
        QCOMPARE(described->text(QAccessible::Name), QStringLiteral("7"));
    }

private:
    std::unique_ptr<QWidget> window;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
