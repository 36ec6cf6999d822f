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

/// The form (toolkit/controls.h): a top-level window whose client area is the controls'
/// parent and scrolls them, with the window's own scroll bars. Nothing reads the bars before
/// the window first shows: they are worked out then, and on every change after.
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

    void setCaption(std::string_view caption);
    void setIcon(std::string_view name);
    void move(int left, int top);
    void setOuterSize(Size size);
    void setFormFont(const Font &font);
    void setMenuBar(TMainMenu *menuBar);
    /// The client area itself.
    [[nodiscard]] Window *contents() { return this; }
    /// Also remembers the layout as designed: moved to a screen of another resolution
    /// (WM_DPICHANGED), the form takes the place and size the system suggests and lays the
    /// layout out again, from the design, as a start at that resolution does.
    void scaleToScreen(int designTextHeight);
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
    void useFormFont(const Font &font);
    void layOutFor(int pixelsPerInch);
    void changeResolution(int pixelsPerInch, const RECT &suggested);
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
    int designTextHeight_ = 0; // until scaleToScreen, no layout to scale
    Size outerSize_;
    Icons icons_;
    TMainMenu *menuBar_ = nullptr;
    CommandTable *commands_; // owned, the first: the menu entries go before it
    Point scrollPosition_;
    BarState horizontalBar_;
    BarState verticalBar_;
    bool shown_ = false;
    bool framePainted_ = false;
    bool updatingScrollBars_ = false;
};

} // namespace toolkit
