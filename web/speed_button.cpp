/*
 * Turns the page's pointer events into presses and clicks. A press starts tracking, track events
 * then draw the button up or down as the pointer leaves and returns, and a release clicks only
 * when a press is being tracked and the pointer is over the button. An activate event clicks
 * without any press.
 */
#include "speed_button.h"

#include "events.h"

namespace toolkit {

TSpeedButton::TSpeedButton(ScrollingContents *parent)
    : Control(parent, web::makeElement("makeButton", parent->element()))
{
    // The desktop's listeners post to this button's number, known only now.
    web::set(element(), "pelmaroId", targetId());
    resize(defaultWidth, defaultHeight);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::setCaption(std::string_view caption)
{
    caption_ = caption;
    web::set(element(), "textContent", caption_);
}

void TSpeedButton::setDown(bool down)
{
    if (down == down_)
        return;
    down_ = down;
    web::toggleClass(element(), "down", down_);
}

void TSpeedButton::handle(const web::Event &event)
{
    switch (event.kind) {
    case web::EventKind::press:
        tracking_ = true;
        setDown(true);
        break;
    case web::EventKind::track:
        if (tracking_)
            setDown(event.a != 0);
        break;
    case web::EventKind::release:
        if (!tracking_)
            break;
        // Cleared before click(), so that OnClick finds the button already up and no longer
        // tracking.
        tracking_ = false;
        setDown(false);
        if (event.a != 0)
            click();
        break;
    case web::EventKind::cancel:
        tracking_ = false;
        setDown(false);
        break;
    case web::EventKind::activate:
        click();
        break;
    default:
        break;
    }
}

void TSpeedButton::click()
{
    if (OnClick)
        OnClick(this);
}

} // namespace toolkit
