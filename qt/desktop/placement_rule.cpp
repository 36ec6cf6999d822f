#include "placement_rule.h"

#include <algorithm>
#include <array>
#include <utility>

namespace toolkit {

QRect PixelScale::scaled(const QRect &rect, qreal factor) const
{
    // QPoint and QSize multiplied by a real round each part with qRound, as Qt's scaling does.
    const QPoint corner = (rect.topLeft() - origin_) * factor + origin_;
    return {corner, rect.size() * factor};
}

QRect clientInside(const QRect &outer, const QMargins &frame, const PixelScale &scale)
{
    return scale.toScreen(outer).marginsRemoved(frame);
}

QRect clientCentred(
    const QRect &area, const QSize &client, const QMargins &frame, const PixelScale &scale)
{
    const QRect screenArea = scale.toScreen(area);
    const QSize screenClient = scale.toScreen(QRect(area.topLeft(), client)).size();
    const QSize outer = screenClient.grownBy(frame);
    // Twice the centre, so that odd sizes round the same way on both sides.
    const QPoint corner((2 * screenArea.x() + screenArea.width() - outer.width()) / 2,
        (2 * screenArea.y() + screenArea.height() - outer.height()) / 2);
    return {corner + QPoint(frame.left(), frame.top()), screenClient};
}

void FrameEstimates::remember(
    bool dialog, const QMargins &frame, const std::optional<QMargins> &told)
{
    (dialog ? dialog_ : window_) = frame;
    if (told && *told != frame)
        toldWrong_ = true;
}

std::optional<QMargins> FrameEstimates::estimate(
    bool dialog, const std::optional<QMargins> &told) const
{
    const auto &same = dialog ? dialog_ : window_;
    const auto &other = dialog ? window_ : dialog_;
    if (same)
        return same;
    return told && !toldWrong_ ? told : other;
}

PlacementRule::PlacementRule(Placement placement, PixelScale scale, bool announces)
    : placement_(std::move(placement)), scale_(scale), announces_(announces)
{ }

QRect PlacementRule::shown(const std::optional<QMargins> &estimate)
{
    // Asked for by the frame's corner, where the estimate puts it: a window manager places a
    // window it maps by its frame's corner as the desktop conventions say by default, and
    // tiling ones floating a dialog do so whatever is asked, while a client area's place asked
    // for as such is not always carried out (fvwm maps the window a few pixels off it; icewm
    // puts it right but tells the window where it was on the way there).
    const QMargins frame = estimate.value_or(QMargins());
    const QRect client = placement_(frame, scale_);
    put_ = scale_.toWindow(
        QRect(client.topLeft() - QPoint(frame.left(), frame.top()), client.size()));
    return *put_;
}

bool PlacementRule::stillWherePut(const QMargins &frame, const QRect &current) const
{
    const QRect asked = scale_.toScreen(*put_);
    // Until the window is framed it is where it was asked to be. Framed, a frame's corner asked
    // for puts the client area inside the frame. A client area asked for is put there by most
    // window managers; some put the frame's corner there when they map the window (tiling ones
    // floating a dialog), and take a place asked for later as the client area's.
    const int step = scale_.sizeStep();
    const std::array offsets{QPoint(), QPoint(frame.left(), frame.top())};
    return std::ranges::any_of(offsets, [&](const QPoint &offset) {
        const QRect place = asked.translated(offset);
        // A window manager keeps the window's size to whole steps.
        const QRect stepped(
            place.topLeft(), QSize(place.width() / step * step, place.height() / step * step));
        return current == scale_.toWindow(place) || current == scale_.toWindow(stepped);
    });
}

PlacementRule::FrameSource PlacementRule::framing(Framing step)
{
    switch (step) {
    case Framing::Mapped:
        mapped_ = true;
        if (announced_)
            return FrameSource::Announcement;
        return announces_ ? FrameSource::None : FrameSource::WindowTree;
    case Framing::Announced:
        announced_ = true;
        return mapped_ ? FrameSource::Announcement : FrameSource::None;
    case Framing::AnnouncementOverdue:
        return announced_ ? FrameSource::None : FrameSource::WindowTree;
    }
    return FrameSource::None;
}

bool PlacementRule::awaitsAnnouncement() const
{
    return announces_ && mapped_ && !announced_;
}

QRect PlacementRule::framedPlace(
    const QMargins &frame, const QRect &current, const std::optional<QRect> &frameWindow) const
{
    const QRect client = scale_.toScreen(current);
    if (!frameWindow || frameWindow->size() != client.size().grownBy(frame))
        return current;
    const QPoint corner = frameWindow->topLeft() + QPoint(frame.left(), frame.top());
    return {scale_.toWindow(QRect(corner, client.size())).topLeft(), current.size()};
}

bool PlacementRule::drawnYet(
    const QMargins &frame, const QRect &current, const std::optional<QRect> &frameWindow) const
{
    const QSize client = scale_.toScreen(current).size();
    if (!frameWindow || frameWindow->width() < client.width()
        || frameWindow->height() < client.height())
        return true;
    const QSize framed = client.grownBy(frame);
    return frameWindow->width() >= framed.width() && frameWindow->height() >= framed.height();
}

std::optional<QRect> PlacementRule::frameKnown(
    const QMargins &frame, const QRect &current, const std::optional<QRect> &frameWindow)
{
    if (released_ || !put_ || !drawnYet(frame, current, frameWindow))
        return std::nullopt;
    const QRect place = framedPlace(frame, current, frameWindow);
    if (!stillWherePut(frame, place)) {
        released_ = true;
        return std::nullopt;
    }
    const QRect target = scale_.toWindow(placement_(frame, scale_));
    put_ = target;
    if (target == place)
        return std::nullopt;
    return target;
}

} // namespace toolkit
