#pragma once

#include "control.h"

#include <string>
#include <string_view>

namespace toolkit {

/// An image that reads no picture: it keeps the name it was asked for and stays empty.
class TImage : public Control {
public:
    explicit TImage(TForm *parent) : Control(parent, 0, 0) { }
    ~TImage() override;
    TImage(const TImage &) = delete;
    TImage &operator=(const TImage &) = delete;
    TImage(TImage &&) = delete;
    TImage &operator=(TImage &&) = delete;

    /// False: there are no resources to read.
    bool loadResource(std::string_view name);
    [[nodiscard]] const std::string &resource() const { return resource_; }

private:
    std::string resource_;
};

} // namespace toolkit
