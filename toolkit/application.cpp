#include "application.h"

#include "colors.h"

#include <QStyleFactory>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace toolkit {

namespace {

// Qt keeps a reference to its argument vector for the application's whole life. Only the
// program's own path is passed on: the program takes no arguments, Qt's included.
int qtArgc = 1;
std::string programPath;
char *qtArgv[] = {nullptr, nullptr};

/// Holds back Qt's own messages while the display is opened. If the platform cannot start, Qt
/// ends with a fatal message and abort(); the player gets one clear line and status 1 instead
/// of several lines of plug-in details and a core dump.
void startupMessages(
    QtMsgType type, const QMessageLogContext & /*context*/, const QString & /*message*/)
{
    if (type != QtFatalMsg)
        return;
    const std::string name = programPath.substr(programPath.rfind('/') + 1);
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        std::fprintf(stderr, "%s: cannot start: no display (DISPLAY is not set)\n", name.c_str());
    else
        std::fprintf(stderr, "%s: cannot start: cannot open display \"%s\"\n", name.c_str(),
            display.constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

QString applicationTitle(QStringView programFile)
{
    QStringView name = programFile.mid(programFile.lastIndexOf(u'/') + 1);
    if (const qsizetype stop = name.indexOf(u'.'); stop >= 0)
        name = name.left(stop);
    if (name.isEmpty())
        return {};
    return name.left(1).toString() + name.mid(1).toString().toLower();
}

void applyClassicLook()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(classicPalette());
}

Application::Application(int argc, char **argv)
{
    programPath = argc > 0 && argv[0] ? argv[0] : "pelmaro";
    qtArgv[0] = programPath.data();

    const QtMessageHandler previous = qInstallMessageHandler(startupMessages);
    app_ = std::make_unique<QApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(previous);

    QApplication::setApplicationName(applicationTitle(QApplication::applicationFilePath()));
    applyClassicLook();
}

Application::~Application() = default;

void Application::setIcon(const QIcon &icon)
{
    QApplication::setWindowIcon(icon);
}

int Application::run(QWidget &mainWindow)
{
    mainWindow.show();
    return QApplication::exec();
}

} // namespace toolkit
