#include "application.h"

#include <QProcess>
#include <QTest>

#include <latch>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Given this argument, the test program is instead a game that loses its display.
constexpr std::string_view loseTheDisplay = "--lose-the-display";

/// Has many threads at once report the display gone, as Qt's own threads do when the compositor
/// ends: the program must end with status 1 on its own.
int loseTheDisplayOnManyThreads(char *programPath)
{
    char *argv[] = {programPath, nullptr};
    const toolkit::Application app(1, argv);
    constexpr int threadCount = 8;
    std::latch ready(threadCount);
    std::vector<std::jthread> threads;
    threads.reserve(threadCount);
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&ready] {
            ready.arrive_and_wait();
            qWarning("The Wayland connection broke. Did the Wayland compositor die?");
        });
    }
    threads.clear();
    return 0;
}

} // namespace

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

    void losingTheDisplayIsSaidOnceWhicheverThreadsFindIt()
    {
        // The threads race, so one run may pass by luck where the fault is.
        for (int run = 0; run < 20; ++run) {
            QProcess game;
            game.start(QCoreApplication::applicationFilePath(),
                {QString::fromUtf8(loseTheDisplay.data(), qsizetype(loseTheDisplay.size()))});
            QVERIFY(game.waitForFinished());
            QCOMPARE(game.exitStatus(), QProcess::NormalExit);
            QCOMPARE(game.exitCode(), 1);
            QCOMPARE(game.readAllStandardError(),
                QByteArray("tst_application: lost the connection to the display\n"));
        }
    }
};

int main(int argc, char **argv)
{
    if (argc == 2 && argv[1] == loseTheDisplay)
        return loseTheDisplayOnManyThreads(argv[0]);
    const QCoreApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
