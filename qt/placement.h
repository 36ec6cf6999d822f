#pragma once

#include "placement_rule.h"

class QWidget;

namespace toolkit {

/// Keeps `window`'s frame, as the player sees it, where `placement` says, by PlacementRule:
/// placed by the best estimate of its frame when first shown (the frame the window manager
/// says it will give, where it can be asked in advance), and again once the frame is known,
/// while the window is still where the program put it. Where the platform does not let
/// programs place windows (Wayland), only the size is set. Call before the window is first
/// shown.
void placeByFrame(QWidget &window, Placement placement);

} // namespace toolkit
