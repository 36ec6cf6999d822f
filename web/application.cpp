#include "application.h"

#include "events.h"
#include "form.h"
#include "text.h"

#include "toolkit/title.h"

#include <emscripten/val.h>

namespace toolkit {

namespace {

// The page's case rule.
std::u16string toLower(std::u16string_view text)
{
    const auto lower = emscripten::val(web::toUtf8(text)).call<emscripten::val>("toLowerCase");
    return web::toUtf16(lower.as<std::string>());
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
    static const std::string title
        = applicationTitle(web::desktop().call<std::string>("pageFileName"));
    return title;
}

Application::Application(int /*argc*/, char ** /*argv*/)
{
    web::desktop().call<void>("start");
    web::desktop().call<void>("setTitle", applicationTitle());
}

Application::~Application()
{
    web::desktop().call<void>("ended");
}

void Application::setIcon(std::string_view resource)
{
    web::desktop().call<void>("setProgramIcon", std::string(resource));
}

int Application::run(TForm &mainWindow)
{
    mainWindow.show();
    while (!mainWindow.closed())
        web::dispatch(web::nextEvent());
    return 0;
}

} // namespace toolkit
