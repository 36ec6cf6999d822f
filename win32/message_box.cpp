#include "message_box.h"

#include "application.h"
#include "form.h"
#include "handles.h"
#include "text.h"

#include <algorithm>
#include <vector>

namespace toolkit {

namespace {

// The ids MessageBox gives its text and buttons, so that the box reads as one.
constexpr WORD textId = 0xFFFF;

struct BoxState {
    std::wstring text;
    UniqueFont font;
};

/// A dialog template in memory: the box with a static text and an OK button, places to come.
class Template {
public:
    explicit Template(const std::wstring &title)
    {
        DLGTEMPLATE box{};
        box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
        box.cdit = 2;
        put(box);
        word(0); // no menu
        word(0); // the dialog class
        string(title);
        item(SS_LEFT | SS_NOPREFIX | WS_GROUP, textId, 0x0082, L"");
        item(BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, IDOK, 0x0080, L"OK");
    }

    [[nodiscard]] const DLGTEMPLATE *get() const
    {
        return reinterpret_cast<const DLGTEMPLATE *>(words_.data());
    }

private:
    template <class T>
    void put(const T &value)
    {
        const auto *begin = reinterpret_cast<const WORD *>(&value);
        words_.insert(words_.end(), begin, begin + sizeof value / sizeof(WORD));
    }
    void word(WORD value) { words_.push_back(value); }
    void string(const std::wstring &text)
    {
        words_.insert(words_.end(), text.begin(), text.end());
        word(0);
    }
    void item(DWORD style, WORD id, WORD systemClass, const std::wstring &text)
    {
        if (words_.size() % 2 != 0)
            word(0); // items start on a DWORD
        DLGITEMTEMPLATE control{};
        control.style = WS_CHILD | WS_VISIBLE | style;
        control.id = id;
        put(control);
        word(0xFFFF);
        word(systemClass);
        string(text);
        word(0); // no creation data
    }

    std::vector<WORD> words_;
};

UniqueFont messageFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return UniqueFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

/// Places text and button as a message box does, in dialog units of the box's font, sizes
/// the box around them and centres it on the screen.
void layOut(HWND box, const BoxState &state)
{
    const WindowDC dc(box);
    const Selection selected(dc.get(), state.font.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.get(), &metrics);
    const int unitX = std::max<int>(1, metrics.tmAveCharWidth);
    const int unitY = std::max<int>(1, metrics.tmHeight);
    const auto dluX = [unitX](int units) { return MulDiv(units, unitX, 4); };
    const auto dluY = [unitY](int units) { return MulDiv(units, unitY, 8); };

    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT text{0, 0, (work.right - work.left) * 3 / 4, 0};
    DrawTextW(dc.get(), state.text.c_str(), static_cast<int>(state.text.size()), &text,
        DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    const SIZE button{dluX(50), dluY(14)};
    const int marginX = dluX(10);
    const int marginY = dluY(7);
    const int clientWidth = std::max(text.right + 2 * marginX, button.cx + 2 * marginX);
    const int buttonTop = marginY + text.bottom + marginY;
    const int clientHeight = buttonTop + button.cy + marginY;

    SetWindowPos(
        GetDlgItem(box, textId), nullptr, marginX, marginY, text.right, text.bottom, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(box, IDOK), nullptr, (clientWidth - button.cx) / 2, buttonTop,
        button.cx, button.cy, SWP_NOZORDER);

    RECT outer{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
        static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SetWindowPos(box, nullptr, (screenWidth - width) / 2, (screenHeight - height) / 2, width,
        height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK boxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const auto &state = *reinterpret_cast<const BoxState *>(lParam);
        for (const int id : {static_cast<int>(textId), IDOK})
            SendDlgItemMessageW(
                box, id, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.get()), FALSE);
        SetDlgItemTextW(box, textId, state.text.c_str());
        layOut(box, state);
        return TRUE; // the focus to the OK button
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(box, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

void showMessage(std::string_view text, TForm *owner)
{
    BoxState state{widen(text), messageFont()};
    const Template box(applicationTitle());
    const HWND ownerWindow = owner != nullptr ? owner->handle() : nullptr;
    // The font lives in `state` until the box is gone.
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), box.get(), ownerWindow, boxProcedure,
        reinterpret_cast<LPARAM>(&state));
}

} // namespace toolkit
