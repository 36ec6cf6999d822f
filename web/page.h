#pragma once

#include <string>
#include <string_view>

namespace toolkit::web {

/// A page element or desktop object, held for the program by the desktop (web/desktop.js)
/// under a number; 0 is the desktop itself.
using Handle = int;
inline constexpr Handle theDesktop = 0;

/// Lets the desktop forget `handle`; the element itself stays where it is.
void release(Handle handle);

/// Calls `method` of the object, with no arguments, one text, a text and one or two numbers,
/// or up to four numbers.
void call(Handle handle, std::string_view method);
void call(Handle handle, std::string_view method, std::string_view text);
void call(Handle handle, std::string_view method, std::string_view text, int a, int b = 0);
void call(Handle handle, std::string_view method, int a, int b = 0, int c = 0, int d = 0);
/// The same, for a method that gives back an object: the new handle of what it gives.
Handle make(Handle handle, std::string_view method, int argument = 0);
/// A new element, made by the desktop's `maker` inside `parent`.
Handle makeElement(std::string_view maker, Handle parent);
/// The same, for a method that gives back a text.
std::string text(Handle handle, std::string_view method);

/// An object's number property (an element's `naturalWidth`, `clientWidth`, ...).
int number(Handle handle, std::string_view property);
/// Sets an object's property to a number, or to a text.
void set(Handle handle, std::string_view property, int value);
void set(Handle handle, std::string_view property, std::string_view value);
/// Sets one of an element's style properties.
void style(Handle handle, std::string_view property, std::string_view value);
/// Adds or takes away one of an element's classes.
void toggleClass(Handle handle, std::string_view name, bool on);
/// An element's laid-out width and height, in CSS pixels.
double boxWidth(Handle handle);
double boxHeight(Handle handle);

/// The page's rule for lower case.
std::string toLowerCase(std::string_view text);
/// The page's rules for one character of a caption: whether it is a letter or a digit, and its
/// capital (the character itself where that is not one character).
bool isLetterOrDigit(char16_t character);
char16_t toUpperCase(char16_t character);

} // namespace toolkit::web
