#include "image.h"

#include "picture.h"
#include "text.h"

namespace toolkit {

TImage::TImage(Window *parent) : AccessibleControl(parent)
{
    // SS_REALSIZECONTROL off: the control keeps the picture's own size, set below.
    createAccessibleAs(L"Static", SS_BITMAP, SIZE{});
}

TImage::~TImage()
{
    // The static only borrows the bitmap: the window goes first.
    destroyWindow();
}

namespace {

// The timer that decodes a picture that is waiting.
constexpr UINT_PTR decodeTimer = 1;

} // namespace

bool TImage::loadResource(std::string_view name)
{
    const std::span<const BYTE> encoded = resourceData(widen(name).c_str());
    // Decoding starts the imaging component: worth doing before the window first shows only
    // for a picture in view then, and WM_TIMER comes only once no paint is due.
    if (const std::optional<SIZE> size = jpegSize(encoded);
        size && SetTimer(handle(), decodeTimer, USER_TIMER_MINIMUM, nullptr) != 0) {
        pending_ = encoded;
        resize(size->cx, size->cy);
        return true;
    }
    return show(encoded);
}

bool TImage::show(std::span<const BYTE> encoded)
{
    SIZE size{};
    UniqueBitmap decoded = decodePicture(encoded, size);
    if (!decoded)
        return false;
    SendMessageW(handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(decoded.get()));
    picture_ = std::move(decoded);
    resize(size.cx, size.cy);
    return true;
}

void TImage::decodePending()
{
    KillTimer(handle(), decodeTimer);
    if (pending_.empty())
        return;
    const std::span<const BYTE> encoded = pending_;
    pending_ = {};
    show(encoded);
}

LRESULT TImage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETOBJECT:
        if (const LRESULT answer = accessibleAnswer(wParam, lParam); answer != 0)
            return answer;
        break;
    case WM_TIMER:
        if (wParam != decodeTimer)
            break;
        decodePending();
        return 0;
    case WM_PAINT:
        decodePending();
        break;
    default:
        break;
    }
    return defaultHandling(message, wParam, lParam);
}

long TImage::accessibleRole() const
{
    return ROLE_SYSTEM_GRAPHIC;
}

std::optional<std::wstring> TImage::accessibleName() const
{
    return {};
}

} // namespace toolkit
