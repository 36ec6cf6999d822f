/*
 * Lets the program work page objects through numbers: the functions below pass a handle and
 * null-terminated names to a JavaScript snippet, which finds the object with held() and reads the
 * strings from HEAPU8. Snippets that produce an object return the number hold() gives it. A text
 * comes back in two steps: the snippet keeps it and returns its size, then taken() makes the
 * buffer and fetches the bytes. The fetch does not say which text it wants, so the two steps must
 * stay back to back.
 */
#include "page.h"

#include <emscripten.h>

// Each call names the object by its number and passes its texts as UTF-8; a text the page gives
// back waits in the desktop until the program has made room for it.
EM_JS(void, pelmaro_release, (int handle), { pelmaroDesktop.release(handle); });
// Lookup and call are one expression, so that `this` inside the method is the held object.
EM_JS(void, pelmaro_call, (int handle, const char *method),
    { pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, method)](); });
EM_JS(void, pelmaro_call_text, (int handle, const char *method, const char *text), {
    pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, method)](
        pelmaroDesktop.text(HEAPU8, text));
});
EM_JS(void, pelmaro_call_text_numbers,
    (int handle, const char *method, const char *text, int a, int b), {
        pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, method)](
            pelmaroDesktop.text(HEAPU8, text), a, b);
    });
// All four numbers are passed each time; a JavaScript method that declares fewer leaves the rest
// unread.
EM_JS(void, pelmaro_call_numbers, (int handle, const char *method, int a, int b, int c, int d),
    { pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, method)](a, b, c, d); });
// hold() turns the returned object into a number, since an int is all this function can hand back
// to C++.
EM_JS(int, pelmaro_make, (int handle, const char *method, int argument), {
    const desktop = pelmaroDesktop;
    return desktop.hold(desktop.held(handle)[pelmaroDesktop.text(HEAPU8, method)](argument));
});
// The maker is a method of the desktop, not of the parent, which it receives as its argument.
EM_JS(int, pelmaro_make_element, (const char *maker, int parent), {
    const desktop = pelmaroDesktop;
    return desktop.hold(desktop[pelmaroDesktop.text(HEAPU8, maker)](desktop.held(parent)));
});
EM_JS(int, pelmaro_text, (int handle, const char *method), {
    return pelmaroDesktop.keepText(
        pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, method)]());
});
EM_JS(int, pelmaro_lower, (const char *text),
    { return pelmaroDesktop.keepText(pelmaroDesktop.text(HEAPU8, text).toLowerCase()); });
// Writes the kept bytes straight into the program's memory. Nothing here checks the buffer, so
// `out` must have room for the size that was reported.
EM_JS(void, pelmaro_take_text, (char *out), { HEAPU8.set(pelmaroDesktop.takeText(), out); });
EM_JS(int, pelmaro_letter_or_digit, (int character),
    { return pelmaroDesktop.isLetterOrDigit(character); });
EM_JS(int, pelmaro_upper, (int character), { return pelmaroDesktop.toUpperCase(character); });
// The int result cuts a fraction toward zero, and a property the object lacks arrives as 0.
EM_JS(int, pelmaro_number, (int handle, const char *property),
    { return pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, property)]; });
EM_JS(void, pelmaro_set_number, (int handle, const char *property, int value),
    { pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, property)] = value; });
EM_JS(void, pelmaro_set_text, (int handle, const char *property, const char *value), {
    pelmaroDesktop.held(handle)[pelmaroDesktop.text(HEAPU8, property)]
        = pelmaroDesktop.text(HEAPU8, value);
});
// A value the browser cannot parse is ignored, and the property keeps what it had.
EM_JS(void, pelmaro_style, (int handle, const char *property, const char *value), {
    pelmaroDesktop.held(handle).style[pelmaroDesktop.text(HEAPU8, property)]
        = pelmaroDesktop.text(HEAPU8, value);
});
// The second argument makes toggle add or remove instead of flip, so repeating a call changes
// nothing.
EM_JS(void, pelmaro_toggle_class, (int handle, const char *name, int on),
    { pelmaroDesktop.held(handle).classList.toggle(pelmaroDesktop.text(HEAPU8, name), on != 0); });
// A double, because laid-out boxes can have fractional sizes. Reading the box makes the browser
// finish pending layout first, so styles set just before are already counted.
EM_JS(double, pelmaro_box, (int handle, int height), {
    const box = pelmaroDesktop.held(handle).getBoundingClientRect();
    return height ? box.height : box.width;
});

namespace toolkit::web {

namespace {

// A text the page gave back, once the desktop has said how many bytes it takes.
std::string taken(int size)
{
    std::string result(static_cast<std::size_t>(size), '\0');
    // An empty text needs no second call to the page.
    if (size > 0)
        pelmaro_take_text(result.data());
    return result;
}

} // namespace

void release(Handle handle)
{
    pelmaro_release(handle);
}

void call(Handle handle, std::string_view method)
{
    // A string_view need not end in a null byte, hence the copy. The temporary lives until the
    // call returns, which is long enough because the snippet uses the name before returning. The
    // wrappers below do the same.
    pelmaro_call(handle, std::string(method).c_str());
}

void call(Handle handle, std::string_view method, std::string_view text)
{
    pelmaro_call_text(handle, std::string(method).c_str(), std::string(text).c_str());
}

void call(Handle handle, std::string_view method, std::string_view text, int a, int b)
{
    pelmaro_call_text_numbers(handle, std::string(method).c_str(), std::string(text).c_str(), a, b);
}

void call(Handle handle, std::string_view method, int a, int b, int c, int d)
{
    pelmaro_call_numbers(handle, std::string(method).c_str(), a, b, c, d);
}

Handle make(Handle handle, std::string_view method, int argument)
{
    return pelmaro_make(handle, std::string(method).c_str(), argument);
}

Handle makeElement(std::string_view maker, Handle parent)
{
    return pelmaro_make_element(std::string(maker).c_str(), parent);
}

std::string text(Handle handle, std::string_view method)
{
    return taken(pelmaro_text(handle, std::string(method).c_str()));
}

int number(Handle handle, std::string_view property)
{
    return pelmaro_number(handle, std::string(property).c_str());
}

void set(Handle handle, std::string_view property, int value)
{
    pelmaro_set_number(handle, std::string(property).c_str(), value);
}

void set(Handle handle, std::string_view property, std::string_view value)
{
    pelmaro_set_text(handle, std::string(property).c_str(), std::string(value).c_str());
}

void style(Handle handle, std::string_view property, std::string_view value)
{
    pelmaro_style(handle, std::string(property).c_str(), std::string(value).c_str());
}

void toggleClass(Handle handle, std::string_view name, bool on)
{
    pelmaro_toggle_class(handle, std::string(name).c_str(), on ? 1 : 0);
}

double boxWidth(Handle handle)
{
    return pelmaro_box(handle, 0);
}

double boxHeight(Handle handle)
{
    return pelmaro_box(handle, 1);
}

std::string toLowerCase(std::string_view text)
{
    // The size has to come from the page, as lower case can be longer: U+0130 takes two bytes, its
    // lower case, an 'i' with a combining dot, three.
    return taken(pelmaro_lower(std::string(text).c_str()));
}

bool isLetterOrDigit(char16_t character)
{
    // Judges one UTF-16 unit, so a character above U+FFFF would come as two separate halves.
    return pelmaro_letter_or_digit(character) != 0;
}

char16_t toUpperCase(char16_t character)
{
    // Relies on the page answering with a single UTF-16 unit; the cast keeps only the low 16 bits.
    return static_cast<char16_t>(pelmaro_upper(character));
}

} // namespace toolkit::web
