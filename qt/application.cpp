#include "application.h"

#include "classic_style.h"
#include "colors.h"
#include "desktop_font.h"
#include "image.h"
#include "toolkit/title.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace toolkit {

namespace {

// Qt keeps a reference to its argument vector for the application's whole life. The program
// takes no arguments, Qt's included: Qt is given the program's path, and the platform to use
// when the program chooses one.
int qtArgc = 1;
std::string programPath;
std::string platformOption = "-platform";
std::string platform;
char *qtArgv[] = {nullptr, nullptr, nullptr, nullptr};

/// The platform to use, or none to leave the choice to Qt. The player's QT_QPA_PLATFORM wins.
/// Otherwise X11 wherever an X display is named, also on a Wayland desktop that offers one,
/// where Qt itself would choose Wayland: only on X11 does the window manager place the window
/// at its stored position and the box in the middle of the screen, and frame the window to its
/// stored outer size. When that X display cannot be opened (a DISPLAY left over from another
/// session, say), Wayland, if a Wayland display is named too. Without an X display, Qt finds
/// the Wayland display.
std::string preferredPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "xcb" : "xcb;wayland";
}

/// The program file's name, to begin its own messages with.
std::string programName()
{
    return programPath.substr(programPath.rfind('/') + 1);
}

/// The file of Qt's platform plug-in for `name`, as Qt finds it: the first in the plug-in
/// folders whose keys name it. Empty where none is installed.
QString platformPluginFile(const std::string &name)
{
    const QString key = QString::fromStdString(name);
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        for (const QString &file : platforms.entryList(QDir::Files)) {
            const QPluginLoader plugin(platforms.filePath(file));
            const QJsonArray keys = plugin.metaData()
                                        .value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const auto &pluginKey : keys) {
                if (pluginKey.toString().compare(key, Qt::CaseInsensitive) == 0)
                    return plugin.fileName();
            }
        }
    }
    return {};
}

/// Why the Qt platform plug-in `name` did not start, as the player knows it: the plug-in is
/// not installed, or cannot be loaded (a library it needs is missing, say: Qt's own reason),
/// or it loaded and could not open its display.
std::string whyNotStarted(const std::string &name)
{
    const QString file = platformPluginFile(name);
    if (file.isEmpty())
        return "Qt's platform plug-in \"" + name + "\" is not installed";
    // Asked as a library: a plug-in loader shares Qt's record of the failed load, without the
    // reason.
    QLibrary plugin(file);
    if (!plugin.load())
        return "cannot load Qt's platform plug-in \"" + name
            + "\": " + plugin.errorString().toStdString();
    if (name == "xcb")
        return "cannot open display \"" + qgetenv("DISPLAY").toStdString() + "\"";
    if (name.starts_with("wayland"))
        return "cannot open Wayland display \"" + qgetenv("WAYLAND_DISPLAY").toStdString() + "\"";
    return "cannot open platform \"" + name + "\"";
}

/// The platforms tried, in order: the program's choice, the player's QT_QPA_PLATFORM, or the
/// one Qt would find from the environment.
std::vector<std::string> platformsTried()
{
    std::string names = platform.empty() ? qgetenv("QT_QPA_PLATFORM").toStdString() : platform;
    if (names.empty()) {
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            names = "xcb";
        else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            names = "wayland";
    }
    std::vector<std::string> tried;
    for (std::size_t start = 0; start <= names.size();) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        // A platform's options follow its name after a colon.
        std::string name = names.substr(start, end - start);
        name = name.substr(0, name.find(':'));
        if (!name.empty())
            tried.push_back(name);
        start = end + 1;
    }
    return tried;
}

/// Holds back Qt's own messages while the display is opened. If no platform can start, Qt
/// ends with a fatal message and abort(); the player gets one clear line naming what was
/// tried, and status 1, instead of several lines of plug-in details and a core dump.
void startupMessages(
    QtMsgType type, const QMessageLogContext & /*context*/, const QString & /*message*/)
{
    if (type != QtFatalMsg)
        return;
    const std::vector<std::string> tried = platformsTried();
    const std::string cannotOpen = "cannot open ";
    std::string reason;
    for (const std::string &name : tried) {
        std::string why = whyNotStarted(name);
        // "cannot open display ":1" or Wayland display "wayland-0"".
        if (why.starts_with(cannotOpen) && reason.starts_with(cannotOpen)
            && reason.find(": ") == std::string::npos)
            why.erase(0, cannotOpen.size());
        reason += (reason.empty() ? "" : " or ") + why;
    }
    if (reason.empty())
        reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    std::fprintf(stderr, "%s: cannot start: %s\n", programName().c_str(), reason.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

QtMessageHandler qtDefaultMessages = nullptr;

/// Once running, the one message that matters to the player is the display going away (the X
/// server or the Wayland compositor ended, the session closed). Qt then reports it and calls
/// exit(), whose clean-up touches the dead connection again and has Xlib print more and exit a
/// second time. Say it once, plainly, and end at once; nothing else is left to save.
/// On Wayland the connection is read on a thread of its own as well, so two threads can find
/// it broken at the same moment: the first says so and ends the program, any other waits for
/// that end rather than cutting the message short or repeating it.
void runningMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("The X11 connection broke"))
        || message.startsWith(QLatin1String("The Wayland connection broke"))) {
        static std::atomic_flag said;
        if (said.test_and_set()) {
            for (;;)
                std::this_thread::sleep_for(std::chrono::hours(1));
        }
        std::fprintf(stderr, "%s: lost the connection to the display\n", programName().c_str());
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }
    qtDefaultMessages(type, context, message);
}

#ifdef Q_OS_UNIX
// A signal handler may do almost nothing; it only wakes the event loop through this pipe.
std::array<int, 2> signalPipe{-1, -1};
constexpr std::array quitSignals{SIGTERM, SIGINT, SIGHUP};

void onQuitSignal(int /*signal*/)
{
    const char wake = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &wake, 1);
}
#endif

} // namespace

QString applicationTitle(QStringView programFile)
{
    const QStringView name = programFile.mid(programFile.lastIndexOf(u'/') + 1);
    const auto toLower = [](std::u16string_view text) {
        return QStringView(text.data(), static_cast<qsizetype>(text.size()))
            .toString()
            .toLower()
            .toStdU16String();
    };
    return QString::fromStdU16String(toolkit::applicationTitle(
        std::u16string_view(name.utf16(), static_cast<std::size_t>(name.size())), toLower));
}

void applyClassicLook()
{
    // The menu bar belongs in the window, never in a desktop's global menu; asking for that
    // also spares a D-Bus connection at start-up.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // QApplication takes the style over and deletes it with itself, which the analyser
    // cannot see.
    // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
    QApplication::setStyle(new ClassicStyle);
    QApplication::setPalette(classicPalette());
    // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
}

Application::Application(int argc, char **argv)
{
    programPath = argc > 0 && argv[0] ? argv[0] : "pelmaro";
    qtArgv[0] = programPath.data();
    platform = preferredPlatform();
    if (!platform.empty()) {
        qtArgv[1] = platformOption.data();
        qtArgv[2] = platform.data();
        qtArgc = 3;
    }

    // The desktop's theme plug-in (GTK's on GNOME, Plasma's on KDE) would load its whole
    // toolkit into the program for nothing it shows: the look is the program's own. Qt's
    // generic theme serves, unless the player names a theme in QT_QPA_PLATFORMTHEME.
    QGuiApplication::setDesktopSettingsAware(false);
    qtDefaultMessages = qInstallMessageHandler(startupMessages);
    app_ = std::make_unique<QApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(runningMessages);

    QApplication::setApplicationName(applicationTitle(QApplication::applicationFilePath()));
    useDesktopFont();
    applyClassicLook();
    quitOnSignals();
}

Application::~Application()
{
    qInstallMessageHandler(qtDefaultMessages);
#ifdef Q_OS_UNIX
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    for (const int signal : quitSignals)
        ::sigaction(signal, &standard, nullptr);
    signalNotifier_.reset();
    for (int &end : signalPipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
#endif
}

void Application::quitOnSignals()
{
#ifdef Q_OS_UNIX
    // Being told to stop (kill, Ctrl+C, a closed terminal) ends the message loop like closing
    // the window does, also from inside the message box, so the window is torn down normally.
    if (::pipe(signalPipe.data()) != 0)
        return;
    for (const int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    signalNotifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, [] {
        char drained = 0;
        while (::read(signalPipe[0], &drained, 1) > 0) { }
        QCoreApplication::quit();
    });
    struct sigaction quit { };
    quit.sa_handler = onQuitSignal;
    sigemptyset(&quit.sa_mask);
    quit.sa_flags = SA_RESTART;
    for (const int signal : quitSignals)
        ::sigaction(signal, &quit, nullptr);
#endif
}

void Application::setIcon(const QIcon &icon)
{
    QApplication::setWindowIcon(icon);
}

void Application::setIcon(std::string_view name)
{
    setIcon(readIcon(QStringLiteral(":/") + QLatin1String(name), "xpm"));
}

int Application::run(QWidget &mainWindow)
{
    mainWindow.show();
    return QApplication::exec();
}

} // namespace toolkit
