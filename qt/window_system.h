#pragma once

#include "window_frames.h"

namespace toolkit {

/// The frames of the window system the application runs on. Where it runs on X11 (and is
/// built with the X11 adapter), the X server is asked itself; elsewhere Qt's own frame margins
/// serve, known once a window is shown.
WindowFrames &windowFrames();

} // namespace toolkit
