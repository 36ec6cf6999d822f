#pragma once

#include "object.h"

#include <windows.h>

namespace toolkit {

/// One C++ object per window: the window's messages go to handleMessage of the object that made
/// it. A window of a class of ours keeps its object from WM_NCCREATE on; a system control (a
/// button, a static) is made first and then handed to its object, which passes on what it does
/// not handle to the control's own procedure. The window dies with its object; when the window
/// dies first (its parent went), the object merely forgets it.
class Window : public TObject {
public:
    ~Window() override;

    [[nodiscard]] HWND handle() const { return handle_; }

    /// Place and size in the parent's client area (the screen, for a top-level window).
    [[nodiscard]] RECT bounds() const;

protected:
    explicit Window(TObject *owner) : TObject(owner) { }

    /// Registers a class of ours once per process, its messages sent to the object.
    static bool registerClass(const wchar_t *name, UINT style, HBRUSH background);
    /// Makes a window of a class that registerClass gave.
    bool create(const wchar_t *className, DWORD exStyle, DWORD style, HWND parent, RECT place);
    /// Makes a system control and takes over its messages.
    bool createControl(const wchar_t *systemClass, DWORD style, HWND parent, RECT place);

    /// Destroys the window now, for an object whose members must outlive it (a font, a
    /// bitmap, the menu's commands); the destructor does it otherwise.
    void destroyWindow();

    virtual LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    /// What the window's class does with a message.
    LRESULT defaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK ownClassProcedure(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK controlProcedure(
        HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    WNDPROC controlClassProcedure_ = nullptr;
};

/// A message a parent passes on to the control it is about (WM_CTLCOLORSTATIC), so that each
/// control answers for itself.
inline constexpr UINT reflectedMessageBase = WM_APP + 0x1000;

} // namespace toolkit
