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

Control::Control(ScrollingContents *parent, emscripten::val element)
    : TObject(parent->form()), parent_(parent), element_(std::move(element))
{
    parent_->add(this);
    element_["style"].set("left", "0px");
    element_["style"].set("top", "0px");
}

Control::~Control()
{
    element_.call<void>("remove");
    parent_->remove(this);
    parent_->geometryChanged();
}

void Control::move(int left, int top)
{
    left_ = left;
    top_ = top;
    element_["style"].set("left", std::to_string(left) + "px");
    element_["style"].set("top", std::to_string(top) + "px");
    geometryChanged();
}

void Control::resize(int width, int height)
{
    width_ = width;
    height_ = height;
    element_["style"].set("width", std::to_string(width) + "px");
    element_["style"].set("height", std::to_string(height) + "px");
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
