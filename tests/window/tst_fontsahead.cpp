#include "fonts_ahead.h"

#include <QTest>

#include <fontconfig/fontconfig.h>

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
        const std::set<std::string> before = threads();
        {
            const toolkit::FontsAhead fonts;
            QCOMPARE_GT(threads().size(), before.size());
        }
        for (const std::string &id : threads())
            QVERIFY2(before.contains(id) || !runs(id), ("thread " + id + " runs on").c_str());
    }

    /// What was read is given back, as no application does before it ends (Qt keeps it).
    void cleanupTestCase() { FcFini(); }
};

QTEST_APPLESS_MAIN(TestFontsAhead)

#include "tst_fontsahead.moc"
