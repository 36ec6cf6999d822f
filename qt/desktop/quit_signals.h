#pragma once

#include <memory>

class QSocketNotifier;

namespace toolkit {

/// While it lives, being told to stop (SIGTERM from kill, SIGINT from Ctrl+C, SIGHUP from a
/// closed terminal) ends the message loop as closing the last window does, also from inside
/// the message box, so that the windows are torn down normally. Made once the application
/// object is, and ended before it.
class QuitOnSignals {
public:
    QuitOnSignals();
    ~QuitOnSignals();
    QuitOnSignals(const QuitOnSignals &) = delete;
    QuitOnSignals &operator=(const QuitOnSignals &) = delete;

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace toolkit
