#include "image.h"

#include <emscripten.h>

#include <string>

// Decoding a picture is the browser's, and it answers later: the caller waits for it.
EM_ASYNC_JS(int, pelmaro_load_image, (int id, const char *name),
    { return await pelmaroDesktop.loadImage(id, UTF8ToString(name)); });

namespace toolkit {

TImage::TImage(ScrollingContents *parent)
    : Control(parent, web::desktop().call<emscripten::val>("makeImage", parent->element(), 0))
{
    web::desktop().call<void>("rememberImage", element(), targetId());
}

TImage::~TImage()
{
    web::desktop().call<void>("forgetImage", targetId());
}

bool TImage::loadResource(std::string_view name)
{
    const std::string resource(name);
    if (pelmaro_load_image(targetId(), resource.c_str()) == 0) {
        resize(0, 0);
        return false;
    }
    resize(element()["naturalWidth"].as<int>(), element()["naturalHeight"].as<int>());
    return true;
}

} // namespace toolkit
