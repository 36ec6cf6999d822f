#pragma once

#include "handles.h"
#include "window.h"

#include <string>
#include <string_view>

namespace toolkit {

class TForm;

/// The title the program goes by: its program file's name without the folder, cut at its first
/// full stop, every character after the first in lower case ("C:\GAME.V2.EXE" gives "Game").
std::wstring applicationTitle();
/// The same for a path given.
std::wstring applicationTitle(std::wstring_view path);

/// The application object: COM for the picture decoder, the application's own window and the
/// message loop. The application window is never seen (no size), but it owns the main window
/// and stands for the program on the taskbar, with the application title and the program's
/// icon.
class Application : private Window {
public:
    Application(int argc, char **argv);
    ~Application() override;
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;
    Application(Application &&) = delete;
    Application &operator=(Application &&) = delete;

    /// Given to the application window.
    void setIcon(std::string_view name);

    /// Shows `mainWindow` as the program was asked to (normal, maximised, or minimised without
    /// being activated) and runs the message loop until it is closed. Returns the exit
    /// status: 1, after saying why, when the windows could not be made.
    int run(TForm &mainWindow);

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void activateMainWindow() const;
    void showMainWindow(int how) const;

    bool comStarted_ = false;
    Icons icons_;
    TForm *mainWindow_ = nullptr;
    bool mainWindowWaiting_ = false; // started minimised: shown on the first restore
};

} // namespace toolkit
