#include "toolkit/application.h"

#include <QTest>

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void titleComesFromTheProgramFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("the game") << "/usr/games/pelmaro"
                                  << "pelmaro";
        QTest::newRow("cut at the first full stop") << "/opt/GAME.V2.EXE"
                                                    << "Game";
        QTest::newRow("first letter keeps its case") << "pelMARO"
                                                     << "pelmaro";
        QTest::newRow("capital first letter") << "/x/Pelmaro.bin"
                                              << "Pelmaro";
        QTest::newRow("no folder") << "Tiles"
                                   << "Tiles";
        QTest::newRow("full stop in a folder name") << "/home/a.b/Game"
                                                    << "Game";
        QTest::newRow("leading full stop") << "/tmp/.hidden"
                                           << "";
        QTest::newRow("letters beyond ASCII") << "/x/ČAŠA.exe"
                                              << "Čaša";
    }

    void titleComesFromTheProgramFile()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(toolkit::applicationTitle(file), title);
    }
};

QTEST_GUILESS_MAIN(TestApplication)
#include "tst_application.moc"
