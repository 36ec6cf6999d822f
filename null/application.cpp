#include "application.h"

#include "form.h"

namespace toolkit {

Application::Application(int /*argc*/, char ** /*argv*/) { }

int Application::run(TForm &mainWindow)
{
    mainWindow.show();
    return 0;
}

} // namespace toolkit
