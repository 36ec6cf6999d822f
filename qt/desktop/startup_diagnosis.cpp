#include "startup_diagnosis.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {

namespace {

/// What diagnoseStartup() was told, for the message handler, which is a plain function.
std::string program;
std::string chosenPlatform;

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
    std::string names
        = chosenPlatform.empty() ? qgetenv("QT_QPA_PLATFORM").toStdString() : chosenPlatform;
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

/// Qt's messages while the display is opened: all held back but the fatal one, which ends the
/// program with one line instead of several of plug-in details and a core dump.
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
    std::fprintf(stderr, "%s: cannot start: %s\n", program.c_str(), reason.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

QtMessageHandler diagnoseStartup(std::string programName, std::string platform)
{
    program = std::move(programName);
    chosenPlatform = std::move(platform);
    return qInstallMessageHandler(startupMessages);
}

} // namespace toolkit
