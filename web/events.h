#pragma once

namespace toolkit::web {

/// What the desktop queues for the message loop.
enum class EventKind {
    none = 0,
    layout = 1, // a window's size or place changed
    close = 2, // a window's close box, system menu or taskbar entry asks it to close
    command = 3, // a menu entry was chosen
    press = 4, // the left button went down on a control
    track = 5, // the pointer held by a control moved (a: 1 when over it)
    release = 6, // the left button came up (a: 1 when over the control)
    cancel = 7, // the press was taken away
    activate = 8, // a control was pressed without a pointer (a screen reader's press)
};

struct Event {
    EventKind kind = EventKind::none;
    int target = 0;
    int a = 0;
};

/// Whatever the desktop sends events to: registered by a number of its own.
class EventTarget {
public:
    EventTarget();
    virtual ~EventTarget();
    EventTarget(const EventTarget &) = delete;
    EventTarget &operator=(const EventTarget &) = delete;
    EventTarget(EventTarget &&) = delete;
    EventTarget &operator=(EventTarget &&) = delete;

    [[nodiscard]] int targetId() const { return id_; }
    virtual void handle(const Event &event) = 0;

private:
    int id_;
};

/// Waits for the next input event (the page runs on meanwhile) and returns it.
Event nextEvent();
/// Hands `event` to its target, if that is still there.
void dispatch(const Event &event);

} // namespace toolkit::web
