#pragma once

#include "control.h"
#include "events.h"
#include "object.h"
#include "page.h"

#include "toolkit/font.h"

#include <functional>
#include <string_view>

namespace toolkit {

class TMainMenu;

/// A classic top-level form drawn in the page: a resizable window with a caption bar, a menu
/// bar and a client area whose controls sit at fixed places and scroll as one piece. The scroll
/// range reaches the right-most and bottom-most edges of the visible controls, measured
/// unscrolled; a bar shows while its range exceeds the client area, and both are worked out
/// again on every change of size. Its frame (moving, sizing, maximising, minimising to the
/// taskbar, the system menu) is the page's desktop's (web/desktop.js).
class TForm : public TObject, public web::EventTarget {
public:
    TForm();
    ~TForm() override;
    TForm(const TForm &) = delete;
    TForm &operator=(const TForm &) = delete;
    TForm(TForm &&) = delete;
    TForm &operator=(TForm &&) = delete;

    /// The title on the frame, as it stands ('&' is a plain character there).
    void setCaption(std::string_view caption);
    /// The window's own icon, by resource name.
    void setIcon(std::string_view resource);
    /// The outer place in the page, frame included, in CSS pixels.
    void move(int left, int top);
    /// The size of the whole window, frame, caption bar and menu bar included.
    void setOuterSize(Size size);
    void setFormFont(const Font &font);
    void setMenuBar(TMainMenu *menu);
    [[nodiscard]] ScrollingContents *contents() { return &contents_; }
    /// A page's CSS pixel is the designed 96 dpi pixel at every device pixel ratio, so a layout
    /// designed at 96 dpi stands as it is: the browser scales the whole page.
    void scaleToScreen(int designTextHeight);
    /// Closes the window as its close box does, which ends the message loop.
    void close();

    /// Makes the window visible on the desktop.
    void show();
    [[nodiscard]] bool closed() const { return closed_; }
    /// The menu bar's entries changed.
    void menuChanged();
    void updateScrollBars();

    void handle(const web::Event &event) override;

private:
    web::Handle window_;
    ScrollingContents contents_;
    TMainMenu *menuBar_ = nullptr;
    int left_ = 0;
    int top_ = 0;
    Size outerSize_;
    bool shown_ = false;
    bool closed_ = false;
    bool destroying_ = false;
};

} // namespace toolkit
