#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>

namespace toolkit {

/// How a window's own pixels map to the screen's. Qt scales every window by one ratio about
/// the top-left corner of its screen, rounding each coordinate and each extent to the nearest
/// whole pixel, halves up; these conversions round exactly as Qt does, so that a geometry read
/// back from Qt compares equal to the one worked out here.
class PixelScale {
public:
    explicit PixelScale(qreal ratio = 1.0, QPoint origin = {}) : ratio_(ratio), origin_(origin) { }

    /// `window`, a rectangle in the window's pixels, in the screen's.
    [[nodiscard]] QRect toScreen(const QRect &window) const { return scaled(window, ratio_); }
    /// `screen`, a rectangle in the screen's pixels, in the window's.
    [[nodiscard]] QRect toWindow(const QRect &screen) const { return scaled(screen, 1.0 / ratio_); }
    /// The steps, in the screen's pixels, that a window manager sizes a window in: Qt asks for
    /// steps of one of the window's pixels, rounded to the screen's (two at a scale of 1.5).
    [[nodiscard]] int sizeStep() const { return std::max(1, qRound(ratio_)); }

private:
    [[nodiscard]] QRect scaled(const QRect &rect, qreal factor) const;

    qreal ratio_;
    QPoint origin_;
};

/// Where a top-level window's client area goes, in the screen's pixels, given the frame that the
/// window manager draws around it (title bar and borders, as margins of the client area, in
/// the screen's pixels) and how the window's pixels map to the screen's.
using Placement = std::function<QRect(const QMargins &frame, const PixelScale &scale)>;

/// The client area of a window whose frame's outer rectangle is `outer` (window pixels).
QRect clientInside(const QRect &outer, const QMargins &frame, const PixelScale &scale);

/// The client area of a window whose client area is `client` in size and whose frame is
/// centred in `area` (both in window pixels).
QRect clientCentred(
    const QRect &area, const QSize &client, const QMargins &frame, const PixelScale &scale);

/// The frames the window manager gave windows so far, one of each kind (dialog or not): the
/// best estimate of the frame the next window of a kind gets, before it is framed.
class FrameEstimates {
public:
    /// How long a dialog about to be shown is held back for the window manager's answer to the
    /// request for its frame, at most. Only a window manager that has answered before is waited
    /// for, so the wait ends with its answer, within milliseconds on an idle machine; the bound
    /// is for one that is slow to run at all, as on a machine whose every core is busy (openbox
    /// took longer than 100 ms there), where a box a frame's handle off its place would show.
    static constexpr std::chrono::milliseconds answerWait{1000};

    /// A window of this kind was framed so; `told` is what the window manager said in advance
    /// it would give it, if anything. A window manager whose word in advance proved wrong once
    /// (mutter 48 answers "no frame" before it maps a window, and then draws one) is not taken
    /// at its word again.
    void remember(
        bool dialog, const QMargins &frame, const std::optional<QMargins> &told = std::nullopt);
    /// The window manager answered the request for a window's frame before the window was
    /// shown: it is one that answers such requests in advance.
    void toldInAdvance() { answersInAdvance_ = true; }
    /// Whether a window about to be shown, with no answer yet to the request for its frame, is
    /// held back up to `answerWait` for it. Only a dialog, whose frame may differ from the
    /// window's (openbox draws no resize handle on a box of fixed size), and only where the
    /// window manager has answered in advance before: one that answers only once it maps a
    /// window (mutter), or never, would only delay it. A dialog framed before has its estimate.
    [[nodiscard]] bool awaitsAnswer(bool dialog) const
    {
        return dialog && answersInAdvance_ && !toldWrong_ && !dialog_;
    }
    /// The frame of the last window of this kind; else the one the window manager said in
    /// advance it will give (`told`), as some say none, unless its word proved wrong before;
    /// else that of the last window of the other kind; else none.
    [[nodiscard]] std::optional<QMargins> estimate(
        bool dialog, const std::optional<QMargins> &told = std::nullopt) const;

private:
    std::optional<QMargins> window_;
    std::optional<QMargins> dialog_;
    bool answersInAdvance_ = false;
    bool toldWrong_ = false;
};

/// The rule by which one top-level window is placed by its frame (the steps placement.h tells),
/// as plain code: the window system's side (asking what the frame is, moving the window) is
/// the caller's. The frame counts from the announcement (_NET_FRAME_EXTENTS) where the window
/// manager announces frames; where it announces none, or not this one within
/// `announcementWait` of the mapping, from the window tree. A later announcement (a changed
/// frame) places the window again.
///
/// The window is placed again only while it is still where the program put it, as the window
/// manager takes a place asked for: a move or a resize by anyone else (the player, a window
/// rule, a tiling layout) wins, and from then on the window is left alone. A window manager that
/// maps a window with its frame's corner where the client area was asked to go (as tiling ones
/// map the dialogs they float) has put it where the program put it too.
class PlacementRule {
public:
    /// How long a window manager that announces frames is given to announce a window's.
    static constexpr std::chrono::milliseconds announcementWait{2000};

    /// Where the frame to go by is read from, at a step of the window's framing.
    enum class FrameSource { None, Announcement, WindowTree };
    /// The steps of a window's framing, as the window system reports them.
    enum class Framing {
        /// The window manager has mapped the window: it has framed and placed it.
        Mapped,
        /// The window manager has announced the window's frame, or a change of it.
        Announced,
        /// `announcementWait` has passed since the window was mapped.
        AnnouncementOverdue,
    };

    /// `announces`: whether the window manager announces the frames it draws.
    PlacementRule(Placement placement, PixelScale scale, bool announces);

    /// Where the window goes when first shown, by `estimate`, in the window's pixels: the
    /// geometry's top-left corner is where the frame's top-left corner goes, and its size is the
    /// client area's as the estimate leaves it (with no estimate, the whole size).
    [[nodiscard]] QRect shown(const std::optional<QMargins> &estimate);

    /// The window system reports `step`: which frame counts now, the announced one, the one
    /// read off the window tree, or none yet. A mapped window's frame is awaited from the
    /// window manager that announces frames, and from then on only the announcement counts.
    /// Until the window manager has placed the window and mapped it, where the window is tells
    /// nothing (window managers move it about meanwhile, and tell so): an announcement made
    /// before counts once the window is mapped.
    [[nodiscard]] FrameSource framing(Framing step);

    /// Whether a window manager that announces frames has left `announcementWait` to wait:
    /// the window is mapped and nothing has been announced.
    [[nodiscard]] bool awaitsAnnouncement() const;

    /// The frame is known, from where framing() said; the window is at `current` (window
    /// pixels), and the window manager's frame window, where the window system tells, at
    /// `frameWindow` (the screen's pixels). The geometry to give it now, or none: where it is
    /// placed right already, or where someone else has moved or resized it since the program
    /// placed it.
    [[nodiscard]] std::optional<QRect> frameKnown(const QMargins &frame, const QRect &current,
        const std::optional<QRect> &frameWindow = std::nullopt);

    /// Whether someone else has taken the window over: nothing more is corrected.
    [[nodiscard]] bool released() const { return released_; }

private:
    /// Whether the window is at `current` because the window manager put it where the program
    /// last asked: the client area there, or the frame's corner there (asked so when first
    /// shown, and put so by managers that map a window by its frame's corner).
    [[nodiscard]] bool stillWherePut(const QMargins &frame, const QRect &current) const;
    /// Where the client area is as far as anyone but the window manager framing the window can
    /// tell: a move or a resize by the player, a rule or a layout moves or resizes the frame
    /// window, while a window manager may move the client about inside an unmoved frame on the
    /// way to framing it (fluxbox takes it in a pixel above its place, then moves it there).
    /// So a frame window the size of the frame around the client area places it, the client
    /// area taken where the frame puts it; a larger one, holding invisible borders, or none
    /// known, leaves it at `current`.
    /// Whether `frame`, as announced, is the one the window manager has drawn: a frame window
    /// sized (as large as the client area at least) yet too small for the frame is drawn
    /// otherwise. fluxbox announces a box, as it maps it, the frame of a window the player can
    /// resize, and then the one it draws, without the resize handle; a window placed by the
    /// first would be shown off its place and left there. One announced, and not yet drawn,
    /// waits for the next announcement. A frame window not sized yet (kwin's 1 x 1, before it
    /// sizes it) tells nothing, and a larger one holds invisible borders.
    [[nodiscard]] bool drawnYet(
        const QMargins &frame, const QRect &current, const std::optional<QRect> &frameWindow) const;
    [[nodiscard]] QRect framedPlace(
        const QMargins &frame, const QRect &current, const std::optional<QRect> &frameWindow) const;

    Placement placement_;
    PixelScale scale_;
    bool announces_;
    bool announced_ = false;
    bool mapped_ = false;
    /// The geometry last asked for, in the window's pixels.
    std::optional<QRect> put_;
    bool released_ = false;
};

} // namespace toolkit
