#include "placement.h"

#include "window_system.h"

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
#include <vector>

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
class FramedPlacement : public QObject, public WindowFrames::Watcher {
public:
    FramedPlacement(QWidget &window, Placement placement)
        : QObject(&window), window_(window), placement_(std::move(placement))
    {
        window_.installEventFilter(this);
        overdue_.setSingleShot(true);
        overdue_.setInterval(PlacementRule::announcementWait);
        connect(&overdue_, &QTimer::timeout, this,
            [this] { act(PlacementRule::Framing::AnnouncementOverdue); });
        soon_.setSingleShot(true);
        soon_.setInterval(0);
        connect(&soon_, &QTimer::timeout, this, [this] {
            for (const PlacementRule::Framing step : std::exchange(pending_, {}))
                act(step);
        });
        // Asked now, the window manager has likely answered by the time the window is shown.
        WindowFrames::instance().requestFrame(window_);
    }

    FramedPlacement(const FramedPlacement &) = delete;
    FramedPlacement &operator=(const FramedPlacement &) = delete;

    ~FramedPlacement() override { stopWatching(); }

    void framing(PlacementRule::Framing step) override
    {
        // Acted on once the window system's events before this one have reached the window,
        // so that its geometry is the one the window manager gave it.
        pending_.push_back(step);
        soon_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window_ && event->type() == QEvent::Show && !rule_)
            shown();
        return QObject::eventFilter(watched, event);
    }

private:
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
        WindowFrames &frames = WindowFrames::instance();
        rule_.emplace(placement_, scale(), frames.announcesFrames());
        // The compositor places every window on Wayland; only the size is the program's. The
        // frame is Qt's own decoration, known at once.
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            const auto frame = handle
                ? frames.frameOf(*handle, PlacementRule::FrameSource::WindowTree)
                : std::nullopt;
            window_.resize(rule_->shown(frame.value_or(QMargins())).geometry.size());
            return;
        }
        // The frame the window manager said it will give, where it was asked and has answered;
        // else the one it gave the last window of the kind.
        std::optional<QMargins> estimate = handle
            ? frames.frameOf(*handle, PlacementRule::FrameSource::Announcement)
            : std::nullopt;
        if (!estimate)
            estimate = estimates().estimate(isDialog());
        const PlacementRule::Request request = rule_->shown(estimate);
        if (request.frameCorner) {
            // Before the window is framed, Qt moves a window's frame to the place given.
            window_.move(request.geometry.topLeft());
            window_.resize(request.geometry.size());
        } else {
            window_.setGeometry(request.geometry);
        }
        if (handle) {
            handle_ = handle;
            watching_ = true;
            frames.watch(*handle, *this);
        }
    }

    void act(PlacementRule::Framing step)
    {
        if (!rule_ || !watching_ || !handle_)
            return;
        const PlacementRule::FrameSource source = rule_->frameSourceAt(step);
        if (source == PlacementRule::FrameSource::None) {
            // Mapped and still waiting for the announcement: not for ever.
            if (step == PlacementRule::Framing::Mapped
                && rule_->frameSourceAt(PlacementRule::Framing::AnnouncementOverdue)
                    != PlacementRule::FrameSource::None)
                overdue_.start();
            return;
        }
        const std::optional<QMargins> frame = WindowFrames::instance().frameOf(*handle_, source);
        if (!frame)
            return;
        overdue_.stop();
        estimates().remember(isDialog(), *frame);
        if (const std::optional<QRect> place
            = rule_->frameKnown(*frame, source, window_.geometry()))
            window_.setGeometry(*place);
        if (rule_->released())
            stopWatching();
    }

    void stopWatching()
    {
        overdue_.stop();
        if (watching_)
            WindowFrames::instance().unwatch(*this);
        watching_ = false;
    }

    QWidget &window_;
    Placement placement_;
    std::optional<PlacementRule> rule_;
    QPointer<QWindow> handle_;
    bool watching_ = false;
    QTimer overdue_;
    QTimer soon_;
    std::vector<PlacementRule::Framing> pending_;
};

} // namespace

void placeByFrame(QWidget &window, Placement placement)
{
    new FramedPlacement(window, std::move(placement));
}

} // namespace toolkit
