#pragma once

#include "object.h"

#include "toolkit/font.h"

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

class TMainMenu;

/// A form that shows nothing: it keeps what it was told, for a test to read. Its contents are
/// the form itself; it owns its controls and menus, and deletes those still there with itself.
class TForm : public TObject {
public:
    TForm() = default;

    void setCaption(std::string_view caption) { caption_ = caption; }
    void setIcon(std::string_view resource) { icon_ = resource; }
    void move(int left, int top)
    {
        left_ = left;
        top_ = top;
    }
    void setOuterSize(Size size) { outerSize_ = size; }
    void setFormFont(const Font &font) { formFont_ = font; }
    void setMenuBar(TMainMenu *menu) { menuBar_ = menu; }
    [[nodiscard]] TForm *contents() { return this; }
    void scaleToScreen(int designTextHeight) { designTextHeight_ = designTextHeight; }
    void close() { closed_ = true; }
    /// What the application does to its main window as it runs.
    void show() { shown_ = true; }

    [[nodiscard]] const std::string &caption() const { return caption_; }
    [[nodiscard]] const std::string &icon() const { return icon_; }
    [[nodiscard]] int left() const { return left_; }
    [[nodiscard]] int top() const { return top_; }
    [[nodiscard]] Size outerSize() const { return outerSize_; }
    [[nodiscard]] const Font &formFont() const { return formFont_; }
    [[nodiscard]] TMainMenu *menuBar() const { return menuBar_; }
    /// The text height scaleToScreen was given, if it was called.
    [[nodiscard]] std::optional<int> scaledFor() const { return designTextHeight_; }
    [[nodiscard]] bool closed() const { return closed_; }
    [[nodiscard]] bool shown() const { return shown_; }

private:
    std::string caption_;
    std::string icon_;
    int left_ = 0;
    int top_ = 0;
    Size outerSize_;
    Font formFont_;
    TMainMenu *menuBar_ = nullptr;
    std::optional<int> designTextHeight_;
    bool closed_ = false;
    bool shown_ = false;
};

} // namespace toolkit
