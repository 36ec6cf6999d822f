#pragma once

#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>

class QWidget;

namespace toolkit {

/// Where a top-level window's client area goes, given the frame the window manager draws
/// around it (title bar and borders, as margins of the client area).
using Placement = std::function<QRect(const QMargins &frame)>;

/// Keeps `window`'s frame, as the player sees it, where `placement` says. A window's frame is
/// the window manager's, and known only once the window manager has framed the window, so:
/// when the window is shown it is placed by the best estimate of its frame (the frame the
/// window manager gave the last window of the same kind); once the window manager announces
/// the frame it really gave, the window is placed again by that, if the estimate was off.
/// Where the window manager announces no frames, or there is none, the estimate is final.
/// Elsewhere than on X11 the frame Qt reports is final; where the platform does not let
/// programs place windows (Wayland), only the size is set.
/// Call before the window is first shown; the placement is made once, at its first showing.
void placeByFrame(QWidget &window, Placement placement);

/// The name the X11 window manager goes by ("Openbox", "Mutter", "KWin", …), or empty where
/// there is none or the platform is not X11.
QString windowManagerName();

} // namespace toolkit
