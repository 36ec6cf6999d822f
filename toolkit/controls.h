#pragma once

// The classic controls the window is made of, as every layer gives them (qt/ on Linux, win32/
// on Windows, web/ in a page, null/ for the tests that need no platform). Each layer has them
// in namespace toolkit, under the same header names in its own folder: object.h, colors.h,
// form.h, speed_button.h, image.h, label.h, menu.h, message_box.h and application.h; the build
// puts one layer's folder on the include path, and the window includes them by those names.
//
// What they do is said here, once; the concepts below say it to the compiler. Each layer's
// library compiles toolkit/controls_check.cpp against its own headers (pelmaro_check_controls),
// so a layer whose signatures drift from these does not build. A layer's own headers say only
// what is its own: how it draws, what it tells assistive technology, what it takes from its
// platform.
//
// Text is UTF-8 throughout: std::string_view in, std::string out. Every handler is a
// std::function<void(TObject *Sender)>, called with the control it belongs to.
//
// TObject: what every control is, as a handler's sender. Polymorphic: a handler casts its
// sender back to the control it knows it to be.
//
// TColor, clNavy (colors.h): the layer's colour type, and navy (red 0, green 0, blue 0x80).
//
// TForm: a classic top-level form, the window class's base. A resizable window with a menu
// bar over a client area whose controls sit at fixed places and scroll as one piece. The
// scroll range reaches the right-most and bottom-most edges of the visible controls, measured
// unscrolled, so free space left of and above them is kept (toolkit/scrolling.h); a bar shows
// while its range exceeds the client area, and both are worked out again on every change of
// size.
//   setCaption   the title on the frame, as it stands ('&' is a plain character there);
//   setIcon      the window's own icon, by resource name ("WINDOWICON");
//   move         the outer place, frame included;
//   setOuterSize the size of the whole window, frame, title bar and menu bar included;
//   setFormFont  the font of the client area and of every control in it with none of its own;
//   setMenuBar   the menu bar along the top, above the client area;
//   contents     the parent for the form's controls, which scrolls them as one piece;
//   scaleToScreen adapts a layout designed at 96 dpi with a font whose text is
//                `designTextHeight` high to the screen's logical resolution (LayoutScaling,
//                toolkit/scaling.h); the window's place and size stay as designed;
//   close        closes the window as its close box does, which ends the message loop.
//
// TSpeedButton: a small push button for the mouse only: raised face, drawn pressed in while
// the left button is held over it, clicked on release over it. It never takes the keyboard
// focus, so the window's keys stay with the menu. The second press of a double click is a
// click of its own. Made with `new` in the form's contents() at its default size (23 x 22),
// owned by the form, and deletable before the form, which it then leaves. Tag is a number of
// the owner's choosing; OnClick is called on every click; x(), y(), width() and height() are
// its place in the contents, unscrolled.
//
// TImage: shows one picture at its own size: loading a picture resizes the control to fit it.
// loadResource returns false, leaving the control empty, when the picture cannot be read.
//
// TLabel: a line of plain text ('&' shown as it is) that keeps itself exactly as large as its
// text in its font, drawn in its own colour on the form's face. setFont gives it a font of its
// own in place of the form's.
//
// TMenuItem: one menu entry, owned by its form. Its caption carries no mnemonic marker: the
// menu it is in gives every entry one (toolkit::autoMnemonics, toolkit/mnemonics.h). add()
// appends an entry to its submenu; an entry with entries of its own opens that submenu.
// OnClick is called when it is chosen.
//
// TMainMenu: the form's menu bar, with mnemonics assigned as entries are added.
//
// showMessage(text, owner) (message_box.h): shows `text` in a modal box with a single OK
// button and returns only once the player has closed it (OK, Enter, Esc or the close box). The
// box carries the application title (toolkit/title.h), no icon, makes no sound and sits in the
// middle of the screen; `owner` takes no input while it is open.
//
// Application: the application object. Made first, from main's arguments (the program takes
// none of its own). setIcon is the program's own icon, by resource name ("MAINICON"); run()
// shows the main window, runs the message loop until that window is closed, and returns the
// exit status.

#include "toolkit/font.h"

#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace toolkit::contract {

// Each concept takes the layer's types by the names the layer gives them; the check
// (toolkit/controls_check.cpp) passes a layer's own. A call is checked with arguments of the
// types the window passes, so a parameter that takes them only by a conversion of the
// platform's own (a QString from a literal) does not pass.

/// A handler as every control takes one.
template <class TObject>
using Handler = std::function<void(TObject *Sender)>;

template <class TObject>
concept Sender = std::is_class_v<TObject> && std::is_polymorphic_v<TObject>;

template <class TColor, class Navy>
concept Colour = std::copyable<TColor> && std::same_as<std::remove_cvref_t<Navy>, TColor>;

/// A sender of a handler of the one kind, its own.
template <class Control, class TObject>
concept Clickable = requires
{
    requires std::derived_from<Control, TObject>;
    requires std::same_as<decltype(Control::OnClick), Handler<TObject>>;
};

/// The window class derives from it.
template <class TForm, class TObject, class TMainMenu>
concept Form = requires(
    TForm &form, std::string_view text, int value, Size size, const Font &font, TMainMenu *menu)
{
    requires std::derived_from<TForm, TObject>;
    requires std::has_virtual_destructor_v<TForm>;
    form.setCaption(text);
    form.setIcon(text);
    form.move(value, value);
    form.setOuterSize(size);
    form.setFormFont(font);
    form.setMenuBar(menu);
    form.contents();
    form.scaleToScreen(value);
    form.close();
};

/// What a form's contents() gives: the parent of its controls.
template <class TForm>
using ContentsOf = decltype(std::declval<TForm &>().contents());

/// A control in the form's contents: made there, moved, and deletable before the form.
template <class Control, class TObject, class Parent>
concept Placed = requires(Control &control, int value)
{
    requires std::derived_from<Control, TObject>;
    requires std::constructible_from<Control, Parent>;
    requires std::destructible<Control>;
    control.move(value, value);
};

template <class TSpeedButton, class TObject, class Parent>
concept SpeedButton
    = requires(TSpeedButton &button, const TSpeedButton &shown, std::string_view text)
{
    requires Placed<TSpeedButton, TObject, Parent>;
    requires Clickable<TSpeedButton, TObject>;
    requires TSpeedButton::defaultWidth == 23;
    requires TSpeedButton::defaultHeight == 22;
    requires std::same_as<decltype(TSpeedButton::Tag), int>;
    requires std::same_as<decltype(shown.caption()), std::string>;
    button.setCaption(text);
    requires std::same_as<decltype(shown.x()), int>;
    requires std::same_as<decltype(shown.y()), int>;
    requires std::same_as<decltype(shown.width()), int>;
    requires std::same_as<decltype(shown.height()), int>;
};

template <class TImage, class TObject, class Parent>
concept Image = requires(TImage &image, std::string_view name)
{
    requires Placed<TImage, TObject, Parent>;
    requires std::same_as<decltype(image.loadResource(name)), bool>;
};

template <class TLabel, class TObject, class Parent, class TColor>
concept Label
    = requires(TLabel &label, const Font &font, const TColor &colour, std::string_view text)
{
    requires Placed<TLabel, TObject, Parent>;
    label.setFont(font);
    label.setFontColor(colour);
    label.setCaption(text);
};

template <class TMenuItem, class TObject, class TForm>
concept MenuItem = requires(TMenuItem &item, TMenuItem *entry)
{
    requires Clickable<TMenuItem, TObject>;
    requires std::constructible_from<TMenuItem, std::string_view, TForm *>;
    requires std::destructible<TMenuItem>;
    item.add(entry);
};

template <class TMainMenu, class TObject, class TForm, class TMenuItem>
concept MainMenu = requires(TMainMenu &menu, TMenuItem *entry)
{
    requires std::derived_from<TMainMenu, TObject>;
    requires std::constructible_from<TMainMenu, TForm *>;
    requires std::destructible<TMainMenu>;
    menu.add(entry);
};

/// showMessage, found beside the form in the layer's namespace.
template <class TForm>
concept MessageBox = requires(std::string_view text, TForm *owner)
{
    requires std::same_as<decltype(showMessage(text, owner)), void>;
};

template <class App, class TForm>
concept Application = requires(App &application, std::string_view name, TForm &mainWindow)
{
    requires std::constructible_from<App, int, char **>;
    application.setIcon(name);
    requires std::same_as<decltype(application.run(mainWindow)), int>;
};

} // namespace toolkit::contract
