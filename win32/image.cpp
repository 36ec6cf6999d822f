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

bool TImage::loadResource(std::string_view name)
{
    SIZE size{};
    UniqueBitmap decoded = decodePicture(resourceData(widen(name).c_str()), size);
    if (!decoded)
        return false;
    SendMessageW(handle(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(decoded.get()));
    picture_ = std::move(decoded);
    resize(size.cx, size.cy);
    return true;
}

LRESULT TImage::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETOBJECT)
        if (const LRESULT answer = accessibleAnswer(wParam, lParam); answer != 0)
            return answer;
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
