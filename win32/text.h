#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace toolkit {

/// UTF-8, as the window code writes its text, to the UTF-16 the Win32 API takes, and back.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

/// A window's text, as GetWindowText gives it.
std::wstring windowText(HWND window);

} // namespace toolkit
