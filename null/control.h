#pragma once

#include "object.h"

namespace toolkit {

class TForm;

/// A control in a form's contents, owned by the form: where it was put and how large it is.
class Control : public TObject {
public:
    void move(int left, int top)
    {
        left_ = left;
        top_ = top;
    }
    [[nodiscard]] int x() const { return left_; }
    [[nodiscard]] int y() const { return top_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

protected:
    Control(TForm *parent, int width, int height);

private:
    int left_ = 0;
    int top_ = 0;
    int width_;
    int height_;
};

} // namespace toolkit
