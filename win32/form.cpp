#include "form.h"

#include "commands.h"
#include "font.h"
#include "menu.h"
#include "text.h"

#include <algorithm>

namespace toolkit {

namespace {

constexpr const wchar_t *formClass = L"pelmaro.Form";
// How far a click on a scroll bar's arrow moves the contents.
constexpr int scrollLine = 8;

int scrollBarWidth()
{
    return GetSystemMetrics(SM_CXVSCROLL);
}

int scrollBarHeight()
{
    return GetSystemMetrics(SM_CYHSCROLL);
}

} // namespace

TForm::TForm() : Window(nullptr), commands_(new CommandTable(this))
{
    registerClass(formClass, 0, GetSysColorBrush(COLOR_BTNFACE));
    create(formClass, 0, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, nullptr, RECT{});
}

TForm::~TForm()
{
    OnDestroyed = nullptr; // the message loop may be gone already
    destroyWindow();
    // The controls and the menu, newest first: the command table, made first, goes last.
    deleteOwned();
}

void TForm::setCaption(std::string_view caption)
{
    SetWindowTextW(handle(), widen(caption).c_str());
}

void TForm::setIcon(std::string_view name)
{
    icons_ = loadIcons(widen(name).c_str());
    SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons_.big.get()));
    SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons_.little.get()));
}

void TForm::move(int left, int top)
{
    SetWindowPos(handle(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::setOuterSize(Size size)
{
    outerSize_ = size;
    SetWindowPos(handle(), nullptr, 0, 0, size.width, size.height,
        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::setFormFont(const Font &font)
{
    designedFont_ = font;
    useFormFont(font);
}

void TForm::useFormFont(const Font &font)
{
    UniqueFont made = makeFont(font);
    for (Control *control : controls())
        control->parentFontChanged(made.get());
    font_ = std::move(made); // the old one only now, when no control draws with it
}

void TForm::setMenuBar(TMainMenu *menuBar)
{
    menuBar_ = menuBar;
    SetMenu(handle(), menuBar != nullptr ? menuBar->handle() : nullptr);
    if (menuBar != nullptr)
        menuBar->attachTo(handle());
}

void TForm::scaleToScreen(int designTextHeight)
{
    designTextHeight_ = designTextHeight;
    for (Control *control : controls())
        control->keepDesignedPlace();
    const WindowDC screen(nullptr);
    if (const int pixelsPerInch = GetDeviceCaps(screen.get(), LOGPIXELSY);
        pixelsPerInch != designPixelsPerInch)
        layOutFor(pixelsPerInch);
}

void TForm::layOutFor(int pixelsPerInch)
{
    // Always from the design, so that any resolution gets the layout a start there gets.
    const LayoutScaling scaling(pixelsPerInch, designTextHeight_);
    Font scaled = designedFont_;
    scaled.pixelHeight = scaling.fontHeight(designedFont_.pixelHeight);
    useFormFont(scaled);
    // A font with the designed text height leaves the controls at their designed places.
    const int height = textHeight(font_.get());
    const int byHeight = scaling.controlsScale(height) ? height : designTextHeight_;
    // The designed places are unscrolled ones.
    const Point scrolled = scrollPosition_;
    scrollBy(-scrolled.x, -scrolled.y);
    for (Control *control : controls())
        control->scale(scaling, byHeight);
    scrollBy(scrolled.x, scrolled.y);
}

void TForm::changeResolution(int pixelsPerInch, const RECT &suggested)
{
    // Moved to a screen of another resolution: the contents laid out for it as a start there
    // lays them out, in the place and size the system suggests. The frame and the menu bar
    // are the system's, which scales them itself.
    if (designTextHeight_ != 0)
        layOutFor(pixelsPerInch);
    SetWindowPos(handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
        suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    controlsChanged(); // a size kept sends no WM_SIZE to do it
}

void TForm::close()
{
    SendMessageW(handle(), WM_CLOSE, 0, 0);
}

void TForm::controlGeometryChanged()
{
    controlsChanged();
}

LRESULT TForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SHOWWINDOW:
        if (wParam != FALSE && !shown_) {
            shown_ = true;
            updateScrollBars();
        }
        break;
    case WM_SIZE:
        controlsChanged();
        return 0;
    case WM_DPICHANGED:
        changeResolution(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_NCACTIVATE:
        // Shown and activated at once, the frame is drawn in full for the activation and
        // again for its first paint: until that paint, the activation only records the state
        // for the paint to draw (-1, as DefWindowProc takes it).
        if (!framePainted_)
            return defaultHandling(message, wParam, -1);
        break;
    case WM_NCPAINT:
        framePainted_ = true;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (lParam == 0)
            scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(wParam));
        return 0;
    case WM_COMMAND:
        command(wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
        if (const LRESULT brush = SendMessageW(
                reinterpret_cast<HWND>(lParam), reflectedMessageBase + message, wParam, lParam);
            brush != 0)
            return brush;
        break;
    case WM_GETMINMAXINFO: {
        // The system's smallest size grows with its caption buttons at a higher resolution;
        // the layout's own size stays allowed.
        const LRESULT result = defaultHandling(message, wParam, lParam);
        auto &limits = *reinterpret_cast<MINMAXINFO *>(lParam);
        limits.ptMinTrackSize.x = std::min<LONG>(limits.ptMinTrackSize.x, outerSize_.width);
        limits.ptMinTrackSize.y = std::min<LONG>(limits.ptMinTrackSize.y, outerSize_.height);
        return result;
    }
    case WM_SYSCOMMAND:
        if (minimizeWithOwner(wParam))
            return 0;
        break;
    case WM_DESTROY:
        // The menu is ours to destroy, not the window's.
        SetMenu(handle(), nullptr);
        if (OnDestroyed)
            OnDestroyed();
        return 0;
    default:
        break;
    }
    return defaultHandling(message, wParam, lParam);
}

std::vector<Control *> TForm::controls() const
{
    std::vector<Control *> found;
    for (TObject *object : owned())
        if (auto *control = dynamic_cast<Control *>(object); control != nullptr)
            found.push_back(control);
    return found;
}

Size TForm::scrollRange() const
{
    std::vector<Bounds> visible;
    for (const Control *control : controls()) {
        if ((GetWindowLongPtrW(control->handle(), GWL_STYLE) & WS_VISIBLE) == 0)
            continue;
        const RECT place = control->bounds();
        visible.push_back({place.left + scrollPosition_.x, place.top + scrollPosition_.y,
            place.right - place.left, place.bottom - place.top});
    }
    return toolkit::scrollRange(visible);
}

void TForm::controlsChanged()
{
    // Until the window first shows, nothing reads the bars: they are worked out once then,
    // not once for each control made or moved on the way.
    if (shown_)
        updateScrollBars();
}

void TForm::updateScrollBars()
{
    // Showing one bar makes the client area smaller, which may call for the other: settled
    // here at once, so the bars' own WM_SIZE has nothing left to do.
    if (updatingScrollBars_ || handle() == nullptr)
        return;
    updatingScrollBars_ = true;
    RECT client{};
    GetClientRect(handle(), &client);
    const auto style = GetWindowLongPtrW(handle(), GWL_STYLE);
    const Size bar{scrollBarWidth(), scrollBarHeight()};
    const Size full{client.right + ((style & WS_VSCROLL) != 0 ? bar.width : 0),
        client.bottom + ((style & WS_HSCROLL) != 0 ? bar.height : 0)};
    const Size range = scrollRange();
    const ScrollBars bars = layOutScrollBars(range, full, bar, scrollPosition_);
    // A page as large as the range hides the bar.
    setScrollBar(SB_HORZ, {range.width - 1, bars.horizontal.page, bars.horizontal.position});
    setScrollBar(SB_VERT, {range.height - 1, bars.vertical.page, bars.vertical.position});
    scrollBy(
        bars.horizontal.position - scrollPosition_.x, bars.vertical.position - scrollPosition_.y);
    updatingScrollBars_ = false;
}

void TForm::setScrollBar(int bar, BarState state)
{
    // Each call redraws the bar, and showing or hiding it reframes the window: only a change
    // is worth one.
    BarState &set = bar == SB_HORZ ? horizontalBar_ : verticalBar_;
    if (set == state)
        return;
    set = state;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMax = state.last;
    info.nPage = static_cast<UINT>(state.page);
    info.nPos = state.position;
    SetScrollInfo(handle(), bar, &info, TRUE);
}

void TForm::scrollBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    scrollPosition_.x += dx;
    scrollPosition_.y += dy;
    ScrollWindowEx(handle(), -dx, -dy, nullptr, nullptr, nullptr, nullptr,
        SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
}

void TForm::scroll(int bar, WORD request)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(handle(), bar, &info);
    const int last = std::max(0, info.nMax - static_cast<int>(info.nPage) + 1);
    const auto page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (request) {
    case SB_LINEUP:
        position -= scrollLine;
        break;
    case SB_LINEDOWN:
        position += scrollLine;
        break;
    case SB_PAGEUP:
        position -= page;
        break;
    case SB_PAGEDOWN:
        position += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = last;
        break;
    default:
        return;
    }
    position = std::clamp(position, 0, last);
    if (position == info.nPos)
        return;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(handle(), bar, &info, TRUE);
    (bar == SB_HORZ ? horizontalBar_ : verticalBar_).position = position;
    const int delta = position - (bar == SB_HORZ ? scrollPosition_.x : scrollPosition_.y);
    if (bar == SB_HORZ)
        scrollBy(delta, 0);
    else
        scrollBy(0, delta);
}

void TForm::command(WPARAM wParam, LPARAM lParam)
{
    // A menu sends 0 as the high word and no window; an accelerator 1; a control its window,
    // with a notification that may be 0 too (BN_CLICKED).
    if (HIWORD(wParam) != 0 || lParam != 0)
        return;
    if (TMenuItem *item = commands_->find(LOWORD(wParam)); item != nullptr && item->OnClick)
        item->OnClick(item);
}

bool TForm::minimizeWithOwner(WPARAM request)
{
    // The taskbar's entry is the application window's: minimising the form minimises that,
    // which hides the windows it owns, and its restore brings them back.
    if ((request & 0xFFF0) != SC_MINIMIZE)
        return false;
    const HWND owner = GetWindow(handle(), GW_OWNER);
    if (owner == nullptr || IsWindowVisible(owner) == FALSE)
        return false;
    ShowWindow(owner, SW_MINIMIZE);
    return true;
}

} // namespace toolkit
