#pragma once

#include "events.h"
#include "object.h"

#include "page.h"

#include <vector>

namespace toolkit {

class TForm;
class Control;

/// A form's client contents: the element its controls sit in, at fixed places, scrolled as one
/// piece by the form.
class ScrollingContents {
public:
    ScrollingContents(TForm *form, web::Handle element) : form_(form), element_(element) { }

    [[nodiscard]] TForm *form() const { return form_; }
    [[nodiscard]] web::Handle element() const { return element_; }
    [[nodiscard]] const std::vector<Control *> &controls() const { return controls_; }

    void add(Control *control) { controls_.push_back(control); }
    void remove(Control *control);
    /// A control moved or changed its size: the scroll range follows.
    void geometryChanged() const;

private:
    TForm *form_;
    web::Handle element_;
    std::vector<Control *> controls_;
};

/// A control at a fixed place in its form's contents, owned by the form. Deleted before the
/// form, it leaves it.
class Control : public TObject, public web::EventTarget {
public:
    ~Control() override;
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;
    Control(Control &&) = delete;
    Control &operator=(Control &&) = delete;

    void move(int left, int top);
    [[nodiscard]] int x() const { return left_; }
    [[nodiscard]] int y() const { return top_; }
    [[nodiscard]] virtual int width() const;
    [[nodiscard]] virtual int height() const;
    /// Every control of this layer shows once its form does: the scroll range counts them all.
    [[nodiscard]] bool visible() const { return true; }

    void handle(const web::Event &event) override;

protected:
    /// Takes over `element`, which it removes from the page when it goes.
    Control(ScrollingContents *parent, web::Handle element);

    [[nodiscard]] web::Handle element() const { return element_; }
    void resize(int width, int height);
    void geometryChanged() const { parent_->geometryChanged(); }

private:
    ScrollingContents *parent_;
    web::Handle element_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace toolkit
