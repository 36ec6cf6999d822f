#pragma once

#include <string>
#include <string_view>

namespace toolkit {

class TForm;

/// The title the program goes by: the page's file name, `%` escapes read as what they stand
/// for, cut at its first full stop, every character after the first in lower case
/// ("GAME.V2.HTML" gives "Game"). An address with no file name, a folder's index or a blob
/// gives the name the page was built under.
std::string applicationTitle();
/// The same for a file name given (empty for none).
std::string applicationTitle(std::string_view fileName);

/// The application object: the page's desktop, with the application's entry on its taskbar
/// (the application title and the program's icon), and the message loop. The program takes no
/// arguments. Once the loop has ended and the window is gone, the page says that the game was
/// closed, and offers to start it again.
class Application {
public:
    Application(int argc, char **argv);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;
    Application(Application &&) = delete;
    Application &operator=(Application &&) = delete;

    /// The program's own icon, by resource name: the taskbar entry's and the page's.
    void setIcon(std::string_view resource);

    /// Shows `mainWindow` and runs the message loop until it is closed. Returns the exit
    /// status.
    int run(TForm &mainWindow);
};

} // namespace toolkit
