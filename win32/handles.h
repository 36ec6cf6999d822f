#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace toolkit {

// Handles that release themselves, so that no exit path of a function or object leaks one.

struct GdiObjectRelease {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct IconRelease {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};

using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectRelease>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectRelease>;
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconRelease>;

/// An icon resource of the program at the two sizes the system shows a window's icon in: the
/// big one (Alt+Tab, the taskbar) and the little one (the caption). Either is null where the
/// resource is missing.
struct Icons {
    UniqueIcon big;
    UniqueIcon little;
};

inline Icons loadIcons(const wchar_t *resource)
{
    HINSTANCE program = GetModuleHandleW(nullptr);
    const auto load = [program, resource](int width, int height) {
        return UniqueIcon(
            static_cast<HICON>(LoadImageW(program, resource, IMAGE_ICON, width, height, 0)));
    };
    return {load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)),
        load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))};
}

/// A device context of a window (or of the screen, for none), released on leaving the scope.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) { }
    ~WindowDC()
    {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    WindowDC(const WindowDC &) = delete;
    WindowDC &operator=(const WindowDC &) = delete;
    WindowDC(WindowDC &&) = delete;
    WindowDC &operator=(WindowDC &&) = delete;

    [[nodiscard]] HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

/// An object selected into a device context for the scope, then the previous one back.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) { }
    ~Selection() { SelectObject(dc_, previous_); }
    Selection(const Selection &) = delete;
    Selection &operator=(const Selection &) = delete;
    Selection(Selection &&) = delete;
    Selection &operator=(Selection &&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

/// A reference to a COM object, released when it goes.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr &other) : object_(other.object_)
    {
        if (object_ != nullptr)
            object_->AddRef();
    }
    ComPtr &operator=(const ComPtr &other)
    {
        ComPtr copy(other);
        std::swap(object_, copy.object_);
        return *this;
    }
    ComPtr(ComPtr &&other) noexcept : object_(std::exchange(other.object_, nullptr)) { }
    ComPtr &operator=(ComPtr &&other) noexcept
    {
        ComPtr moved(std::move(other));
        std::swap(object_, moved.object_);
        return *this;
    }

    /// Takes over a reference the caller already holds.
    static ComPtr adopt(T *object)
    {
        ComPtr result;
        result.object_ = object;
        return result;
    }

    void reset()
    {
        if (object_ != nullptr)
            std::exchange(object_, nullptr)->Release();
    }
    [[nodiscard]] T *get() const { return object_; }
    T *operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    /// Where a function that hands out a new reference writes it; drops the one held.
    T **put()
    {
        reset();
        return &object_;
    }
    void **putVoid() { return reinterpret_cast<void **>(put()); }

private:
    T *object_ = nullptr;
};

} // namespace toolkit
