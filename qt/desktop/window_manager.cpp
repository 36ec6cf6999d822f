#include "window_manager.h"

#if PELMARO_X11
#include "x11_desktop.h"
#endif

namespace toolkit {

QString windowManagerName()
{
#if PELMARO_X11
    if (const X11Desktop *x11 = X11Desktop::instance())
        return x11->windowManagerName();
#endif
    return {};
}

} // namespace toolkit
