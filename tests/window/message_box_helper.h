#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

/// Waits, from inside the event loop, for a modal message box to appear, hands it to
/// `answer`, and records that it was seen. A box shown by a handler blocks in exec(); this is
/// how a test gets to look at it and answer it. If `answer` leaves the box open (a failed
/// check returns early), the watcher closes it so the test cannot hang.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(std::function<void(QMessageBox &)> answer)
        : answer_(std::move(answer))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            ++seen_;
            answer_(*box);
            if (box->isVisible()) {
                ++leftOpen_;
                box->done(QMessageBox::Ok);
            }
        });
        timer_.start();
    }

    [[nodiscard]] int seen() const { return seen_; }
    /// How many boxes `answer` failed to close itself.
    [[nodiscard]] int leftOpen() const { return leftOpen_; }

private:
    std::function<void(QMessageBox &)> answer_;
    QTimer timer_;
    int seen_ = 0;
    int leftOpen_ = 0;
};
