#pragma once

#include <string>
#include <string_view>

namespace toolkit {

class TForm;

/// An application with no message loop: run() shows the window and returns at once.
class Application {
public:
    Application(int argc, char **argv);

    void setIcon(std::string_view resource) { icon_ = resource; }
    [[nodiscard]] const std::string &icon() const { return icon_; }

    /// 0, the window shown.
    int run(TForm &mainWindow);

private:
    std::string icon_;
};

} // namespace toolkit
