/*
 * Checks how menu captions get their mnemonic markers, first as a plain function over a list of
 * captions, then through a menu bar whose items are assembled step by step. The last case concerns
 * an icon that a style hands out and that is still used after the asking widget, and then the
 * style itself, are destroyed.
 */
#include "classic_style.h"
#include "form.h"
#include "menu.h"

#include <QMenu>
#include <QTest>

#include <memory>

class TestMenu : public QObject {
    Q_OBJECT

private slots:
    void mnemonicsAreTheFirstFreeCharacter_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("the game's menu bar") << QStringList{"Meni"} << QStringList{"&Meni"};
        QTest::newRow("the game's menu")
            << QStringList{"Nova igra", "Izlez"} << QStringList{"&Nova igra", "&Izlez"};
        QTest::newRow("same first letter")
            << QStringList{"Nova igra", "Novi"} << QStringList{"&Nova igra", "N&ovi"};
        // "open" takes the o, which also bars the capital O, so "Options" falls back to its p.
        // "OOO" has no other character to offer and stays unmarked.
        QTest::newRow("case does not matter")
            << QStringList{"open", "Options", "OOO"} << QStringList{"&open", "O&ptions", "OOO"};
        QTest::newRow("blanks and punctuation are skipped")
            << QStringList{" -x", "x-y"} << QStringList{" -&x", "x-&y"};
        QTest::newRow("digits count")
            << QStringList{"1 igra", "1 i 2"} << QStringList{"&1 igra", "1 &i 2"};
        // The marker in the second caption reserves its n before the first caption is served;
        // going strictly in order, "Nova" would have taken the N.
        QTest::newRow("an own marker is kept and reserved")
            << QStringList{"Nova", "Iz&nad"} << QStringList{"N&ova", "Iz&nad"};
        // The doubled ampersand leaves the whole caption as it is, although A and B are free, and
        // its A is not reserved either: "Alfa" still gets it.
        QTest::newRow("a literal ampersand stays literal")
            << QStringList{"A && B", "Alfa"} << QStringList{"A && B", "&Alfa"};
        QTest::newRow("letters beyond ASCII")
            << QStringList{"Čaša", "čaj"} << QStringList{"&Čaša", "č&aj"};
        QTest::newRow("empty") << QStringList{""} << QStringList{""};
    }

    void mnemonicsAreTheFirstFreeCharacter()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, expected);
        QCOMPARE(toolkit::autoMnemonics(captions), expected);
    }

    void menuBarMarksItsEntriesAsTheyAreAdded()
    {
        toolkit::TForm window;
        auto *bar = new toolkit::TMainMenu(&window);
        window.setMenuBar(bar);
        auto *top = new toolkit::TMenuItem("Meni", &window);
        auto *first = new toolkit::TMenuItem("Nova igra", &window);
        auto *second = new toolkit::TMenuItem("Izlez", &window);
        top->add(first);
        top->add(second);
        bar->add(top);

        QCOMPARE(bar->actions(), QList<QAction *>{top});
        QCOMPARE(top->text(), QStringLiteral("&Meni"));
        QVERIFY(top->menu());
        QCOMPARE(top->menu()->actions(), (QList<QAction *>{first, second}));
        QCOMPARE(first->text(), QStringLiteral("&Nova igra"));
        QCOMPARE(second->text(), QStringLiteral("&Izlez"));
        // The marker goes into the action's text only; the caption reads back as it was given.
        QCOMPARE(first->caption(), QStringLiteral("Nova igra"));
        QVERIFY(first->shortcut().isEmpty());
        QVERIFY(second->shortcut().isEmpty());
    }

    void theOverflowButtonsIconMayOutliveItsStyleAndWidget()
    {
        // Every menu bar asks the style for the icon of its overflow button, and keeps it.
        auto style = std::make_unique<toolkit::ClassicStyle>();
        auto asker = std::make_unique<QWidget>();
        const auto icon = [&style](const QWidget *widget) {
            return style->standardIcon(
                QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, widget);
        };
        const QIcon keptByAGoneWidget = icon(asker.get());
        const QIcon keptPastTheStyle = icon(nullptr);
        // The widget goes while the style still lives, and the icon must draw without it. Only
        // then does the style go, after which its icon must yield a null pixmap instead of
        // reaching for the destroyed style.
        asker.reset();
        QVERIFY(!keptByAGoneWidget.pixmap(16, 16).isNull());
        style.reset();
        QVERIFY(keptPastTheStyle.pixmap(16, 16).isNull());
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
