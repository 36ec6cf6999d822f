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
    : window_(web::desktop().call<emscripten::val>("createWindow", targetId())),
      contents_(this, window_["contents"])
{ }

TForm::~TForm()
{
    // The controls go while the window is still whole, then the window.
    destroying_ = true;
    deleteOwned();
    window_.call<void>("removeTask");
    window_.call<void>("destroy");
}

void TForm::setCaption(std::string_view caption)
{
    window_.call<void>("setCaption", std::string(caption));
}

void TForm::setIcon(std::string_view resource)
{
    window_.call<void>("setIcon", std::string(resource));
}

void TForm::move(int left, int top)
{
    left_ = left;
    top_ = top;
    window_.call<void>("place", left_, top_, outerSize_.width, outerSize_.height);
}

void TForm::setOuterSize(Size size)
{
    outerSize_ = size;
    window_.call<void>("place", left_, top_, outerSize_.width, outerSize_.height);
    updateScrollBars();
}

void TForm::setFormFont(const Font &font)
{
    window_.call<void>("setFont", web::fontFamilies(font), font.pixelHeight);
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
    window_["section"].set("hidden", true);
}

void TForm::show()
{
    shown_ = true;
    window_.call<void>("show");
    updateScrollBars();
}

void TForm::menuChanged()
{
    window_.call<void>("clearMenu");
    if (menuBar_ == nullptr)
        return;
    for (const auto &entry : menuBar_->entries()) {
        emscripten::val items = emscripten::val::array();
        for (const auto &item : entry.items) {
            emscripten::val shown = emscripten::val::object();
            shown.set("caption", item.caption);
            shown.set("mnemonic", item.mnemonic);
            shown.set("id", item.id);
            items.call<void>("push", shown);
        }
        window_.call<void>("addMenuEntry", entry.caption, entry.mnemonic, items);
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
    const auto client = window_.call<emscripten::val>("clientSize");
    const ScrollBars bars = layOutScrollBars(
        range, {client["width"].as<int>(), client["height"].as<int>()}, {barSize, barSize}, {});
    const bool horizontal = bars.horizontal.shown;
    const bool vertical = bars.vertical.shown;
    const int rangeWidth = range.width;
    const int rangeHeight = range.height;
    window_.call<void>("setScrollBars", horizontal, vertical, rangeWidth, rangeHeight);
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
