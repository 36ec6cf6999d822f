#pragma once

#include "control.h"

#include <string_view>

namespace toolkit {

/// Shows one picture at its own size: loading a picture resizes the control to fit it. An
/// <img> with no text of its own, which a screen reader passes over.
class TImage : public Control {
public:
    explicit TImage(ScrollingContents *parent);
    ~TImage() override;
    TImage(const TImage &) = delete;
    TImage &operator=(const TImage &) = delete;
    TImage(TImage &&) = delete;
    TImage &operator=(TImage &&) = delete;

    /// Shows the page's picture resource `name`, once decoded, and takes its size. Returns
    /// false, leaving the control empty, when the page has no such picture or it cannot be
    /// decoded.
    bool loadResource(std::string_view name);
};

} // namespace toolkit
