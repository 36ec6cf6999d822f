/*
 * Turns a quit signal into a normal end of the event loop: the handler writes one byte to a pipe,
 * and a notifier on its read end, run by the event loop, empties the pipe and calls quit().
 */
#include "quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <array>

#ifdef Q_OS_UNIX
#include <csignal>

#include <fcntl.h>
#include <unistd.h>
#endif

namespace toolkit {

#ifdef Q_OS_UNIX
namespace {

// A signal handler may do almost nothing; it only wakes the event loop through this pipe.
std::array<int, 2> signalPipe{-1, -1};
constexpr std::array quitSignals{SIGTERM, SIGINT, SIGHUP};

void onQuitSignal(int /*signal*/)
{
    const char wake = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &wake, 1);
}

} // namespace
#endif

QuitOnSignals::QuitOnSignals()
{
#ifdef Q_OS_UNIX
    if (::pipe(signalPipe.data()) != 0)
        return;
    // Without O_NONBLOCK the draining loop would hang once the pipe is empty, and a write to a
    // full pipe would block inside the handler.
    for (const int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, O_NONBLOCK);
    }
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
        char drained = 0;
        while (::read(signalPipe[0], &drained, 1) > 0) { }
        QCoreApplication::quit();
    });
    struct sigaction quit { };
    quit.sa_handler = onQuitSignal;
    sigemptyset(&quit.sa_mask);
    quit.sa_flags = SA_RESTART;
    for (const int signal : quitSignals)
        ::sigaction(signal, &quit, nullptr);
#endif
}

QuitOnSignals::~QuitOnSignals()
{
#ifdef Q_OS_UNIX
    // The default actions come back before the pipe is closed, so that no later signal writes to a
    // closed or reused descriptor.
    struct sigaction standard { };
    standard.sa_handler = SIG_DFL;
    for (const int signal : quitSignals)
        ::sigaction(signal, &standard, nullptr);
    notifier_.reset();
    for (int &end : signalPipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
#endif
}

} // namespace toolkit
