#pragma once

#include "control.h"
#include "handles.h"
#include "window.h"

#include "toolkit/font.h"
#include "toolkit/scrolling.h"

#include <functional>
#include <string_view>
#include <vector>

namespace toolkit {

class CommandTable;
class TMainMenu;

/// A classic top-level form: a resizable window with a menu bar whose client area holds the
/// controls at fixed places and scrolls them. The scroll range reaches the right-most and
/// bottom-most edges of the visible controls, measured unscrolled; a bar shows while its range
/// exceeds the client area (toolkit/scrolling.h), and both are worked out again on every change
/// of size once the window has first been shown.
///
/// The C++ object outlives its window: closing the window destroys the window and ends the
/// message loop, the object goes later (and its controls with it).
class TForm : public Window, public ControlParent {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;
    TForm(TForm &&) = delete;
    TForm &operator=(TForm &&) = delete;

    /// The title on the window's frame, as it stands ('&' is a plain character there).
    void setCaption(std::string_view caption);
    /// The window's own icon: the icon resource `name`.
    void setIcon(std::string_view name);
    /// The outer place, frame included.
    void move(int left, int top);
    /// The size of the whole window, frame, title bar and menu bar included.
    void setOuterSize(Size size);
    /// The font of the client area and of every control in it that has no font of its own.
    void setFormFont(const Font &font);
    void setMenuBar(TMainMenu *menuBar);
    /// The parent for the form's controls: the client area, which scrolls them as one piece.
    [[nodiscard]] Window *contents() { return this; }
    /// Adapts a layout designed at 96 dpi to the screen's logical resolution (LayoutScaling);
    /// the window's place and size stay as designed.
    void scaleToScreen(int designTextHeight);
    /// Closes the window as its close box does.
    void close();

    /// Called once the window is destroyed (the application ends its message loop there).
    std::function<void()> OnDestroyed;

    // ControlParent
    [[nodiscard]] HFONT controlFont() const override { return font_.get(); }
    void controlGeometryChanged() override;

protected:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    [[nodiscard]] std::vector<Control *> controls() const;
    /// What a bar was last set to: its range's last value, its page and its position.
    struct BarState {
        int last = -1;
        int page = -1;
        int position = -1;
        bool operator==(const BarState &) const = default;
    };

    [[nodiscard]] Size scrollRange() const;
    void controlsChanged();
    void updateScrollBars();
    void setScrollBar(int bar, BarState state);
    void scrollBy(int dx, int dy);
    void scroll(int bar, WORD request);
    void command(WPARAM wParam, LPARAM lParam);
    bool minimizeWithOwner(WPARAM request);

    UniqueFont font_;
    Font designedFont_;
    Size outerSize_;
    Icons icons_;
    TMainMenu *menuBar_ = nullptr;
    CommandTable *commands_; // owned, the first: the menu entries go before it
    Point scrollPosition_;
    BarState horizontalBar_;
    BarState verticalBar_;
    bool shown_ = false;
    bool updatingScrollBars_ = false;
};

} // namespace toolkit
