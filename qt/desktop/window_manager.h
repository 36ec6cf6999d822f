#pragma once

#include <QString>

namespace toolkit {

/// The name the X11 window manager goes by ("Openbox", "Mutter", "KWin", …), or empty where
/// there is none or the platform is not X11.
QString windowManagerName();

} // namespace toolkit
