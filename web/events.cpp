#include "events.h"

#include <emscripten.h>

#include <cstddef>
#include <vector>

// The one place the message loop waits: the stack is suspended until the desktop queues an
// event, so every handler runs inside main, as on the desktop.
EM_ASYNC_JS(int, pelmaro_next_event, (), { return await pelmaroDesktop.next(); });
EM_JS(int, pelmaro_event_target, (), { return pelmaroDesktop.event().id; });
EM_JS(int, pelmaro_event_a, (), { return pelmaroDesktop.event().a; });

namespace toolkit::web {

namespace {

// Numbers are handed out in turn and never again (an event still queued for a target that has
// gone finds no one), so a target's number is its place: one word for each target made.
std::vector<EventTarget *> &targets()
{
    static std::vector<EventTarget *> registered{nullptr};
    return registered;
}

} // namespace

EventTarget::EventTarget() : id_(static_cast<int>(targets().size()))
{
    targets().push_back(this);
}

EventTarget::~EventTarget()
{
    targets()[static_cast<std::size_t>(id_)] = nullptr;
}

Event nextEvent()
{
    const int kind = pelmaro_next_event();
    return {static_cast<EventKind>(kind), pelmaro_event_target(), pelmaro_event_a()};
}

void dispatch(const Event &event)
{
    const auto &registered = targets();
    if (event.target > 0 && static_cast<std::size_t>(event.target) < registered.size()
        && registered[static_cast<std::size_t>(event.target)] != nullptr)
        registered[static_cast<std::size_t>(event.target)]->handle(event);
}

} // namespace toolkit::web
