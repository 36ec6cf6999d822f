#include "placement.h"

#include "placement_rule.h"
#include "window_frames.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace toolkit {

namespace {

/// The frames given so far, for the application's windows to be placed by.
FrameEstimates &estimates()
{
    static FrameEstimates frames;
    return frames;
}

/// Places one window by PlacementRule, telling the rule what the window system reports. A
/// child of the window, so it goes with it.
class FramedPlacement : public QObject {
public:
    FramedPlacement(QWidget &window, Placement placement)
        : QObject(&window), window_(window), placement_(std::move(placement))
    {
        window_.installEventFilter(this);
        overdue_.setSingleShot(true);
        overdue_.setInterval(PlacementRule::announcementWait);
        connect(&overdue_, &QTimer::timeout, this,
            [this] { framing(PlacementRule::Framing::AnnouncementOverdue); });
        soon_.setSingleShot(true);
        soon_.setInterval(0);
        connect(&soon_, &QTimer::timeout, this, &FramedPlacement::act);
        // Asked now, the window manager has likely answered by the time the window is shown.
        windowFrames().requestFrame(window_);
    }

    FramedPlacement(const FramedPlacement &) = delete;
    FramedPlacement &operator=(const FramedPlacement &) = delete;

    ~FramedPlacement() override { stopWatching(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && !rule_)
            shown();
        return QObject::eventFilter(watched, event);
    }

private:
    void framing(PlacementRule::Framing step)
    {
        if (!rule_ || !watching_)
            return;
        // The rule follows the steps as they come. What they call for is done once the window
        // system's events before the last of them have reached the window, so that its
        // geometry is the one the window manager gave it.
        const PlacementRule::FrameSource source = rule_->framing(step);
        if (source != PlacementRule::FrameSource::None) {
            pending_ = source;
            soon_.start();
        }
        if (step == PlacementRule::Framing::Mapped && rule_->awaitsAnnouncement())
            overdue_.start();
    }

    [[nodiscard]] bool isDialog() const { return window_.windowType() == Qt::Dialog; }

    [[nodiscard]] PixelScale scale() const
    {
        const QScreen *screen = window_.screen();
        return PixelScale(
            window_.devicePixelRatioF(), screen ? screen->geometry().topLeft() : QPoint());
    }

    void shown()
    {
        QWindow *handle = window_.windowHandle();
        WindowFrames &frames = windowFrames();
        rule_.emplace(placement_, scale(), frames.announcesFrames());
        // The compositor places every window on Wayland; only the size is the program's. The
        // frame is Qt's own decoration, known at once.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            const auto frame = handle
                ? frames.frameOf(*handle, PlacementRule::FrameSource::WindowTree)
                : std::nullopt;
            window_.resize(rule_->shown(frame.value_or(QMargins())).size());
            return;
        }
        const std::optional<QMargins> told = handle ? toldFrame(*handle) : std::nullopt;
        told_ = told;
        const QRect request = rule_->shown(estimates().estimate(isDialog(), told));
        // The rule asks for the frame's corner to go to a place. Qt asks for a widget's place as
        // its frame's only until it has made the native window (to ask for the frame, say): the
        // native window is asked, and the widget told the same place, or Qt would ask for it
        // again as the client area's when it shows the window.
        if (!handle) {
            window_.move(request.topLeft());
            window_.resize(request.size());
            return;
        }
        window_.setGeometry(request);
        // The native window was made before the widget had its size, and a hidden widget's
        // size reaches it only when shown: the frame's place goes with the size asked for.
        handle->resize(request.size());
        handle->setFramePosition(request.topLeft());
        // A platform that knows the frame already (Qt's offscreen one) puts the client area
        // inside it at once: the widget follows.
        window_.setGeometry(handle->geometry());
        handle_ = handle;
        watching_ = true;
        // Where the window manager frames a window only once it is mapped and a compositor
        // would show it at once, it is shown only once it is placed by its frame.
        frames.holdUntilPlaced(*handle);
        frames.watch(*handle, [this](PlacementRule::Framing step) { framing(step); });
    }

    /// What the window manager said it will give, where it was asked and has answered, or
    /// answers in a moment.
    [[nodiscard]] std::optional<QMargins> toldFrame(QWindow &handle) const
    {
        WindowFrames &frames = windowFrames();
        std::optional<QMargins> told
            = frames.frameOf(handle, PlacementRule::FrameSource::Announcement);
        if (told)
            estimates().toldInAdvance();
        else if (estimates().awaitsAnswer(isDialog()))
            told = frames.awaitAnnouncement(handle, FrameEstimates::answerWait);
        return told;
    }

    void act()
    {
        const PlacementRule::FrameSource source
            = std::exchange(pending_, PlacementRule::FrameSource::None);
        if (source == PlacementRule::FrameSource::None || !watching_ || !handle_)
            return;
        const std::optional<QMargins> frame = windowFrames().frameOf(*handle_, source);
        if (!frame) {
            showPlaced();
            return;
        }
        overdue_.stop();
        // Only the first frame known is the one the window manager's word in advance was for.
        estimates().remember(isDialog(), *frame, std::exchange(told_, std::nullopt));
        if (const std::optional<QRect> place
            = rule_->frameKnown(*frame, window_.geometry(), windowFrames().frameWindowOf(*handle_)))
            window_.setGeometry(*place);
        showPlaced();
        if (rule_->released())
            stopWatching();
    }

    /// Lets the window be shown, if it was held back until placed: once the first frame is
    /// known and the window placed by it, or the placement gives up.
    void showPlaced()
    {
        if (handle_)
            windowFrames().showPlaced(*handle_);
    }

    void stopWatching()
    {
        showPlaced();
        overdue_.stop();
        if (watching_ && handle_)
            windowFrames().unwatch(*handle_);
        watching_ = false;
    }

    QWidget &window_;
    Placement placement_;
    std::optional<PlacementRule> rule_;
    QPointer<QWindow> handle_;
    bool watching_ = false;
    /// What the window manager said in advance it would give this window, until it is framed.
    std::optional<QMargins> told_;
    QTimer overdue_;
    QTimer soon_;
    PlacementRule::FrameSource pending_ = PlacementRule::FrameSource::None;
};

} // namespace

void keepFrameAt(QWidget &window, std::function<QRect()> outer)
{
    new FramedPlacement(
        window, [outer = std::move(outer)](const QMargins &frame, const PixelScale &scale) {
            return clientInside(outer(), frame, scale);
        });
}

void keepFrameCentredIn(QWidget &window, const QRect &area)
{
    new FramedPlacement(window, [&window, area](const QMargins &frame, const PixelScale &scale) {
        return clientCentred(area, window.size(), frame, scale);
    });
}

} // namespace toolkit
