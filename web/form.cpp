#include "form.h"

#include "css.h"
#include "menu.h"

#include "toolkit/scrolling.h"

#include <vector>

namespace toolkit {

namespace {

// The width of a vertical scroll bar and the height of a horizontal one.
constexpr int barSize = 16;

} // namespace

TForm::TForm()
    : window_(web::make(web::theDesktop, "createWindow", targetId())),
      contents_(this, web::make(window_, "contentsElement"))
{ }

TForm::~TForm()
{
    // The controls go while the window is still whole, then the window.
    destroying_ = true;
    deleteOwned();
    web::call(window_, "removeTask");
    web::call(window_, "destroy");
    web::release(contents_.element());
    web::release(window_);
}

// The window's state is the page's, reached through its handle: not const all the same.
// NOLINTNEXTLINE(readability-make-member-function-const)
void TForm::setCaption(std::string_view caption)
{
    web::call(window_, "setCaption", caption);
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void TForm::setIcon(std::string_view resource)
{
    web::call(window_, "setIcon", resource);
}

void TForm::move(int left, int top)
{
    left_ = left;
    top_ = top;
    web::call(window_, "place", left_, top_, outerSize_.width, outerSize_.height);
}

void TForm::setOuterSize(Size size)
{
    outerSize_ = size;
    web::call(window_, "place", left_, top_, outerSize_.width, outerSize_.height);
    updateScrollBars();
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void TForm::setFormFont(const Font &font)
{
    web::call(window_, "setFont", web::fontFamilies(font), font.pixelHeight);
}

void TForm::setMenuBar(TMainMenu *menu)
{
    menuBar_ = menu;
    menuChanged();
}

void TForm::scaleToScreen(int /*designTextHeight*/) { }

void TForm::close()
{
    if (closed_)
        return;
    closed_ = true;
    web::call(window_, "hide");
}

void TForm::show()
{
    shown_ = true;
    web::call(window_, "show");
    updateScrollBars();
}

void TForm::menuChanged()
{
    web::call(window_, "clearMenu");
    if (menuBar_ == nullptr)
        return;
    for (const auto &entry : menuBar_->entries()) {
        web::call(window_, "addMenuEntry", entry.caption, entry.mnemonic);
        for (const auto &item : entry.items)
            web::call(window_, "addMenuItem", item.caption, item.mnemonic, item.id);
    }
    updateScrollBars();
}

void TForm::updateScrollBars()
{
    // Each pass lays the page out again; unseen, the window needs only the one it shows with.
    if (destroying_ || !shown_)
        return;
    std::vector<Bounds> visible;
    for (const Control *control : contents_.controls()) {
        if (control->visible())
            visible.push_back({control->x(), control->y(), control->width(), control->height()});
    }
    const Size range = scrollRange(visible);
    const Size client{web::number(window_, "clientWidth"), web::number(window_, "clientHeight")};
    const ScrollBars bars = layOutScrollBars(range, client, {barSize, barSize}, {});
    const bool horizontal = bars.horizontal.shown;
    const bool vertical = bars.vertical.shown;
    const int rangeWidth = range.width;
    const int rangeHeight = range.height;
    web::call(
        window_, "setScrollBars", horizontal ? 1 : 0, vertical ? 1 : 0, rangeWidth, rangeHeight);
}

void TForm::handle(const web::Event &event)
{
    if (closed_)
        return;
    if (event.kind == web::EventKind::layout)
        updateScrollBars();
    else if (event.kind == web::EventKind::close)
        close();
}

} // namespace toolkit
