#include "events.h"

#include <emscripten.h>

#include <map>

// The one place the message loop waits: the stack is suspended until the desktop queues an
// event, so every handler runs inside main, as on the desktop.
EM_ASYNC_JS(int, pelmaro_next_event, (), { return await pelmaroDesktop.next(); });
EM_JS(int, pelmaro_event_target, (), { return pelmaroDesktop.event().id; });
EM_JS(int, pelmaro_event_a, (), { return pelmaroDesktop.event().a; });

namespace toolkit::web {

namespace {

std::map<int, EventTarget *> &targets()
{
    static std::map<int, EventTarget *> registered;
    return registered;
}

int nextId = 1;

} // namespace

EventTarget::EventTarget() : id_(nextId++)
{
    targets().emplace(id_, this);
}

EventTarget::~EventTarget()
{
    targets().erase(id_);
}

Event nextEvent()
{
    const int kind = pelmaro_next_event();
    return {static_cast<EventKind>(kind), pelmaro_event_target(), pelmaro_event_a()};
}

void dispatch(const Event &event)
{
    const auto found = targets().find(event.target);
    if (found != targets().end())
        found->second->handle(event);
}

} // namespace toolkit::web
