#include "placement_rule.h"

#include <QList>

#include <algorithm>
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

void FrameEstimates::remember(bool dialog, const QMargins &frame)
{
    (dialog ? dialog_ : window_) = frame;
}

std::optional<QMargins> FrameEstimates::estimate(bool dialog) const
{
    const auto &same = dialog ? dialog_ : window_;
    const auto &other = dialog ? window_ : dialog_;
    return same ? same : other;
}

PlacementRule::PlacementRule(Placement placement, PixelScale scale, bool announces)
    : placement_(std::move(placement)), scale_(scale), announces_(announces)
{ }

PlacementRule::Request PlacementRule::shown(const std::optional<QMargins> &estimate)
{
    put_ = estimate ? Request{scale_.toWindow(placement_(*estimate, scale_)), false}
                    : Request{scale_.toWindow(placement_(QMargins(), scale_)), true};
    return *put_;
}

bool PlacementRule::stillWherePut(const QMargins &frame, const QRect &current) const
{
    const QRect asked = scale_.toScreen(put_->geometry);
    // A frame's corner put somewhere puts the client area inside it, once the window is
    // framed; until then the window is where it was asked to be.
    QList<QRect> places{asked};
    if (put_->frameCorner)
        places.append(asked.translated(frame.left(), frame.top()));
    // A window manager keeps the window's size to whole steps.
    const int step = scale_.sizeStep();
    return std::ranges::any_of(places, [&](const QRect &place) {
        const QRect stepped(
            place.topLeft(), QSize(place.width() / step * step, place.height() / step * step));
        return current == scale_.toWindow(place) || current == scale_.toWindow(stepped);
    });
}

PlacementRule::FrameSource PlacementRule::frameSourceAt(Framing step) const
{
    switch (step) {
    case Framing::Mapped:
        return announces_ ? FrameSource::None : FrameSource::WindowTree;
    case Framing::Announced:
        return FrameSource::Announcement;
    case Framing::AnnouncementOverdue:
        return announced_ ? FrameSource::None : FrameSource::WindowTree;
    }
    return FrameSource::None;
}

std::optional<QRect> PlacementRule::frameKnown(
    const QMargins &frame, FrameSource source, const QRect &current)
{
    announced_ = announced_ || source == FrameSource::Announcement;
    if (released_ || !put_)
        return std::nullopt;
    if (!stillWherePut(frame, current)) {
        released_ = true;
        return std::nullopt;
    }
    const QRect target = scale_.toWindow(placement_(frame, scale_));
    put_ = Request{target, false};
    if (target == current)
        return std::nullopt;
    return target;
}

} // namespace toolkit
