#pragma once

#include <QString>
#include <QStringView>

#include <memory>
#include <string_view>

class QApplication;
class QIcon;

namespace toolkit {

class QuitOnSignals;
class TForm;

/// The title the program goes by: the program file's name without its folder, cut at its first
/// full stop, every character after the first in lower case ("/opt/GAME.V2.EXE" gives "Game").
QString applicationTitle(QStringView programFile);

/// The application object of toolkit/controls.h: opens the display and gives every window the
/// classic look (applyClassicLook, classic_style.h). No argument reaches Qt either. Where an
/// X display is named it is used, also on a Wayland desktop, unless QT_QPA_PLATFORM names
/// another platform; a named Wayland display is the fall-back when the X display cannot be
/// opened. When no display can be opened it says in one line on stderr what it tried, and ends
/// the process with status 1, as when the display is lost while running. SIGTERM, SIGINT and
/// SIGHUP end the message loop as closing the last window does.
class Application {
public:
    Application(int argc, char **argv);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    /// The program's own icon: the one the application shows where no window sets its own.
    void setIcon(const QIcon &icon);
    /// setIcon with the program's XPM resource `name`.
    void setIcon(std::string_view name);

    /// Runs until the last window closes.
    int run(TForm &mainWindow);

private:
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<QuitOnSignals> quitSignals_;
};

} // namespace toolkit
