#pragma once

#include "accessible_control.h"
#include "handles.h"

#include <span>
#include <string_view>

namespace toolkit {

/// The picture (toolkit/controls.h): a system static control showing a bitmap, which a screen
/// reader reads as a graphic.
class TImage : public AccessibleControl {
public:
    explicit TImage(Window *parent);
    ~TImage() override;
    TImage(const TImage &) = delete;
    TImage &operator=(const TImage &) = delete;
    TImage(TImage &&) = delete;
    TImage &operator=(TImage &&) = delete;

    /// Takes the RCDATA resource `name`. A JPEG whose size its header tells is decoded later, once
    /// what is queued has been painted, or when the control is first painted if that comes first:
    /// it takes its size at once all the same.
    bool loadResource(std::string_view name);

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] long accessibleRole() const override;
    [[nodiscard]] std::optional<std::wstring> accessibleName() const override;

    bool show(std::span<const BYTE> encoded);
    void decodePending();

    UniqueBitmap picture_;
    std::span<const BYTE> pending_; // a picture sized but not decoded yet
};

} // namespace toolkit
