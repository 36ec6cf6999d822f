// Compiled into each layer's library with that layer's folder on the include path
// (pelmaro_check_controls): the layer builds only while it meets the contract of
// toolkit/controls.h.
#include "application.h"
#include "colors.h"
#include "form.h"
#include "image.h"
#include "label.h"
#include "menu.h"
#include "message_box.h"
#include "object.h"
#include "speed_button.h"

#include "toolkit/controls.h"

namespace toolkit {

using Contents = contract::ContentsOf<TForm>;

static_assert(contract::Sender<TObject>);
static_assert(contract::Colour<TColor, decltype(clNavy)>);
static_assert(contract::Form<TForm, TObject, TMainMenu>);
static_assert(contract::SpeedButton<TSpeedButton, TObject, Contents>);
static_assert(contract::Image<TImage, TObject, Contents>);
static_assert(contract::Label<TLabel, TObject, Contents, TColor>);
static_assert(contract::MenuItem<TMenuItem, TObject, TForm>);
static_assert(contract::MainMenu<TMainMenu, TObject, TForm, TMenuItem>);
static_assert(contract::MessageBox<TForm>);
static_assert(contract::Application<Application, TForm>);

} // namespace toolkit
