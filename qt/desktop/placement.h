#pragma once

#include <QRect>

#include <functional>

class QWidget;

namespace toolkit {

/// Where a top-level window goes, from the rule to the X server. The player sees a window's
/// frame, which the window manager draws and which the program knows only once the window is
/// framed; so a window is placed by its frame in steps:
///
/// 1. First shown, it is asked for by its frame's corner where the best estimate of its frame
///    puts it (the frame the window manager said in advance it will give, else the last one
///    given a window of its kind): PlacementRule::shown, FrameEstimates (placement_rule.h).
/// 2. The window system reports the framing: the window mapped, its frame announced
///    (_NET_FRAME_EXTENTS), or the announcement overdue; each says which frame counts now,
///    the announced one or the one the window tree shows: PlacementRule::framing, read from
///    the X server by X11Desktop (x11_desktop.h) or from Qt's frame margins elsewhere
///    (WindowFrames, window_frames.h).
/// 3. With the frame known, the window is placed again if the estimate was off, while it is
///    still where the program put it; once someone else has moved it, it is left alone:
///    PlacementRule::frameKnown. A move by someone else moves the window manager's frame
///    window, where the window system tells it (X11Desktop); a window manager framing the
///    window may move the client about inside it on the way, which is no such move. Where the
///    window is, is Qt's word; on X11, X11Desktop keeps that word the X server's for as long
///    as the window is watched, as some window managers tell a window wrongly where they put
///    it while they frame it.
///
/// A compositing window manager may show a window as soon as it has framed it, and one that
/// tells the frame only then (mutter 48) would show the first window at the size and place of
/// step 1 until step 3 has been carried out: the compositor is asked to show nothing of a
/// window until its first frame is known and the window placed by it
/// (WindowFrames::holdUntilPlaced).
///
/// The steps are driven for each window by the placement made here (placement.cpp). Where
/// the platform does not let programs place windows (Wayland), only the size is set.

/// Keeps `window`'s frame, as the player sees it, at `outer()`, in the window's pixels. Call
/// before the window is first shown.
void keepFrameAt(QWidget &window, std::function<QRect()> outer);

/// Keeps `window`'s frame, as the player sees it, in the middle of `area` (the window's
/// pixels), the window keeping its size. Call before the window is first shown.
void keepFrameCentredIn(QWidget &window, const QRect &area);

} // namespace toolkit
