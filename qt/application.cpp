#include "application.h"

#include "classic_style.h"
#include "desktop_font.h"
#include "fonts_ahead.h"
#include "form.h"
#include "image.h"
#include "quit_signals.h"
#include "startup_diagnosis.h"
#include "toolkit/title.h"

#include <QApplication>
#include <QIcon>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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
    qtDefaultMessages = diagnoseStartup(programName(), platform);
    {
        const FontsAhead fonts;
        app_ = std::make_unique<QApplication>(qtArgc, qtArgv);
    }
    qInstallMessageHandler(runningMessages);

    QApplication::setApplicationName(applicationTitle(QApplication::applicationFilePath()));
    useDesktopFont();
    applyClassicLook();
    quitSignals_ = std::make_unique<QuitOnSignals>();
}

Application::~Application()
{
    qInstallMessageHandler(qtDefaultMessages);
    quitSignals_.reset();
}

void Application::setIcon(const QIcon &icon)
{
    QApplication::setWindowIcon(icon);
}

void Application::setIcon(std::string_view name)
{
    // Only a window without an icon of its own shows it: read when one does.
    setIcon(readIconWhenNeeded(QStringLiteral(":/") + QLatin1String(name), "xpm"));
}

int Application::run(TForm &mainWindow)
{
    mainWindow.show();
    return QApplication::exec();
}

} // namespace toolkit
