#include "control.h"

#include "form.h"

namespace toolkit {

Control::Control(TForm *parent, int width, int height)
    : TObject(parent), width_(width), height_(height)
{ }

} // namespace toolkit
