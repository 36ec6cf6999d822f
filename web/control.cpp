#include "control.h"

#include "form.h"

#include <algorithm>
#include <string>

namespace toolkit {

void ScrollingContents::remove(Control *control)
{
    std::erase(controls_, control);
}

void ScrollingContents::geometryChanged() const
{
    form_->updateScrollBars();
}

Control::Control(ScrollingContents *parent, web::Handle element)
    : TObject(parent->form()), parent_(parent), element_(element)
{
    parent_->add(this);
    web::style(element_, "left", "0px");
    web::style(element_, "top", "0px");
}

Control::~Control()
{
    web::call(element_, "remove");
    web::release(element_);
    parent_->remove(this);
    parent_->geometryChanged();
}

void Control::move(int left, int top)
{
    left_ = left;
    top_ = top;
    web::style(element_, "left", std::to_string(left) + "px");
    web::style(element_, "top", std::to_string(top) + "px");
    geometryChanged();
}

void Control::resize(int width, int height)
{
    width_ = width;
    height_ = height;
    web::style(element_, "width", std::to_string(width) + "px");
    web::style(element_, "height", std::to_string(height) + "px");
    geometryChanged();
}

int Control::width() const
{
    return width_;
}

int Control::height() const
{
    return height_;
}

void Control::handle(const web::Event & /*event*/) { }

} // namespace toolkit
