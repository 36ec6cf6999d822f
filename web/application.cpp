#include "application.h"

#include "form.h"
#include "page.h"
#include "text.h"

#include "toolkit/title.h"

namespace toolkit {

namespace {

// The page's case rule.
std::u16string toLower(std::u16string_view text)
{
    return web::toUtf16(web::toLowerCase(web::toUtf8(text)));
}

} // namespace

std::string applicationTitle(std::string_view fileName)
{
    std::u16string title = toolkit::applicationTitle(web::toUtf16(fileName), toLower);
    if (title.empty())
        title = toolkit::applicationTitle(web::toUtf16(PELMARO_PAGE_FILE), toLower);
    return web::toUtf8(title);
}

std::string applicationTitle()
{
    static const std::string title = applicationTitle(web::text(web::theDesktop, "pageFileName"));
    return title;
}

Application::Application(int /*argc*/, char ** /*argv*/)
{
    web::call(web::theDesktop, "start");
    web::call(web::theDesktop, "setTitle", applicationTitle());
}

Application::~Application()
{
    web::call(web::theDesktop, "ended");
}

void Application::setIcon(std::string_view resource)
{
    web::call(web::theDesktop, "setProgramIcon", resource);
}

int Application::run(TForm &mainWindow)
{
    mainWindow.show();
    while (!mainWindow.closed())
        web::dispatch(web::nextEvent());
    return 0;
}

} // namespace toolkit
