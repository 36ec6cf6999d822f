#include "fonts_ahead.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

namespace {

/// The ids of the process's threads, as the kernel lists them.
std::set<std::string> threads()
{
    std::set<std::string> ids;
    for (const auto &entry : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(entry.path().filename().string());
    return ids;
}

/// Whether thread `id` of the process still runs: it is listed and not on its way out (the
/// kernel marks a thread exiting before it wakes whoever joins it).
bool runs(const std::string &id)
{
    std::ifstream file("/proc/self/task/" + id + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), {}};
    // The fields after the thread's name (in brackets, which may hold anything): its state,
    // five more, then its flags.
    const auto named = stat.rfind(')');
    if (named == std::string::npos)
        return false;
    std::istringstream fields(stat.substr(named + 1));
    std::string field;
    for (int i = 0; i < 7; ++i)
        fields >> field;
    constexpr std::uint64_t exiting = 0x4; // PF_EXITING
    return !field.empty() && (std::stoull(field) & exiting) == 0;
}

} // namespace

class TestFontsAhead : public QObject {
    Q_OBJECT

private slots:
    /// The configuration is read on a thread of its own, which has ended once the reader is
    /// gone: nothing reads on behind Qt's back, or outlives the program's end.
    void noThreadOfItsOwnOutlivesIt()
    {
        // The configuration comes through a named pipe, so that the reading waits at its start
        // until the test writes it: a configuration read from the disk's cache may be read and
        // the thread gone before the test looks for it.
        const QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray pipe = QFile::encodeName(folder.filePath("fonts.conf"));
        QVERIFY(mkfifo(pipe.constData(), 0600) == 0);
        qputenv("FONTCONFIG_FILE", pipe);
        const std::set<std::string> before = threads();
        {
            const toolkit::FontsAhead fonts;
            QCOMPARE_GT(threads().size(), before.size());
            // Written once the reader has the pipe open (until then it has no reader). Opened
            // here, not in QTRY_VERIFY, which evaluates its condition once more: a second writer
            // left open would keep the reader waiting for more.
            int writer = -1;
            QDeadlineTimer deadline(10000);
            while ((writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK)) < 0
                && !deadline.hasExpired())
                QTest::qSleep(2);
            QVERIFY2(writer >= 0, "the configuration was never opened");
            const std::string configuration
                = "<?xml version=\"1.0\"?>\n<fontconfig><include ignore_missing=\"yes\">"
                  "/etc/fonts/fonts.conf</include></fontconfig>\n";
            const bool written = ::write(writer, configuration.data(), configuration.size())
                == static_cast<ssize_t>(configuration.size());
            ::close(writer);
            QVERIFY(written);
        }
        qunsetenv("FONTCONFIG_FILE");
        for (const std::string &id : threads())
            QVERIFY2(before.contains(id) || !runs(id), ("thread " + id + " runs on").c_str());
    }

    /// What was read is given back, as no application does before it ends (Qt keeps it).
    void cleanupTestCase() { FcFini(); }
};

QTEST_APPLESS_MAIN(TestFontsAhead)

#include "tst_fontsahead.moc"
