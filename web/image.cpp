#include "image.h"

#include <emscripten.h>

#include <string>

// Decoding a picture is the browser's, and it answers later: the caller waits for it.
EM_ASYNC_JS(int, pelmaro_load_image, (int image, const char *name), {
    const desktop = pelmaroDesktop;
    return await desktop.loadImage(desktop.held(image), pelmaroDesktop.text(HEAPU8, name));
});

namespace toolkit {

TImage::TImage(ScrollingContents *parent)
    : Control(parent, web::makeElement("makeImage", parent->element()))
{ }

TImage::~TImage() = default;

bool TImage::loadResource(std::string_view name)
{
    const std::string resource(name);
    if (pelmaro_load_image(element(), resource.c_str()) == 0) {
        resize(0, 0);
        return false;
    }
    resize(web::number(element(), "naturalWidth"), web::number(element(), "naturalHeight"));
    return true;
}

} // namespace toolkit
